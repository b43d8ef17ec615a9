#pragma once

#include "Models/Investments/Security.h"
#include "ViewModels/Investments/PortfolioActivityItem.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

namespace quillfen {

// The activity tab's rows: date, type badge, description, quantity and amount of each merged item.
// Texts are made when a row is drawn, so replacing a long list costs only the swap.
class PortfolioActivityTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { dateColumn, typeColumn, descriptionColumn, quantityColumn, amountColumn, columnCount_ };

    using QAbstractTableModel::QAbstractTableModel;

    void reset(std::vector<PortfolioActivityItem> items, QHash<QString, QString> accountNames,
               QHash<QString, ledra::Security> securities);
    [[nodiscard]] const std::vector<PortfolioActivityItem>& items() const { return m_items; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The texts of one cell, for tests and the view alike.
    [[nodiscard]] QString text(size_t row, Column column) const;

private:
    std::vector<PortfolioActivityItem> m_items;
    QHash<QString, QString> m_accountNames;
    QHash<QString, ledra::Security> m_securities;
};

} // namespace quillfen
