#pragma once

#include <QSpinBox>

namespace quillfen {

// A stepper over a value the plan owns. Showing a value and a range writes nothing (no signal),
// and the value is shown as it is even outside the range; a step moves into the range and is
// reported by `stepped`, never by a range change. With its lower bound above its upper one the
// stepper does not step at all.
class PlanStepper : public QSpinBox {
    Q_OBJECT

public:
    explicit PlanStepper(QWidget* parent = nullptr);

    void display(int value, int minimum, int maximum);
    [[nodiscard]] int rangeMinimum() const { return m_minimum; }
    [[nodiscard]] int rangeMaximum() const { return m_maximum; }

    void stepBy(int steps) override;

Q_SIGNALS:
    void stepped(int value);

protected:
    [[nodiscard]] StepEnabled stepEnabled() const override;

private:
    int m_minimum = 0;
    int m_maximum = 0;
};

} // namespace quillfen
