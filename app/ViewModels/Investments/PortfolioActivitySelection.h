#pragma once

#include "ViewModels/Common/ConfirmationRequest.h"
#include "ViewModels/Investments/PortfolioActivityItem.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quillfen::PortfolioActivitySelection {

// How many of the items behind a set of ids are cash entries and how many trades; ids that no
// current item has count for nothing.
struct Breakdown {
    int cashCount = 0;
    int investmentCount = 0;
};
[[nodiscard]] Breakdown breakdown(const std::vector<PortfolioActivityItem>& items, const QSet<QString>& ids);
// The ledger transaction ids of the cash items among the ids, in list order.
[[nodiscard]] QSet<QString> cashTransactionIds(const std::vector<PortfolioActivityItem>& items,
                                               const QSet<QString>& ids);
// The ids that still name an item of the list.
[[nodiscard]] QSet<QString> keepingListed(const std::vector<PortfolioActivityItem>& items, const QSet<QString>& ids);

[[nodiscard]] QString countText(int count);                             // "1 transaction", "3 transactions"
[[nodiscard]] QString selectAllLabel(int selectedCount, int itemCount); // "Select All" / "Deselect All"
// "Select Cash/Bank (3)", only when both kinds are listed.
[[nodiscard]] std::optional<QString> selectCashLabel(int cashCount, int itemCount);
[[nodiscard]] QString moveLabel(int cashCount); // "Move 1 Cash Entry to Account…"
[[nodiscard]] ConfirmationRequest deleteConfirmation(const Breakdown& counts, int pendingCount);
[[nodiscard]] QString deletedToast(int count);
[[nodiscard]] QString movedToast(int count, const QString& accountName);

} // namespace quillfen::PortfolioActivitySelection
