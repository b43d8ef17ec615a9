#pragma once

#include "Models/RegisterEntry.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace quillfen {

class RegisterViewModel;

// The register's rows for a table view: one row per delivered entry, in the view model's order.
// Cells are formatted text; RawValueRole gives the value to sort or compute with. The model holds
// no widgets, so a register of tens of thousands of lines scrolls like a short one.
class RegisterTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { date, ref, payeeMemo, category, cleared, payment, deposit, balance, ColumnCount };
    static constexpr int RawValueRole = Qt::UserRole + 1;
    // The row's transaction id.
    static constexpr int IdRole = Qt::UserRole + 2;

    RegisterTableModel(RegisterViewModel& viewModel, QString currencyCode, QObject* parent = nullptr);

    void setCurrencyCode(const QString& currencyCode);
    [[nodiscard]] const ledra::RegisterEntry* entryAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    [[nodiscard]] static QString statusLetter(ledra::TransactionStatus status);

private:
    void reload();

    RegisterViewModel& m_viewModel;
    QString m_currencyCode;
    std::vector<ledra::RegisterEntry> m_rows;
};

} // namespace quillfen
