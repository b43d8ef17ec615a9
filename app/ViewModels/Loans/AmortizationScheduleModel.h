#pragma once

#include "Models/Loans/AmortizationRow.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace quillfen {

// The first 60 payments of a loan's schedule as the Loans tab's table. The PMI column shows only
// for a loan that charges mortgage insurance, the LTV column only when the schedule carries one.
// Qt::ForegroundRole gives the tint as a LoanTint value under kTintRole.
class AmortizationScheduleModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { number, date, payment, principal, interest, escrow, pmi, ltv, balance };
    static constexpr int kTintRole = Qt::UserRole + 1;
    static constexpr size_t kMaxRows = 60;

    explicit AmortizationScheduleModel(QObject* parent = nullptr);

    void setLoan(const std::vector<ledra::AmortizationRow>& schedule, ScheduleColumns columns,
                 const QString& currencyCode);
    [[nodiscard]] const std::vector<Column>& columns() const { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    [[nodiscard]] QString text(const ledra::AmortizationRow& row, Column column) const;
    [[nodiscard]] LoanTint tint(const ledra::AmortizationRow& row, Column column) const;

    std::vector<ledra::AmortizationRow> m_rows;
    std::vector<Column> m_columns;
    QString m_currency = QStringLiteral("USD");
};

} // namespace quillfen
