/*
 * Answers questions about a selection held as a set of item ids, and words the labels,
 * confirmation and toasts for acting on it. The id functions walk the listed items and test each
 * against the set, so their cost follows the length of the list. The text functions take plain
 * counts and trust the caller to have worked them out from the current list.
 */
#include "ViewModels/Investments/PortfolioActivitySelection.h"

namespace quillfen::PortfolioActivitySelection {

namespace {

QString counted(int count, const QString& singular, const QString& plural) {
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}

} // namespace

Breakdown breakdown(const std::vector<PortfolioActivityItem>& items, const QSet<QString>& ids) {
    Breakdown counts;
    for (const auto& item : items) {
        if (!ids.contains(item.id()))
            continue;
        if (item.cashEntry())
            ++counts.cashCount;
        else
            ++counts.investmentCount;
    }
    return counts;
}

QSet<QString> cashTransactionIds(const std::vector<PortfolioActivityItem>& items, const QSet<QString>& ids) {
    QSet<QString> result;
    // Matching uses the item's prefixed id, but the bare ledger id is collected. For example, a
    // selected "cash_7" yields "7", so the result can't be passed back as a selection.
    for (const auto& item : items)
        if (const auto* entry = item.cashEntry(); entry && ids.contains(item.id()))
            result.insert(entry->transaction.id);
    return result;
}

QSet<QString> keepingListed(const std::vector<PortfolioActivityItem>& items, const QSet<QString>& ids) {
    QSet<QString> kept;
    for (const auto& item : items)
        if (ids.contains(item.id()))
            kept.insert(item.id());
    return kept;
}

QString countText(int count) { return counted(count, QStringLiteral("transaction"), QStringLiteral("transactions")); }

QString selectAllLabel(int selectedCount, int itemCount) {
    // Only the counts are compared, so ids that are no longer listed must be dropped from the
    // selection before it is counted.
    return selectedCount == itemCount ? QStringLiteral("Deselect All") : QStringLiteral("Select All");
}

std::optional<QString> selectCashLabel(int cashCount, int itemCount) {
    // With 10 items, 3 cash entries give "Select Cash/Bank (3)". 0 gives no label, and neither
    // does 10, where the choice would equal selecting everything.
    if (cashCount < 1 || cashCount >= itemCount)
        return std::nullopt;
    return QStringLiteral("Select Cash/Bank (") + QString::number(cashCount) + u')';
}

QString moveLabel(int cashCount) {
    return QStringLiteral("Move ") + counted(cashCount, QStringLiteral("Cash Entry"), QStringLiteral("Cash Entries")) +
           QStringLiteral(" to Account\u2026");
}

// The message is worded from the breakdown and the button from the pending count; nothing here
// reconciles the two, so the caller must pass figures for the same selection.
ConfirmationRequest deleteConfirmation(const Breakdown& counts, int pendingCount) {
    const QString trades =
        counted(counts.investmentCount, QStringLiteral("investment trade"), QStringLiteral("investment trades"));
    const QString cash = QString::number(counts.cashCount) + QStringLiteral(" cash/bank entr") +
                         (counts.cashCount == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
    QString message;
    // One cash entry and two trades reach the last branch: "Permanently delete 1 cash/bank entry
    // AND 2 investment trades (Buys/Sells/Dividends)? This cannot be undone."
    if (counts.cashCount == 0)
        message = QStringLiteral("Permanently delete ") + trades + QStringLiteral("? This cannot be undone.");
    else if (counts.investmentCount == 0)
        message = QStringLiteral("Permanently delete ") + cash +
                  QStringLiteral("? Your investment trades will not be affected. This cannot be undone.");
    else
        message = QStringLiteral("Permanently delete ") + cash + QStringLiteral(" AND ") + trades +
                  QStringLiteral(" (Buys/Sells/Dividends)? This cannot be undone.");
    return {QStringLiteral("Delete Selected Transactions?"), message,
            QStringLiteral("Delete ") +
                counted(pendingCount, QStringLiteral("Transaction"), QStringLiteral("Transactions"))};
}

QString deletedToast(int count) { return QStringLiteral("Deleted ") + countText(count); }

QString movedToast(int count, const QString& accountName) {
    return QStringLiteral("Moved ") + countText(count) + QStringLiteral(" to ") + accountName;
}

} // namespace quillfen::PortfolioActivitySelection
