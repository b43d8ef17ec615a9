/*
 * Builds the chrome around a wizard's steps: a header with title, step counter and clickable
 * pills, a scrolling area for the step's form, an error line and a footer of buttons. The frame
 * does not change step by itself: pills, "Back" and "Continue" emit stepRequested with a
 * zero-based index, and the owner answers by calling setCurrentStep, setStepContent and setFooter.
 * Those calls share m_step, which setFooter reads to choose its buttons, so setCurrentStep has to
 * come first. The constructor leaves the step area and the footer empty until the owner fills
 * them.
 */
#include "Views/Wizards/WizardFrame.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/SheetFrame.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// A plain QWidget does not paint its own background, so the role takes effect only together with
// autoFillBackground.
QWidget* makeBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    return bar;
}

} // namespace

WizardFrame::WizardFrame(const QString& title, const QString& subtitle, const QStringList& stepTitles, QWidget* parent)
    : QWidget(parent), m_stepTitles(stepTitles) {
    setObjectName(QStringLiteral("wizardFrame"));

    QWidget* header = makeBar(this);
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("wizardTitle"));
    // Shown literally, so a title with "<" or "&lt;" in it is not taken for rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    QLabel* subtitleLabel = makeCaption(subtitle, QStringLiteral("wizardSubtitle"), header);
    m_counter = makeCaption(QString(), QStringLiteral("wizardStepCounter"), header);
    QFont counterFont = m_counter->font();
    counterFont.setWeight(QFont::DemiBold);
    m_counter->setFont(counterFont);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(titleLabel);
    titles->addWidget(subtitleLabel);
    auto* top = new QHBoxLayout;
    top->addLayout(titles);
    top->addStretch();
    top->addWidget(m_counter, 0, Qt::AlignTop);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    for (int index = 0; index < stepTitles.size(); ++index) {
        auto* pill = new QPushButton(header);
        pill->setObjectName(QStringLiteral("wizardStepPill%1").arg(index));
        pill->setFlat(true);
        pill->setCursor(Qt::PointingHandCursor);
        // The index is captured by value, as the loop variable is gone by the time of a click. Any
        // pill can ask for its step, later ones included; whether to go there is the owner's
        // decision.
        connect(pill, &QPushButton::clicked, this, [this, index] { Q_EMIT stepRequested(index); });
        pills->addWidget(pill, 1);
        m_pills.push_back(pill);
    }
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(22, 14, 22, 14);
    headerLayout->setSpacing(12);
    headerLayout->addLayout(top);
    headerLayout->addLayout(pills);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("wizardStepArea"));
    // The form is resized along with the area; without this it would stay at its own size hint.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The frame draws nothing to show it has the focus, so it is no Tab stop: Tab goes from field
    // to field of the step, and the frame scrolls each into view as it takes the focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_error = SheetFrame::makeErrorLine(QStringLiteral("wizardErrorLine"), this);
    m_error->setContentsMargins(22, 0, 22, 6);

    QWidget* footerBar = makeBar(this);
    m_footer = new QHBoxLayout(footerBar);
    m_footer->setContentsMargins(22, 14, 22, 14);
    m_footer->setSpacing(12);

    // Kept in a member because setRibbon later inserts into this layout by position.
    auto* layout = m_layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(makeDivider(this));
    // The sole stretch in the column: spare height goes to the step, while header and footer keep
    // theirs.
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_error);
    layout->addWidget(makeDivider(this));
    layout->addWidget(footerBar);
    // Gives the counter and pills their first texts, so it must run after both exist.
    setCurrentStep(0);
}

// Takes a zero-based step and does not check its range. With four steps, step 1 reads "Step 2 of
// 4": pill 0 gets the check mark, pill 1 the highlight, pills 2 and 3 show their numbers 3 and 4.
// Content and footer stay as they were.
void WizardFrame::setCurrentStep(int step) {
    m_step = step;
    m_counter->setText(QStringLiteral("Step %1 of %2").arg(step + 1).arg(m_stepTitles.size()));
    for (int index = 0; index < static_cast<int>(m_pills.size()); ++index) {
        QPushButton* pill = m_pills[static_cast<std::size_t>(index)];
        const bool current = index == step;
        const bool completed = index < step;
        // A check mark for a step passed, the step's number otherwise.
        const QString mark = completed ? QStringLiteral("\u2714") : QString::number(index + 1);
        // "&" would mark a keyboard mnemonic in a button's text.
        pill->setText(mark + QStringLiteral("  ") + plainMenuText(m_stepTitles[index]));
        pill->setProperty("pillState", current ? "current" : completed ? "completed" : "later");
        QFont font = pill->font();
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        pill->setFont(font);
        pill->setStyleSheet(current     ? QStringLiteral("QPushButton { background: palette(highlight); color: white; "
                                                             "border-radius: 7px; padding: 6px; }")
                            : completed ? QStringLiteral("QPushButton { background: rgba(52, 199, 89, 36); "
                                                         "color: rgb(36, 138, 61); border-radius: 7px; padding: 6px; }")
                                        : QStringLiteral("QPushButton { background: palette(button); "
                                                         "color: palette(mid); border-radius: 7px; padding: 6px; }"));
    }
}

void WizardFrame::setStepContent(QWidget* content) {
    // setWidget would delete the previous form at once. Taking it out first and deleting it later
    // lets a step be replaced from within a signal of one of its own widgets.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // The scroll area takes ownership of the content.
    m_scroll->setWidget(content);
}

void WizardFrame::setRibbon(QWidget* ribbon) {
    ribbon->setParent(this);
    // Positions 0 and 1 hold the header and its divider, so the ribbon lands between that divider
    // and the step area, followed by a divider of its own.
    m_layout->insertWidget(2, ribbon);
    m_layout->insertWidget(3, makeDivider(this));
}

// Rebuilds the whole button row for the step in m_step, so it is needed again after every step
// change. On a wizard with a single step, the first-step buttons and the finish button appear
// together.
void WizardFrame::setFooter(const std::vector<WizardFooterButton>& firstStepButtons, const WizardFooterButton& finish,
                            bool enterPressesFocusedButton) {
    while (QLayoutItem* item = m_footer->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the layout it would stand where it was until the deletion comes round.
            widget->hide();
            for (QPushButton* replaced : widget->findChildren<QPushButton*>())
                replaced->hide();
            // Deferred because the rebuild may be running inside the click of one of these very
            // buttons.
            widget->deleteLater();
        }
        // takeAt hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    QDialogButtonBox* box = makeSheetButtonBox(this, {});
    const auto button = [&](const QString& text, const QString& name, QDialogButtonBox::ButtonRole role,
                            std::function<void()> clicked) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        box->addButton(b, role);
        // With auto-default on, Enter in a dialog presses the button that has the focus; with it
        // off, Enter goes to the default forward button wherever the focus is.
        b->setAutoDefault(enterPressesFocusedButton);
        connect(b, &QPushButton::clicked, this, [clicked = std::move(clicked)] { clicked(); });
        return b;
    };
    // Cancel closes without keeping; the other buttons of the first step act on the wizard; the
    // forward one is the default. "Back" takes the box's leading place, which every platform's
    // order keeps at the far left, so that it never stands right of the forward button.
    const auto roleOf = [](const WizardFooterButton& b) {
        return b.objectName == QLatin1String("cancelButton") ? QDialogButtonBox::RejectRole
                                                             : QDialogButtonBox::ActionRole;
    };
    if (m_step == 0) {
        for (const WizardFooterButton& leading : firstStepButtons)
            button(leading.text, leading.objectName, roleOf(leading), leading.clicked);
    } else {
        // Built from step 1 on, so the index it requests is never below 0. m_step is read at the
        // click, not when the button is made.
        button(QStringLiteral("Back"), QStringLiteral("backButton"), QDialogButtonBox::ResetRole,
               [this] { Q_EMIT stepRequested(m_step - 1); });
    }
    // With four steps, steps 0 to 2 get "Continue"; at step 3 the test 3 + 1 < 4 fails and the
    // caller's finish button takes its place.
    QPushButton* forward = m_step + 1 < m_stepTitles.size()
                               ? button(QStringLiteral("Continue"), QStringLiteral("continueButton"),
                                        QDialogButtonBox::AcceptRole, [this] { Q_EMIT stepRequested(m_step + 1); })
                               : button(finish.text, finish.objectName, QDialogButtonBox::AcceptRole, finish.clicked);
    forward->setDefault(true);
    m_footer->addWidget(box);
}

QWidget* WizardFrame::stepContent() const { return m_scroll->widget(); }

// No value hides the line; a value that is an empty string still shows it, blank.
void WizardFrame::setErrorMessage(const std::optional<QString>& message) {
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}

std::optional<QString> WizardFrame::errorMessage() const {
    // isHidden rather than !isVisible: the latter is also true while the frame itself is not on
    // screen, which would lose a message set before the sheet is shown.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

} // namespace quillfen
