/*
 * Shows the opening rows of a loan schedule as a Qt table whose columns depend on the loan.
 * setLoan stores the capped rows, the currency and the ordered column list inside one model reset.
 * Views then ask for counts, cells and headers, and data and headerData both turn a section number
 * into a Column through that same list, so a heading cannot drift from its cells. Cell text and
 * tint are worked out on each request and not cached.
 */
#include "ViewModels/Loans/AmortizationScheduleModel.h"

#include <algorithm>

namespace quillfen {

AmortizationScheduleModel::AmortizationScheduleModel(QObject* parent) : QAbstractTableModel(parent) {}

// Column order here is display order. With PMI on and LTV off there are eight columns, PMI at
// index 6 and the balance at 7; with both on the balance moves to 8. Code that needs a certain
// column must look it up in the list, not assume a fixed index.
void AmortizationScheduleModel::setLoan(const std::vector<ledra::AmortizationRow>& schedule, ScheduleColumns columns,
                                        const QString& currencyCode) {
    beginResetModel();
    // Caps the copy at kMaxRows: a 360-row schedule keeps its first 60 rows, a 24-row one keeps
    // all 24.
    m_rows.assign(schedule.begin(),
                  schedule.begin() + static_cast<std::ptrdiff_t>(std::min(schedule.size(), kMaxRows)));
    m_currency = currencyCode;
    m_columns = {Column::number, Column::date, Column::payment, Column::principal, Column::interest, Column::escrow};
    if (columns.pmi)
        m_columns.push_back(Column::pmi);
    if (columns.ltv)
        m_columns.push_back(Column::ltv);
    m_columns.push_back(Column::balance);
    endResetModel();
}

int AmortizationScheduleModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AmortizationScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString AmortizationScheduleModel::text(const ledra::AmortizationRow& row, Column column) const {
    auto money = [&](ledra::MoneyAmount amount) { return loantext::money(amount, m_currency); };
    switch (column) {
    case Column::number:
        return QString::number(row.paymentNumber);
    case Column::date:
        return row.date.formattedShort();
    case Column::payment:
        return money(row.totalPayment);
    case Column::principal:
        // Extra principal counts as principal here: 500 scheduled plus 100 extra shows as 600. The
        // sum runs inside the callable, so an overflow is raised within orDash and not before it
        // is called.
        return loantext::orDash([&] { return money(row.principalPaid + row.extraPrincipalPaid); });
    case Column::interest:
        return money(row.interestPaid);
    case Column::escrow:
        return money(row.escrowPaid);
    case Column::pmi:
        return row.pmiPaid.isPositive() ? money(row.pmiPaid) : QStringLiteral("Dropped");
    case Column::ltv:
        return row.ltvPercent ? loantext::percent(*row.ltvPercent, 1) : QStringLiteral("—");
    case Column::balance:
        return money(row.remainingBalance);
    }
    return {};
}

LoanTint AmortizationScheduleModel::tint(const ledra::AmortizationRow& row, Column column) const {
    switch (column) {
    case Column::number:
    case Column::escrow:
        return LoanTint::secondary;
    case Column::principal:
        return LoanTint::green;
    case Column::interest:
        return LoanTint::orange;
    case Column::pmi:
        return row.pmiPaid.isPositive() ? LoanTint::pink : LoanTint::green;
    case Column::ltv:
        // Exactly 80.0 is already green; a row without a ratio gets the secondary tint.
        return row.ltvPercent && *row.ltvPercent <= 80.0 ? LoanTint::green : LoanTint::secondary;
    default:
        return LoanTint::primary;
    }
}

QVariant AmortizationScheduleModel::data(const QModelIndex& index, int role) const {
    // Checked against the current counts, because an index taken before a reset may point past a
    // shorter schedule.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ledra::AmortizationRow& row = m_rows[static_cast<size_t>(index.row())];
    const Column column = m_columns[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case kTintRole:
        return static_cast<int>(tint(row, column));
    case Qt::TextAlignmentRole:
        return static_cast<int>(
            (column == Column::number || column == Column::date ? Qt::AlignLeading : Qt::AlignTrailing) |
            Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant AmortizationScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    switch (m_columns[static_cast<size_t>(section)]) {
    case Column::number:
        return QStringLiteral("#");
    case Column::date:
        return QStringLiteral("Date");
    case Column::payment:
        return QStringLiteral("Payment");
    case Column::principal:
        return QStringLiteral("Principal");
    case Column::interest:
        return QStringLiteral("Interest");
    case Column::escrow:
        return QStringLiteral("Escrow");
    case Column::pmi:
        return QStringLiteral("PMI");
    case Column::ltv:
        return QStringLiteral("LTV");
    case Column::balance:
        return QStringLiteral("Balance");
    }
    return {};
}

} // namespace quillfen
