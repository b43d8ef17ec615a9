/*
 * Draws the dashboard's what-if card: a row of scenario pills over a stack of four pages, with two
 * buttons that open the larger scenario sheet. The figures, the sentences and what the user typed
 * live in the model; the widgets hand input to its setters. Its changed signal then brings
 * refresh, which reads the model back into the page on show. The free functions at the end make
 * the card for the dashboard, finding or creating the model first. The card keeps that model by
 * reference, so the model has to outlive it.
 */
#include "Views/Planners/HomeWhatIfCard.h"

#include "App/AppState.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Budget/BudgetService.h"
#include "ViewModels/Planners/HomeWhatIfCardModel.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NamePicker.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Planners/SegmentedPicker.h"
#include "Views/Planners/WhatIfScenarioLabSheet.h"
#include "Views/Planners/WhatIfWidgets.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using Scenario = HomeWhatIfCardModel::Scenario;

// The extra debt slider counts whole steps, not dollars: step n stands for 50 + n * 25, so step 0
// is 50 dollars and step 6 is 200.
constexpr int kCardExtraMinimum = 50;
constexpr int kCardExtraStep = 25;
// (1000 - 50) / 25 gives 38, and step 38 lands on 1000 exactly. The division is between integers,
// so the step should divide the span evenly: with a step of 30 it would give 31 and the slider
// would end at 980.
constexpr int kCardExtraSteps = (1000 - kCardExtraMinimum) / kCardExtraStep;

QLabel* question(const QString& text, QWidget* parent) {
    QLabel* label = plainText(text, QStringLiteral("scenarioQuestion"), parent, 0.85, QFont::Medium);
    paintText(*label, SemanticColor::secondary);
    // Without wrapping, the label would ask for the width of its whole text on one line and hold
    // the card at least that wide.
    label->setWordWrap(true);
    return label;
}

QLabel* smallSecondary(const QString& text, const QString& objectName, QWidget* parent, double scale = 0.78) {
    QLabel* label = plainText(text, objectName, parent, scale);
    paintText(*label, SemanticColor::secondary);
    return label;
}

// A page of the card: the question, then what `build` lays in.
QWidget* page(const QString& objectName, const QString& text, QVBoxLayout** column) {
    // Made without a parent, because the stacked widget adopts the page when the constructor adds
    // it. The layout goes back through `column`, so the caller can go on adding rows under the
    // question.
    auto* body = new QWidget;
    body->setObjectName(objectName);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(question(text, body));
    *column = layout;
    return body;
}

// A result panel whose contents are laid out afresh at each change.
QVBoxLayout* resultPanel(QVBoxLayout& column, QWidget* parent) {
    // The panel itself stays for the life of the page. Callers keep the returned inner layout, and
    // the refresh methods empty and refill that.
    QFrame* box = whatifview::panel(QStringLiteral("resultPanel"), 8, parent);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(10, 10, 10, 10);
    inside->setSpacing(6);
    column.addWidget(box);
    return inside;
}

} // namespace

// Builds everything once and fills in values only through the closing refresh. The order matters
// there: refresh reaches into the pills, the stack and the widgets of the current page.
HomeWhatIfCard::HomeWhatIfCard(HomeWhatIfCardModel& model, QWidget* parent) : QFrame(parent), m_model(model) {
    setObjectName(caseName(HomeModuleKey::whatIfScenarios) + QStringLiteral("Module"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel* sparkles = plainText(QString(), QStringLiteral("whatIfSymbol"), this);
    sparkles->setPixmap(symbolIcon(QStringLiteral("sparkles"), *style()).pixmap(16, 16));
    // The module's title, in the card's own words.
    QLabel* title = plainText(QStringLiteral("What if\u2026?"), QStringLiteral("moduleTitle"), this, 1.0, QFont::Bold);
    auto* lab = new QToolButton(this);
    lab->setObjectName(QStringLiteral("scenarioLabButton"));
    lab->setAutoRaise(true);
    lab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lab->setIcon(symbolIcon(QStringLiteral("arrow.up.left.and.arrow.down.right"), *style()));
    lab->setText(QStringLiteral("Scenario Lab"));
    lab->setToolTip(QStringLiteral("Open All Scenarios Lab (Lump Sum, APY Shopper, Runway & more)"));
    // One reduced font, taken from the tool button's own, serves both this button and the one in
    // the footer.
    QFont small = lab->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lab->setFont(small);
    connect(lab, &QToolButton::clicked, this, &HomeWhatIfCard::openScenarioLab);
    header->addWidget(sparkles);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(lab);
    layout->addLayout(header);

    auto* pills = new QWidget(this);
    pills->setObjectName(QStringLiteral("scenarioPills"));
    // Set on the container, so the rules reach the pills inside it and no other button of the
    // card. The checked look follows the tick that refresh puts on the current pill.
    pills->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(button); border: none; border-radius: 6px; padding: 4px 2px; }"
        "QPushButton:checked { background: palette(highlight); color: white; font-weight: 600; }"));
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(4);
    // The pills stand in the order of kScenarios, and m_pills keeps the same positions, so refresh
    // can compare the two index by index.
    for (std::size_t i = 0; i < HomeWhatIfCardModel::kScenarios.size(); ++i) {
        const Scenario scenario = HomeWhatIfCardModel::kScenarios[i];
        auto* pill = new QPushButton(HomeWhatIfCardModel::pillTitle(scenario), pills);
        pill->setObjectName(QStringLiteral("scenarioPill%1").arg(i));
        pill->setCheckable(true);
        QFont pillFont = pill->font();
        pillFont.setPointSizeF(pillFont.pointSizeF() * 0.78);
        pill->setFont(pillFont);
        // A second click on the current pill would untick it; the refresh ticks it again.
        connect(pill, &QPushButton::clicked, this, [this, scenario] {
            m_model.setScenario(scenario);
            refresh();
        });
        // An equal stretch for each pill lets the row share out its width instead of leaving space
        // at the end.
        pillRow->addWidget(pill, 1);
        m_pills[i] = pill;
    }
    layout->addWidget(pills);

    m_bodies = new QStackedWidget(this);
    m_bodies->setObjectName(QStringLiteral("scenarioBodies"));
    // The order of these four calls fixes the page numbers 0 to 3. The switch in refresh, the
    // widget(n) lookups in the refresh methods and the numeric values of Scenario all rely on it,
    // so a new page has to be placed in step with them.
    m_bodies->addWidget(makeWithdrawalPage());
    m_bodies->addWidget(makeExtraDebtPage());
    m_bodies->addWidget(makeAffordabilityPage());
    m_bodies->addWidget(makeRunwayPage());
    layout->addWidget(m_bodies);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* more = new QPushButton(QStringLiteral("More Scenarios\u2026"), this);
    more->setObjectName(QStringLiteral("moreScenariosButton"));
    more->setFlat(true);
    more->setFont(small);
    paintText(*more, SemanticColor::accent);
    connect(more, &QPushButton::clicked, this, &HomeWhatIfCard::openScenarioLab);
    footer->addWidget(more);
    layout->addLayout(footer);

    // Connected only after the pages are built, since a change arriving earlier would find null
    // widgets. The direct call that follows gives the card its first contents, as no change has
    // been signalled to it yet.
    connect(&m_model, &HomeWhatIfCardModel::changed, this, &HomeWhatIfCard::refresh);
    refresh();
}

// Lays out the inputs and an empty result panel. The account picker has no entries and the rate
// label no text until refreshWithdrawal runs.
QWidget* HomeWhatIfCard::makeWithdrawalPage() {
    QVBoxLayout* column = nullptr;
    QWidget* body = page(QStringLiteral("savingsWithdrawalBody"),
                         QStringLiteral("What happens if I withdraw from savings?"), &column);
    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(8);
    m_accountPicker = new NamePicker(body);
    m_accountPicker->setObjectName(QStringLiteral("withdrawalAccountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Account"));
    m_accountPicker->setMinimumWidth(110);
    m_accountPicker->setMaximumWidth(160);
    // The activated signal comes only from a choice by the user, not from the code that refills
    // the list. The account's id travels as the item's data, so two accounts with the same name
    // stay distinct.
    connect(m_accountPicker, &QComboBox::activated, this,
            [this](int index) { m_model.setActiveAccountId(m_accountPicker->itemData(index).toString()); });
    m_withdrawalField =
        whatifview::numberField(QStringLiteral("withdrawalAmountField"), QStringLiteral("10000"), 92, body);
    m_withdrawalField->setText(m_model.withdrawalAmountText());
    // QLineEdit emits textEdited for typing but not for setText. That lets the refresh write the
    // model's text back into the field without calling this setter again.
    connect(m_withdrawalField, &QLineEdit::textEdited, &m_model, &HomeWhatIfCardModel::setWithdrawalAmountText);
    markUnreadableNumbers(m_withdrawalField);
    m_rateLabel = plainText(QString(), QStringLiteral("accountRateLabel"), body, 0.85, QFont::DemiBold);
    paintText(*m_rateLabel, SemanticColor::green);
    // The field and its suffix share one widget so that they can be shown or hidden together, in
    // place of the account's own rate.
    m_fallbackRow = new QWidget(body);
    auto* fallback = new QHBoxLayout(m_fallbackRow);
    fallback->setContentsMargins(0, 0, 0, 0);
    fallback->setSpacing(3);
    m_fallbackField =
        whatifview::numberField(QStringLiteral("fallbackAPYField"), QStringLiteral("4.25"), 48, m_fallbackRow);
    m_fallbackField->setText(m_model.fallbackAPYText());
    connect(m_fallbackField, &QLineEdit::textEdited, &m_model, &HomeWhatIfCardModel::setFallbackAPYText);
    // This field is checked by the model's own rule for the fallback rate, where the withdrawal
    // amount uses the default one.
    markUnreadableNumbers(m_fallbackField, &HomeWhatIfCardModel::fallbackAPYProblem);
    fallback->addWidget(m_fallbackField);
    fallback->addWidget(smallSecondary(QStringLiteral("% APY"), QStringLiteral("apySuffix"), m_fallbackRow));
    inputs->addWidget(m_accountPicker);
    inputs->addWidget(m_withdrawalField);
    inputs->addWidget(m_rateLabel);
    inputs->addWidget(m_fallbackRow);
    inputs->addStretch(1);
    column->addLayout(inputs);

    auto* horizon = new QVBoxLayout;
    horizon->setSpacing(4);
    horizon->addWidget(
        smallSecondary(QStringLiteral("How soon do you plan to replace it?"), QStringLiteral("horizonCaption"), body));
    std::vector<QString> choices;
    for (const auto h : HomeWhatIfCardModel::kHorizons)
        choices.push_back(HomeWhatIfCardModel::label(h));
    // The segments are made from kHorizons in order, so a chosen index leads straight back to its
    // entry. The refresh goes the other way by casting the enum to an index, so the enum's values
    // must follow the order of that array.
    m_horizon = new SegmentedPicker(QStringLiteral("replenishHorizon"), choices, body);
    connect(m_horizon, &SegmentedPicker::chosen, this, [this](int index) {
        m_model.setReplenishHorizon(HomeWhatIfCardModel::kHorizons[static_cast<std::size_t>(index)]);
    });
    horizon->addWidget(m_horizon);
    column->addLayout(horizon);
    m_withdrawalResult = resultPanel(*column, body);
    // The stretch takes up spare height, keeping the contents at the top of the page.
    column->addStretch(1);
    return body;
}

QWidget* HomeWhatIfCard::makeExtraDebtPage() {
    QVBoxLayout* column = nullptr;
    QWidget* body = page(QStringLiteral("extraDebtBody"),
                         QStringLiteral("What if I put extra money toward debt each month?"), &column);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_extraSlider = new QSlider(Qt::Horizontal, body);
    m_extraSlider->setObjectName(QStringLiteral("extraDebtSlider"));
    // The range starts at zero, which stands for the 50 dollar minimum, so an extra payment of
    // nothing can't be picked here.
    m_extraSlider->setRange(0, kCardExtraSteps);
    connect(m_extraSlider, &QSlider::valueChanged, this,
            [this](int step) { m_model.setExtraDebtDollars(kCardExtraMinimum + step * kCardExtraStep); });
    m_extraText = plainText(QString(), QStringLiteral("extraDebtAmount"), body, 0.95, QFont::DemiBold);
    // A fixed width keeps the slider from changing length under the pointer as the amount gains or
    // loses digits.
    m_extraText->setFixedWidth(96);
    m_extraText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintText(*m_extraText, SemanticColor::accent);
    row->addWidget(m_extraSlider, 1);
    row->addWidget(m_extraText);
    column->addLayout(row);
    // Only a bare layout is kept here, not a panel as on the other pages, because refreshExtraDebt
    // makes the panel anew each time.
    m_extraDebtResult = new QVBoxLayout;
    m_extraDebtResult->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_extraDebtResult);
    column->addStretch(1);
    return body;
}

QWidget* HomeWhatIfCard::makeAffordabilityPage() {
    QVBoxLayout* column = nullptr;
    QWidget* body = page(QStringLiteral("affordabilityBody"),
                         QStringLiteral("Can I afford a new recurring monthly payment or subscription?"), &column);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(smallSecondary(QStringLiteral("New Monthly Cost:"), QStringLiteral("newCostLabel"), body, 0.85));
    m_newCostField = whatifview::numberField(QStringLiteral("newMonthlyCostField"), QStringLiteral("350"), 96, body);
    m_newCostField->setText(m_model.newMonthlyCostText());
    connect(m_newCostField, &QLineEdit::textEdited, &m_model, &HomeWhatIfCardModel::setNewMonthlyCostText);
    markUnreadableNumbers(m_newCostField);
    row->addWidget(m_newCostField);
    row->addWidget(smallSecondary(QStringLiteral("/ month"), QStringLiteral("perMonthLabel"), body, 0.85));
    row->addStretch(1);
    column->addLayout(row);
    m_affordabilityResult = resultPanel(*column, body);
    column->addStretch(1);
    return body;
}

// This page has no inputs: its figures come wholly from the model's runwayBody.
QWidget* HomeWhatIfCard::makeRunwayPage() {
    QVBoxLayout* column = nullptr;
    QWidget* body = page(QStringLiteral("emergencyRunwayBody"),
                         QStringLiteral("How many months would my liquid cash cover?"), &column);
    m_runwayResult = resultPanel(*column, body);
    column->addStretch(1);
    return body;
}

// Brings the card in line with the model. Only the current page is refilled; the others may hold
// old figures until their scenario is chosen, which leads here again. It runs on each change of
// the model and after a click on a pill.
void HomeWhatIfCard::refresh() {
    const Scenario current = m_model.scenario();
    for (std::size_t i = 0; i < m_pills.size(); ++i)
        m_pills[i]->setChecked(HomeWhatIfCardModel::kScenarios[i] == current);
    // The enum's value is used as the page number here, while the switch below names the numbers
    // outright. Both must agree, or the page on show would be the one whose height is ignored.
    const int shown = static_cast<int>(current);
    // The stack takes the height of the body on show, not of its tallest body.
    for (int i = 0; i < m_bodies->count(); ++i)
        m_bodies->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                           i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // Tells the surrounding layout that the stack's wanted height may have changed, so the card
    // can grow or shrink with the page.
    m_bodies->updateGeometry();
    switch (current) {
    case Scenario::savingsWithdrawal:
        m_bodies->setCurrentIndex(0);
        refreshWithdrawal();
        break;
    case Scenario::extraDebtPay:
        m_bodies->setCurrentIndex(1);
        refreshExtraDebt();
        break;
    case Scenario::newMonthlyBill:
        m_bodies->setCurrentIndex(2);
        refreshAffordability();
        break;
    case Scenario::emergencyRunway:
        m_bodies->setCurrentIndex(3);
        refreshRunway();
        break;
    }
}

void HomeWhatIfCard::refreshWithdrawal() {
    const HomeWhatIfCardModel::WithdrawalBody body = m_model.withdrawalBody();
    QWidget* page = m_bodies->widget(0);
    {
        // Emptying and refilling the list moves its current index several times: to none on clear,
        // to the first item added, then to the right one. Blocking signals keeps those passing
        // states from listeners.
        const QSignalBlocker quiet(m_accountPicker);
        m_accountPicker->clear();
        for (const auto& [id, name] : body.accounts)
            m_accountPicker->addItem(name, id);
        // When no entry carries the current id, findData gives -1 and the picker shows no
        // selection.
        m_accountPicker->setCurrentIndex(m_accountPicker->findData(body.currentAccountId));
    }
    m_accountPicker->setVisible(!body.accounts.empty());
    whatifview::syncText(*m_withdrawalField, m_model.withdrawalAmountText());
    whatifview::syncText(*m_fallbackField, m_model.fallbackAPYText());
    // Either the account's rate or the field for a fallback rate is visible, never both: both hang
    // on whether the model gave a rate label.
    m_rateLabel->setText(body.rateLabel.value_or(QString()));
    m_rateLabel->setVisible(body.rateLabel.has_value());
    m_fallbackRow->setVisible(!body.rateLabel.has_value());
    m_horizon->setCurrent(static_cast<int>(m_model.replenishHorizon()));

    // The results are built as new widgets on each refresh, so the old ones have to go first or
    // the figures would pile up.
    whatifview::clear(*m_withdrawalResult);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(14);
    figures->addWidget(whatifview::figure(body.oneYear, QStringLiteral("oneYearFigure"), page));
    figures->addWidget(whatifview::figure(body.fiveYear, QStringLiteral("fiveYearFigure"), page));
    figures->addStretch(1);
    // Added after the stretch, so it sits at the right edge. Without a balance the row simply ends
    // with the space.
    if (body.balanceAfter)
        figures->addWidget(
            whatifview::figure(*body.balanceAfter, QStringLiteral("balanceAfterFigure"), page, true, QFont::DemiBold));
    m_withdrawalResult->addLayout(figures);
    QLabel* sentence = smallSecondary(body.sentence, QStringLiteral("withdrawalSentence"), page);
    sentence->setWordWrap(true);
    m_withdrawalResult->addWidget(sentence);
}

void HomeWhatIfCard::refreshExtraDebt() {
    const HomeWhatIfCardModel::ExtraDebtBody body = m_model.extraDebtBody();
    QWidget* page = m_bodies->widget(1);
    {
        // Without the blocker, setValue would call the model's setter from inside a refresh. It
        // would also round the amount: 210 dollars gives (210 - 50) / 25, cut to step 6, which
        // would be written back as 200.
        const QSignalBlocker quiet(m_extraSlider);
        m_extraSlider->setValue(static_cast<int>((m_model.extraDebtDollars() - kCardExtraMinimum) / kCardExtraStep));
    }
    m_extraText->setText(body.extraText);
    whatifview::clear(*m_extraDebtResult);
    // A widget can hold just one layout, and the two outcomes need different ones: a row for the
    // figures, a column for the message. Hence a new panel each time.
    QFrame* box = whatifview::panel(QStringLiteral("resultPanel"), 8, page);
    m_extraDebtResult->addWidget(box);
    // The figures need both savings. If either is missing, the code below shows the model's
    // message in its tint instead.
    if (body.interestSaved && body.timeSaved) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(16);
        row->addWidget(whatifview::figure(*body.interestSaved, QStringLiteral("interestSavedFigure"), box));
        row->addWidget(whatifview::figure(*body.timeSaved, QStringLiteral("timeSavedFigure"), box));
        row->addStretch(1);
        auto* planner = new QPushButton(QStringLiteral("Open Planner"), box);
        planner->setObjectName(QStringLiteral("openPlannerButton"));
        connect(planner, &QPushButton::clicked, &m_model, &HomeWhatIfCardModel::openPlanner);
        row->addWidget(planner);
        return;
    }
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(10, 10, 10, 10);
    QLabel* message = plainText(body.message, QStringLiteral("extraDebtMessage"), box, 0.85);
    message->setWordWrap(true);
    paintText(*message, body.messageTint);
    inside->addWidget(message);
}

void HomeWhatIfCard::refreshAffordability() {
    const HomeWhatIfCardModel::AffordabilityBody body = m_model.affordabilityBody();
    QWidget* page = m_bodies->widget(2);
    whatifview::syncText(*m_newCostField, m_model.newMonthlyCostText());
    whatifview::clear(*m_affordabilityResult);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    figures->addWidget(whatifview::figure(body.annualCost, QStringLiteral("annualCostFigure"), page));
    figures->addWidget(whatifview::figure(body.fiveYearValue, QStringLiteral("fiveYearValueFigure"), page));
    figures->addStretch(1);
    m_affordabilityResult->addLayout(figures);
    // The cost figures appear in any case, but the verdict line is left out altogether when the
    // model has none to give.
    if (body.verdict) {
        QLabel* verdict = plainText(*body.verdict, QStringLiteral("affordabilityVerdict"), page, 0.78);
        verdict->setWordWrap(true);
        paintText(*verdict, body.verdictTint);
        m_affordabilityResult->addWidget(verdict);
    }
}

void HomeWhatIfCard::refreshRunway() {
    const HomeWhatIfCardModel::RunwayBody body = m_model.runwayBody();
    QWidget* page = m_bodies->widget(3);
    // The same pattern as on the other pages: clear the panel, then build the figures and the
    // sentence from one snapshot of the model.
    whatifview::clear(*m_runwayResult);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(14);
    figures->addWidget(whatifview::figure(body.runway, QStringLiteral("cashRunwayFigure"), page));
    figures->addWidget(whatifview::figure(body.target, QStringLiteral("runwayTargetFigure"), page));
    figures->addStretch(1);
    figures->addWidget(
        whatifview::figure(body.liquidCash, QStringLiteral("liquidCashFigure"), page, true, QFont::DemiBold));
    m_runwayResult->addLayout(figures);
    QLabel* sentence = smallSecondary(body.sentence, QStringLiteral("runwaySentence"), page);
    sentence->setWordWrap(true);
    m_runwayResult->addWidget(sentence);
}

// Both the header button and the footer button lead here. The sheet starts with the surplus and
// the scenario the model holds at the moment of the click.
void HomeWhatIfCard::openScenarioLab() {
    // The model is tied to the vault it was made for. If the app state has since moved to another
    // one, the click does nothing rather than open a sheet on the earlier vault.
    if (!m_model.isFor(m_model.state().vault()))
        return;
    auto* sheet =
        new WhatIfScenarioLabSheet(m_model.state(), m_model.vault(), m_model.surplus(),
                                   HomeWhatIfCardModel::labScenario(m_model.scenario()), window(), m_model.today());
    // Nothing here keeps the pointer, so the sheet has to delete itself on closing.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

namespace {

// Gives no value both when there is no report for the month and when fetching or adding it up
// throws a standard exception. The card is still made in either case.
std::optional<ledra::MoneyAmount> todaysSurplus(ledra::LedraVault& vault, ledra::LocalDate today) {
    try {
        const std::optional<ledra::BudgetMonthReport> report =
            vault.budgets().fetchMonthReportToShow(today.year, static_cast<int>(today.month));
        if (!report)
            return std::nullopt;
        return HomeWhatIfCardModel::monthlySurplus(*report);
    } catch (const std::exception&) {
        // Without the month's report the card gives no verdict; the budget module says why.
        return std::nullopt;
    }
}

// One model per dashboard and vault, kept across the dashboard's layouts of its modules so that
// what the user typed stays.
QWidget* makeWhatIfCard(const HomeModuleContext& context) {
    // With no vault open there is nothing to calculate from, and the null result means no card.
    ledra::LedraVault* vault = context.state.vault();
    if (!vault)
        return nullptr;
    const std::optional<ledra::MoneyAmount> surplus = todaysSurplus(*vault, ledra::LocalDate::today());
    // The dashboard is the model's parent, so the child list itself serves as the store and no
    // separate pointer is needed. Looking at direct children only keeps out models that belong to
    // nested widgets.
    auto* model = context.dashboard.findChild<HomeWhatIfCardModel*>(QString(), Qt::FindDirectChildrenOnly);
    if (model && !model->isFor(vault)) {
        // Deleted at once rather than later, which also takes it off the dashboard's child list,
        // so the next lookup can't find the model of the former vault.
        delete model;
        model = nullptr;
    }
    if (!model) {
        // The date is passed as a function, not as a value, so a model that lives on past midnight
        // can ask for the day again.
        model = new HomeWhatIfCardModel(context.state, *vault, surplus, &ledra::LocalDate::today, &context.dashboard);
        model->appear();
    } else {
        // A kept model still gets the surplus worked out just now, since the budget may have
        // changed since the last layout. The typed amounts are left alone.
        model->setMonthlySurplus(surplus);
    }
    // The card is returned without a parent, so whoever asked for it has to place it in a layout
    // or take ownership.
    return new HomeWhatIfCard(*model);
}

} // namespace

void registerWhatIfHomeModules(HomeModuleRegistry& registry) {
    // Registers the function, not a card: nothing is built until the factory is called with a
    // dashboard's context.
    registry.add(HomeModuleKey::whatIfScenarios, &makeWhatIfCard);
}

} // namespace quillfen
