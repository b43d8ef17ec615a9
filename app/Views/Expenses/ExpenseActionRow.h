#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;

namespace quillfen {

// Two groups of buttons on one line, the first at the leading edge and the second at the trailing
// edge, that become two lines, each group at the leading edge, when one line does not fit.
class ExpenseActionRow : public QWidget {
public:
    explicit ExpenseActionRow(QWidget* parent = nullptr);

    [[nodiscard]] QHBoxLayout& primary() { return *m_primaryLayout; }
    [[nodiscard]] QHBoxLayout& secondary() { return *m_secondaryLayout; }
    [[nodiscard]] bool isWrapped() const;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_box = nullptr;
    QSpacerItem* m_gap = nullptr;
    QWidget* m_primary = nullptr;
    QWidget* m_secondary = nullptr;
    QHBoxLayout* m_primaryLayout = nullptr;
    QHBoxLayout* m_secondaryLayout = nullptr;
};

} // namespace quillfen
