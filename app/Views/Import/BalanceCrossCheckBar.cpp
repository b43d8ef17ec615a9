/*
 * Shows one statement's opening, net and ending figures and hands typed balances back to the
 * workbench under the current entry id. The constructor builds the widgets once, connects the two
 * fields and ends in refresh(), which fills in the texts and decides whether the prompt, the badge
 * or the off-balance box is visible. Changing the entry goes through the same refresh(). The edit
 * handlers only write to the workbench, so the status drawn here changes at the next refresh().
 */
#include "Views/Import/BalanceCrossCheckBar.h"
#include "Views/Common/FormWidgets.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The field is created without a parent; it gets the bar as its parent once column() adds its
// stack to the bar's row layout. The placeholder goes through numberFieldText() rather than
// standing as a fixed "0.00".
QLineEdit* balanceField(const char* objectName, const QString& accessibleName) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(field);
    field->setFixedWidth(96);
    field->setFont(workbench_style::caption(field->font()));
    return field;
}

} // namespace

BalanceCrossCheckBar::BalanceCrossCheckBar(PDFStatementWorkbenchModel& workbench, QWidget* parent)
    : QFrame(parent), m_workbench(workbench) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("balanceCrossCheckBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);

    // Puts a caption above its value and appends the pair to the row, so the order of the calls
    // below is the left-to-right order on the bar.
    const auto column = [&](QLabel* label, QWidget* value) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->addWidget(label);
        stack->addWidget(value);
        row->addLayout(stack);
    };
    m_openingLabel = smallCaption(QString(), "openingBalanceLabel");
    m_openingField = balanceField("openingBalanceField", QStringLiteral("Opening Balance"));
    column(m_openingLabel, m_openingField);
    m_netLabel = smallCaption(QString(), "netActivityLabel");
    m_netValue = plainLabel(QString(), "netActivityValue");
    QFont netFont = m_netValue->font();
    netFont.setWeight(QFont::DemiBold);
    m_netValue->setFont(netFont);
    column(m_netLabel, m_netValue);
    m_endingLabel = smallCaption(QString(), "endingBalanceLabel");
    m_endingField = balanceField("endingBalanceField", QStringLiteral("Ending Balance"));
    column(m_endingLabel, m_endingField);
    row->addStretch();

    m_prompt = smallCaption(QStringLiteral("Enter Opening & Ending balances to verify math"), "balancePrompt");
    row->addWidget(m_prompt);
    m_balancedBadge = capsule(QString(), "balancedBadge", kPositiveColor, 0.14, kPositiveColor, 10, 5);
    row->addWidget(m_balancedBadge);

    m_offBalanceBox = new QFrame;
    m_offBalanceBox->setObjectName(QStringLiteral("offBalanceBox"));
    // The selector names the box by its object name, which keeps the tint and rounded corners off
    // the labels inside it. If the object name changes, this text has to change with it.
    m_offBalanceBox->setStyleSheet(
        QStringLiteral("#offBalanceBox { background: %1; border-radius: 8px; }").arg(tint(kWarningColor, 0.12)));
    auto* offLayout = new QVBoxLayout(m_offBalanceBox);
    offLayout->setContentsMargins(10, 4, 10, 4);
    offLayout->setSpacing(1);
    m_diffLabel = plainLabel(QString(), "balanceDiffLabel");
    QFont diffFont = caption(m_diffLabel->font());
    diffFont.setWeight(QFont::DemiBold);
    m_diffLabel->setFont(diffFont);
    m_diffLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kWarningColor.name()));
    offLayout->addWidget(m_diffLabel, 0, Qt::AlignRight);
    m_hintLabel = smallCaption(QString(), "balanceHintLabel");
    offLayout->addWidget(m_hintLabel, 0, Qt::AlignRight);
    row->addWidget(m_offBalanceBox);

    // textEdited fires for the user's typing but not for setText(), so filling the field from code
    // does not write the value back to the workbench. With no entry set, there is nowhere to store
    // the text and it is ignored.
    connect(m_openingField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_entryId)
            m_workbench.setOpeningBalanceText(*m_entryId, text);
    });
    connect(m_endingField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_entryId)
            m_workbench.setEndingBalanceText(*m_entryId, text);
    });
    // This has to stay last, because refresh() touches every widget built above. No entry is set
    // yet, so the bar starts disabled with its three status widgets hidden.
    refresh();
}

void BalanceCrossCheckBar::setEntryId(std::optional<QString> entryId) {
    m_entryId = std::move(entryId);
    refresh();
}

void BalanceCrossCheckBar::refresh() {
    using Status = PDFStatementWorkbenchModel::BalanceStatusKind;
    // There are two ways to have nothing to show: no entry is set, or the workbench returns no bar
    // for the id. Both end up as an empty optional and disable the whole bar.
    const std::optional<PDFStatementWorkbenchModel::BalanceBar> bar =
        m_entryId ? m_workbench.balanceBar(*m_entryId) : std::nullopt;
    setEnabled(bar.has_value());
    // A default bar stands in when there is none, so the texts of the previous statement are
    // replaced without a check at each line.
    const PDFStatementWorkbenchModel::BalanceBar shown = bar.value_or(PDFStatementWorkbenchModel::BalanceBar{});
    showText(m_openingLabel, shown.openingLabel);
    showText(m_endingLabel, shown.endingLabel);
    showText(m_openingField, shown.openingText);
    showText(m_endingField, shown.endingText);
    showText(m_netLabel, shown.netLabel);
    showText(m_netValue, shown.netText);
    // The empty style sheet matters: it removes the colour left from an earlier positive net.
    m_netValue->setStyleSheet(
        shown.netIsPositive ? QStringLiteral("color: %1;").arg(workbench_style::kPositiveColor.name()) : QString());
    m_prompt->setVisible(bar && shown.status == Status::missingBalances);
    m_balancedBadge->setVisible(bar && shown.status == Status::balanced);
    m_offBalanceBox->setVisible(bar && shown.status == Status::offBalance);
    // The status text goes only to the widget that is visible for it. Going from off balance to
    // balanced, for example, writes the badge and leaves the old difference in the hidden box
    // until that status comes back.
    if (shown.status == Status::missingBalances)
        showText(m_prompt, shown.statusText);
    if (shown.status == Status::balanced)
        showText(m_balancedBadge, shown.statusText);
    if (shown.status == Status::offBalance)
        showText(m_diffLabel, shown.statusText);
    showText(m_hintLabel, shown.hintText);
    // The box's size follows its labels' texts, but the bar's layout keeps the size it asked
    // for before unless the box says it changed.
    m_offBalanceBox->updateGeometry();
}

} // namespace quillfen
