/*
 * Finds the register transaction that best fits a statement line without scoring the whole
 * register. The constructor builds a sorted index of amount, day and list position; findBest cuts
 * out the slice with the line's amount and nearby days, then lets RegisterMatchScoring judge what
 * is left.
 */
#include "Services/Import/RegisterMatchCandidates.h"

#include "Services/Import/RegisterMatchScoring.h"

#include <algorithm>

namespace ledra {

RegisterMatchCandidates::RegisterMatchCandidates(std::vector<Transaction> candidates)
    : m_candidates(std::move(candidates)) {
    m_keys.reserve(m_candidates.size());
    for (std::size_t position = 0; position < m_candidates.size(); ++position) {
        const Transaction& candidate = m_candidates[position];
        // A date without a day count can match no line, so it is left out.
        if (const std::optional<std::int64_t> day = RegisterMatchScoring::dayNumber(candidate.date))
            m_keys.push_back({candidate.amount.rawValue(), *day, position});
    }
    // The binary search and the early stop in findBest both depend on this order.
    std::sort(m_keys.begin(), m_keys.end());
}

std::optional<RegisterMatch> RegisterMatchCandidates::findBest(const ImportedTransaction& line,
                                                               QStringView cleanedPayee,
                                                               const QSet<QString>& claimedIds) const {
    const std::optional<std::int64_t> lineDay = RegisterMatchScoring::dayNumber(line.date);
    if (!lineDay)
        return std::nullopt;
    const std::int64_t amount = line.amount.rawValue();
    // dayNumber refuses counts beyond 2^62, so adding or subtracting the distance cannot overflow.
    const std::int64_t lastDay = *lineDay + RegisterMatchScoring::kMaximumDayDistance;
    std::vector<std::size_t> positions;
    // Position 0 sorts before any other key of the same amount and day, so none is skipped. With a
    // distance of 5, a line on day 100 takes days 95 to 105.
    for (auto key = std::lower_bound(m_keys.begin(), m_keys.end(),
                                     Key{amount, *lineDay - RegisterMatchScoring::kMaximumDayDistance, 0});
         key != m_keys.end() && key->amount == amount && key->day <= lastDay; ++key)
        positions.push_back(key->position);
    if (positions.empty())
        return std::nullopt;
    // Ties go to the candidate earlier in the list, so candidates are visited in list order.
    std::sort(positions.begin(), positions.end());

    const QString linePayeeKey = RegisterMatchScoring::payeeKey(cleanedPayee);
    std::optional<RegisterMatch> best;
    for (const std::size_t position : positions) {
        const Transaction& candidate = m_candidates[position];
        if (claimedIds.contains(candidate.id))
            continue;
        // The slice settles only amount and day; a voided candidate or one with a different
        // identifier is still turned down here.
        const std::optional<double> s = RegisterMatchScoring::score(line, linePayeeKey, candidate);
        // Strictly greater, so an equal score later in the list does not replace the earlier one.
        if (s && (!best || *s > best->confidence))
            best = RegisterMatch{candidate, std::min(*s, 1.0)};
    }
    return best;
}

} // namespace ledra
