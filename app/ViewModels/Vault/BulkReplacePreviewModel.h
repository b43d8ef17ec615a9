#pragma once

#include "Models/Ledger/Transaction.h"

#include <QAbstractTableModel>

#include <vector>

namespace quillfen {

// The previewed transactions of bulk find and replace, newest first as found. Display texts: the
// short date, the payee, "— " and the memo (empty without one), and the amount as US dollars with
// a plus sign on positive ones. RawValueRole gives the date's ISO text and the amount's raw units.
class BulkReplacePreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { DateColumn, PayeeColumn, MemoColumn, AmountColumn, ColumnCount };
    enum Role { RawValueRole = Qt::UserRole + 1 };

    explicit BulkReplacePreviewModel(QObject* parent = nullptr);

    void setTransactions(std::vector<ledra::Transaction> transactions);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<ledra::Transaction> m_transactions;
};

} // namespace quillfen
