#include "Services/Import/RegisterMatchScoring.h"

#include "Models/Ledger/Payee.h"

#include <algorithm>
#include <cstdlib>

namespace ledra::RegisterMatchScoring {

namespace {

using I128 = __int128;

// One step above the double nearest 0.85 (0.850000000000000088817841970012523...): plus the payee
// bonus it gives exactly 1.0, and a reconciled same-day candidate with payee evidence (1.0 - 0.15,
// the double nearest 0.85) stays below an unreconciled one without it.
constexpr double kSameDayScore = 0.8500000000000001;
constexpr double kOneOrTwoDaysScore = 0.75;
constexpr double kThreeToFiveDaysScore = 0.65;
constexpr double kPayeeBonus = 0.15;
constexpr double kReconciledPenalty = 0.15;

// Day counts beyond this are refused, so that the difference of two of them always fits.
constexpr I128 kDayNumberLimit = I128{1} << 62;

I128 floorDiv(I128 a, I128 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The proleptic Gregorian day count of LocalDate, rolling months and days over the same way.
I128 daysFromCivil(const LocalDate& date) {
    const I128 monthIndex = I128{date.month} - 1;
    I128 year = I128{date.year} + floorDiv(monthIndex, 12);
    const I128 month = monthIndex - 12 * floorDiv(monthIndex, 12) + 1;
    if (month <= 2)
        year -= 1;
    const I128 era = floorDiv(year, 400);
    const I128 yearOfEra = year - era * 400;
    const I128 dayOfYear = (153 * ((month + 9) % 12) + 2) / 5;
    const I128 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (I128{date.day} - 1);
}

// A statement's identifier as it is compared: trimmed, and none when blank.
std::optional<QStringView> identifier(const std::optional<QString>& fitid) {
    if (!fitid)
        return std::nullopt;
    const QStringView trimmed = QStringView(*fitid).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString payeeKey(QStringView cleanedPayee) { return Payee::normalize(cleanedPayee); }

std::optional<std::int64_t> dayNumber(const LocalDate& date) {
    const I128 days = daysFromCivil(date);
    if (days > kDayNumberLimit || days < -kDayNumberLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(days);
}

std::optional<double> score(const ImportedTransaction& line, const QString& linePayeeKey,
                            const Transaction& candidate) {
    // A void line no longer counts in the account, so the statement line cannot be its record.
    if (candidate.status == TransactionStatus::voided || candidate.amount != line.amount)
        return std::nullopt;
    const std::optional<QStringView> lineFitid = identifier(line.fitid);
    const std::optional<QStringView> candidateFitid = identifier(candidate.fitid);
    if (lineFitid && candidateFitid && *lineFitid != *candidateFitid)
        return std::nullopt;
    const std::optional<std::int64_t> lineDay = dayNumber(line.date);
    const std::optional<std::int64_t> candidateDay = dayNumber(candidate.date);
    if (!lineDay || !candidateDay)
        return std::nullopt;
    const std::int64_t distance = std::abs(*lineDay - *candidateDay);
    if (distance > kMaximumDayDistance)
        return std::nullopt;

    double result = distance == 0 ? kSameDayScore : distance <= 2 ? kOneOrTwoDaysScore : kThreeToFiveDaysScore;
    if (!linePayeeKey.isEmpty()) {
        const QString candidateKey = payeeKey(candidate.payeeName);
        if (!candidateKey.isEmpty() && (candidateKey.contains(linePayeeKey) || linePayeeKey.contains(candidateKey)))
            result += kPayeeBonus;
    }
    if (candidate.status == TransactionStatus::reconciled)
        result -= kReconciledPenalty;
    return result;
}

std::optional<RegisterMatch> findBestRegisterMatch(const ImportedTransaction& line, QStringView cleanedPayee,
                                                   std::span<const Transaction> candidates,
                                                   const QSet<QString>& claimedIds) {
    const QString linePayeeKey = payeeKey(cleanedPayee);
    std::optional<RegisterMatch> best;
    for (const Transaction& candidate : candidates) {
        if (claimedIds.contains(candidate.id))
            continue;
        const std::optional<double> s = score(line, linePayeeKey, candidate);
        if (s && (!best || *s > best->confidence))
            best = RegisterMatch{candidate, std::min(*s, 1.0)};
    }
    return best;
}

} // namespace ledra::RegisterMatchScoring
