/*
 * Presents the merged activity list to a Qt view as a flat, read-only table. A reset replaces the
 * items together with the account and security lookups, and cell texts are built from all three
 * whenever the view asks. The data method checks the index and handles alignment and color itself,
 * leaving the display text to a separate method that branches on whether the row is a trade or a
 * cash entry.
 */
#include "ViewModels/Investments/PortfolioActivityTableModel.h"

#include "Models/Investments/InvestmentAction.h"

#include <QColor>

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");

QString kindLabel(ledra::TransactionKind kind) {
    switch (kind) {
    case ledra::TransactionKind::withdrawal:
        return QStringLiteral("Withdrawal");
    case ledra::TransactionKind::deposit:
        return QStringLiteral("Deposit");
    case ledra::TransactionKind::transfer:
        return QStringLiteral("Transfer");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind is left out of the switch.
    return {};
}

} // namespace

void PortfolioActivityTableModel::reset(std::vector<PortfolioActivityItem> items, QHash<QString, QString> accountNames,
                                        QHash<QString, ledra::Security> securities) {
    // All three members change between begin and end, because views drop their indexes and read
    // again after the reset; a lookup replaced later would leave drawn names stale.
    beginResetModel();
    m_items = std::move(items);
    m_accountNames = std::move(accountNames);
    m_securities = std::move(securities);
    endResetModel();
}

int PortfolioActivityTableModel::rowCount(const QModelIndex& parent) const {
    // The rows have no children, so a valid parent has to report zero or a view could take the
    // table for a tree.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

int PortfolioActivityTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant PortfolioActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must match the Column enumerators, since the section number is used directly as
    // the index. A new column needs an entry here and a place before columnCount_.
    static const QStringList headers{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Description"),
                                     QStringLiteral("Quantity"), QStringLiteral("Amount")};
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

// The row is not checked here, so callers must pass one below the item count; data() does so
// before calling.
QString PortfolioActivityTableModel::text(size_t row, Column column) const {
    const auto& item = m_items[row];
    const auto accountName = [&](const QString& id) {
        return m_accountNames.value(id, QStringLiteral("Investment Account"));
    };
    // Both kinds share the date, so it is answered before the branches and neither switch below
    // has a case for it.
    if (column == dateColumn)
        return item.date().formattedShort();
    if (const auto* trade = item.investmentTransaction()) {
        switch (column) {
        case typeColumn:
            return trade->isESPP && trade->action == ledra::InvestmentAction::buy ? QStringLiteral("ESPP Buy")
                                                                                  : displayName(trade->action);
        case descriptionColumn: {
            QString line1;
            if (trade->securityId && m_securities.contains(*trade->securityId)) {
                // On a const QHash the subscript returns a copy, and binding it to a const
                // reference keeps that copy alive to the end of the block.
                const auto& security = m_securities[*trade->securityId];
                line1 = security.symbol + QStringLiteral(" \u2014 ") + security.name;
            } else {
                // Without a known security the memo takes the first line, and the action's name
                // stands in when there is no memo.
                line1 = trade->memo.value_or(displayName(trade->action));
            }
            QString line2 = accountName(trade->accountId);
            if (trade->memo && !trade->memo->isEmpty())
                line2 += QStringLiteral(" \u2022 ") + *trade->memo;
            return line1 + u'\n' + line2;
        }
        case quantityColumn:
            // A trade that moves no shares has no quantity or price to show.
            if (!trade->shares.isPositive())
                return {};
            // For a split the share count is printed as the left side of the ratio, so the price
            // is left out.
            if (trade->action == ledra::InvestmentAction::stockSplit)
                return trade->shares.formattedString() + QStringLiteral(":1 split");
            return trade->shares.formattedWithUnit() + QStringLiteral(" @ ") + trade->pricePerShare.formatted(kUSD);
        case amountColumn:
            return trade->totalAmount.isZero() ? QString() : trade->totalAmount.formatted(kUSD);
        default:
            return {};
        }
    }
    // Not a trade, so the cash entry is present and can be dereferenced.
    const auto& entry = *item.cashEntry();
    const auto& tx = entry.transaction;
    switch (column) {
    case typeColumn:
        return kindLabel(tx.kind);
    case descriptionColumn: {
        QString line2 = accountName(tx.accountId);
        if (!entry.categoryLabel.isEmpty())
            line2 += QStringLiteral(" \u2022 ") + entry.categoryLabel;
        if (tx.memo && !tx.memo->isEmpty())
            line2 += QStringLiteral(" \u2022 ") + *tx.memo;
        // An entry without a payee is headed by its category label.
        return (tx.payeeName.isEmpty() ? entry.categoryLabel : tx.payeeName) + u'\n' + line2;
    }
    case amountColumn:
        return tx.amount.formatted(kUSD, true);
    default:
        return {};
    }
}

QVariant PortfolioActivityTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_items.size()))
        return {};
    const auto row = static_cast<size_t>(index.row());
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::TextAlignmentRole:
        // Relies on quantity and amount being the last columns of the enum; a text column added
        // after them would be right-aligned too.
        return column >= quantityColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                        : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole: {
        const auto& item = m_items[row];
        if (const auto* trade = item.investmentTransaction()) {
            // The tint applies to every ESPP trade, while the "ESPP Buy" label is limited to buys.
            if (column == typeColumn && trade->isESPP)
                return QColor(0x8e, 0x44, 0xad);
            return {};
        }
        // A zero amount counts as not positive: its type gets the orange of outgoing money and its
        // amount keeps the default color.
        const bool positive = item.cashEntry()->transaction.amount.isPositive();
        if (column == typeColumn)
            return positive ? QColor(0x2e, 0x9d, 0x48) : QColor(0xe0, 0x7b, 0x00);
        if (column == amountColumn && positive)
            return QColor(0x2e, 0x9d, 0x48);
        return {};
    }
    default:
        return {};
    }
}

} // namespace quillfen
