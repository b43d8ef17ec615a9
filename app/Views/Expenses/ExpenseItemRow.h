#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace quillfen {

// One row of the expense items table, its header or an item: the date, the vendor, the category
// and account, the receipt, the amount and the actions on one line where the row holds them all
// with room for the names. A narrower row keeps the date, the names and the amount on its first line and
// puts the receipt and the actions on a second line under the amount (a header, which has no second
// line, leaves their titles out), so the names keep room and the table never widens its pane.
// Every row of a table is as wide as the others and its cells line up with theirs, so all of them
// take one line or two alike.
class ExpenseItemRow : public QWidget {
public:
    struct Cells {
        QWidget* date = nullptr;
        QWidget* vendor = nullptr;
        QWidget* category = nullptr;
        QWidget* receipt = nullptr;
        QWidget* amount = nullptr;
        QWidget* actions = nullptr;
    };
    enum class Kind { header, item };

    ExpenseItemRow(Cells cells, Kind kind, QMargins margins, QWidget* parent = nullptr);

    [[nodiscard]] bool isWrapped() const { return m_wrapped; }
    // The least width of one line of every cell, the names with room to be read.
    [[nodiscard]] int oneLineWidth() const;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    Cells m_cells;
    Kind m_kind;
    QVBoxLayout* m_lines = nullptr;
    QHBoxLayout* m_first = nullptr;
    QHBoxLayout* m_second = nullptr;
    bool m_wrapped = false;
};

} // namespace quillfen
