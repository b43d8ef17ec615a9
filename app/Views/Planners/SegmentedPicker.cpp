/*
 * Builds a row of checkable buttons numbered by position in an exclusive group, so a button's id,
 * the argument of setCurrent and the value sent by chosen are the same number.
 */
#include "Views/Planners/SegmentedPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace quillfen {

SegmentedPicker::SegmentedPicker(const QString& objectName, const std::vector<QString>& choices, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = new QPushButton(choices[i], this);
        button->setObjectName(objectName + QStringLiteral("Choice%1").arg(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        m_group->addButton(button, static_cast<int>(i));
        row->addWidget(button, 1);
    }
    // idClicked follows a user's click and not setChecked, so setCurrent can move the mark without
    // setting off chosen.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
}

// Gives -1 until a button has been checked.
int SegmentedPicker::current() const { return m_group->checkedId(); }

// An index that has no button, such as -1, leaves the present choice checked.
void SegmentedPicker::setCurrent(int index) {
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

} // namespace quillfen
