#pragma once

#include "Models/Ledger/DocumentAttachment.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Vault/GlobalSearchResultKind.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One result of the vault-wide search, ready to show: the texts are final, the amount and date
// are there when the kind has them. `id` is the target's id behind a prefix of its kind ("acct_",
// "tx_", "bill_", "sec_", "doc_"), so hits of different kinds never share an id. Not stored.
struct GlobalSearchHit {
    QString id{};
    GlobalSearchResultKind kind = GlobalSearchResultKind::transaction;
    QString title{};
    QString subtitle{};
    std::optional<MoneyAmount> amount{};
    std::optional<LocalDate> date{};
    // The account to open for the hit.
    std::optional<QString> targetAccountId{};
    // The row behind an attachment hit.
    std::optional<DocumentAttachment> attachment{};

    bool operator==(const GlobalSearchHit&) const = default;
};

void PrintTo(const GlobalSearchHit& hit, std::ostream* out);

} // namespace ledra
