/*
 * Builds the pages of the scenario lab, each returned as a widget together with a refresh closure.
 * A page function creates its inputs once, connects them to m_model and leaves an empty results
 * layout below them. The closure takes a new snapshot from the model, brings the inputs into line
 * with it, then clears the results and builds them again. Input therefore reaches the results only
 * by way of the model. The page functions do not run the closure themselves, so a page has no
 * results until its refresh is first called.
 */
#include "Views/Planners/WhatIfScenarioLabSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Planners/FinancialCalculatorsModel.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Planners/SegmentedPicker.h"
#include "Views/Planners/WhatIfWidgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// The six workspaces of the scenario lab. Each keeps its input widgets while it is on screen and
// lays its results out afresh whenever the model changes.

namespace quillfen {

namespace {

using Text = WhatIfScenarioLabModel::Text;

QLabel* rowLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainText(text, QStringLiteral("rowLabel"), parent);
    paintText(*label, SemanticColor::secondary);
    return label;
}

// The results get a layout of their own at the foot of the page, so that refresh can empty it
// without touching the input widgets above.
QVBoxLayout* resultArea(QVBoxLayout& column) {
    auto* area = new QVBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(16);
    column.addLayout(area);
    return area;
}

// Accepts any container of figures that a range loop can walk. The equal stretch shares the width
// evenly between the tiles. An empty container would still add an empty row, which extraDebtPage
// avoids by checking first.
template <typename Figures> void addTiles(QVBoxLayout& area, const Figures& figures, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    for (const WhatIfFigure& figure : figures)
        row->addWidget(whatifview::tile(figure, parent), 1);
    area.addLayout(row);
}

// A workspace without a banner adds nothing, so callers can pass the optional straight from the
// snapshot.
void addBanner(QVBoxLayout& area, const std::optional<WhatIfBanner>& banner, QWidget* parent) {
    if (banner)
        area.addWidget(whatifview::banner(*banner, QStringLiteral("labBanner"), parent));
}

// A button that sizes to its text and runs `action`.
QPushButton* smallButton(const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    // Push buttons in a dialog are auto-default, which would let Enter in a text field press one
    // of them.
    button->setAutoDefault(false);
    return button;
}

// The bars of the lump-sum comparison: one per option, the best in green (the set's selection
// colour), the others in the accent colour, each with its gain written above it.
QWidget* lumpSumChart(const WhatIfScenarioLabModel::LumpSumWorkspace& workspace, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("lumpSumChartCard"), 10, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    layout->addWidget(plainText(workspace.chartTitle, QStringLiteral("chartTitle"), card, 1.05, QFont::DemiBold));

    auto* set = new QBarSet(QStringLiteral("Net Gain"));
    QColor accent = colorOf(SemanticColor::accent, *card);
    accent.setAlphaF(0.7);
    set->setColor(accent);
    set->setBorderColor(Qt::transparent);
    set->setSelectedColor(colorOf(SemanticColor::green, *card));
    QStringList categories;
    // Both limits start at 0, so the zero line stays on the axis even when all gains have the same
    // sign. Gains of 500, 200 and -50 give a top of 500 and a bottom of -50, and the value axis
    // below is asked for -50 to 560 once the factor 1.12 is applied.
    double top = 0;
    double bottom = 0;
    // Position i means the same option in the bar set, the categories and the annotations, since
    // all are filled from workspace.bars in order. The placing of the annotations depends on this.
    for (std::size_t i = 0; i < workspace.bars.size(); ++i) {
        const auto& bar = workspace.bars[i];
        set->append(bar.gain);
        if (bar.isBest)
            set->selectBar(static_cast<int>(i));
        categories << bar.category;
        top = std::max(top, bar.gain);
        bottom = std::min(bottom, bar.gain);
    }
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("lumpSumBars"));
    series->append(set);
    auto* chart = new QChart;
    // The chart takes ownership of the series here, which is why the series was created without a
    // parent.
    chart->addSeries(series);
    QBarCategoryAxis* axisX = makeCategoryAxis(categories, chart);
    axisX->setTitleText(QStringLiteral("Strategy"));
    // The title stays on the axis but is not drawn, so it takes no room from the bars.
    axisX->setTitleVisible(false);
    QFont labels = axisX->labelsFont();
    labels.setPointSizeF(labels.pointSizeF() * 0.85);
    axisX->setLabelsFont(labels);
    // The lab works in US dollars.
    const AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
    // Room above the tallest bar for its annotation.
    QCategoryAxis* axisY = makeValueAxis(bottom, top * 1.12, dollars, chart);
    axisY->setTitleText(QStringLiteral("Net Gain"));
    axisY->setTitleVisible(false);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // A series can only be attached to an axis once both belong to the chart, so these calls come
    // after addSeries and addAxis. Unattached, the bars would not follow the scale shown beside
    // them.
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    // The annotations follow the plot whenever it is laid out again.
    auto annotations = std::make_shared<std::vector<QGraphicsSimpleTextItem*>>();
    QFont small = card->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setWeight(QFont::DemiBold);
    for (const auto& bar : workspace.bars) {
        // The chart is the parent item and deletes the annotations. The shared vector only keeps
        // pointers for placing them.
        auto* item = new QGraphicsSimpleTextItem(bar.annotation, chart);
        item->setFont(small);
        item->setData(0, bar.annotation);
        annotations->push_back(item);
    }
    // This closure runs long after the function has returned, so it holds its own copy of the bars
    // and a share of the vector. A reference to workspace would dangle, because the snapshot lives
    // only as long as one refresh.
    const auto place = [chart, series, annotations, bars = workspace.bars] {
        for (std::size_t i = 0; i < annotations->size(); ++i) {
            QGraphicsSimpleTextItem* item = (*annotations)[i];
            // Category i is centred on x = i, and with a single set its bar is too. Mapping (i,
            // gain) therefore gives the middle of the bar's end in chart coordinates.
            const QPointF top = chart->mapToPosition(QPointF(static_cast<qreal>(i), bars[i].gain), series);
            const QRectF box = item->boundingRect();
            // Centres the text on the bar and leaves a gap of 2 above it. A label 40 wide and 12
            // high for a bar ending at (100, 80) is put at (80, 66).
            item->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
        }
    };
    // With the chart as context, the connection ends when the chart is destroyed. The series and
    // the items that the closure points at belong to that same chart.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
    place();

    // The card's heading says what the one series shows.
    nameSeries(chart, QString());
    showValueToolTips(chart, dollars, {});
    QChartView* view = makeChartView(chart, 185, card);
    // The larger top margin leaves space for the text over the tallest bar. If this moves the plot
    // area, plotAreaChanged places the annotations again.
    chart->setMargins(QMargins(4, 18, 4, 4));
    view->setObjectName(QStringLiteral("lumpSumChart"));
    layout->addWidget(view);
    return card;
}

} // namespace

// The account picker and the assumed APY field are always created, and refresh shows or hides them
// with their labels as the snapshot asks. This way they keep their place in the grid.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::withdrawalPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace = makeWorkspace(
        QStringLiteral("savingsWithdrawalWorkspace"), QStringLiteral("Savings Withdrawal Impact"),
        QStringLiteral("See how much compounded APY interest you miss out on \u2014 and how quickly replenishing "
                       "recovers it."),
        &column);
    QGridLayout* grid = makeGroup(QStringLiteral("Scenario Inputs"), *column, workspace, 12);
    // The list is handed to boundField while the page is built and to syncFields on every refresh.
    // It is shared with the closure because this function's own pointer is gone by then.
    auto bindings = std::make_shared<Bindings>();
    QLabel* accountLabel = rowLabel(QStringLiteral("Account"), workspace);
    auto* account = new QComboBox(workspace);
    account->setObjectName(QStringLiteral("labAccountPicker"));
    account->setAccessibleName(QStringLiteral("Account"));
    // activated reports only a choice made by the user, so refilling the list in refresh does not
    // write to the model. The entry's data holds the account id, while its text is just for
    // display.
    connect(account, &QComboBox::activated, this, [this, account](int index) {
        m_model->setText(Text::selectedAccountId, account->itemData(index).toString());
    });
    grid->addWidget(accountLabel, 0, 0);
    grid->addWidget(account, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(rowLabel(QStringLiteral("Withdrawal Amount"), workspace), 1, 0);
    grid->addWidget(
        boundField(Text::withdraw, QStringLiteral("withdrawField"), QStringLiteral("10000"), 140, workspace, *bindings),
        1, 1, Qt::AlignLeft);
    QLabel* apyLabel = rowLabel(QStringLiteral("Assumed APY (%)"), workspace);
    QLineEdit* apy = boundField(Text::customAPY, QStringLiteral("customAPYField"), QStringLiteral("4.25"), 100,
                                workspace, *bindings);
    grid->addWidget(apyLabel, 2, 0);
    grid->addWidget(apy, 2, 1, Qt::AlignLeft);
    grid->addWidget(rowLabel(QStringLiteral("Replace Timeline"), workspace), 3, 0);
    // The order must match the picker's labels, because the chosen position is used directly as
    // the index: 1 gives 12 months, and 3 gives no value, meaning the money is not put back on a
    // schedule. The array is static, so the closure can use it without capturing it.
    static const std::optional<std::int64_t> kMonths[] = {6, 12, 24, std::nullopt};
    auto* replace = new SegmentedPicker(QStringLiteral("replaceTimeline"),
                                        {QStringLiteral("6 months"), QStringLiteral("12 months"),
                                         QStringLiteral("24 months"), QStringLiteral("When I'm able / never")},
                                        workspace);
    connect(replace, &SegmentedPicker::chosen, this,
            [this](int index) { m_model->setReplenishMonths(kMonths[index]); });
    grid->addWidget(replace, 3, 1, 1, 2, Qt::AlignLeft);
    QVBoxLayout* results = resultArea(*column);

    // The closure holds plain pointers to widgets that live inside the workspace, so it must not
    // be called after the workspace has been deleted.
    const auto refresh = [this, workspace, account, accountLabel, apy, apyLabel, replace, results, bindings] {
        const WhatIfScenarioLabModel::WithdrawalWorkspace shown = m_model->withdrawalWorkspace();
        syncFields(*bindings);
        {
            // Clearing and refilling the list changes its current index several times. The blocker
            // keeps those passing states from being announced as changes.
            const QSignalBlocker quiet(account);
            account->clear();
            for (const auto& [id, text] : shown.accounts)
                account->addItem(text, id);
            // clear() has dropped the selection, so it is found again by id, as an account's
            // position may have changed. An id that is not in the list gives -1, and no entry is
            // selected.
            account->setCurrentIndex(account->findData(shown.selectedAccountId));
        }
        account->setVisible(!shown.accounts.empty());
        accountLabel->setVisible(!shown.accounts.empty());
        apy->setVisible(shown.showsAssumedAPY);
        apyLabel->setVisible(shown.showsAssumedAPY);
        const auto months = m_model->replenishMonths();
        // The reverse of kMonths: no value is position 3, and 12 months is position 1. A number
        // that is not offered becomes -1, for which setCurrent changes nothing.
        replace->setCurrent(!months ? 3 : *months == 6 ? 0 : *months == 12 ? 1 : *months == 24 ? 2 : -1);
        // Without this, each refresh would add another set of tiles under the last one.
        whatifview::clear(*results);
        addTiles(*results, shown.tiles, workspace);
        addBanner(*results, shown.banner, workspace);
    };
    return {workspace, refresh};
}

WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::lumpSumPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace =
        makeWorkspace(QStringLiteral("lumpSumWorkspace"), QStringLiteral("Lump-Sum Windfall Allocation"),
                      QStringLiteral("Compare putting a bonus, tax refund, or windfall toward high-APR debt, "
                                     "high-yield savings, or index investing."),
                      &column);
    QGridLayout* grid = makeGroup(QStringLiteral("Windfall Parameters"), *column, workspace);
    auto bindings = std::make_shared<Bindings>();
    grid->addWidget(rowLabel(QStringLiteral("Lump-Sum Amount"), workspace), 0, 0);
    grid->addWidget(
        boundField(Text::lumpSum, QStringLiteral("lumpSumField"), QStringLiteral("5000"), 140, workspace, *bindings), 0,
        1, Qt::AlignLeft);
    grid->addWidget(rowLabel(QStringLiteral("Time Horizon"), workspace), 1, 0);
    // Indexed by the picker's position, so it must keep the order of the labels: position 2 sets
    // 10 years. The mapping back in refresh has to change along with it.
    static const std::int64_t kYears[] = {1, 5, 10};
    auto* years = new SegmentedPicker(QStringLiteral("lumpSumYears"),
                                      {QStringLiteral("1 Year"), QStringLiteral("5 Years"), QStringLiteral("10 Years")},
                                      workspace);
    years->setFixedWidth(240);
    connect(years, &SegmentedPicker::chosen, this, [this](int index) { m_model->setLumpSumYears(kYears[index]); });
    grid->addWidget(years, 1, 1, Qt::AlignLeft);
    grid->addWidget(rowLabel(QStringLiteral("Highest Debt APR (%)"), workspace), 2, 0);
    auto* rates = new QHBoxLayout;
    rates->setSpacing(12);
    rates->addWidget(boundField(Text::lumpDebtAPR, QStringLiteral("lumpDebtAPRField"), QStringLiteral("19.99"), 80,
                                workspace, *bindings));
    rates->addWidget(rowLabel(QStringLiteral("HYSA APY (%)"), workspace));
    rates->addWidget(
        boundField(Text::lumpHYSA, QStringLiteral("lumpHYSAField"), QStringLiteral("4.25"), 80, workspace, *bindings));
    rates->addWidget(rowLabel(QStringLiteral("Invest Return (%)"), workspace));
    // A number in the user's locale, taken when editing ends; text that is no finite number keeps
    // the value it had, as the calculators' fields do.
    QLineEdit* invest =
        whatifview::numberField(QStringLiteral("lumpInvestReturnField"), QStringLiteral("7.0"), 70, workspace);
    markUnreadableNumbers(invest, NumberField::rate);
    // This field is not in the bindings, so syncFields does not reach it. Its text is set from the
    // model here and again each time editing ends.
    invest->setText(calculatorNumberText(m_model->lumpInvestReturn()));
    connect(invest, &QLineEdit::editingFinished, this, [this, invest] {
        if (const auto read = readTypedRate(invest->text()))
            m_model->setLumpInvestReturn(*read);
        // Runs whether or not the text could be read, so the field ends up showing the number the
        // model holds and not the raw typing.
        invest->setText(calculatorNumberText(m_model->lumpInvestReturn()));
    });
    rates->addWidget(invest);
    rates->addStretch(1);
    grid->addLayout(rates, 2, 1, 1, 2);
    QVBoxLayout* results = resultArea(*column);

    const auto refresh = [this, workspace, years, results, bindings] {
        const WhatIfScenarioLabModel::LumpSumWorkspace shown = m_model->lumpSumWorkspace();
        syncFields(*bindings);
        const std::int64_t chosen = m_model->lumpSumYears();
        years->setCurrent(chosen == 1 ? 0 : chosen == 5 ? 1 : chosen == 10 ? 2 : -1);
        whatifview::clear(*results);
        // The chart is built anew on each refresh and copies what it needs, so the snapshot can go
        // out of scope when this closure ends.
        results->addWidget(lumpSumChart(shown, workspace));
        addBanner(*results, shown.banner, workspace);
    };
    return {workspace, refresh};
}

// The cash label and the average button are created without text, and refresh fills them from the
// snapshot.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::runwayPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace =
        makeWorkspace(QStringLiteral("emergencyRunwayWorkspace"), QStringLiteral("Emergency Fund Runway"),
                      QStringLiteral("Measures how many months your Checking & Savings cash covers your actual "
                                     "monthly spending."),
                      &column);
    QGridLayout* grid = makeGroup(QStringLiteral("Runway Inputs"), *column, workspace);
    auto bindings = std::make_shared<Bindings>();
    grid->addWidget(rowLabel(QStringLiteral("Liquid Cash (Live)"), workspace), 0, 0);
    QLabel* liquid = plainText(QString(), QStringLiteral("liquidCashLive"), workspace, 1.0, QFont::DemiBold);
    grid->addWidget(liquid, 0, 1, 1, 2);
    grid->addWidget(rowLabel(QStringLiteral("Monthly Essential Costs"), workspace), 1, 0);
    auto* essentials = new QHBoxLayout;
    essentials->setSpacing(10);
    essentials->addWidget(boundField(Text::monthlyEssential, QStringLiteral("monthlyEssentialField"),
                                     QStringLiteral("3500"), 120, workspace, *bindings));
    QPushButton* average = smallButton(QStringLiteral("useAverageButton"), workspace);
    // The click goes straight to the model. The amount field shows the result only once refresh
    // has run syncFields.
    connect(average, &QPushButton::clicked, m_model, &WhatIfScenarioLabModel::useAverageSpending);
    essentials->addWidget(average);
    essentials->addStretch(1);
    grid->addLayout(essentials, 1, 1, 1, 2);
    grid->addWidget(rowLabel(QStringLiteral("Target Safety Net"), workspace), 2, 0);
    // Positions match the labels below, so position 2 sets 9 months. A new target needs an entry
    // here, a label, and a case in refresh.
    static const std::int64_t kTargets[] = {3, 6, 9, 12};
    auto* target = new SegmentedPicker(QStringLiteral("targetRunwayMonths"),
                                       {QStringLiteral("3 Months"), QStringLiteral("6 Months"),
                                        QStringLiteral("9 Months"), QStringLiteral("12 Months")},
                                       workspace);
    target->setFixedWidth(310);
    connect(target, &SegmentedPicker::chosen, this,
            [this](int index) { m_model->setTargetRunwayMonths(kTargets[index]); });
    grid->addWidget(target, 2, 1, 1, 2, Qt::AlignLeft);
    QVBoxLayout* results = resultArea(*column);

    const auto refresh = [this, workspace, liquid, average, target, results, bindings] {
        const WhatIfScenarioLabModel::RunwayWorkspace shown = m_model->runwayWorkspace();
        syncFields(*bindings);
        liquid->setText(shown.liquidCash);
        average->setText(shown.averageButton.value_or(QString()));
        // Without a text in the snapshot there is no average to offer, so the button is hidden as
        // well as emptied.
        average->setVisible(shown.averageButton.has_value());
        const std::int64_t months = m_model->targetRunwayMonths();
        target->setCurrent(months == 3 ? 0 : months == 6 ? 1 : months == 9 ? 2 : months == 12 ? 3 : -1);
        whatifview::clear(*results);
        addTiles(*results, shown.tiles, workspace);

        // The progress card is part of the results, so it is created again each time, after
        // whatifview::clear has removed the previous one.
        QFrame* card = makeCard(QStringLiteral("runwayProgressCard"), 10, workspace);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(6);
        auto* header = new QHBoxLayout;
        header->addWidget(plainText(QStringLiteral("Emergency Fund Progress"), QStringLiteral("progressTitle"), card,
                                    0.85, QFont::DemiBold));
        header->addStretch(1);
        QLabel* percent = plainText(shown.progressText, QStringLiteral("progressPercent"), card, 0.85);
        paintText(*percent, SemanticColor::secondary);
        header->addWidget(percent);
        layout->addLayout(header);
        auto* bar = new QProgressBar(card);
        bar->setObjectName(QStringLiteral("runwayProgress"));
        // A thousand steps let the bar move by tenths of a percent: a progress of 0.4567 becomes
        // 456.7 and is rounded to 457. progress has to lie between 0 and 1, because QProgressBar
        // ignores a value outside its range.
        bar->setRange(0, 1000);
        bar->setValue(static_cast<int>(std::lround(shown.progress * 1000)));
        bar->setTextVisible(false);
        QPalette palette = bar->palette();
        const SemanticColor tint = shown.funded ? SemanticColor::green : SemanticColor::orange;
        // Styles that paint from the palette draw the filled part in the Highlight colour, so
        // changing it tints this one bar only.
        palette.setColor(QPalette::Highlight, colorOf(tint, *bar));
        bar->setPalette(palette);
        bar->setProperty("tint", caseName(tint));
        layout->addWidget(bar);
        results->addWidget(card);
    };
    return {workspace, refresh};
}

// The one input is a slider, so this page has no bindings, and refresh sets the slider itself.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::extraDebtPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace = makeWorkspace(
        QStringLiteral("extraDebtWorkspace"), QStringLiteral("Extra Debt Payment Simulator"),
        QStringLiteral("Compare Avalanche (highest APR first) vs. Snowball (smallest balance first) on your actual "
                       "vault debts."),
        &column);
    auto* group = new QGroupBox(QStringLiteral("Extra Monthly Payment"), workspace);
    group->setObjectName(QStringLiteral("inputsGroup"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(14);
    constexpr double kMinimum = WhatIfScenarioLabModel::kMinimumExtra;
    constexpr double kStep = WhatIfScenarioLabModel::kExtraStep;
    auto* slider = new QSlider(Qt::Horizontal, group);
    slider->setObjectName(QStringLiteral("labExtraDebtSlider"));
    // The slider counts whole steps and not dollars, with position 0 standing for the minimum. If
    // the minimum were 50, the maximum 1,050 and the step 25, it would run from 0 to 40, and
    // position 2 would mean 100.
    slider->setRange(0, static_cast<int>((WhatIfScenarioLabModel::kMaximumExtra - kMinimum) / kStep));
    connect(slider, &QSlider::valueChanged, this,
            [this](int step) { m_model->setExtraDebtMonthly(kMinimum + step * kStep); });
    QLabel* amount = plainText(QString(), QStringLiteral("labExtraDebtAmount"), group, 1.25, QFont::Bold);
    // A fixed width keeps the slider from changing length under the pointer as the amount gains or
    // loses digits.
    amount->setFixedWidth(120);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintText(*amount, SemanticColor::accent);
    row->addWidget(slider, 1);
    row->addWidget(amount);
    column->addWidget(group);
    QVBoxLayout* results = resultArea(*column);

    const auto refresh = [this, workspace, slider, amount, results] {
        const WhatIfScenarioLabModel::ExtraDebtWorkspace shown = m_model->extraDebtWorkspace();
        {
            // valueChanged also fires when code moves the slider, so without the blocker a refresh
            // would write to the model.
            const QSignalBlocker quiet(slider);
            // The cast drops any fraction, so an amount between two steps shows at the lower one.
            // With a minimum of 50 and a step of 25, 110 gives 2.4 and so position 2. The model
            // still keeps 110, as the signal is blocked.
            slider->setValue(static_cast<int>((m_model->extraDebtMonthly() - kMinimum) / kStep));
        }
        amount->setText(shown.extraText);
        whatifview::clear(*results);
        if (!shown.tiles.empty())
            addTiles(*results, shown.tiles, workspace);
        addBanner(*results, shown.banner, workspace);
    };
    return {workspace, refresh};
}

// With a single input, the group is a plain row and not the label grid that makeGroup gives other
// pages. It carries the same object name as the group on the extra payment page.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::affordabilityPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace = makeWorkspace(
        QStringLiteral("affordabilityWorkspace"), QStringLiteral("New Monthly Payment & Opportunity Cost"),
        QStringLiteral("See how a new car payment, subscription, or recurring bill fits your budget and "
                       "what that cash could grow to if invested."),
        &column);
    auto* group = new QGroupBox(QStringLiteral("Proposed Payment"), workspace);
    group->setObjectName(QStringLiteral("inputsGroup"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    auto bindings = std::make_shared<Bindings>();
    row->addWidget(rowLabel(QStringLiteral("Monthly Cost:"), group));
    row->addWidget(
        boundField(Text::newMonthly, QStringLiteral("newMonthlyField"), QStringLiteral("350"), 120, group, *bindings));
    row->addWidget(rowLabel(QStringLiteral("/ month"), group));
    row->addStretch(1);
    column->addWidget(group);
    QVBoxLayout* results = resultArea(*column);

    // The snapshot is taken first, and both the tiles and the banner come from it, so they
    // describe the same state of the model.
    const auto refresh = [this, workspace, results, bindings] {
        const WhatIfScenarioLabModel::AffordabilityWorkspace shown = m_model->affordabilityWorkspace();
        syncFields(*bindings);
        whatifview::clear(*results);
        addTiles(*results, shown.tiles, workspace);
        addBanner(*results, shown.banner, workspace);
    };
    return {workspace, refresh};
}

// The only page here whose results are tiles alone, with no banner, chart or card.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::apyPage() {
    QVBoxLayout* column = nullptr;
    QWidget* workspace =
        makeWorkspace(QStringLiteral("apyUpgradeWorkspace"), QStringLiteral("APY Rate Shopper"),
                      QStringLiteral("See how much extra risk-free interest you'd earn by moving cash to a "
                                     "higher-yielding savings account."),
                      &column);
    QGridLayout* grid = makeGroup(QStringLiteral("Rate Comparison"), *column, workspace);
    auto bindings = std::make_shared<Bindings>();
    grid->addWidget(rowLabel(QStringLiteral("Savings Balance"), workspace), 0, 0);
    auto* balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(10);
    balanceRow->addWidget(boundField(Text::upgradeBalance, QStringLiteral("upgradeBalanceField"),
                                     QStringLiteral("19000"), 130, workspace, *bindings));
    QPushButton* cash = smallButton(QStringLiteral("useBankingCashButton"), workspace);
    // Only the model is told. The new balance and the tiles appear when refresh next runs.
    connect(cash, &QPushButton::clicked, m_model, &WhatIfScenarioLabModel::useAllBankingCash);
    balanceRow->addWidget(cash);
    balanceRow->addStretch(1);
    grid->addLayout(balanceRow, 0, 1, 1, 2);
    grid->addWidget(rowLabel(QStringLiteral("Current APY (%)"), workspace), 1, 0);
    auto* rates = new QHBoxLayout;
    rates->setSpacing(16);
    rates->addWidget(boundField(Text::currentAPY, QStringLiteral("currentAPYField"), QStringLiteral("0.50"), 90,
                                workspace, *bindings));
    rates->addWidget(rowLabel(QStringLiteral("Target APY (%)"), workspace));
    rates->addWidget(boundField(Text::targetAPY, QStringLiteral("targetAPYField"), QStringLiteral("4.50"), 90,
                                workspace, *bindings));
    rates->addStretch(1);
    grid->addLayout(rates, 1, 1, 1, 2);
    QVBoxLayout* results = resultArea(*column);

    const auto refresh = [this, workspace, cash, results, bindings] {
        const WhatIfScenarioLabModel::APYWorkspace shown = m_model->apyWorkspace();
        syncFields(*bindings);
        cash->setText(shown.cashButton.value_or(QString()));
        // The button is offered only while the snapshot has a text for it. The stretch after it in
        // the row takes up the space when it is hidden, so the balance field stays at the left.
        cash->setVisible(shown.cashButton.has_value());
        whatifview::clear(*results);
        addTiles(*results, shown.tiles, workspace);
    };
    return {workspace, refresh};
}

} // namespace quillfen
