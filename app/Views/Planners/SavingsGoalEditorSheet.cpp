/*
 * Builds the sheet that creates, edits or deletes one savings goal, with m_model holding what is
 * being edited. Name, type, date, account and amount edits go into the model as they happen,
 * whereas the two rates wait until their field is left or the goal is saved. refresh carries the
 * model's state back to the rates, the rate button, the saved row and the Save button. Saving
 * checks the amounts, then the rates, then writes through the vault's planning service; a failure
 * at any of these steps shows a sentence and keeps the sheet open.
 */
#include "Views/Planners/SavingsGoalEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/LedraVault.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"

#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// A blank field stands for `blank`, which it shows as its placeholder.
QLineEdit* moneyField(const QString& text, ledra::MoneyAmount blank, const QString& objectName, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(fieldText(blank));
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    markUnreadableNumbers(field);
    return field;
}

// Gives the picker text for one account: name, then the balance in brackets, with the interest
// rate added if there is one. An account named Reserve with a rate of 4.25 reads "Reserve (balance
// • 4.25%)"; without a rate the bracket closes right after the balance.
QString accountEntry(const ledra::AccountSummary& summary) {
    QString text = summary.account.name + QStringLiteral(" (") +
                   summary.currentBalance.formatted(QStringLiteral("USD"), false, false);
    if (summary.account.interestRate)
        text += QStringLiteral(" \u2022 ") + shownDecimal(*summary.account.interestRate, 2) +
                QStringLiteral("%");
    return text + QStringLiteral(")");
}

} // namespace

// An empty existingGoal means a new goal. The widgets are filled from the model first and
// connected afterwards, so the initial values set off none of the handlers below.
SavingsGoalEditorSheet::SavingsGoalEditorSheet(AppState& state, ledra::LedraVault& vault,
                                               std::optional<ledra::SavingsGoal> existingGoal,
                                               std::function<void(bool deleted)> onFinished, QWidget* parent,
                                               ledra::LocalDate today)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_model(std::move(existingGoal), today),
      m_onFinished(std::move(onFinished)) {
    setObjectName(QStringLiteral("savingsGoalEditorSheet"));
    setWindowTitle(m_model.isEditing() ? QStringLiteral("Edit Savings Goal") : QStringLiteral("New Savings Goal"));
    setFixedSize(480, 500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    // Reuses the window title, so it has to come after setWindowTitle.
    header->addWidget(plainText(windowTitle(), QStringLiteral("sheetTitle"), this, 1.4, QFont::DemiBold));
    header->addStretch(1);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    const auto& fields = m_model.fields();
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    form->setContentsMargins(16, 12, 16, 12);
    m_name = new QLineEdit(fields.name, body);
    m_name->setObjectName(QStringLiteral("goalNameField"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Home Down Payment"));
    form->addRow(QStringLiteral("Goal Name"), m_name);
    m_type = new QComboBox(body);
    m_type->setObjectName(QStringLiteral("goalTypePicker"));
    for (const auto type : ledra::allSavingsGoalTypes())
        m_type->addItem(symbolIcon(ledra::systemImage(type), *style()), ledra::displayName(type),
                        static_cast<int>(type));
    // Looks the type up by its stored number rather than its position, so the list order is free
    // to change.
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(fields.goalType)));
    form->addRow(QStringLiteral("Goal Type"), m_type);
    m_target = moneyField(fields.targetText, SavingsGoalEditorModel::defaultTarget(), QStringLiteral("targetField"), body);
    form->addRow(QStringLiteral("Target Amount (Today's $)"), m_target);
    m_date = makeDateField(QStringLiteral("targetDateField"), body);
    m_date->setDate(fields.targetDate);
    form->addRow(QStringLiteral("Target Date"), m_date);
    m_account = new QComboBox(body);
    makeSearchable(m_account);
    m_account->setObjectName(QStringLiteral("accountPicker"));
    // The manual entry must stay first: its empty id is what the change handler reads as no
    // account, and index 0 is the fallback below.
    m_account->addItem(QStringLiteral("Manual Starting Balance"), QString());
    for (const auto& summary : m_state.accountSummaries())
        m_account->addItem(accountEntry(summary), summary.account.id);
    // findData gives -1 for an account that is not in the list, and the next line turns that into
    // 0, the manual entry.
    const int linked = fields.linkedAccountId ? m_account->findData(*fields.linkedAccountId) : 0;
    m_account->setCurrentIndex(linked < 0 ? 0 : linked);
    form->addRow(QStringLiteral("Track Account Balance (Optional)"), m_account);
    m_saved = moneyField(fields.savedText, ledra::MoneyAmount::zero(), QStringLiteral("savedField"), body);
    // Kept as a member so that refresh can hide the label together with its field.
    m_savedLabel = new QLabel(QStringLiteral("Current Saved"), body);
    form->addRow(m_savedLabel, m_saved);
    m_monthly = moneyField(fields.monthlyText, ledra::MoneyAmount::zero(), QStringLiteral("monthlyField"), body);
    form->addRow(QStringLiteral("Monthly Contribution"), m_monthly);
    auto* returnRow = new QHBoxLayout;
    // Both rate fields start blank and get their percent from the refresh at the end of this
    // constructor.
    m_return = new QLineEdit(body);
    m_return->setObjectName(QStringLiteral("returnField"));
    markUnreadableNumbers(m_return, NumberField::rate);
    m_rateButton = new QPushButton(body);
    m_rateButton->setObjectName(QStringLiteral("rateButton"));
    // In a dialog an auto-default button takes over Return while it has the focus; this keeps
    // Return for Save Goal.
    m_rateButton->setAutoDefault(false);
    returnRow->addWidget(m_return, 1);
    returnRow->addWidget(m_rateButton);
    form->addRow(QStringLiteral("Expected Annual Return (%)"), returnRow);
    m_inflation = new QLineEdit(body);
    m_inflation->setObjectName(QStringLiteral("inflationField"));
    markUnreadableNumbers(m_inflation, NumberField::rate);
    form->addRow(QStringLiteral("Inflation Rate (%)"), m_inflation);
    m_error = makeErrorLine(QStringLiteral("errorLabel"), body);
    form->addRow(m_error);
    layout->addWidget(body, 1);
    layout->addWidget(makeDivider(this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    // Stays null for a new goal, which has nothing to delete, and is passed on as null in the
    // button list.
    QPushButton* deleteButton = nullptr;
    if (m_model.isEditing()) {
        deleteButton = new QPushButton(QStringLiteral("Delete"), this);
        deleteButton->setObjectName(QStringLiteral("deleteButton"));
        connect(deleteButton, &QPushButton::clicked, this, &SavingsGoalEditorSheet::remove);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saveButton = new QPushButton(QStringLiteral("Save Goal"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &SavingsGoalEditorSheet::save);
    buttons->addWidget(makeSheetButtonBox(this, {{deleteButton, QDialogButtonBox::DestructiveRole},
                                                 {cancel, QDialogButtonBox::RejectRole},
                                                 {m_saveButton, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(buttons);

    // The lambdas below capture the model's own fields object, not this local name, so they stay
    // valid after the constructor returns for as long as m_model keeps that object.
    auto& f = m_model.fields();
    // Refreshes on each keystroke so that the Save button follows the name.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.fields().name = text;
        refresh();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this] { m_model.fields().goalType = static_cast<ledra::SavingsGoalType>(m_type->currentData().toInt()); });
    // Amounts are kept as typed text and not read as numbers here, so a half-typed figure is no
    // error until saving. No refresh is needed.
    connect(m_target, &QLineEdit::textChanged, this, [&f](const QString& text) { f.targetText = text; });
    connect(m_saved, &QLineEdit::textChanged, this, [&f](const QString& text) { f.savedText = text; });
    connect(m_monthly, &QLineEdit::textChanged, this, [&f](const QString& text) { f.monthlyText = text; });
    connect(m_date, &DateField::dateChanged, this, [&f](const ledra::LocalDate& date) { f.targetDate = date; });
    connect(m_account, &QComboBox::currentIndexChanged, this, [this] {
        // The manual entry's empty id becomes nullopt, the model's sign for no linked account. The
        // refresh then shows or hides the saved row and updates the rate button.
        const QString id = m_account->currentData().toString();
        m_model.selectAccount(id.isEmpty() ? std::nullopt : std::optional<QString>(id), m_state.accountSummaries());
        refresh();
    });
    // Waits for editingFinished because committing ends in refresh, which rewrites the field: done
    // on each keystroke, it could reformat "4" while the user is on the way to "4.5".
    connect(m_return, &QLineEdit::editingFinished, this, [this] { commitRate(m_return, m_model.fields().returnRate); });
    connect(m_inflation, &QLineEdit::editingFinished, this,
            [this] { commitRate(m_inflation, m_model.fields().inflationRate); });
    // A field's text that reads again clears the sentence it gave.
    for (QLineEdit* field : {m_target, m_saved, m_monthly, m_return, m_inflation})
        connect(field, &QLineEdit::textChanged, this, [this] {
            // Connected after the handlers that store the amounts, and Qt calls slots in the order
            // of connection, so problem() already sees the new text. Since it looks at all five
            // fields, the sentence goes once the last of them reads. isHidden is asked because
            // isVisible would also be false whenever the sheet itself is not on screen.
            if (!m_error->isHidden() && !problem())
                m_error->hide();
        });
    connect(m_rateButton, &QPushButton::clicked, this, [this] {
        m_model.useAccountRate(m_state.accountSummaries());
        refresh();
    });
    refresh();
}

// Stores one typed rate in the model field that value refers to, then redraws.
void SavingsGoalEditorSheet::commitRate(QLineEdit* field, double& value) {
    // A blank field shows its percent again; text that is no rate stays as typed, shown in red
    // with the reason, and saving refuses it.
    if (!typedRateProblem(field->text()).isEmpty())
        return;
    // A blank field yields no number, so the old rate stays and the refresh writes it back into
    // the field.
    if (const auto read = readTypedRate(field->text()))
        value = *read;
    refresh();
}

// Returns the first reason the typed numbers would be refused, amounts before rates as in save, or
// nothing if they read.
std::optional<QString> SavingsGoalEditorSheet::problem() const {
    if (auto problem = m_model.amountProblem())
        return problem;
    // takeTypedRates stores the rates it reads, so it runs on a copy; asking for the problem must
    // not change the goal being edited.
    SavingsGoalEditorModel probe = m_model;
    return probe.takeTypedRates(m_return->text(), m_inflation->text());
}

// May be called at any time after construction. Its setText calls emit textChanged but not
// editingFinished, so they can clear an error but cannot lead back into commitRate.
void SavingsGoalEditorSheet::refresh() {
    const auto& fields = m_model.fields();
    // With a linked account the manual balance is not asked for, so its label and field both
    // disappear.
    const bool manual = !fields.linkedAccountId.has_value();
    m_savedLabel->setVisible(manual);
    m_saved->setVisible(manual);
    // A rate field whose text is no rate keeps it until it reads or saving is refused.
    if (typedRateProblem(m_return->text()).isEmpty())
        m_return->setText(rateFieldText(fields.returnRate));
    if (typedRateProblem(m_inflation->text()).isEmpty())
        m_inflation->setText(rateFieldText(fields.inflationRate));
    // No title means there is no account rate to offer, and the button is hidden.
    const auto title = m_model.rateButtonTitle(m_state.accountSummaries());
    m_rateButton->setVisible(title.has_value());
    m_rateButton->setText(title.value_or(QString()));
    m_saveButton->setEnabled(m_model.canSave());
}

void SavingsGoalEditorSheet::showError(const QString& message) {
    m_error->setText(message);
    m_error->show();
}

// Runs the checks in order and stops at the first failure, before anything is written. The sheet
// closes only when the vault has taken the goal.
void SavingsGoalEditorSheet::save() {
    // Checked again here, so the method does not rely on the button's enabled state.
    if (!m_model.canSave())
        return;
    // Text that does not read is refused with the sentence naming its field, and nothing is stored.
    if (const auto failure = m_model.amountProblem()) {
        showError(*failure);
        return;
    }
    // The rate fields take what is typed in them even when Return is pressed without leaving them.
    if (const auto failure = m_model.takeTypedRates(m_return->text(), m_inflation->text())) {
        showError(*failure);
        return;
    }
    // Shows the rates as the model has just taken them, so if the write below fails, the fields
    // agree with what was tried.
    refresh();
    if (const auto failure = m_model.save(m_vault.planning(), QDateTime::currentDateTimeUtc())) {
        showError(*failure);
        return;
    }
    // The callback may be empty. It runs before the sheet closes, and false tells the owner that
    // the goal was saved, not deleted.
    if (m_onFinished)
        m_onFinished(false);
    accept();
}

// Reached from the Delete button, which exists only when editing. It deletes at once, without
// asking here, and on failure the sheet stays open with the reason.
void SavingsGoalEditorSheet::remove() {
    if (const auto failure = m_model.remove(m_vault.planning())) {
        showError(*failure);
        return;
    }
    if (m_onFinished)
        m_onFinished(true);
    accept();
}

} // namespace quillfen
