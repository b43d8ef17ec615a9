#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillfen {

// A footer button a sheet asks for: its text, its object name and what a click does.
struct WizardFooterButton {
    QString text;
    QString objectName;
    std::function<void()> clicked;
};

// The frame the set-up wizards share: a header with the title, the subtitle and "Step N of M",
// one pill per step (a check mark before the current step), the scrolling step area, the red
// error line above the footer and the footer row of buttons.
class WizardFrame : public QWidget {
    Q_OBJECT
public:
    WizardFrame(const QString& title, const QString& subtitle, const QStringList& stepTitles,
                QWidget* parent = nullptr);

    // Redraws the counter and the pills for the step (0-based).
    void setCurrentStep(int step);
    [[nodiscard]] int currentStep() const { return m_step; }
    // Replaces the step area's content; the frame takes it over.
    void setStepContent(QWidget* content);
    [[nodiscard]] QWidget* stepContent() const;
    // Shown in red above the footer while set; none hides the line.
    void setErrorMessage(const std::optional<QString>& message);
    [[nodiscard]] std::optional<QString> errorMessage() const;
    [[nodiscard]] QHBoxLayout* footer() const { return m_footer; }
    // Fills the footer's button box for the current step: `firstStepButtons` on the first step
    // (the one named "cancelButton" rejects, the others act) and "Back" after it, in the box's
    // leading place, then "Continue" or, on the last step, `finish`, the default button; the box
    // places them in the platform's order. The buttons of the step before are hidden at once and deleted later.
    // Unless `enterPressesFocusedButton`, Enter on any footer button presses the default one.
    void setFooter(const std::vector<WizardFooterButton>& firstStepButtons, const WizardFooterButton& finish,
                   bool enterPressesFocusedButton = false);
    // A strip shown on every step between the header and the step area, with its own divider.
    void setRibbon(QWidget* ribbon);

Q_SIGNALS:
    // A step pill, "Back" or "Continue" asks for this step (0-based).
    void stepRequested(int step);

private:
    std::vector<QPushButton*> m_pills;
    QStringList m_stepTitles;
    QLabel* m_counter = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_error = nullptr;
    QHBoxLayout* m_footer = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_step = 0;
};

} // namespace quillfen
