#include "Services/Import/RegisterMatch.h"

#include "Models/Records/RecordPrinter.h"

#include <iomanip>

namespace ledra {

void PrintTo(const RegisterMatch& match, std::ostream* out) {
    RecordPrinter(out, "RegisterMatch")
        .custom("transaction", [&](std::ostream* o) { PrintTo(match.transaction, o); })
        // Scores that differ in the last bit (0.85 against 0.8500000000000001) must print apart.
        .custom("confidence", [&](std::ostream* o) { *o << std::setprecision(17) << match.confidence; });
}

} // namespace ledra
