/*
 * Drives the calculators hub through its time machine mode, with quote downloads replaced by a
 * source that keeps each request until the test answers it by index. A test starts a run, replies
 * late, out of order, with an error or after the hub is gone, then reads the hub's state and its
 * child widgets. The fixture shares one app state, vault and quote source between the test and the
 * hub. Widgets are looked up by object name, so those names matter here as much as the displayed
 * text. Other tests cover preset labels, the horizon caption, group titles and the fallback rules
 * without a widget.
 */
#include "Views/Planners/FinancialCalculatorsHubView.h"

#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "Models/Investments/Security.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"

#include <QChartView>
#include <QLocale>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::AppStateFixture;

namespace {

// A fixed day keeps the lookback windows still: counted back five years from here, a price of
// January 2019 is outside and one of January 2022 inside, whenever the tests run.
const ledra::LocalDate kToday(2026, 6, 15);

// Holds each request until the test answers it; a request whose context has gone is never answered.
class FakeQuoteSource final : public HistoricalQuoteSource {
public:
    // The QPointer turns null by itself when the requester is destroyed, which is how answer()
    // knows that done must no longer be called.
    struct Request {
        QString symbol;
        QString range;
        QPointer<QObject> context;
        std::function<void(Outcome)> done;
    };
    void fetchHistory(const QString& symbol, const QString& range, QObject* context,
                      std::function<void(Outcome)> done) override {
        // Nothing is called back from here, so a run stays in its fetching state until answer().
        // Requests keep their call order and are not removed, so the first run is index 0
        // throughout a test.
        requests.push_back({symbol, range, context, std::move(done)});
    }
    // False when the requester is gone and the reply was abandoned.
    bool answer(std::size_t index, Outcome outcome) {
        // at() throws when the expected request was never made, so the test fails instead of
        // reading past the end.
        Request& request = requests.at(index);
        if (!request.context)
            return false;
        request.done(std::move(outcome));
        return true;
    }
    std::vector<Request> requests;
};

// Two closes are enough for a start and an end price: history(100, 250) is a gain, history(100,
// 40) a loss. The prices must be ones fromQuotePrice accepts, as its result is dereferenced
// unchecked.
std::vector<ledra::FetchedQuotePoint> history(double first, double last) {
    return {{ledra::LocalDate(2021, 6, 14), *ledra::MoneyAmount::fromQuotePrice(first)},
            {ledra::LocalDate(2026, 6, 12), *ledra::MoneyAmount::fromQuotePrice(last)}};
}

// GoogleTest builds a new fixture for each test, so request indexes start at 0 again. Hubs are
// locals of the test body and so are destroyed before the state and vault they were given.
class CalculatorsTimeMachineTest : public ::testing::Test {
protected:
    // The hub has no parent, so the returned pointer is its sole owner. It is already in time
    // machine mode; a test of the forward comparison has to switch back.
    std::unique_ptr<FinancialCalculatorsHubView> makeHub() {
        auto hub = std::make_unique<FinancialCalculatorsHubView>(m_fixture.state(), m_fixture.vault(), nullptr, kToday,
                                                                 m_source);
        hub->selectThisOrThatMode(ThisOrThatMode::timeMachine);
        return hub;
    }
    AppStateFixture m_fixture;
    // Shared with the hub, so a test can still inspect and answer requests after the hub has been
    // destroyed.
    std::shared_ptr<FakeQuoteSource> m_source = std::make_shared<FakeQuoteSource>();
};

// The presets' rates are numbers like those the fields show, in the display locale.
TEST_F(CalculatorsTimeMachineTest, ThePresetsNameTheirRatesInTheDisplayLocale) {
    const struct {
        QLocale locale;
        QStringList labels;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {"HYSA 4.25%", "60/40 7.5%", "S&P 500 10%"}},
        {QLocale(QLocale::German, QLocale::Germany), {"HYSA 4,25%", "60/40 7,5%", "S&P 500 10%"}},
    };
    // A default-constructed QLocale copies the current default, so the old locale is captured
    // before the loop changes it and restored even if the test leaves early.
    struct KeptLocale {
        QLocale previous;
        ~KeptLocale() { QLocale::setDefault(previous); }
    } kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Set before the hub is built, because a new default does not alter QLocale objects that
        // already exist.
        QLocale::setDefault(c.locale);
        auto hub = makeHub();
        hub->selectThisOrThatMode(ThisOrThatMode::forward);
        QStringList labels;
        // Button text writes a literal ampersand as "&&", so "S&&P 500 10%" is folded to "S&P 500
        // 10%" before comparing.
        for (QPushButton* button : hub->findChildren<QPushButton*>(QStringLiteral("presetButton")))
            labels << button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(CalculatorsTimeMachineTest, SuccessEmptyAndOverlappingRuns) {
    auto hub = makeHub();
    // No input is touched first, so the symbol and range checked below are the hub's defaults.
    hub->runHistoricalTimeMachine();
    ASSERT_EQ(m_source->requests.size(), 1u);
    EXPECT_EQ(m_source->requests[0].symbol, QStringLiteral("AAPL"));
    EXPECT_EQ(m_source->requests[0].range, QStringLiteral("5y"));
    EXPECT_TRUE(hub->timeMachine().isFetching);
    // A second run overtakes the first: only its answer applies and ends the busy state.
    hub->runHistoricalTimeMachine();
    ASSERT_TRUE(m_source->answer(1, history(100, 250)));
    EXPECT_FALSE(hub->timeMachine().isFetching);
    ASSERT_TRUE(hub->timeMachine().result);
    EXPECT_EQ(hub->timeMachine().result->endPrice, 250_dollars);
    // The overtaken request is still delivered, since its hub is alive, but its end price of 50
    // must not replace the 250 already applied.
    ASSERT_TRUE(m_source->answer(0, history(100, 50)));
    EXPECT_EQ(hub->timeMachine().result->endPrice, 250_dollars);
    EXPECT_FALSE(hub->timeMachine().fetchError);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hub->findChildren<QLabel*>(QStringLiteral("metricValue")).isEmpty());

    hub->runHistoricalTimeMachine();
    // An empty list is a successful reply without data. It sets an error, yet the last good result
    // stays in place.
    ASSERT_TRUE(m_source->answer(2, std::vector<ledra::FetchedQuotePoint>{}));
    EXPECT_EQ(hub->timeMachine().fetchError, QStringLiteral("No historical price points found for AAPL."));
    EXPECT_EQ(hub->timeMachine().result->endPrice, 250_dollars);
}

TEST_F(CalculatorsTimeMachineTest, AFailedFetchFallsBackOnArchivedPricesInsideTheWindow) {
    auto& investments = m_fixture.vault().investments();
    const ledra::Security stored = investments.saveSecurity(ledra::Security::make(
        QStringLiteral("S1"), QStringLiteral("vti"), QStringLiteral("Total Market"), ledra::SecurityType::etf,
        ledra::AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc()));
    // One price before the five-year window: it must not be the start of the lookback.
    (void)investments.recordPrice(stored.id, ledra::LocalDate(2019, 1, 2), 50_dollars, QStringLiteral("csv"));
    (void)investments.recordPrice(stored.id, ledra::LocalDate(2022, 1, 3), 200_dollars, QStringLiteral("csv"));
    auto hub = makeHub();
    const QString notFound = QStringLiteral("Security not found (VTI).");
    quillfen::testing::settleClosedSheets();
    auto* symbol = hub->findChild<QLineEdit*>(QStringLiteral("symbolField"));
    ASSERT_NE(symbol, nullptr);
    // The padded lower-case entry must match the stored security and appear as VTI in the
    // messages.
    symbol->setText(QStringLiteral(" vti "));
    // Only one archived price inside the window: a failure, not an offline result.
    hub->runHistoricalTimeMachine();
    ASSERT_TRUE(m_source->answer(0, notFound));
    EXPECT_EQ(hub->timeMachine().fetchError,
              QStringLiteral("Could not load historical quotes for VTI: Security not found (VTI)."));
    EXPECT_FALSE(hub->timeMachine().result);
    EXPECT_FALSE(hub->timeMachine().isFetching);

    (void)investments.recordPrice(stored.id, ledra::LocalDate(2026, 6, 12), 300_dollars, QStringLiteral("csv"));
    // Two archived prices now lie inside the window, 200 and 300, and they become start and end. A
    // start of 50 would mean that the 2019 price had slipped in.
    hub->runHistoricalTimeMachine();
    ASSERT_TRUE(m_source->answer(1, notFound));
    // fetchError also carries this notice, so a set fetchError does not by itself mean that there
    // is no result.
    EXPECT_EQ(hub->timeMachine().fetchError,
              QStringLiteral("Offline mode: computed from your local vault's archived quotes for VTI."));
    ASSERT_TRUE(hub->timeMachine().result);
    EXPECT_EQ(hub->timeMachine().result->startPrice, 200_dollars);
    EXPECT_EQ(hub->timeMachine().result->endPrice, 300_dollars);
}

TEST_F(CalculatorsTimeMachineTest, ThePriceChartNamesTheWindowOfItsRun) {
    auto hub = makeHub();
    hub->resize(1100, 900);
    // The hub must be on screen, because chartTitle below skips labels that are not visible.
    hub->show();
    EXPECT_EQ(hub->findChild<QChartView*>(QStringLiteral("priceChart")), nullptr);
    hub->runHistoricalTimeMachine();
    ASSERT_TRUE(m_source->answer(0, history(100, 250)));
    QCoreApplication::processEvents();
    // Several labels may share this object name, so the first visible one counts; an empty string
    // means that none is shown.
    const auto chartTitle = [&] {
        for (auto* label : hub->findChildren<QLabel*>(QStringLiteral("chartCardTitle")))
            if (label->isVisible())
                return label->text();
        return QString();
    };
    auto* chart = hub->findChild<QChartView*>(QStringLiteral("priceChart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->height(), 220);
    EXPECT_EQ(chart->property("tint").toString(), QStringLiteral("green"));
    EXPECT_EQ(chartTitle(), QStringLiteral("$999.00 in AAPL Over the Last 5Y"));
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(hub->grab().toImage().save(artifacts.filePath(QStringLiteral("calculator-time-machine-chart.png"))));
    quillfen::testing::shootChartScreen(*hub, QStringLiteral("charts-calculator-time-machine.png"));
    // Choosing another window changes neither the result nor its chart.
    for (auto* button : hub->findChildren<QPushButton*>(QStringLiteral("lookbackButton")))
        if (button->text() == QStringLiteral("1Y"))
            button->click();
    QCoreApplication::processEvents();
    // The click reaches the inputs at once, while the title goes on naming the window the shown
    // result was run for.
    EXPECT_EQ(hub->inputs().totLookback, LookbackWindow::oneYear);
    EXPECT_EQ(chartTitle(), QStringLiteral("$999.00 in AAPL Over the Last 5Y"));
    // A run that lost money draws in red, under the window it ran for.
    hub->runHistoricalTimeMachine();
    ASSERT_TRUE(m_source->answer(1, history(100, 40)));
    QCoreApplication::processEvents();
    EXPECT_EQ(chartTitle(), QStringLiteral("$999.00 in AAPL Over the Last 1Y"));
    // The chart is looked up afresh, since the new result may have replaced the earlier widget.
    EXPECT_EQ(hub->findChild<QChartView*>(QStringLiteral("priceChart"))->property("tint").toString(),
              QStringLiteral("red"));
}

TEST_F(CalculatorsTimeMachineTest, AHubDestroyedMidFetchAbandonsTheReply) {
    auto hub = makeHub();
    hub->runHistoricalTimeMachine();
    // Destroying the hub has to clear the request's context. A reply that still ran would call
    // back into a dead object.
    hub.reset();
    EXPECT_FALSE(m_source->answer(0, history(1, 2)));
}

TEST(TimeMachineModelTest, WindowsAndFallbackRules) {
    // The stored form is matched by exact case: "5Y" is a window, while "5y" is the spelling for
    // quote requests and is refused here.
    EXPECT_EQ(lookbackWindowFromRawValue(QStringLiteral("5Y")), LookbackWindow::fiveYears);
    EXPECT_FALSE(lookbackWindowFromRawValue(QStringLiteral("5y")));
    EXPECT_FALSE(lookbackWindowFromRawValue(QString()));
    EXPECT_EQ(quoteRange(LookbackWindow::tenYears), QStringLiteral("10y"));
    TimeMachineState state;
    // Archived prices the engine cannot use (a zero close) are a failure too.
    const std::vector<ledra::FetchedQuotePoint> unusable = {{ledra::LocalDate(2025, 1, 1), {}},
                                                            {ledra::LocalDate(2026, 1, 1), 10_dollars}};
    // Two points are present, so the count alone would pass; the zero first close is what rules
    // out an offline result.
    applyFetchFailure(state, QStringLiteral("X"), 100_dollars, QStringLiteral("offline"), unusable);
    EXPECT_EQ(state.fetchError, QStringLiteral("Could not load historical quotes for X: offline"));
    EXPECT_FALSE(state.result);
}

} // namespace

// The forward comparison's horizon counts its years: one year reads "1 yr".
TEST_F(CalculatorsTimeMachineTest, TheForwardHorizonReadsInTheSingularForOneYear) {
    FinancialCalculatorsHubView hub(m_fixture.state(), m_fixture.vault(), nullptr, kToday, m_source);
    hub.selectThisOrThatMode(ThisOrThatMode::forward);
    auto* horizon = hub.findChild<QSpinBox*>(QStringLiteral("horizonStepper"));
    ASSERT_NE(horizon, nullptr);
    // Other steppers may use the same label name, so the caption is picked by its prefix.
    const auto caption = [&] {
        for (QLabel* label : hub.findChildren<QLabel*>(QStringLiteral("stepperLabel")))
            if (label->text().startsWith(QStringLiteral("Horizon: ")))
                return label->text();
        return QString();
    };
    horizon->setValue(1);
    EXPECT_EQ(caption(), QStringLiteral("Horizon: 1 yr"));
    horizon->setValue(2);
    EXPECT_EQ(caption(), QStringLiteral("Horizon: 2 yrs"));
}

namespace {

// The title as a group box draws it: "&&" is one "&", a lone "&" marks a shortcut and is not drawn.
QString drawnTitle(const QString& title) {
    // "Terms && Target" gives "Terms & Target", but an unescaped "Terms & Target" gives "Terms
    // Target" with two spaces, so a missing escape shows up in the comparison.
    QString drawn;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&') {
            // The bounds check comes first so that a trailing "&" is dropped without reading past
            // the end. The extra step of i skips the second half of a pair.
            if (i + 1 < title.size() && title[i + 1] == u'&')
                drawn += u'&', ++i;
            continue;
        }
        drawn += title[i];
    }
    return drawn;
}

} // namespace

// Every calculator's group titles keep their "&", and the chosen calculator's bold name is never
// cut, at a laptop's window and at a large one.
TEST_F(CalculatorsTimeMachineTest, GroupTitlesKeepTheirAmpersandAndTheChosenNameShowsWhole) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto hub = makeHub();
    for (const QSize size : {QSize(1360, 940), QSize(800, 600)}) {
        hub->resize(size);
        hub->show();
        // Collected anew for each size, so a title found at the large window cannot stand in for
        // one missing at the small one.
        QStringList titles;
        for (QPushButton* row : hub->findChildren<QPushButton*>(QStringLiteral("calculatorRow"))) {
            SCOPED_TRACE(row->text().toStdString());
            row->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(row->font().weight(), QFont::DemiBold);
            // Checked after the click because the size hint follows the font: the heavier weight
            // of the chosen row needs more room than the normal one.
            EXPECT_GE(row->width(), row->sizeHint().width());
            for (const QGroupBox* group : hub->findChildren<QGroupBox*>())
                titles.push_back(drawnTitle(group->title()));
        }
        EXPECT_TRUE(titles.contains(QStringLiteral("Loan Terms & Affordability Target")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Yield & Marginal Tax Rates (Seeded from Tax Hub)")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Compensation & Withholding Assumptions")));
        EXPECT_TRUE(hub->grab().save(folder + QStringLiteral("/calculators-%1x%2.png").arg(size.width()).arg(size.height())));
    }
}
