#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QFont>
#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace quillfen {

// A small figure tile of the wizards: a caption over a bold value in its tint, in a rounded box.
class SummaryPill : public QFrame {
    Q_OBJECT
public:
    enum class Tint { primary, accent, green, orange, red, blue, purple };

    explicit SummaryPill(const QString& title, QWidget* parent = nullptr);
    void setValue(const QString& value, Tint tint);
    [[nodiscard]] QString value() const;
    [[nodiscard]] Tint tint() const { return m_tint; }

private:
    QLabel* m_value = nullptr;
    Tint m_tint = Tint::accent;
};

// A step's heading: plain, wrapped text at `scale` times the font's size.
[[nodiscard]] QLabel* makeWizardHeading(const QString& text, QWidget* parent, double scale = 1.25,
                                        QFont::Weight weight = QFont::DemiBold);

// A money entry over `amount`: typed text that reads as a finite number is stored in whole cents
// at once (and `changed` runs); other text leaves the amount as it was, and leaving the field
// shows the stored amount again.
[[nodiscard]] QLineEdit* makeWizardMoneyField(ledra::MoneyAmount& amount, const QString& placeholder, QWidget* parent,
                                              std::function<void()> changed = {});

// Sets a stepper's range and value without telling its listeners, widening the range to hold a
// value from outside it rather than changing the value.
void loadStepper(QSpinBox* box, int minimum, int maximum, int value);

} // namespace quillfen
