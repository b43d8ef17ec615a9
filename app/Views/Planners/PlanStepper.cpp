#include "Views/Planners/PlanStepper.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace quillfen {

PlanStepper::PlanStepper(QWidget* parent) : QSpinBox(parent) {
    // Typed digits would bypass the range; the arrows, keys and wheel step.
    lineEdit()->setReadOnly(true);
    setKeyboardTracking(false);
    // The label beside it shows the value: the stepper itself is its two arrows.
    lineEdit()->hide();
    setFixedWidth(22);
}

void PlanStepper::display(int value, int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    const QSignalBlocker blocker(this);
    setRange(std::min({value, minimum, maximum}), std::max({value, minimum, maximum}));
    setValue(value);
}

void PlanStepper::stepBy(int steps) {
    // A step never goes the wrong way: down from below the range is no step up into it.
    if (m_minimum > m_maximum || (steps < 0 && value() <= m_minimum) || (steps > 0 && value() >= m_maximum))
        return;
    const int target = std::clamp(value() + steps, m_minimum, m_maximum);
    if (target == value())
        return;
    {
        const QSignalBlocker blocker(this);
        setValue(target);
    }
    Q_EMIT stepped(target);
}

QAbstractSpinBox::StepEnabled PlanStepper::stepEnabled() const {
    if (m_minimum > m_maximum)
        return StepNone;
    StepEnabled enabled = StepNone;
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace quillfen
