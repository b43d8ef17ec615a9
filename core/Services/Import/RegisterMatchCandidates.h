#pragma once

#include "Models/Import/ImportedTransaction.h"
#include "Models/Ledger/Transaction.h"
#include "Services/Import/RegisterMatch.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// An account's register transactions prepared for matching many statement lines: sorted by amount
// and day, so that a line looks only at the few candidates with its amount within five days of it
// instead of passing over the whole register. findBest gives exactly what
// RegisterMatchScoring::findBestRegisterMatch gives over the same list in the same order.
class RegisterMatchCandidates {
public:
    explicit RegisterMatchCandidates(std::vector<Transaction> candidates);

    [[nodiscard]] std::optional<RegisterMatch> findBest(const ImportedTransaction& line, QStringView cleanedPayee,
                                                        const QSet<QString>& claimedIds) const;

    [[nodiscard]] std::size_t size() const { return m_candidates.size(); }

private:
    struct Key {
        std::int64_t amount; // raw
        std::int64_t day;
        std::size_t position; // in m_candidates
        auto operator<=>(const Key&) const = default;
    };

    std::vector<Transaction> m_candidates;
    // Ascending, so one amount's days lie together and one day's candidates keep their list order.
    std::vector<Key> m_keys;
};

} // namespace ledra
