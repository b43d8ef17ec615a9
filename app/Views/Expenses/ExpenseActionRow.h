#pragma once

#include <QWidget>

class QHBoxLayout;
class QLayout;

namespace quillfen {

class SideBySide;

// Two groups of buttons on one line, the first at the leading edge and the second at the trailing
// edge, that become two lines, each group at the leading edge, when one line does not fit; the
// first group's buttons wrap onto further lines where even they do not fit one.
class ExpenseActionRow : public QWidget {
public:
    explicit ExpenseActionRow(QWidget* parent = nullptr);

    [[nodiscard]] QLayout& primary() { return *m_primaryLayout; }
    [[nodiscard]] QHBoxLayout& secondary() { return *m_secondaryLayout; }
    [[nodiscard]] bool isWrapped() const;

private:
    SideBySide* m_row = nullptr;
    QLayout* m_primaryLayout = nullptr;
    QHBoxLayout* m_secondaryLayout = nullptr;
};

} // namespace quillfen
