/*
 * Edits the profile name kept in the workbench model and saves the profile on request. Typing goes
 * to the model, and its change signal leads back to refresh(), which sets the field and the Save
 * button. Visibility runs both ways: follow() applies the model's flag to the window, and
 * hideEvent() writes a hide back to the flag.
 */
#include "Views/Import/SaveProfilePopover.h"

#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

// The popup flag makes this a window of its own that closes on a click outside, though the parent
// still owns it. The handler is called without a check in save(), so it must not be empty.
SaveProfilePopover::SaveProfilePopover(PDFStatementWorkbenchModel& workbench, ConfirmHandler confirm, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_workbench(workbench), m_confirm(std::move(confirm)) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("saveProfilePopover"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    QLabel* title = plainLabel(QStringLiteral("Save Institution PDF Profile"), "saveProfileTitle");
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    QLabel* explanation = plainLabel(QStringLiteral("Remembers account style, running-balance column, sign settings, "
                                                    "and target account for future monthly statements."),
                                     "saveProfileExplanation");
    explanation->setWordWrap(true);
    explanation->setFont(caption(explanation->font()));
    explanation->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(explanation);
    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("profileNameField"));
    m_nameField->setPlaceholderText(QStringLiteral("Profile Name (e.g. Amex Platinum)"));
    layout->addWidget(m_nameField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_saveButton = new QPushButton(QStringLiteral("Save"));
    m_saveButton->setObjectName(QStringLiteral("saveProfileButton"));
    m_saveButton->setDefault(true);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    connect(m_nameField, &QLineEdit::textEdited, &m_workbench, &PDFStatementWorkbenchModel::setProfileNameToSave);
    connect(m_nameField, &QLineEdit::returnPressed, this, &SaveProfilePopover::save);
    connect(m_saveButton, &QPushButton::clicked, this, &SaveProfilePopover::save);
    connect(&m_workbench, &PDFStatementWorkbenchModel::profileNameToSaveChanged, this, &SaveProfilePopover::refresh);
    refresh();
}

void SaveProfilePopover::follow(QWidget& anchor) {
    if (!m_workbench.showingSaveProfilePopover()) {
        // This leads to hideEvent(), which sets a flag that is already down.
        hide();
        return;
    }
    refresh();
    // An open popover is refreshed but neither moved nor given the focus again.
    if (isVisible())
        return;
    adjustSize();
    // Lines up the right edges, 4 pixels below the anchor. For an anchor 100 wide and 24 high the
    // point is (100 - 300, 24 + 4) = (-200, 28) in its coordinates, then mapped to the screen.
    const QPoint below = anchor.mapToGlobal(QPoint(anchor.width() - kWidth, anchor.height() + 4));
    move(below);
    show();
    m_nameField->setFocus();
}

void SaveProfilePopover::save() {
    // Return in the name field calls this even while the Save button is disabled, so the condition
    // is tested here too.
    if (!m_workbench.canSaveProfile())
        return;
    bool replace = false;
    // A request comes back only when there is something to confirm. Declining it leaves the name
    // and the popover as they are; agreeing is passed on as replace.
    if (const std::optional<ConfirmationRequest> request = m_workbench.profileReplaceConfirmation()) {
        if (!m_confirm(this, *request))
            return;
        replace = true;
    }
    m_workbench.saveProfile(replace);
}

void SaveProfilePopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Clicking outside closes a popup without asking us: the flag follows.
    m_workbench.setShowingSaveProfilePopover(false);
}

void SaveProfilePopover::refresh() {
    showText(m_nameField, m_workbench.profileNameToSave());
    m_saveButton->setEnabled(m_workbench.canSaveProfile());
}

} // namespace quillfen
