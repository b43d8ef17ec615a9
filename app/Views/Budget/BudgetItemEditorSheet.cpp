/*
 * Builds the form for one budget target, reads it back and writes it to the vault. The constructor
 * lays out the widgets, fills them from the existing item or with defaults, and then runs
 * updateCadence, which shows either the single amount or the twelve month fields. The cadence
 * picker is the shared switch: updateCadence uses it to choose what is visible, and save uses it
 * to choose which fields to read. Both save and remove catch exceptions from the budgets service
 * and put the text in the error line, so neither closes the sheet until its vault call has
 * returned.
 */
#include "Views/Budget/BudgetItemEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Budget/BudgetService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Indexed by a zero-based month, so January is 0 and the order must match m_months. The names are
// fixed English text and do not follow the locale.
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString cadenceLabel(ledra::BudgetCadence cadence) {
    switch (cadence) {
    case ledra::BudgetCadence::monthly:
        return QStringLiteral("Monthly");
    case ledra::BudgetCadence::seasonal:
        return QStringLiteral("Seasonal (Per Month)");
    case ledra::BudgetCadence::annual:
        return QStringLiteral("Annual / Occasional");
    }
    return {};
}

} // namespace

BudgetItemEditorSheet::BudgetItemEditorSheet(AppState& state, ledra::LedraVault& vault, ledra::Budget budget,
                                             std::optional<ledra::BudgetItem> existingItem,
                                             std::function<void()> onSaved, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_budget(std::move(budget)), m_existing(std::move(existingItem)),
      m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("budgetItemEditorSheet"));
    setWindowTitle(m_existing ? QStringLiteral("Edit Budget Target") : QStringLiteral("Add Budget Target"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->addWidget(plainText(windowTitle(), QStringLiteral("sheetTitle"), this, 1.4, QFont::DemiBold));
    header->addStretch(1);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));

    auto* body = new QWidget(this);
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 12, 16, 12);
    auto* choice = new QGroupBox(QStringLiteral("Category & Cadence"), body);
    auto* choiceForm = new QFormLayout(choice);
    m_category = new QComboBox(choice);
    makeSearchable(m_category);
    m_category->setObjectName(QStringLiteral("categoryPicker"));
    for (const auto& item : m_state.categories())
        m_category->addItem(item.fullName(), item.id());
    // Adding the first entry makes a QComboBox select it, so the choice is cleared here. The end
    // of the constructor then picks the row, and an existing item whose category is absent stays
    // at -1, which save tests for.
    m_category->setCurrentIndex(-1);
    choiceForm->addRow(QStringLiteral("Category"), m_category);
    m_cadence = new QComboBox(choice);
    m_cadence->setObjectName(QStringLiteral("cadencePicker"));
    // The enum value travels as an int in the item data, and cadence() casts it back, so the
    // picker's row order carries no meaning.
    for (const auto cadence : ledra::allBudgetCadences())
        m_cadence->addItem(cadenceLabel(cadence), static_cast<int>(cadence));
    choiceForm->addRow(QStringLiteral("Cadence"), m_cadence);
    sections->addWidget(choice);

    m_amountSection = new QGroupBox(body);
    m_amountSection->setObjectName(QStringLiteral("amountSection"));
    auto* amountLayout = new QVBoxLayout(m_amountSection);
    // Both amount forms sit in the same section and exist for the whole life of the sheet;
    // updateCadence shows one and hides the other, so text typed in the hidden one is kept.
    m_singleAmount = new QWidget(m_amountSection);
    auto* singleForm = new QFormLayout(m_singleAmount);
    singleForm->setContentsMargins(0, 0, 0, 0);
    m_amountLabel = new QLabel(m_singleAmount);
    m_amountLabel->setObjectName(QStringLiteral("amountLabel"));
    m_amount = new QLineEdit(m_singleAmount);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(numberFieldText(QStringLiteral("500.00")));
    markUnreadableNumbers(m_amount);
    singleForm->addRow(m_amountLabel, m_amount);
    amountLayout->addWidget(m_singleAmount);
    m_seasonalGrid = new QWidget(m_amountSection);
    m_seasonalGrid->setObjectName(QStringLiteral("seasonalGrid"));
    auto* grid = new QGridLayout(m_seasonalGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    for (int month = 0; month < 12; ++month) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(4);
        QLabel* name =
            plainText(QString::fromLatin1(kMonthNames[month]), QStringLiteral("monthLabel"), m_seasonalGrid, 0.85);
        paintText(*name, SemanticColor::secondary);
        name->setFixedWidth(28);
        auto* field = new QLineEdit(QStringLiteral("0.00"), m_seasonalGrid);
        field->setObjectName(QStringLiteral("monthField%1").arg(month + 1));
        field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(field);
        m_months[static_cast<std::size_t>(month)] = field;
        cell->addWidget(name);
        cell->addWidget(field);
        // Three months to a row: May has index 4 and lands in row 1, column 1, while its object
        // name is monthField5 because names count from 1.
        grid->addLayout(cell, month / 3, month % 3);
    }
    amountLayout->addWidget(m_seasonalGrid);
    sections->addWidget(m_amountSection);

    auto* rollover = new QGroupBox(QStringLiteral("Rollover"), body);
    auto* rolloverLayout = new QVBoxLayout(rollover);
    m_rollover = new QCheckBox(QStringLiteral("Carry unused monthly balance forward (Rollover)"), rollover);
    m_rollover->setObjectName(QStringLiteral("rolloverToggle"));
    rolloverLayout->addWidget(m_rollover);
    sections->addWidget(rollover);
    m_error = makeErrorLine(QStringLiteral("errorLabel"), body);
    sections->addWidget(m_error);
    sections->addStretch(1);
    layout->addWidget(body, 1);
    QPushButton* removeButton = nullptr;
    if (m_existing) {
        removeButton = new QPushButton(QStringLiteral("Remove"), this);
        removeButton->setObjectName(QStringLiteral("removeButton"));
        connect(removeButton, &QPushButton::clicked, this, &BudgetItemEditorSheet::remove);
    }
    QPushButton* saveButton =
        addSheetButtons(*this, *layout, QStringLiteral("Save Target"), QStringLiteral("saveButton"), removeButton);
    connect(saveButton, &QPushButton::clicked, this, &BudgetItemEditorSheet::save);

    if (m_existing) {
        // A hidden category is not offered: the picker shows no choice and the item keeps its own.
        m_category->setCurrentIndex(m_category->findData(m_existing->categoryId));
        m_cadence->setCurrentIndex(m_cadence->findData(static_cast<int>(m_existing->cadence)));
        m_amount->setText(fieldText(m_existing->monthlyAmount));
        const auto seasonal = m_existing->decodedSeasonalAmounts();
        for (std::size_t month = 0; month < 12; ++month)
            m_months[month]->setText(fieldText(seasonal[month]));
        m_rollover->setChecked(m_existing->rolloverEnabled);
    } else {
        int first = -1;
        const auto& categories = m_state.categories();
        // Preselects the first expense category, or row 0 if there is none, or nothing if the list
        // is empty. The index can serve as the picker row because the picker was filled from the
        // same list in the same order: with two income categories before the first expense one,
        // row 2 is chosen.
        for (std::size_t i = 0; i < categories.size(); ++i)
            if (categories[i].category.kind == ledra::CategoryKind::expense) {
                first = static_cast<int>(i);
                break;
            }
        if (first < 0 && !categories.empty())
            first = 0;
        m_category->setCurrentIndex(first);
    }
    // Connected after the fields are filled, so loading does not trigger the handler. The direct
    // call below is therefore needed to set titles, visibility and size for the initial cadence.
    connect(m_cadence, &QComboBox::currentIndexChanged, this, [this] { updateCadence(); });
    updateCadence();
}

ledra::BudgetCadence BudgetItemEditorSheet::cadence() const {
    return static_cast<ledra::BudgetCadence>(m_cadence->currentData().toInt());
}

void BudgetItemEditorSheet::updateCadence() {
    const bool seasonal = cadence() == ledra::BudgetCadence::seasonal;
    m_amountSection->setTitle(seasonal ? QStringLiteral("Monthly Amounts (Jan \u2013 Dec)")
                                       : QStringLiteral("Target Amount"));
    m_singleAmount->setVisible(!seasonal);
    m_seasonalGrid->setVisible(seasonal);
    m_amountLabel->setText(cadence() == ledra::BudgetCadence::annual ? QStringLiteral("Annual Total")
                                                                     : QStringLiteral("Monthly Target"));
    // The size is fixed per layout, since the month grid needs four rows where the single amount
    // needs one; a taller form needs new numbers here.
    setFixedSize(520, seasonal ? 540 : 410);
}

void BudgetItemEditorSheet::showError(const QString& message) {
    m_error->setText(message);
    m_error->show();
}

void BudgetItemEditorSheet::save() {
    // Checks run in the order category, amounts, vault, and each failure returns before anything
    // is stored or reported to m_onSaved.
    QString categoryId = m_category->currentData().toString();
    // An edited target whose category is not offered (hidden) keeps its own category.
    if (categoryId.isEmpty() && m_existing && m_category->currentIndex() < 0)
        categoryId = m_existing->categoryId;
    if (categoryId.isEmpty()) {
        showError(QStringLiteral("Please select a category."));
        return;
    }
    ledra::MoneyAmount monthly;
    std::optional<std::vector<ledra::MoneyAmount>> seasonal;
    if (cadence() == ledra::BudgetCadence::seasonal) {
        std::vector<ledra::MoneyAmount> amounts;
        // A blank month is zero; a month whose text is no amount is refused, never taken as zero.
        for (QLineEdit* field : m_months) {
            if (const QString problem = typedAmountProblem(field->text()); !problem.isEmpty()) {
                showError(problem);
                field->setFocus();
                return;
            }
            // The sign is dropped, so a typed -50 is kept as 50. Twelve values result, in the
            // order of m_months, January first.
            amounts.push_back(readTypedAmount(field->text()).value_or(ledra::MoneyAmount()).magnitude());
        }
        // A seasonal item also carries a single monthly amount, and January's is used: 100 for
        // January and 250 for February give 100. It has to be read before the vector is moved from
        // on the next line.
        monthly = amounts.front();
        seasonal = std::move(amounts);
    } else {
        const auto parsed = readTypedAmount(m_amount->text());
        if (const QString problem = typedAmountProblem(m_amount->text()); !problem.isEmpty()) {
            showError(problem);
            return;
        }
        // A field without a value is caught here together with zero; text that cannot be read was
        // already answered with its own message above.
        if (!parsed || parsed->magnitude().rawValue() == 0) {
            showError(QStringLiteral("Please enter a positive target amount."));
            return;
        }
        monthly = parsed->magnitude();
    }
    const QString id = m_existing ? m_existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const ledra::BudgetItem item =
        ledra::BudgetItem::make(id, m_budget.id, categoryId, cadence(), monthly, seasonal, m_rollover->isChecked());
    try {
        (void)m_vault.budgets().saveBudgetItem(item);
    } catch (const std::exception& error) {
        showError(errorDescription(error));
        return;
    }
    // Runs after the vault has taken the item and before the sheet closes, so the callback can
    // rely on the save having succeeded.
    if (m_onSaved)
        m_onSaved();
    accept();
}

void BudgetItemEditorSheet::remove() {
    if (!m_existing)
        return;
    try {
        m_vault.budgets().deleteBudgetItem(m_existing->id);
    } catch (const std::exception& error) {
        // The target is still there: say so rather than close as if it were gone.
        showError(errorDescription(error));
        return;
    }
    // Ends with Rejected and without calling m_onSaved, so a removal is not announced to the
    // caller as a save.
    done(QDialog::Rejected);
}

} // namespace quillfen
