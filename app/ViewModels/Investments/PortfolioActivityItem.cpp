/*
 * Merges investment trades and register cash entries into one newest-first list, and reads the
 * fields both kinds share. Each accessor tries the trade alternative first and otherwise reads the
 * cash entry. The merge takes ownership of its inputs, drops voided cash entries, sorts small keys
 * and then moves the records into place once.
 */
#include "ViewModels/Investments/PortfolioActivityItem.h"

#include <algorithm>

namespace quillfen {

QString PortfolioActivityItem::id() const {
    if (const auto* trade = investmentTransaction())
        return QStringLiteral("inv_") + trade->id;
    // The variant has just two alternatives, so when there is no trade the cash entry pointer is
    // set and needs no check.
    return QStringLiteral("cash_") + cashEntry()->transaction.id;
}

ledra::LocalDate PortfolioActivityItem::date() const {
    if (const auto* trade = investmentTransaction())
        return trade->date;
    return cashEntry()->transaction.date;
}

QDateTime PortfolioActivityItem::createdAt() const {
    if (const auto* trade = investmentTransaction())
        return trade->createdAt;
    return cashEntry()->transaction.createdAt;
}

namespace PortfolioActivity {

std::vector<PortfolioActivityItem> assemble(std::vector<ledra::InvestmentTransaction> trades,
                                            std::vector<std::vector<ledra::RegisterEntry>> cashByAccount) {
    std::vector<PortfolioActivityItem> items;
    // An upper bound for the reserve: voided entries are counted here but not added below.
    size_t count = trades.size();
    for (const auto& entries : cashByAccount)
        count += entries.size();
    items.reserve(count);
    for (auto& trade : trades)
        items.push_back(PortfolioActivityItem::investment(std::move(trade)));
    for (auto& entries : cashByAccount)
        for (auto& entry : entries)
            if (entry.transaction.status != ledra::TransactionStatus::voided)
                items.push_back(PortfolioActivityItem::cashLedger(std::move(entry)));
    // Keys once, so the sort compares plain values.
    struct Key {
        ledra::LocalDate date;
        qint64 created;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (size_t index = 0; index < items.size(); ++index)
        keys.push_back({items[index].date(), items[index].createdAt().toMSecsSinceEpoch(), index});
    // Stability settles full ties: a trade and a cash entry with equal date and creation time keep
    // the order they were appended in, trade first.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.created > b.created;
    });
    std::vector<PortfolioActivityItem> sorted;
    sorted.reserve(items.size());
    // Each index occurs in exactly one key, so no item is moved from twice.
    for (const Key& key : keys)
        sorted.push_back(std::move(items[key.index]));
    return sorted;
}

std::optional<ledra::LocalDate> earliestDate(const std::vector<PortfolioActivityItem>& items) {
    std::optional<ledra::LocalDate> earliest;
    for (const auto& item : items) {
        const auto date = item.date();
        if (!earliest || date < *earliest)
            earliest = date;
    }
    return earliest;
}

} // namespace PortfolioActivity

} // namespace quillfen
