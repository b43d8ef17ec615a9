/*
 * Builds a modal dialog of two stacked pages, the statement's figures and the list to match, and
 * keeps both in line with one view model. Edits and clicks go from the widgets to the view model;
 * its change signals lead back to the update methods, which write its state into the widgets. Both
 * pages must exist before the signals are connected and before the first updateStep(), since the
 * update methods use the widgets of both pages without testing for null. A successful finish or
 * postponement ends in conclude(), which reports a message and accepts the dialog. Cancelling goes
 * through reject(), which can refuse and leave the dialog open.
 */
#include "Views/Ledger/ReconciliationWizardSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ViewModels/Ledger/ReconciliationCandidatesModel.h"
#include "ViewModels/Ledger/ReconciliationViewModel.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/TableColumnFit.h"
#include "Views/Common/WidgetSync.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

using Column = ReconciliationCandidatesModel::Column;
using ledra::MoneyAmount;

// The difference is drawn in green while the view model calls the account balanced and in orange
// otherwise; updateMatchStep() makes the choice.
const QColor kGreen(0x2E, 0x8B, 0x3E);
const QColor kOrange(0xE0, 0x7B, 0x00);

// Works on a copy of the label's own palette, so the roles other than the text colour keep their
// values.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The parent owns the field. Nothing is connected here: makeStatementStep() ties each field to its
// setter in the view model, and a new field would pass nothing on until that is done for it too.
QLineEdit* makeAmountField(const QString& objectName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(field);
    return field;
}

// A metric tile: its title over its value; answers the value label.
QLabel* addMetric(QHBoxLayout* bar, const QString& title, const QString& objectName, QWidget* parent) {
    // The box starts without a parent and is owned by the bar once addLayout() takes it. The two
    // labels belong to the parent widget.
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(makeCaption(title, QString(), parent));
    QLabel* value = makePlainLabel(QString(), objectName, parent);
    QFont font = value->font();
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    box->addWidget(value);
    bar->addLayout(box);
    return value;
}

// An absent amount shows as a dash, so it cannot be taken for a real zero, which is formatted as
// an amount.
QString money(const std::optional<MoneyAmount>& amount, const QString& currency, bool showPlusSign = false) {
    return amount ? amount->formatted(currency, showPlusSign) : QStringLiteral("\u2014");
}

} // namespace

// The base class is built first, so the sheet can already serve as parent of the view model, which
// Qt then deletes with it. The view model must be there before the body runs, because
// makeStatementStep() reads the account summary from it.
ReconciliationWizardSheet::ReconciliationWizardSheet(ledra::LedraVault& vault,
                                                     const ledra::AccountSummary& accountSummary,
                                                     FinishedHandler onFinished, QWidget* parent)
    : SheetFrame(parent), m_viewModel(new ReconciliationViewModel(vault, accountSummary, this)),
      m_onFinished(std::move(onFinished)) {
    setObjectName(QStringLiteral("reconciliationWizardSheet"));
    setModal(true);
    setFixedSize(720, 580);
    const QString title = QStringLiteral("Reconcile ") + accountSummary.account.name;
    setWindowTitle(title);
    // Made before the pages, because makeMatchStep() hands this model to its table.
    m_candidates = new ReconciliationCandidatesModel(*m_viewModel, this);

    // A long account name gives way at its end, whole in the tool tip.
    auto* titleLabel = new NameLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = titleLabel->font();
    // The title grows with the user's font: a 10-point base gives 14 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    m_subtitle = makeCaption(QString(), QStringLiteral("subtitleLabel"), this);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(2);
    header->addWidget(titleLabel);
    header->addWidget(m_subtitle);

    // The order of adding fixes the page numbers that updateStep() uses: 0 is the statement page
    // and 1 the matching page. Adding a page also hands its ownership to the stack.
    m_steps = new QStackedWidget(this);
    m_steps->addWidget(makeStatementStep());
    m_steps->addWidget(makeMatchStep());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));
    layout->addWidget(m_steps, 1);

    connect(m_viewModel, &ReconciliationViewModel::statementChanged, this,
            &ReconciliationWizardSheet::updateStatementStep);
    // Each page has its own error line fed by the same message, so both are refreshed, whichever
    // page is in view.
    connect(m_viewModel, &ReconciliationViewModel::errorMessageChanged, this, [this] {
        updateStatementStep();
        updateMatchStep();
    });
    connect(m_viewModel, &ReconciliationViewModel::stepChanged, this, &ReconciliationWizardSheet::updateStep);
    connect(m_viewModel, &ReconciliationViewModel::selectionChanged, this, &ReconciliationWizardSheet::updateMatchStep);
    // The connections above only bring later changes. This call fills the widgets, picks the page
    // and sets the default button from the view model's first state.
    updateStep();
    focusFirstFieldOnShow(this);
}

// Nothing is deleted by hand: the view model and the candidates model are children of the sheet
// and go with it.
ReconciliationWizardSheet::~ReconciliationWizardSheet() = default;

// Answers a page without a parent, which the caller must place in the stack to give it an owner.
// It also sets the member pointers that updateStatementStep() relies on, so it has to run once
// before any update.
QWidget* ReconciliationWizardSheet::makeStatementStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("statementStep"));
    const ledra::AccountSummary& summary = m_viewModel->accountSummary();

    auto* current = new QGroupBox(QStringLiteral("Current Reconciled Balance"), page);
    auto* currentForm = new QFormLayout(current);
    // Written once from the summary the sheet was opened with; updateStatementStep() does not
    // refresh it.
    QLabel* starting = makePlainLabel(summary.reconciledBalance.formatted(summary.account.currencyCode),
                                      QStringLiteral("startingBalanceValue"), current);
    QFont bold = starting->font();
    bold.setWeight(QFont::DemiBold);
    starting->setFont(bold);
    currentForm->addRow(QStringLiteral("Starting Balance"), starting);

    auto* details = new QGroupBox(QStringLiteral("Statement Details"), page);
    auto* detailsForm = new QFormLayout(details);
    m_statementDate = makeDateField(QStringLiteral("statementDateEdit"), details);
    m_endingBalance = makeAmountField(QStringLiteral("endingBalanceField"), details);
    detailsForm->addRow(QStringLiteral("Statement Date"), m_statementDate);
    detailsForm->addRow(QStringLiteral("Ending Balance"), m_endingBalance);

    auto* adjustments = new QGroupBox(QStringLiteral("Optional Statement Adjustments"), page);
    auto* adjustmentsForm = new QFormLayout(adjustments);
    m_interestEarned = makeAmountField(QStringLiteral("interestEarnedField"), adjustments);
    m_serviceCharge = makeAmountField(QStringLiteral("serviceChargeField"), adjustments);
    // The hint's text and its button share one widget, so a single setVisible() shows or hides
    // them together.
    m_hintRow = new QWidget(adjustments);
    m_hintRow->setObjectName(QStringLiteral("interestHintRow"));
    auto* hintLayout = new QHBoxLayout(m_hintRow);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(8);
    m_hintText = makeCaption(QString(), QStringLiteral("interestHintLabel"), m_hintRow);
    m_fillHint = new QPushButton(m_hintRow);
    m_fillHint->setObjectName(QStringLiteral("fillHintButton"));
    // Push buttons in a dialog are auto-default, and one with the focus would take the Return key.
    // Switching that off leaves Return to Continue even after a Tab to this button.
    m_fillHint->setAutoDefault(false);
    hintLayout->addWidget(m_hintText);
    hintLayout->addStretch();
    hintLayout->addWidget(m_fillHint);
    adjustmentsForm->addRow(QStringLiteral("Interest Earned"), m_interestEarned);
    adjustmentsForm->addRow(QStringLiteral("Service Charge / Fees"), m_serviceCharge);
    // Added without a label, the row spans both columns of the form.
    adjustmentsForm->addRow(m_hintRow);

    m_statementError = makeErrorLine(QStringLiteral("statementErrorLabel"), page);

    // The statement's fields start on one line in every section.
    alignFormLabels(page, {currentForm, detailsForm, adjustmentsForm});

    auto* box = new QDialogButtonBox(page);
    box->setObjectName(QStringLiteral("statementButtonBox"));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("statementCancelButton"));
    cancel->setAutoDefault(false);
    m_continue = box->addButton(QStringLiteral("Continue"), QDialogButtonBox::AcceptRole);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    // Holds for the first page only; updateStep() moves the default to the finish button when the
    // second page comes up.
    m_continue->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    buttons->addWidget(box);

    auto* form = new QVBoxLayout;
    form->setContentsMargins(16, 12, 16, 0);
    form->addWidget(current);
    form->addWidget(details);
    form->addWidget(adjustments);
    form->addWidget(m_statementError);
    // Takes up the spare height, so the groups stay together at the top of the page.
    form->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(form, 1);
    layout->addWidget(makeDivider(page));
    layout->addLayout(buttons);

    connect(m_statementDate, &DateField::dateChanged, m_viewModel, &ReconciliationViewModel::setStatementDate);
    // textEdited comes from the user's typing and not from a setText() in code. The texts that
    // updateStatementStep() writes back therefore do not return to the view model as new edits.
    connect(m_endingBalance, &QLineEdit::textEdited, m_viewModel, &ReconciliationViewModel::setEndingBalanceText);
    connect(m_interestEarned, &QLineEdit::textEdited, m_viewModel, &ReconciliationViewModel::setInterestEarnedText);
    connect(m_serviceCharge, &QLineEdit::textEdited, m_viewModel, &ReconciliationViewModel::setServiceChargeText);
    // The button does not write into the interest field itself. The field shows the view model's
    // text whenever updateStatementStep() runs.
    connect(m_fillHint, &QPushButton::clicked, m_viewModel, &ReconciliationViewModel::fillInterestHint);
    connect(cancel, &QPushButton::clicked, this, &ReconciliationWizardSheet::reject);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        // Text in the date field that names no day is never taken as the day shown before it.
        if (!m_statementDate->hasAcceptableDate()) {
            // Put on the label directly, past the view model. It stays until the next
            // updateStatementStep(), which writes the view model's own error there or hides the
            // line when there is none.
            m_statementError->setText(m_statementDate->refusalMessage());
            m_statementError->setVisible(true);
            m_statementDate->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Nothing here turns the page. The view model's stepChanged leads to updateStep(), which
        // does, and an error it reports arrives through errorMessageChanged, so the result needs
        // no handling at this place.
        m_viewModel->start();
    });
    return page;
}

// Builds the second page, again without a parent. It runs in the constructor, before there is
// anything to match, so the figures are created empty and filled by updateMatchStep().
QWidget* ReconciliationWizardSheet::makeMatchStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("matchStep"));

    auto* metrics = new QWidget(page);
    // A plain widget paints no background unless asked to. With this on, Qt fills it with the
    // palette's Window colour, which is set below to the Mid colour at 35 percent opacity.
    metrics->setAutoFillBackground(true);
    QPalette metricsPalette = metrics->palette();
    QColor fill = metricsPalette.color(QPalette::Mid);
    fill.setAlphaF(0.35f);
    metricsPalette.setColor(QPalette::Window, fill);
    metrics->setPalette(metricsPalette);
    auto* bar = new QHBoxLayout(metrics);
    bar->setContentsMargins(18, 12, 18, 12);
    bar->setSpacing(24);
    m_startingMetric = addMetric(bar, QStringLiteral("Starting"), QStringLiteral("startingMetric"), metrics);
    m_clearedItemsMetric =
        addMetric(bar, QStringLiteral("Cleared Items"), QStringLiteral("clearedItemsMetric"), metrics);
    m_clearedBalanceMetric =
        addMetric(bar, QStringLiteral("Cleared Balance"), QStringLiteral("clearedBalanceMetric"), metrics);
    m_statementEndingMetric =
        addMetric(bar, QStringLiteral("Statement Ending"), QStringLiteral("statementEndingMetric"), metrics);
    // Pushes the difference to the right edge, apart from the four figures it is derived from or
    // compared with on the left.
    bar->addStretch();
    auto* differenceBox = new QVBoxLayout;
    differenceBox->setSpacing(2);
    QLabel* differenceTitle = makeCaption(QStringLiteral("Difference"), QString(), metrics);
    differenceTitle->setAlignment(Qt::AlignRight);
    m_difference = makePlainLabel(QString(), QStringLiteral("differenceValue"), metrics);
    m_difference->setAlignment(Qt::AlignRight);
    QFont differenceFont = m_difference->font();
    differenceFont.setBold(true);
    differenceFont.setPointSizeF(differenceFont.pointSizeF() * 1.25);
    m_difference->setFont(differenceFont);
    differenceBox->addWidget(differenceTitle);
    differenceBox->addWidget(m_difference);
    bar->addLayout(differenceBox);

    auto* selectThrough = new QPushButton(QStringLiteral("Select All Through Statement Date"), page);
    selectThrough->setObjectName(QStringLiteral("selectThroughDateButton"));
    selectThrough->setAutoDefault(false);
    m_uncheckedOnly = new QCheckBox(QStringLiteral("Show Unchecked Only"), page);
    m_uncheckedOnly->setObjectName(QStringLiteral("showUncheckedOnlyCheck"));
    m_count = makeCaption(QString(), QStringLiteral("countLabel"), page);
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(18, 8, 18, 8);
    tools->addWidget(selectThrough);
    tools->addWidget(m_uncheckedOnly);
    tools->addStretch();
    tools->addWidget(m_count);

    m_table = new QTableView(page);
    m_table->setObjectName(QStringLiteral("candidateTable"));
    // Setting a model gives the table a new selection model, so this must come before the
    // connection to selectionModel() below; a connection made earlier would listen to an object no
    // longer in use.
    m_table->setModel(m_candidates);
    m_table->setAlternatingRowColors(true);
    // The line the keyboard is on is marked, for Space to tick; a mark says nothing else.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell opens an editor. A row is ticked only through the view model, by the click and Space
    // handlers below.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    // The tick, date, number and amount keep their widths; the payee and the category share the
    // rest and give way with an ellipsis, whole in their tool tips.
    m_table->setWordWrap(false);
    ColumnFit fit;
    fit.nameColumns = {static_cast<int>(Column::payee), static_cast<int>(Column::category)};
    fit.widestRows = [model = m_candidates](int column) { return model->widestRows(column); };
    fitColumnsToTexts(m_table, std::move(fit));

    m_matchError = makeErrorLine(QStringLiteral("matchErrorLabel"), page);
    m_matchError->setContentsMargins(16, 6, 16, 0);

    auto* postpone = new QPushButton(QStringLiteral("Postpone"), page);
    postpone->setObjectName(QStringLiteral("postponeButton"));
    postpone->setToolTip(QStringLiteral("Save your checkmarks as Cleared and finish reconciling later"));
    postpone->setAutoDefault(false);
    // Postponing keeps the work for later; it acts beside the buttons that end it.
    QDialogButtonBox* box = makeSheetButtonBox(page, {{postpone, QDialogButtonBox::ActionRole}});
    box->setObjectName(QStringLiteral("matchButtonBox"));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("matchCancelButton"));
    cancel->setAutoDefault(false);
    m_finishWithAdjustment =
        box->addButton(QStringLiteral("Finish with Adjustment\u2026"), QDialogButtonBox::AcceptRole);
    m_finishWithAdjustment->setObjectName(QStringLiteral("finishWithAdjustmentButton"));
    m_finishWithAdjustment->setAutoDefault(false);
    // Auto-default is left on here, as updateStep() makes this the default button of the second
    // page. A disabled default button ignores Return, so the key does nothing while the account is
    // not balanced.
    m_finish = box->addButton(QStringLiteral("Finish Reconciliation"), QDialogButtonBox::AcceptRole);
    m_finish->setObjectName(QStringLiteral("finishButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    buttons->addWidget(box);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(metrics);
    layout->addWidget(makeDivider(page));
    layout->addLayout(tools);
    layout->addWidget(makeDivider(page));
    // The table alone stretches, so it gets the height that the bars and buttons leave over.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_matchError);
    layout->addWidget(makeDivider(page));
    layout->addLayout(buttons);

    connect(selectThrough, &QPushButton::clicked, m_viewModel, &ReconciliationViewModel::selectAllUpToStatementDate);
    connect(m_uncheckedOnly, &QCheckBox::toggled, m_viewModel, &ReconciliationViewModel::setFilterOnlyUnselected);
    // The row is named by its transaction id and not by its position, which shifts when the filter
    // hides rows.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        m_viewModel->toggleSelection(index.data(ReconciliationCandidatesModel::TransactionIdRole).toString());
    });
    // The keyboard's line is marked however it came there (Tab into the list gives it the first).
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // The current index turns invalid when the list loses its current line, for example on
        // becoming empty; there is then no row to mark.
        if (current.isValid())
            m_table->selectionModel()->select(current,
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    // Space ticks or unticks the line the keyboard is on, as a click does; the keyboard stays on
    // that line, or where it stood when "Show Unchecked Only" takes the line away. Return is the
    // sheet's: it finishes while the difference is zero.
    auto* tick = new QShortcut(QKeySequence(Qt::Key_Space), m_table);
    // Limits the key to the table's own focus, so Space still works the check box and the buttons
    // when they have it.
    tick->setContext(Qt::WidgetShortcut);
    connect(tick, &QShortcut::activated, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        if (!current.isValid())
            return;
        // Both numbers are taken before the toggle, since ticking a line can remove it from a
        // filtered list and the old index must not be used after that.
        const int row = current.row();
        const int column = current.column();
        m_viewModel->toggleSelection(current.data(ReconciliationCandidatesModel::TransactionIdRole).toString());
        // Acts only when the toggle left no current line. If the last of five rows (row 4) was
        // taken away, min(4, 3) moves the keyboard to row 3, the new last one. An emptied list is
        // left alone, as it has no row to go to.
        if (const int rows = m_candidates->rowCount(); !m_table->currentIndex().isValid() && rows > 0)
            m_table->setCurrentIndex(m_candidates->index(std::min(row, rows - 1), column));
    });
    connect(postpone, &QPushButton::clicked, this, &ReconciliationWizardSheet::postpone);
    connect(cancel, &QPushButton::clicked, this, &ReconciliationWizardSheet::reject);
    connect(m_finishWithAdjustment, &QPushButton::clicked, this, [this] { finishWith(true); });
    connect(m_finish, &QPushButton::clicked, this, [this] { finishWith(false); });
    return page;
}

// Both finish buttons end here. With an adjustment the user is asked first, so declining changes
// nothing; without one the account must be balanced.
void ReconciliationWizardSheet::finishWith(bool adjustment) {
    if (adjustment && !m_confirm(this, m_viewModel->adjustmentConfirmation()))
        return;
    // Repeats the condition under which updateMatchStep() enables the button, so finish(false) is
    // not reached for an unbalanced account by any other route either.
    if (!adjustment && !m_viewModel->isBalanced())
        return;
    // On failure the sheet stays open and onFinished is not called, so the user can try again or
    // cancel.
    if (!m_viewModel->finish(adjustment))
        return;
    // For an account named Savings the message reads "Reconciled Savings" or "Reconciled Savings
    // with adjustment".
    const QString name = m_viewModel->accountSummary().account.name;
    conclude(QStringLiteral("Reconciled ") + name + (adjustment ? QStringLiteral(" with adjustment") : QString()));
}

// A failed postponement, like a failed finish, leaves the sheet open with nothing reported to the
// owner.
void ReconciliationWizardSheet::postpone() {
    if (m_viewModel->postpone())
        conclude(QStringLiteral("Reconciliation postponed \u2014 cleared checkmarks saved"));
}

// The shared end of every successful route. The handler runs before accept(), so the sheet is
// still open during the call; an empty handler is skipped, because calling an empty std::function
// throws. The sheet must not close through reject(), which would call the view model's cancel().
void ReconciliationWizardSheet::conclude(const QString& message) {
    if (m_onFinished)
        m_onFinished(message);
    accept();
}

// The order matters: cancel() runs only after mayDiscard() has agreed, so a user who decides to
// stay loses nothing. If either answers false the base class is not called and the sheet stays
// open.
void ReconciliationWizardSheet::reject() {
    if (!mayDiscard() || !m_viewModel->cancel())
        return;
    QDialog::reject();
}

// Turns the view model's step into the subtitle, the page and the default button. These change
// together here, so a new step needs a case in each of them.
void ReconciliationWizardSheet::updateStep() {
    const bool matching = m_viewModel->step() == ReconciliationViewModel::Step::clearTransactions;
    showText(m_subtitle, matching ? QStringLiteral("Step 2 of 2 \u2014 Match Cleared Transactions")
                                  : QStringLiteral("Step 1 of 2 \u2014 Statement Summary"));
    m_steps->setCurrentIndex(matching ? 1 : 0);
    // Both buttons live in one dialog although only one page shows. The default has to move with
    // the page, or Return would go to a button out of sight.
    m_continue->setDefault(!matching);
    m_finish->setDefault(matching);
    updateStatementStep();
    updateMatchStep();
}

void ReconciliationWizardSheet::updateStatementStep() {
    const ReconciliationViewModel& vm = *m_viewModel;
    // The date and the three texts are written from the view model on each update, so the view
    // model and not the fields holds the valid values.
    m_statementDate->setDate(vm.statementDate());
    showText(m_endingBalance, vm.endingBalanceText());
    showText(m_interestEarned, vm.interestEarnedText());
    showText(m_serviceCharge, vm.serviceChargeText());
    const std::optional<InterestHint> hint = vm.estimatedMonthlyInterestHint();
    m_hintRow->setVisible(hint.has_value());
    // Without a hint the old texts stay in the hidden row; they are replaced before it is shown
    // with a new hint.
    if (hint) {
        showText(m_hintText, hint->description);
        m_fillHint->setText(QStringLiteral("Fill ") + hint->amount.formatted(vm.accountSummary().account.currencyCode));
    }
    // With no error the line is both emptied and hidden, so an old message takes no room and
    // cannot come back.
    showText(m_statementError, vm.errorMessage().value_or(QString()));
    m_statementError->setVisible(vm.errorMessage().has_value());
}

// Also runs while the first page is in view, so it has to cope with a view model that has no state
// yet. The starting and ending figures then show a default amount, and absent optional amounts
// show a dash.
void ReconciliationWizardSheet::updateMatchStep() {
    const ReconciliationViewModel& vm = *m_viewModel;
    const QString& currency = vm.accountSummary().account.currencyCode;
    const auto& state = vm.state();
    showText(m_startingMetric, (state ? state->startingBalance : MoneyAmount()).formatted(currency));
    // The one figure with a plus sign asked for, as it is a change to the balance and not a
    // balance.
    showText(m_clearedItemsMetric, money(vm.liveClearedTotal(), currency, true));
    showText(m_clearedBalanceMetric, money(vm.liveClearedBalance(), currency));
    showText(m_statementEndingMetric, (state ? state->endingBalance : MoneyAmount()).formatted(currency));
    showText(m_difference, money(vm.difference(), currency));
    setTextColour(m_difference, vm.isBalanced() ? kGreen : kOrange);
    showChecked(m_uncheckedOnly, vm.filterOnlyUnselected());
    showText(m_count, vm.selectionCountText());
    // The two finish buttons exclude each other: balanced, the plain one is enabled and the other
    // hidden; unbalanced, the plain one is greyed out and the adjustment is offered.
    m_finish->setEnabled(vm.isBalanced());
    m_finishWithAdjustment->setVisible(!vm.isBalanced());
    showText(m_matchError, vm.errorMessage().value_or(QString()));
    m_matchError->setVisible(vm.errorMessage().has_value());
}

} // namespace quillfen
