#include "Views/Expenses/ExpenseActionRow.h"

#include "Views/Common/FlowLayout.h"
#include "Views/Common/SideBySide.h"

#include <QBoxLayout>

namespace quillfen {

namespace {

constexpr int kSpacing = 8;

} // namespace

ExpenseActionRow::ExpenseActionRow(QWidget* parent) : QWidget(parent) {
    auto* primary = new QWidget;
    m_primaryLayout = new FlowLayout(primary, kSpacing, kSpacing);
    auto* secondary = new QWidget;
    m_secondaryLayout = new QHBoxLayout(secondary);
    m_secondaryLayout->setSpacing(kSpacing);
    for (QLayout* group : {m_primaryLayout, static_cast<QLayout*>(m_secondaryLayout)}) {
        group->setContentsMargins(0, 0, 0, 0);
        // On two lines each group keeps to the leading edge.
        group->setAlignment(Qt::AlignLeft);
    }
    // The row may be narrower than one line of both groups: it wraps then, rather than widening
    // the pane. At least 8 points between the groups on one line, 8 points between lines.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_row = new SideBySide(primary, secondary, {.spacing = kSpacing, .besideAlignment = Qt::AlignVCenter}, this);
    box->addWidget(m_row);
}

bool ExpenseActionRow::isWrapped() const { return m_row->isStacked(); }

} // namespace quillfen
