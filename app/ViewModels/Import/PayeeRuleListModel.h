#pragma once

#include "ViewModels/Import/PayeeRulesViewModel.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace quillfen {

// The payee clean-up rules as table rows, in the service's order: the mode badge, the quoted
// pattern, an arrow, the clean payee, the default category and the delete button's cell.
class PayeeRuleListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { mode, pattern, arrow, replacement, category, remove, ColumnCount };
    // The rule's id on every cell.
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit PayeeRuleListModel(QObject* parent = nullptr);

    void setRows(std::vector<PayeeRuleRow> rows);
    [[nodiscard]] const std::vector<PayeeRuleRow>& rows() const { return m_rows; }
    // The pictures of the arrow and delete cells; the view picks them from its style.
    void setIcons(QIcon arrow, QIcon remove);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<PayeeRuleRow> m_rows;
    QIcon m_arrowIcon;
    QIcon m_removeIcon;
};

} // namespace quillfen
