#pragma once

#include "Models/Import/ImportedTransaction.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Values/LocalDate.h"
#include "Services/Import/RegisterMatch.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace ledra::RegisterMatchScoring {

// Which register transaction a statement line duplicates. A candidate qualifies when it is not
// void, has exactly the line's amount, is at most five days from the line's date, is not claimed by another
// line, and carries no identifier other than the line's (identifiers are compared trimmed; a blank
// one counts as none). Its score starts at 0.8500000000000001 on the same day, 0.75 one or two
// days apart and 0.65 three to five days apart; a payee that contains, or is contained in, the
// line's cleaned payee (both normalised as payee keys) adds 0.15, and a reconciled candidate loses
// 0.15, in that order of double-precision arithmetic. The same-day base is one step above the
// double nearest 0.85 so that a same-day line without payee evidence still outranks a reconciled
// same-day line with it. Pure: no storage, no clock, no calendar.

inline constexpr std::int64_t kMaximumDayDistance = 5;

// The line's payee as candidates are compared with it (Payee::normalize).
[[nodiscard]] QString payeeKey(QStringView cleanedPayee);

// Days since 1970-01-01 (a day the month lacks rolls on, as LocalDate does); none for a date so
// far out that its day count leaves the 64-bit range, which then matches nothing.
[[nodiscard]] std::optional<std::int64_t> dayNumber(const LocalDate& date);

// The score of one candidate, or none when it does not qualify. Claims are the caller's concern.
// `linePayeeKey` is payeeKey of the line's cleaned payee.
[[nodiscard]] std::optional<double> score(const ImportedTransaction& line, const QString& linePayeeKey,
                                          const Transaction& candidate);

// The best qualifying candidate, confidence capped at 1.0; on equal scores the one earlier in the
// list. None when no candidate qualifies.
[[nodiscard]] std::optional<RegisterMatch> findBestRegisterMatch(const ImportedTransaction& line,
                                                                 QStringView cleanedPayee,
                                                                 std::span<const Transaction> candidates,
                                                                 const QSet<QString>& claimedIds);

} // namespace ledra::RegisterMatchScoring
