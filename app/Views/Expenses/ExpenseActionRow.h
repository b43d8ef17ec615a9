#pragma once

#include <QWidget>

class QHBoxLayout;

namespace quillfen {

class SideBySide;

// Two groups of buttons on one line, the first at the leading edge and the second at the trailing
// edge, that become two lines, each group at the leading edge, when one line does not fit.
class ExpenseActionRow : public QWidget {
public:
    explicit ExpenseActionRow(QWidget* parent = nullptr);

    [[nodiscard]] QHBoxLayout& primary() { return *m_primaryLayout; }
    [[nodiscard]] QHBoxLayout& secondary() { return *m_secondaryLayout; }
    [[nodiscard]] bool isWrapped() const;

private:
    SideBySide* m_row = nullptr;
    QHBoxLayout* m_primaryLayout = nullptr;
    QHBoxLayout* m_secondaryLayout = nullptr;
};

} // namespace quillfen
