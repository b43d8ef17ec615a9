/*
 * Prints register filters and hashes them, so that they can serve as keys in Qt's hash containers.
 */
#include "Models/Ledger/RegisterFilter.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

namespace {

// -1 stands for an absent value, which no case index takes.
template <typename E> int caseIndex(const std::optional<E>& value) { return value ? static_cast<int>(*value) : -1; }

// The global qHash is named explicitly because the overload for RegisterFilter in this namespace
// hides it, and an int brings no namespace of its own to search.
size_t dateHash(const std::optional<LocalDate>& date, size_t seed) {
    return date ? qHash(*date, seed) : ::qHash(-1, seed);
}

} // namespace

void PrintTo(const RegisterFilter& f, std::ostream* out) {
    RecordPrinter(out, "RegisterFilter")
        .field("searchText", f.searchText)
        .custom("status",
                [&](std::ostream* o) {
                    // An unset status prints as "none", since PrintTo() is called on the enum
                    // value itself.
                    if (f.status)
                        PrintTo(*f.status, o);
                    else
                        *o << "none";
                })
        .custom("kind",
                [&](std::ostream* o) {
                    if (f.kind)
                        PrintTo(*f.kind, o);
                    else
                        *o << "none";
                })
        .field("startDate", f.startDate)
        .field("endDate", f.endDate)
        .field("sortDescending", f.sortDescending);
}

// Takes in the same fields operator== compares, as equal filters must hash alike. The search text
// is hashed as typed, because equality does not trim it either.
size_t qHash(const RegisterFilter& f, size_t seed) noexcept {
    return qHashMulti(seed, f.searchText, caseIndex(f.status), caseIndex(f.kind), dateHash(f.startDate, seed),
                      dateHash(f.endDate, seed), f.sortDescending);
}

} // namespace ledra
