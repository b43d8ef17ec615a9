#include "Services/Import/AutoCategorySuggestion.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::size_t qHash(const AutoCategorySuggestion& s, std::size_t seed) noexcept {
    // The presence flags keep an absent optional apart from a present empty text, as == does.
    return qHashMulti(seed, s.cleanedPayee, s.categoryId.has_value(), s.categoryId.value_or(QString()),
                      static_cast<int>(s.source), s.matchedKeyword.has_value(), s.matchedKeyword.value_or(QString()));
}

void PrintTo(const AutoCategorySuggestion& s, std::ostream* out) {
    RecordPrinter(out, "AutoCategorySuggestion")
        .field("cleanedPayee", s.cleanedPayee)
        .field("categoryId", s.categoryId)
        .custom("source", [&](std::ostream* o) { PrintTo(s.source, o); })
        .field("matchedKeyword", s.matchedKeyword);
}

} // namespace ledra
