/*
 * Builds the loans screen: a header with a tab bar over three stacked pages, for the loans, for
 * property and escrow, and for planning the payoff of debts. LoansAndDebtViewModel holds the
 * state; widgets send the user's choices to it, and its signals bring the affected part of the
 * screen up to date. The loan pages and the planner's results are rebuilt from scratch, while the
 * planner's controls and the hosted escrow tab are kept. Sheets for editing, paying and valuing
 * open without blocking and report back through callbacks.
 */
#include "Views/Loans/LoansAndDebtView.h"

#include "Services/Common/CountedNoun.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/LoanType.h"
#include "Models/Values/FixedDecimalText.h"
#include "ViewModels/Loans/AmortizationScheduleModel.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "ViewModels/Loans/LoansAndDebtViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/NamePicker.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/TableColumnFit.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Loans/AssetValuationSheet.h"
#include "Views/Loans/LoanCards.h"
#include "Views/Loans/LoanCharts.h"
#include "Views/Loans/LoanEditorSheet.h"
#include "Views/Loans/PropertyEscrowTab.h"
#include "Views/Loans/RecordLoanPaymentSheet.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace quillfen {

using ledra::LoanScheduleSummary;
using ledra::MoneyAmount;
using Tab = LoansAndDebtViewModel::Tab;

namespace {

// The order ties three things together: entry i is tab i of the bar and page i of m_pages. Pages
// are added in the constructor in this same order, so a new tab needs its entry here and its page
// at the matching place.
constexpr std::array<Tab, 3> kTabs = {Tab::loans, Tab::propertyEscrow, Tab::debtPlanner};

// Colours the schedule's cells by the model's tint.
class TintDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model and has to come first, as the tint is laid
    // over its palette. A cell without a tint keeps the normal text colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant tint = index.data(AmortizationScheduleModel::kTintRole);
        if (tint.isValid())
            option->palette.setColor(QPalette::Text, tintColor(static_cast<LoanTint>(tint.toInt()), option->palette));
    }
};

// Empties a layout but leaves the layout itself, so the caller can fill it again. Nested layouts
// are emptied before they are deleted, because deleting a layout does not delete the widgets in
// it. Widgets go by deleteLater(), as a rebuild may have been started by a signal from one of
// them.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        if (QLayout* child = item->layout())
            clearLayout(child);
        // For a widget this frees only the layout's wrapper around it; for a nested layout the
        // item is the layout itself.
        delete item;
    }
}

// A prominent button is marked by a property only. It is deliberately not the default button, so
// Return elsewhere on the screen does not press it.
QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent, bool prominent = false) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    if (prominent)
        button->setDefault(false), button->setAutoDefault(false), button->setProperty("prominent", true);
    return button;
}

QLabel* makeFigure(const QString& text, const QString& objectName, LoanTint tint, QWidget* parent) {
    QLabel* label = makePlainLabel(text, objectName, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    label->setFont(font);
    applyTint(label, tint);
    return label;
}

QFrame* makeVerticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(40);
    return line;
}

} // namespace

// The model is made in the initializer list because the planner's controls read it while the
// layout is being built. The signals are connected next, and the explicit rebuilds at the end give
// the pages their first content without waiting for one of them.
LoansAndDebtView::LoansAndDebtView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault), m_model(new LoansAndDebtViewModel(state, vault, this)) {
    setObjectName(QStringLiteral("loansAndDebtView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The title and Add Loan, and under them the tabs, whose names show whole on a narrow window.
    auto* header = new QWidget(this);
    auto* headerRows = new QVBoxLayout(header);
    headerRows->setContentsMargins(18, 12, 18, 8);
    headerRows->setSpacing(10);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    headerRows->addLayout(headerRow);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = makePlainLabel(QStringLiteral("Real Estate, Loans & Debt"), QStringLiteral("screenTitle"), header);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titles->addWidget(title);
    QLabel* subtitle = makeCaptionText(QStringLiteral("Mortgage PITI + PMI splits, home equity & LTV, property tax & "
                                                      "escrow inflation, and debt payoff planning."),
                                       QStringLiteral("screenSubtitle"), header);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    QPushButton* addLoan = makeButton(QStringLiteral("Add Loan"), QStringLiteral("addLoanButton"), header);
    addLoan->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    markWritesVault(m_state, addLoan);
    headerRow->addWidget(addLoan, 0, Qt::AlignTop);
    m_tabs = new QTabBar(header);
    m_tabs->setObjectName(QStringLiteral("tabBar"));
    m_tabs->setAccessibleName(QStringLiteral("Tab"));
    m_tabs->setExpanding(false);
    for (Tab tab : kTabs)
        m_tabs->addTab(plainMenuText(LoansAndDebtViewModel::title(tab)));
    headerRows->addWidget(m_tabs, 0, Qt::AlignLeft);
    layout->addWidget(header);
    layout->addWidget(makeDivider(this));

    m_pages = new QStackedWidget(this);
    m_loansScroll = new QScrollArea(m_pages);
    m_loansScroll->setObjectName(QStringLiteral("loansTab"));
    m_loansScroll->setWidgetResizable(true);
    m_loansScroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_loansScroll);

    m_propertyPage = new QWidget(m_pages);
    m_propertyPage->setObjectName(QStringLiteral("propertyEscrowTab"));
    m_propertyLayout = new QVBoxLayout(m_propertyPage);
    m_propertyLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_propertyPage);

    auto* plannerScroll = new QScrollArea(m_pages);
    plannerScroll->setObjectName(QStringLiteral("debtPlannerTab"));
    plannerScroll->setWidgetResizable(true);
    plannerScroll->setFrameShape(QFrame::NoFrame);
    auto* planner = new QWidget(plannerScroll);
    auto* plannerColumn = new QVBoxLayout(planner);
    plannerColumn->setContentsMargins(20, 20, 20, 20);
    plannerColumn->setSpacing(18);
    plannerColumn->addWidget(makePlannerControls(planner));
    // The results sit in a widget of their own below the controls. rebuildPlannerResults() clears
    // only this part, so a slider being dragged or a rate being typed is not destroyed by the
    // change it causes.
    m_plannerResults = new QWidget(planner);
    m_plannerLayout = new QVBoxLayout(m_plannerResults);
    m_plannerLayout->setContentsMargins(0, 0, 0, 0);
    m_plannerLayout->setSpacing(18);
    plannerColumn->addWidget(m_plannerResults);
    plannerColumn->addStretch();
    plannerScroll->setWidget(planner);
    m_pages->addWidget(plannerScroll);
    layout->addWidget(m_pages, 1);

    // A click goes to the model first and reaches the pages through tabChanged and showTab(), so a
    // tab chosen from code takes the same way. The range test covers the -1 that a tab bar reports
    // when it has no current tab.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(kTabs.size()))
            m_model->setSelectedTab(kTabs[static_cast<size_t>(index)]);
    });
    connect(addLoan, &QPushButton::clicked, this, [this] { openLoanEditor(std::nullopt); });
    connect(m_model, &LoansAndDebtViewModel::tabChanged, this, &LoansAndDebtView::showTab);
    // New summaries affect both pages that show the active loan. The planner is not touched here;
    // it follows debtPlanChanged.
    connect(m_model, &LoansAndDebtViewModel::summariesChanged, this, [this] {
        rebuildLoansTab();
        rebuildPropertyTab();
    });
    connect(m_model, &LoansAndDebtViewModel::selectionChanged, this, [this] {
        // A loan chosen from the keyboard leaves the focus on the picker that replaces the one
        // it was chosen in, so the next key goes on choosing.
        const bool onLoanPicker = m_loanPicker && m_loanPicker->hasFocus();
        // The focus is read before the rebuilds, which set both picker pointers to null and then
        // to new widgets. The pointers are tested again afterwards, as they stay null when no loan
        // is left.
        const bool onPropertyPicker = m_propertyLoanPicker && m_propertyLoanPicker->hasFocus();
        rebuildLoansTab();
        rebuildPropertyTab();
        if (onLoanPicker && m_loanPicker)
            m_loanPicker->setFocus(Qt::OtherFocusReason);
        if (onPropertyPicker && m_propertyLoanPicker)
            m_propertyLoanPicker->setFocus(Qt::OtherFocusReason);
    });
    // A simulation updates only the simulator's own row. Rebuilding the page would destroy the
    // slider in the middle of a drag.
    connect(m_model, &LoansAndDebtViewModel::simulationChanged, this, &LoansAndDebtView::updateSimulation);
    connect(m_model, &LoansAndDebtViewModel::debtPlanChanged, this, &LoansAndDebtView::rebuildPlannerResults);

    rebuildLoansTab();
    rebuildPropertyTab();
    rebuildPlannerResults();
    showTab();
}

// The model is started when the screen appears and stopped in hideEvent(). A widget can be shown
// and hidden many times in its life, so start() has to work again after a stop().
void LoansAndDebtView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->start();
}

void LoansAndDebtView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_model->stop();
}

// Brings the tab bar and the pages to the model's tab; property and escrow, for instance, is index
// 1 in both. After a click the bar is already right and only the page moves.
void LoansAndDebtView::showTab() {
    const auto index = static_cast<int>(std::find(kTabs.begin(), kTabs.end(), m_model->selectedTab()) - kTabs.begin());
    if (m_tabs->currentIndex() != index) {
        // Without the blocker the bar's currentChanged would send the model the tab it has just
        // announced.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_pages->setCurrentIndex(index);
}

// Builds the centred notice shown in place of a page's content. The button always starts a new
// loan; with an empty buttonText there is none, as in the planner, where having no debts calls for
// no action.
QWidget* LoansAndDebtView::makeEmptyState(const QString& objectName, const QString& label, const QString& description,
                                          const QString& buttonText, QWidget* parent) {
    auto* empty = new QWidget(parent);
    empty->setObjectName(objectName);
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(48, 48, 48, 48);
    column->addStretch();
    QLabel* heading = makeHeadline(label, QStringLiteral("emptyLabel"), empty);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* text = makeCaptionText(description, QStringLiteral("emptyDescription"), empty, 1.0);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    if (!buttonText.isEmpty()) {
        QPushButton* button = makeButton(buttonText, QStringLiteral("emptyAddLoanButton"), empty);
        markWritesVault(m_state, button);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(button);
        row->addStretch();
        column->addLayout(row);
        connect(button, &QPushButton::clicked, this, [this] { openLoanEditor(std::nullopt); });
    }
    column->addStretch();
    return empty;
}

// Makes the whole loans page anew for the active loan, or the empty state without one. The scroll
// area deletes its former widget when it is given the next, so the old page and its child widgets
// go with it.
void LoansAndDebtView::rebuildLoansTab() {
    // These point into the page about to be replaced. They are set to null first, so that nothing
    // uses them if the method returns early; updateSimulation() tests the slider for this reason.
    m_loanPicker = nullptr;
    m_simulatorSlider = nullptr;
    m_simulatorValue = nullptr;
    m_simulatorResult = nullptr;
    const LoanScheduleSummary* loan = m_model->activeLoan();
    if (!loan) {
        m_loansScroll->setWidget(makeEmptyState(
            QStringLiteral("noLoansState"), QStringLiteral("No Loans Configured"),
            QStringLiteral("Set up a mortgage, auto, student, or personal loan to view exact amortization schedules "
                           "and post automatic Principal/Interest/Escrow split payments."),
            QStringLiteral("Add Loan"), m_loansScroll));
        return;
    }
    auto* content = new QWidget(m_loansScroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addWidget(makeLoanRow(*loan, content));

    auto* tiles = new QGridLayout;
    tiles->setSpacing(14);
    // Serves as the grid column and as the number in the object name, so the first tile is
    // loanTile0 in column 0. It is counted up only after both are set.
    int position = 0;
    for (const LoanKPI& kpi : loanTiles(*loan)) {
        auto* tile = new LoanKPITile(kpi, content);
        tile->setObjectName(QStringLiteral("loanTile%1").arg(position));
        tiles->addWidget(tile, 0, position++);
    }
    column->addLayout(tiles);

    // A loan with equity figures shows them. A mortgage or car loan without them gets the offer to
    // link an asset, and the other loan types get neither card.
    if (loan->equitySnapshot)
        column->addWidget(makeEquityCard(*loan, content));
    else if (loan->terms.loanType == ledra::LoanType::mortgage || loan->terms.loanType == ledra::LoanType::autoLoan)
        column->addWidget(makeLinkAssetCard(*loan, content));
    column->addWidget(makePITICard(*loan, content));

    // The chart gets thinned rows and is left out with fewer than two, since a single point makes
    // no curve. The schedule table below works from the full schedule.
    const std::vector<ledra::AmortizationRow> sampled = sampleAmortization(loan->schedule);
    if (sampled.size() >= 2) {
        auto* card = new LoanCard(content);
        card->setObjectName(QStringLiteral("amortizationCurveCard"));
        card->body()->setSpacing(8);
        card->body()->addWidget(makeHeadline(QStringLiteral("Amortization Curve (Balance vs. Cumulative Interest)"),
                                             QStringLiteral("curveTitle"), card));
        card->body()->addWidget(makeAmortizationChart(sampled, card));
        column->addWidget(card);
    }
    column->addWidget(makeScheduleCard(*loan, content));
    column->addStretch();
    m_loansScroll->setWidget(content);
    // makePITICard() leaves the simulator at zero with an empty result. This call sets it from the
    // model, so the extra amount the model holds shows again after a rebuild.
    updateSimulation();
}

QWidget* LoansAndDebtView::makeLoanRow(const LoanScheduleSummary& loan, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new NamePicker(row);
    picker->setObjectName(QStringLiteral("loanPicker"));
    // A long loan name takes the room the buttons beside it leave, and shortens with an ellipsis on
    // a narrow window rather than widen the page.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(18);
    // The account id travels with each entry as its data. It finds the active loan's row here and
    // names the chosen loan later, so two loans with the same name do not get mixed up.
    for (const LoanScheduleSummary& entry : m_model->loanSummaries())
        picker->addItem(loanPickerEntry(entry), entry.account.id);
    picker->setCurrentIndex(picker->findData(loan.account.id));
    // The choice rebuilds this page, the picker with it.
    whenChosen(picker, this, [this](const QVariant& id) { m_model->selectLoan(id.toString()); });
    m_loanPicker = picker;
    layout->addWidget(picker);
    layout->addStretch(1);
    QPushButton* import =
        makeButton(QStringLiteral("Import Mortgage PDFs…"), QStringLiteral("importMortgagePDFsButton"), row);
    import->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    connect(import, &QPushButton::clicked, this, [this] { m_model->openMortgageWorkbench(); });
    markWritesVault(m_state, import);
    layout->addWidget(import);
    QPushButton* edit = makeButton(QStringLiteral("Edit Terms…"), QStringLiteral("editTermsButton"), row);
    // The lambda holds its own copy of the summary. The reference comes from the model, which may
    // replace its summaries while the button is still on screen.
    connect(edit, &QPushButton::clicked, this, [this, loan] { openLoanEditor(loan); });
    markWritesVault(m_state, edit);
    layout->addWidget(edit);
    // The payment button appears only when the terms name an account to pay from, and the editor's
    // "Pay From Account" is where one is chosen.
    if (loan.terms.paymentAccountId) {
        QPushButton* record =
            makeButton(QStringLiteral("Record Split Payment…"), QStringLiteral("recordSplitPaymentButton"), row, true);
        record->setIcon(QIcon::fromTheme(QStringLiteral("emblem-default")));
        connect(record, &QPushButton::clicked, this, [this, loan] { openPaymentSheet(loan); });
        markWritesVault(m_state, record);
        layout->addWidget(record);
    }
    return row;
}

// The link button opens the ordinary loan editor with this loan, since the asset is picked or
// created in a section of that sheet. Once a summary arrives with equity figures, makeEquityCard()
// takes this card's place.
QWidget* LoansAndDebtView::makeLinkAssetCard(const LoanScheduleSummary& loan, QWidget* parent) {
    auto* card = new LoanCard(parent, 14);
    card->setObjectName(QStringLiteral("linkAssetCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* headline = makeHeadline(QStringLiteral("Link this ") + ledra::displayName(loan.terms.loanType) +
                                        QStringLiteral(" to an Asset Account"),
                                    QStringLiteral("linkAssetTitle"), card);
    texts->addWidget(headline);
    texts->addWidget(makeCaptionText(QStringLiteral("Track live Home Equity, Loan-to-Value (LTV), historical "
                                                    "appraisals, and your 80% / 78% PMI drop-off milestone."),
                                     QStringLiteral("linkAssetNote"), card));
    row->addLayout(texts, 1);
    QPushButton* link = makeButton(QStringLiteral("Link Asset…"), QStringLiteral("linkAssetButton"), card);
    connect(link, &QPushButton::clicked, this, [this, loan] { openLoanEditor(loan); });
    markWritesVault(m_state, link);
    row->addWidget(link);
    card->body()->addLayout(row);
    return card;
}

// The summary must have an equitySnapshot; it is read here without a test, and rebuildLoansTab()
// calls this only when it is set. The local references and the money helper serve while the card
// is built and are not kept by a button.
QWidget* LoansAndDebtView::makeEquityCard(const LoanScheduleSummary& loan, QWidget* parent) {
    const ledra::AssetEquitySnapshot& equity = *loan.equitySnapshot;
    const QString& currency = loan.account.currencyCode;
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currency); };
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("equityCard"));

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(symbolIcon(ledra::systemImage(loan.terms.loanType), *style()).pixmap(20, 20));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    // The asset's name gives way to the card's figures, shortened with an ellipsis.
    auto* title = new NameLabel(equity.linkedAssetAccount ? equity.linkedAssetAccount->name
                                                          : QStringLiteral("Linked Property Equity & LTV"),
                                card);
    title->setObjectName(QStringLiteral("equityTitle"));
    styleAsHeadline(title);
    titles->addWidget(title);
    titles->addWidget(makeCaptionText(QStringLiteral("Live Market Value ") + money(equity.currentPropertyValue) +
                                          QStringLiteral(" • Purchase/PMI Basis ") + money(equity.originalValueForPMI),
                                      QStringLiteral("equitySubtitle"), card));
    header->addLayout(titles, 1);
    // A valuation is logged against an asset account, so without a linked one there is no button.
    // The lambda copies the snapshot, so the account inside it is still there when the button is
    // pressed.
    if (equity.linkedAssetAccount) {
        QPushButton* log = makeButton(QStringLiteral("Log Valuation"), QStringLiteral("logValuationButton"), card);
        connect(log, &QPushButton::clicked, this,
                [this, equity] { openValuationSheet(*equity.linkedAssetAccount, equity.currentPropertyValue); });
        markWritesVault(m_state, log);
        header->addWidget(log);
    }
    card->body()->addLayout(header);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(24);
    // Stacks a caption, a figure and a note into one column. It captures by reference, which is
    // fine as it is called only within this method.
    auto addColumn = [&](const QString& caption, QLabel* figure, QWidget* note) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->addWidget(makeCaptionText(caption, QString(), card));
        stack->addWidget(figure);
        stack->addWidget(note);
        figures->addLayout(stack);
    };
    addColumn(QStringLiteral("Home Equity"),
              makeFigure(money(equity.equityAmount), QStringLiteral("equityFigure"),
                         equity.equityAmount.isNegative() ? LoanTint::red : LoanTint::green, card),
              makeCaptionText(loantext::percent(equity.equityPercent, 1, QStringLiteral("% ownership")),
                              QStringLiteral("equityNote"), card, 0.8));
    figures->addWidget(makeVerticalDivider(card));
    // Exactly 80.0 counts as having reached the threshold and shows green. At 85.0 the figure is
    // orange and the note tells how much principal is still to be paid down to get to 80%.
    const bool under80 = equity.currentLTVPercent <= 80.0;
    addColumn(QStringLiteral("Current LTV"),
              makeFigure(loantext::percent(equity.currentLTVPercent, 1), QStringLiteral("ltvFigure"),
                         under80 ? LoanTint::green : LoanTint::orange, card),
              makeCaptionText(under80 ? QStringLiteral("Below 80% threshold")
                                      : money(equity.principalNeededFor80LTV) + QStringLiteral(" to 80% LTV"),
                              QStringLiteral("ltvNote"), card, 0.8));
    // The milestones show while PMI is active or when a date for the 80% request is known. Each
    // date has its own test, so one of them can appear without the other.
    if (equity.hasActivePMI || equity.pmi80RequestableDate) {
        figures->addWidget(makeVerticalDivider(card));
        auto* stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->addWidget(makeCaptionText(QStringLiteral("PMI Drop-Off Milestones"), QString(), card));
        auto* milestones = new QHBoxLayout;
        milestones->setSpacing(12);
        if (equity.pmi80RequestableDate) {
            QLabel* label =
                makeCaptionText(QStringLiteral("80% Request: ") + equity.pmi80RequestableDate->formattedShort(),
                                QStringLiteral("pmi80Label"), card, 0.85, false);
            applyTint(label, LoanTint::blue);
            milestones->addWidget(label);
        }
        if (equity.pmi78AutoDropDate) {
            QLabel* label =
                makeCaptionText(QStringLiteral("78% Auto-Drop: ") + equity.pmi78AutoDropDate->formattedShort(),
                                QStringLiteral("pmi78Label"), card, 0.85, false);
            applyTint(label, LoanTint::green);
            milestones->addWidget(label);
        }
        stack->addLayout(milestones);
        if (loan.monthlyPMI.isPositive()) {
            std::int64_t yearlyRaw = 0;
            // Twelve times the raw value keeps the amount's scale, so 85.00 a month gives 1,020.00
            // a year. The builtin returns true if the product does not fit into 64 bits, and a
            // dash is shown then instead of a wrapped number.
            const QString yearly = __builtin_mul_overflow(loan.monthlyPMI.rawValue(), std::int64_t{12}, &yearlyRaw)
                                       ? QStringLiteral("—")
                                       : money(MoneyAmount::fromRaw(yearlyRaw));
            QLabel* paying = makeCaptionText(QStringLiteral("Currently paying ") + money(loan.monthlyPMI) +
                                                 QStringLiteral("/mo PMI (") + yearly + QStringLiteral("/yr)"),
                                             QStringLiteral("pmiPayingLabel"), card, 0.8, false);
            applyTint(paying, LoanTint::pink);
            stack->addWidget(paying);
        }
        figures->addLayout(stack);
    }
    figures->addStretch();
    card->body()->addLayout(figures);
    card->body()->addWidget(new LTVGauge(equity.currentLTVPercent, card));
    auto* legend = new QHBoxLayout;
    legend->addWidget(makeCaptionText(QStringLiteral("Loan Balance (") +
                                          loantext::percent(equity.currentLTVPercent, 1) + QStringLiteral(" LTV)"),
                                      QStringLiteral("legendLoan"), card, 0.8));
    legend->addStretch();
    legend->addWidget(
        makeCaptionText(QStringLiteral("80% PMI Threshold"), QStringLiteral("legendThreshold"), card, 0.8));
    legend->addStretch();
    QLabel* equityLegend =
        makeCaptionText(QStringLiteral("Equity (") + loantext::percent(equity.equityPercent, 1) + QStringLiteral(")"),
                        QStringLiteral("legendEquity"), card, 0.8, false);
    applyTint(equityLegend, LoanTint::green);
    legend->addWidget(equityLegend);
    card->body()->addLayout(legend);
    return card;
}

// Builds the payment's parts and, below the divider, the simulator. The simulator's value, slider
// and result row are kept in members but get their contents from updateSimulation(), which has to
// run once the card is in place.
QWidget* LoansAndDebtView::makePITICard(const LoanScheduleSummary& loan, QWidget* parent) {
    const QString& currency = loan.account.currencyCode;
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("pitiCard"));
    card->body()->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->addWidget(
        makeHeadline(QStringLiteral("Monthly Payment Breakdown (Next Payment)"), QStringLiteral("pitiTitle"), card));
    header->addStretch();
    // The warning is a flat button that leads to the property tab. It asks the model for the tab
    // and not the tab bar, so bar and page change together through showTab().
    if (loan.escrowIntelligence && loan.escrowIntelligence->hasEscrowShortageWarning()) {
        QPushButton* alert = makeButton(
            QStringLiteral("Escrow Shortage Alert (") +
                loantext::money(loan.escrowIntelligence->projectedAnnualShortage, currency) + QStringLiteral("/yr)"),
            QStringLiteral("escrowShortageButton"), card);
        alert->setFlat(true);
        alert->setIcon(QIcon::fromTheme(QStringLiteral("dialog-warning")));
        QPalette palette = alert->palette();
        // The colour is set through a copy of the button's palette, so its other colours stay as
        // the style gives them.
        palette.setColor(QPalette::ButtonText, tintColor(LoanTint::orange, palette));
        alert->setPalette(palette);
        connect(alert, &QPushButton::clicked, this, [this] { m_model->setSelectedTab(Tab::propertyEscrow); });
        header->addWidget(alert);
    }
    card->body()->addLayout(header);
    const std::vector<LoanBreakdownEntry> entries = breakdownEntries(loan);
    card->body()->addWidget(new BreakdownBar(entries, card));
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(10);
    legend->setVerticalSpacing(8);
    int index = 0;
    for (const LoanBreakdownEntry& entry : entries) {
        auto* cell = new QFrame(card);
        cell->setObjectName(QStringLiteral("breakdownCell"));
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(8, 5, 8, 5);
        row->setSpacing(6);
        auto* dot = new QLabel(QStringLiteral("●"), cell);
        applyTint(dot, entry.tint);
        row->addWidget(dot);
        row->addWidget(makeCaptionText(entry.label, QStringLiteral("breakdownLabel"), cell));
        row->addStretch();
        QLabel* amount = makeCaptionText(loantext::money(entry.amount, currency), QStringLiteral("breakdownAmount"),
                                         cell, 0.85, false);
        QFont font = amount->font();
        font.setWeight(QFont::DemiBold);
        amount->setFont(font);
        row->addWidget(amount);
        // Four cells to a row: entry 3 ends row 0, entry 4 starts row 1 at column 0, and entry 5
        // goes to column 1.
        legend->addWidget(cell, index / 4, index % 4);
        ++index;
    }
    card->body()->addLayout(legend);
    card->body()->addWidget(makeDivider(card));

    auto* simulatorHeader = new QHBoxLayout;
    QLabel* simTitle =
        makeHeadline(QStringLiteral("Extra Principal Paydown Simulator"), QStringLiteral("simulatorTitle"), card);
    simulatorHeader->addWidget(simTitle);
    simulatorHeader->addStretch();
    m_simulatorValue = makeHeadline(QString(), QStringLiteral("simulatorValue"), card);
    applyTint(m_simulatorValue, LoanTint::accent);
    simulatorHeader->addWidget(m_simulatorValue);
    card->body()->addLayout(simulatorHeader);
    m_simulatorSlider = new QSlider(Qt::Horizontal, card);
    m_simulatorSlider->setObjectName(QStringLiteral("simulatorSlider"));
    m_simulatorSlider->setRange(0, 40); // steps of 50 up to 2000
    // The slider counts steps, not money, so step 7 sends 350.0. Connected after the range is set,
    // so building the card does not reach the model.
    connect(m_simulatorSlider, &QSlider::valueChanged, this,
            [this](int step) { m_model->setSimulatedExtraPrincipalDollars(step * 50.0); });
    card->body()->addWidget(m_simulatorSlider);
    m_simulatorResult = new QWidget(card);
    m_simulatorResult->setObjectName(QStringLiteral("simulatorResult"));
    // The row gets its layout once, here. updateSimulation() empties and refills it, and relies on
    // its being a QHBoxLayout when it adds the stretch.
    new QHBoxLayout(m_simulatorResult);
    m_simulatorResult->layout()->setContentsMargins(0, 0, 0, 0);
    card->body()->addWidget(m_simulatorResult);
    return card;
}

// Shows the model's extra payment and its effect on the loan. It runs after each rebuild of the
// loans page and on simulationChanged, and does nothing in the empty state, where there is no loan
// and no slider.
void LoansAndDebtView::updateSimulation() {
    const LoanScheduleSummary* loan = m_model->activeLoan();
    if (!loan || !m_simulatorSlider)
        return;
    const QString& currency = loan->account.currencyCode;
    const double dollars = m_model->simulatedExtraPrincipalDollars();
    {
        // The slider can only stand on steps of 50, while the model may hold another amount. For
        // 130 it goes to step 3, as 130 / 50 = 2.6 rounds up, and without the blocker the slider
        // would then send 150 back to the model. The clamp keeps amounts above 2000 at the last
        // step, 40.
        const QSignalBlocker blocker(m_simulatorSlider);
        m_simulatorSlider->setValue(static_cast<int>(std::lround(std::clamp(dollars, 0.0, 2000.0) / 50.0)));
    }
    // Taken from the model's amount and not from the slider, so it does not show the slider's
    // rounding to steps.
    m_simulatorValue->setText(QStringLiteral("+") + loantext::money(wholeUnits(dollars), currency) +
                              QStringLiteral("/month"));
    QLayout* row = m_simulatorResult->layout();
    clearLayout(row);
    // No result means there is nothing to compare, so the hint takes the place of the figures.
    const std::optional<ledra::CurtailmentImpactSummary> impact = simulateCurtailment(*loan, dollars, m_model->today());
    if (!impact) {
        QLabel* hint =
            makeCaptionText(QStringLiteral("Slide to see how extra monthly principal accelerates your payoff "
                                           "date, total interest saved, and 80% LTV PMI removal."),
                            QStringLiteral("simulatorHint"), m_simulatorResult);
        hint->setWordWrap(true);
        row->addWidget(hint);
        return;
    }
    auto add = [&](const QString& text, const QString& name, LoanTint tint) {
        QLabel* label = makeCaptionText(text, name, m_simulatorResult, 0.85, false);
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        applyTint(label, tint);
        row->addWidget(label);
    };
    add(countedNoun(impact->monthsSaved, QStringLiteral("month")) + QStringLiteral(" faster (") +
            impact->acceleratedPayoffDate.formattedShort() + QStringLiteral(")"),
        QStringLiteral("monthsSavedLabel"), LoanTint::green);
    add(QStringLiteral("Saves ") + loantext::money(impact->interestSaved, currency) + QStringLiteral(" interest"),
        QStringLiteral("interestSavedLabel"), LoanTint::green);
    // Loans without PMI, or without a gain on it, get no label for it instead of one that says
    // zero.
    if (impact->pmiSaved.isPositive())
        add(QStringLiteral("Saves ") + loantext::money(impact->pmiSaved, currency) + QStringLiteral(" PMI"),
            QStringLiteral("pmiSavedLabel"), LoanTint::blue);
    static_cast<QHBoxLayout*>(row)->addStretch();
}

// Shows the schedule as a table tall enough for its rows, so that the page scrolls and not the
// table within it. The title names the number of payments listed, which is the whole schedule if
// it is shorter than kMaxRows.
QWidget* LoansAndDebtView::makeScheduleCard(const LoanScheduleSummary& loan, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const size_t shown = std::min(loan.schedule.size(), AmortizationScheduleModel::kMaxRows);
    column->addWidget(makeHeadline(QStringLiteral("Amortization Schedule (Next ") + QString::number(shown) +
                                       QStringLiteral(" Payments)"),
                                   QStringLiteral("scheduleTitle"), section));
    // The model belongs to the section and not to the table, because a table view does not own its
    // model. Both go when the page is replaced.
    auto* model = new AmortizationScheduleModel(section);
    model->setLoan(loan.schedule, scheduleColumns(loan), loan.account.currencyCode);
    auto* table = new QTableView(section);
    table->setObjectName(QStringLiteral("scheduleTable"));
    table->setModel(model);
    table->setItemDelegate(new TintDelegate(table));
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column is as wide as its figures; the payment and its parts share what a wide window
    // leaves.
    ColumnFit fit;
    const auto& columns = model->columns();
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        using Column = AmortizationScheduleModel::Column;
        const Column shown = columns[static_cast<size_t>(column)];
        // The set of columns depends on the loan, so the ones to widen are found by kind and noted
        // by their position in this loan's table. Fixed numbers would hit the wrong columns as
        // soon as one is left out.
        if (shown == Column::payment || shown == Column::principal || shown == Column::interest ||
            shown == Column::escrow)
            fit.spreadColumns.push_back(column);
    }
    fitColumnsToTexts(table, std::move(fit));
    // The fixed height below makes room for the rows, so a vertical bar would have nothing to
    // scroll.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    // Header, rows and 4 points to spare: 12 rows of 24 take 288 plus the header plus 4. This
    // holds as long as the model lists as many rows as shown counts, both being limited by
    // kMaxRows.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + rowHeight * static_cast<int>(shown) + 4);
    column->addWidget(table);
    return section;
}

void LoansAndDebtView::rebuildPropertyTab() {
    // The hosted tab lives as long as the screen, so its attachment observation and the sheets it
    // opened survive a new delivery of the loan summaries.
    if (!m_escrowTab)
        m_escrowTab = new PropertyEscrowTab(
            m_state, m_vault,
            [this](const ledra::Account& asset, std::optional<MoneyAmount> value) {
                (void)openValuationSheet(asset, value);
            },
            m_propertyPage);
    // Taken out before the layout is cleared, because clearLayout() deletes each widget it finds
    // there and this one has to stay. On the first pass it is not in the layout yet, and removing
    // it does nothing.
    m_propertyLayout->removeWidget(m_escrowTab);
    clearLayout(m_propertyLayout);
    m_propertyLoanPicker = nullptr;
    const LoanScheduleSummary* loan = m_model->activeLoan();
    if (!loan) {
        // Out of the layout it is still a child of the page and would stay visible over the empty
        // state, so it is hidden. The end of this method shows it again when there is a loan.
        m_escrowTab->hide();
        m_propertyLayout->addWidget(makeEmptyState(
            QStringLiteral("noPropertyLoanState"), QStringLiteral("No Mortgage or Loan Configured"),
            QStringLiteral("Add a mortgage or secured loan first, then track annual property taxes, homeowners "
                           "insurance renewals, escrow shortages, and home equity growth."),
            QStringLiteral("Add Mortgage / Loan"), m_propertyPage));
        return;
    }
    auto* chooser = new QWidget(m_propertyPage);
    auto* row = new QHBoxLayout(chooser);
    row->setContentsMargins(20, 14, 20, 6);
    auto* picker = new NamePicker(chooser);
    picker->setObjectName(QStringLiteral("propertyLoanPicker"));
    picker->setMaximumWidth(420);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(18);
    // The same loans as on the first tab, with texts of their own. Choosing one here selects it in
    // the model, so both pages change to it together.
    for (const LoanScheduleSummary& entry : m_model->loanSummaries())
        picker->addItem(propertyPickerEntry(entry), entry.account.id);
    picker->setCurrentIndex(picker->findData(loan->account.id));
    whenChosen(picker, this, [this](const QVariant& id) { m_model->selectLoan(id.toString()); });
    m_propertyLoanPicker = picker;
    row->addWidget(picker, 1);
    row->addStretch();
    QPushButton* edit =
        makeButton(QStringLiteral("Edit Mortgage / Escrow Terms…"), QStringLiteral("editEscrowTermsButton"), chooser);
    // The summary is copied into the lambda, as loan points into the model and may not outlive the
    // next delivery.
    connect(edit, &QPushButton::clicked, this, [this, summary = *loan] { openLoanEditor(summary); });
    markWritesVault(m_state, edit);
    row->addWidget(edit);
    m_propertyLayout->addWidget(chooser);
    // The kept tab is given the active loan on each rebuild; this is how a new choice or fresh
    // figures reach it.
    m_escrowTab->setLoan(*loan);
    m_propertyLayout->addWidget(m_escrowTab, 1);
    m_escrowTab->show();
}

// Called once, from the constructor. The controls are not rebuilt afterwards;
// updatePlannerControls() brings them up to the model's values.
QWidget* LoansAndDebtView::makePlannerControls(QWidget* parent) {
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("plannerControls"));
    auto* first = new QHBoxLayout;
    first->addWidget(makePlainLabel(QStringLiteral("Payoff Strategy"), QString(), card));
    m_strategyPicker = new QComboBox(card);
    m_strategyPicker->setObjectName(QStringLiteral("strategyPicker"));
    m_strategyPicker->setMaximumWidth(340);
    // The strategy is stored with the entry and read back from it, so the order of the list is
    // free to change.
    for (ledra::DebtPayoffStrategy strategy :
         {ledra::DebtPayoffStrategy::avalanche, ledra::DebtPayoffStrategy::snowball})
        m_strategyPicker->addItem(ledra::displayName(strategy), static_cast<int>(strategy));
    first->addWidget(m_strategyPicker, 1);
    first->addStretch();
    first->addWidget(makeCaptionText(QStringLiteral("Default Credit Card APR:"), QString(), card));
    m_aprField = new QLineEdit(card);
    m_aprField->setObjectName(QStringLiteral("defaultAPRField"));
    m_aprField->setPlaceholderText(numberFieldText(QStringLiteral("19.99")));
    markUnreadableNumbers(m_aprField, NumberField::number);
    m_aprField->setFixedWidth(64);
    first->addWidget(m_aprField);
    first->addWidget(makeCaptionText(QStringLiteral("%"), QString(), card));
    card->body()->addLayout(first);

    auto* second = new QHBoxLayout;
    second->addWidget(makePlainLabel(QStringLiteral("Extra Monthly Payment:"), QString(), card));
    m_extraSlider = new QSlider(Qt::Horizontal, card);
    m_extraSlider->setObjectName(QStringLiteral("extraPaymentSlider"));
    m_extraSlider->setRange(0, 80); // steps of 25 up to 2000
    m_extraSlider->setMaximumWidth(340);
    second->addWidget(m_extraSlider, 1);
    m_extraValue = makeHeadline(QString(), QStringLiteral("extraPaymentValue"), card);
    m_extraValue->setFixedWidth(110);
    m_extraValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTint(m_extraValue, LoanTint::accent);
    second->addWidget(m_extraValue);
    second->addStretch();
    card->body()->addLayout(second);

    connect(m_strategyPicker, &QComboBox::activated, this, [this](int index) {
        m_model->setStrategy(static_cast<ledra::DebtPayoffStrategy>(m_strategyPicker->itemData(index).toInt()));
    });
    // Text is taken while it is typed, but only if it reads as a number from 0 to 100. Typing "19"
    // sends 1 and then 19; a further digit making "190" is ignored, and the model keeps 19.
    connect(m_aprField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<double> value = readDecimalNumber(text); value && *value >= 0 && *value <= 100)
            m_model->setDefaultCardAPR(*value);
    });
    // Steps again, this time of 25: step 12 sends 300.0.
    connect(m_extraSlider, &QSlider::valueChanged, this,
            [this](int step) { m_model->setExtraMonthlyDollars(step * 25.0); });
    updatePlannerControls();
    return card;
}

// Shows the model's planner settings in the controls. The blockers keep the picker and the slider
// from reporting these values back as if the user had chosen them, which could start the plan
// over.
void LoansAndDebtView::updatePlannerControls() {
    const QSignalBlocker strategyBlocker(m_strategyPicker);
    m_strategyPicker->setCurrentIndex(m_strategyPicker->findData(static_cast<int>(m_model->strategy())));
    // Left alone while it has the focus. A typed "19.9" would otherwise turn into "19.90" under
    // the cursor, because each accepted key can lead back here through a new plan.
    if (!m_aprField->hasFocus())
        showText(m_aprField, m_aprField->locale().toString(m_model->defaultCardAPR(), 'f', 2));
    const QSignalBlocker sliderBlocker(m_extraSlider);
    // Rounded to the nearest step, so 110 puts the slider on step 4, which stands for 100. The
    // text beside it still shows the model's amount.
    m_extraSlider->setValue(static_cast<int>(std::lround(m_model->extraMonthlyDollars() / 25.0)));
    m_extraValue->setText(loantext::money(wholeUnits(m_model->extraMonthlyDollars()), m_model->plannerCurrency()));
}

// Runs for each new plan. It sets the controls first, then replaces the results below them with
// tiles, the trajectory and the list of debts, or with the debt-free notice when there is no plan
// or nothing in it.
void LoansAndDebtView::rebuildPlannerResults() {
    updatePlannerControls();
    clearLayout(m_plannerLayout);
    const std::optional<ledra::DebtReductionPlan>& plan = m_model->debtPlan();
    if (!plan || plan->itemResults.empty()) {
        m_plannerLayout->addWidget(
            makeEmptyState(QStringLiteral("debtFreeState"), QStringLiteral("You're Debt-Free!"),
                           QStringLiteral("No open loans or credit card balances owed were found in your vault."),
                           QString(), m_plannerResults));
        return;
    }
    const QString currency = m_model->plannerCurrency();
    auto* tiles = new QGridLayout;
    tiles->setSpacing(14);
    int position = 0;
    for (const LoanKPI& kpi : plannerTiles(*plan, currency)) {
        auto* tile = new LoanKPITile(kpi, m_plannerResults);
        tile->setObjectName(QStringLiteral("plannerTile%1").arg(position));
        tiles->addWidget(tile, 0, position++);
    }
    m_plannerLayout->addLayout(tiles);
    // As with the loan's curve, the card is left out when there are fewer than two points to join.
    if (plan->trajectory.size() >= 2) {
        auto* card = new LoanCard(m_plannerResults);
        card->setObjectName(QStringLiteral("trajectoryCard"));
        card->body()->addWidget(makeHeadline(QStringLiteral("Debt Payoff Trajectory: ") +
                                                 ledra::displayName(plan->strategy) +
                                                 QStringLiteral(" vs. Minimums Only"),
                                             QStringLiteral("trajectoryTitle"), card));
        card->body()->addWidget(makeTrajectoryChart(plan->trajectory, card));
        m_plannerLayout->addWidget(card);
    }
    m_plannerLayout->addWidget(
        makeHeadline(QStringLiteral("Payoff Priority Order"), QStringLiteral("payoffOrderTitle"), m_plannerResults));
    auto* list = new LoanCard(m_plannerResults, 0);
    list->setObjectName(QStringLiteral("payoffOrderList"));
    list->body()->setSpacing(0);
    // The debts are listed in the order the plan gives them, and nothing is sorted here. The badge
    // counts from 1, so itemResults[0] is shown as "#1".
    for (size_t i = 0; i < plan->itemResults.size(); ++i) {
        const ledra::DebtItemPayoffResult& item = plan->itemResults[i];
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("payoffRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 10, 14, 10);
        QLabel* badge =
            makePlainLabel(QStringLiteral("#") + QString::number(i + 1), QStringLiteral("payoffBadge"), row);
        // A square of 24 with a corner radius of 12 in the style sheet below makes a circle; the
        // two numbers have to change together.
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: palette(highlight); color: white; border-radius: 12px; "
                                            "font-weight: bold;"));
        layout->addWidget(badge);
        auto* left = new QVBoxLayout;
        // A debt's name gives way to its figures, shortened with an ellipsis, whole in its tool tip.
        auto* name = new NameLabel(item.name, row);
        name->setObjectName(QStringLiteral("payoffName"));
        styleAsHeadline(name);
        left->addWidget(name);
        left->addWidget(makeCaptionText(shownDecimal(item.annualInterestRate, 2) +
                                            QStringLiteral("% APR • Min ") +
                                            loantext::money(item.minimumPayment, currency) + QStringLiteral("/mo"),
                                        QStringLiteral("payoffRate"), row));
        layout->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        QLabel* balance =
            makeHeadline(loantext::money(item.startingBalance, currency), QStringLiteral("payoffBalance"), row);
        balance->setAlignment(Qt::AlignRight);
        right->addWidget(balance);
        QLabel* paid =
            makeCaptionText(QStringLiteral("Paid off ") + item.payoffDate.formattedShort() + QStringLiteral(" (") +
                                QString::number(item.monthsToPayoff) + QStringLiteral(" mo)"),
                            QStringLiteral("payoffDate"), row, 0.85, false);
        applyTint(paid, LoanTint::green);
        paid->setAlignment(Qt::AlignRight);
        right->addWidget(paid);
        layout->addLayout(right);
        list->body()->addWidget(row);
        // Dividers go between rows only, so three debts get two. Adding 1 to i avoids subtracting
        // from an unsigned size.
        if (i + 1 < plan->itemResults.size()) {
            QFrame* divider = makeDivider(list);
            divider->setObjectName(QStringLiteral("payoffDivider"));
            divider->setContentsMargins(14, 0, 0, 0);
            list->body()->addWidget(divider);
        }
    }
    m_plannerLayout->addWidget(list);
}

// Opens the editor for the given loan, or for a new one when existing is empty. It returns at
// once, while the sheet is still open, and the outcome arrives in the callback. The returned
// pointer is good only until the sheet closes, since it deletes itself then.
QDialog* LoansAndDebtView::openLoanEditor(const std::optional<LoanScheduleSummary>& existing) {
    const bool isNew = !existing;
    auto* sheet = new LoanEditorSheet(
        m_state, m_vault, existing,
        [this, isNew](const QString& loanAccountId) {
            // A new loan becomes the active one, so the pages turn to what was just entered. After
            // an edit the selection stays as it is.
            if (isNew)
                m_model->selectLoan(loanAccountId);
            m_state.showToast(isNew ? QStringLiteral("Saved loan & mortgage terms")
                                    : QStringLiteral("Updated loan terms"));
            // Changed terms change the debts the planner works with, so its plan is worked out
            // again after new and edited loans alike.
            m_model->recomputeDebtPlan();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet's frame makes itself modal for the whole application; this narrows it to the
    // window the sheet belongs to. It is set before open(), as modality takes effect when a window
    // is shown.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

// Opened the same way as the editor. The callback holds a copy of the account's name, because the
// loan passed in belongs to the button that was pressed, and a rebuild of the page may delete that
// button while the sheet is open.
QDialog* LoansAndDebtView::openPaymentSheet(const LoanScheduleSummary& loan) {
    auto* sheet = new RecordLoanPaymentSheet(
        m_vault, loan,
        [this, name = loan.account.name] {
            m_state.showToast(QStringLiteral("Recorded PITI split payment for ") + name);
            // A payment changes what is owed, so the plan is worked out again.
            m_model->recomputeDebtPlan();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

// Reached from the equity card and from the hosted escrow tab, which may have no latest value to
// pass. The plan is not recomputed here, as an asset's value is not a debt.
QDialog* LoansAndDebtView::openValuationSheet(const ledra::Account& asset, std::optional<MoneyAmount> latestValue) {
    auto* sheet = new AssetValuationSheet(
        m_vault, asset, latestValue,
        [this, name = asset.name] { m_state.showToast(QStringLiteral("Saved valuation snapshot for ") + name); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

} // namespace quillfen
