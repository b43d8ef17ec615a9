/*
 * Drives the cash flow forecast view over a vault filled by the test fixture and compares what it
 * shows with figures worked out by hand. A test adds accounts and recurring series, waits until
 * the app state lists the accounts, builds the view, then reads tiles, chart series and labels
 * back by object name. Those names are therefore part of what the view must keep. Changes to the
 * fields, the horizon or the selection are checked straight after the call, so the view has to
 * recompute inside it; loan lines are polled instead, because they follow changes saved to the
 * vault.
 */
#include "Views/Bills/CashFlowForecastView.h"

#include "BillsTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "LoanScreensTestSupport.h"
#include "Views/Common/SummaryTile.h"

#include <QAbstractButton>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QLineEdit>
#include <QLocale>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::addSeries;
using quillfen::testing::AppStateFixture;

namespace {

// The en_US short form the screens show, worked out by hand: month/day/four-digit year.
QString usShortDate(const ledra::LocalDate& d) {
    // Neither month nor day is padded with a zero: 5 January 2027 gives 1/5/2027.
    return QStringLiteral("%1/%2/%3").arg(d.month).arg(d.day).arg(d.year);
}

// Tests add their accounts and series before they build the view, and wait for the accounts in
// between, because the view's opening selection and figures are checked without further waiting.
class CashFlowForecastViewTest : public ::testing::Test {
protected:
    // Gives null when the view has no SummaryTile of that name. Hidden tiles are found too, so a
    // hit says nothing about visibility.
    SummaryTile* tile(const QWidget& view, const char* name) {
        return view.findChild<SummaryTile*>(QString::fromLatin1(name));
    }
    // The first series with the name decides: if it is of another type than asked for, the cast
    // gives null and the search does not go on. Null therefore means either missing or of the
    // wrong kind.
    template <typename Series> Series* series(QChart& chart, const char* name) {
        for (QAbstractSeries* s : chart.series())
            if (s->objectName() == QString::fromLatin1(name))
                return qobject_cast<Series*>(s);
        return nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so accounts and series added in one
    // test do not reach the next.
    AppStateFixture m_fixture;
};

TEST_F(CashFlowForecastViewTest, SelectsCashAccountsFirstAndOnlyOpenOnes) {
    // The order of adding matters little here; what counts is that one account holds cash and the
    // other is a debt, so exactly one should start out selected.
    const QString checking =
        m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 800_dollars);
    m_fixture.addAccount(QStringLiteral("Visa"), ledra::AccountType::creditCard, {});
    // Both accounts have to be in the state before the view is built, or the selection could look
    // right only because the card had not arrived yet.
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    CashFlowForecastView view(m_fixture.state(), m_fixture.vault());
    view.show();
    EXPECT_EQ(view.selectedAccountIds(), QSet<QString>{checking});
    int checked = 0;
    // The chip carries its state in a dynamic property rather than in QAbstractButton's checked
    // flag. Counting the selected chips makes sure the row of chips agrees with
    // selectedAccountIds().
    for (QToolButton* chip : view.findChildren<QToolButton*>(QStringLiteral("accountChip")))
        checked += chip->property("isSelected").toBool() ? 1 : 0;
    EXPECT_EQ(checked, 1);

    // Only credit-card and loan accounts: all of them.
    AppStateFixture other;
    // A second fixture is needed because the first one already holds a checking account, which
    // would win over the card and the loan.
    const QString card = other.addAccount(QStringLiteral("Card"), ledra::AccountType::creditCard, {});
    const QString loan = other.addAccount(QStringLiteral("Loan"), ledra::AccountType::loan, {});
    ASSERT_TRUE(other.waitForAccounts(2));
    CashFlowForecastView second(other.state(), other.vault());
    second.show();
    EXPECT_EQ(second.selectedAccountIds(), (QSet<QString>{card, loan}));
}

TEST_F(CashFlowForecastViewTest, TilesChartAndEventsFollowTheForecast) {
    // The running balance goes 800 - 700 = 100 on day 5, then 100 + 250 = 350 on day 10. Rent
    // comes before the paycheck so that the lowest balance (100) differs from both the starting
    // and the ending one, and the tiles cannot pass by showing the wrong figure.
    const QString checking =
        m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 800_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    const auto today = ledra::LocalDate::today();
    addSeries(m_fixture.vault(), checking, QStringLiteral("Rent"), -700_dollars, today.addingDays(5),
              ledra::RecurrenceFrequency::once);
    addSeries(m_fixture.vault(), checking, QStringLiteral("Paycheck"), 250_dollars, today.addingDays(10),
              ledra::RecurrenceFrequency::once, ledra::TransactionKind::deposit);

    CashFlowForecastView view(m_fixture.state(), m_fixture.vault());
    view.resize(1100, 900);
    view.show();
    // The tiles show figures only while there is a forecast, so this stops the test before the
    // lookups that rely on it.
    ASSERT_TRUE(view.forecast().has_value());
    EXPECT_EQ(tile(view, "startingBalanceTile")->value(), QStringLiteral("$800.00"));
    EXPECT_EQ(tile(view, "startingBalanceTile")->subtitle(), usShortDate(today));
    EXPECT_EQ(tile(view, "projectedEndingTile")->value(), QStringLiteral("$350.00"));
    EXPECT_EQ(tile(view, "lowestProjectedTile")->value(), QStringLiteral("$100.00"));
    EXPECT_EQ(tile(view, "lowestProjectedTile")->subtitle(),
              QStringLiteral("on ") + usShortDate(today.addingDays(5)));
    // Red because 100 is below the starting warning level of 500.
    EXPECT_EQ(tile(view, "lowestProjectedTile")->tint(), SemanticColor::red);
    // 250 - 700 = -450, which is also the ending balance less the starting one, 350 - 800. A net
    // below zero is tinted orange, not red.
    EXPECT_EQ(tile(view, "netCashFlowTile")->value(), QStringLiteral("-$450.00"));
    EXPECT_EQ(tile(view, "netCashFlowTile")->tint(), SemanticColor::orange);
    EXPECT_EQ(tile(view, "netCashFlowTile")->subtitle(), QStringLiteral("2 scheduled events"));
    // Asserted first because the next line dereferences the label, which exists only while the
    // balance drops below the warning level.
    ASSERT_NE(view.findChild<QLabel*>(QStringLiteral("dropsBelowLabel")), nullptr);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("dropsBelowLabel"))->text(),
              QStringLiteral("\u26A0 Drops below $500.00 on ") + usShortDate(today.addingDays(5)));

    QChart* chart = view.chart();
    ASSERT_NE(chart, nullptr);
    auto* line = series<QLineSeries>(*chart, "balanceLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count(), 91); // one point per day of the 90-day horizon, both ends included
    auto* rule = series<QLineSeries>(*chart, "warningRule");
    ASSERT_NE(rule, nullptr);
    // The warning level is drawn as a series of its own, so its height is read from a point's y
    // value and not from the axis.
    EXPECT_DOUBLE_EQ(rule->at(0).y(), 500.0);
    EXPECT_EQ(rule->pen().style(), Qt::CustomDashLine);
    auto* lowest = series<QScatterSeries>(*chart, "lowestPoint");
    ASSERT_EQ(lowest->count(), 1);
    // The marker sits at the same 100 the lowest tile shows, and carries the same tint as that
    // tile.
    EXPECT_DOUBLE_EQ(lowest->at(0).y(), 100.0);
    EXPECT_EQ(lowest->property("tint").toString(), QStringLiteral("red"));
    EXPECT_EQ(view.warningAnnotation(), QStringLiteral("Warning: $500.00"));
    // Balances of $100 to $800 (and the $500 warning) from zero, never below: with 2% room the top
    // is $816; steps of $100 would take nine, so $200 steps up to $1,000.
    auto* values = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).front());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->categoriesLabels(), (QStringList{"$0", "$200", "$400", "$600", "$800", "$1,000"}));
    EXPECT_EQ(values->min(), 0);
    // Today is a labelled rule at the forecast's first day.
    auto* todayRule = series<QLineSeries>(*chart, "todayRule");
    ASSERT_NE(todayRule, nullptr);
    // A vertical rule has one x for its length, so its first point is enough to tell that it
    // stands on the balance line's first day.
    EXPECT_EQ(todayRule->at(0).x(), line->at(0).x());
    QStringList marks;
    // The captions are plain graphics items drawn on the chart. QGraphicsSimpleTextItem is no
    // QObject, so qobject_cast cannot be used on it and the items are told apart by dynamic_cast.
    for (QGraphicsItem* item : chart->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            marks << text->text();
    EXPECT_TRUE(marks.contains(QStringLiteral("Today")));
    EXPECT_TRUE(marks.contains(QStringLiteral("Warning: $500.00")));
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("eventRow")).size(), 2);
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("cash-flow-forecast.png")));
    quillfen::testing::shootChartScreen(view, QStringLiteral("charts-forecast.png"));

    // A blank threshold is zero: no warning, the lowest point green.
    view.findChild<QLineEdit*>(QStringLiteral("warningThresholdField"))->setText(QString());
    // No event loop turn lies between setText and this check, so the tile has to change within the
    // call. The lowest balance of 100 is not below a level of 0.
    EXPECT_EQ(tile(view, "lowestProjectedTile")->tint(), SemanticColor::green);
    // The label has to leave the view's child tree at once; hiding it would not do, since
    // findChild returns hidden children as well.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("dropsBelowLabel")), nullptr);
    // Exactly at the threshold is not below it.
    view.findChild<QLineEdit*>(QStringLiteral("warningThresholdField"))->setText(QStringLiteral("100"));
    // The comparison is strict: a lowest balance of 100 against a level of 100 counts as fine,
    // while 100.01 would warn.
    EXPECT_EQ(tile(view, "lowestProjectedTile")->tint(), SemanticColor::green);

    // A year: 366 points, recomputed at once.
    view.setHorizonDays(365);
    // The chart is asked for again, not taken from the pointer held above, so the test does not
    // depend on the chart object outliving a recompute. Both ends count: 365 + 1 = 366.
    EXPECT_EQ(series<QLineSeries>(*view.chart(), "balanceLine")->count(), 366);
}

// The warning level and the allowance are read in the display locale; text that is none is
// refused, never taken as zero: the figures show "\u2014" and the line under the fields says which
// field and why, until it reads again.
TEST_F(CashFlowForecastViewTest, UnreadableAmountsAreRefusedUntilTheyRead) {
    // A default-constructed QLocale takes the current default, so it must be made before
    // setDefault to remember what to put back.
    const QLocale previous;
    // The default locale is process-wide, and it has to change before the view is built because
    // the view writes its starting warning level in that locale's form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString checking =
        m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 800_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    addSeries(m_fixture.vault(), checking, QStringLiteral("Rent"), -700_dollars, ledra::LocalDate::today().addingDays(5),
              ledra::RecurrenceFrequency::once);
    CashFlowForecastView view(m_fixture.state(), m_fixture.vault());
    view.resize(1100, 900);
    view.show();
    // Both fields are looked up once and used through all the rows below, so the view must keep
    // the same field objects when it recomputes or refuses.
    auto* threshold = view.findChild<QLineEdit*>(QStringLiteral("warningThresholdField"));
    auto* allowance = view.findChild<QLineEdit*>(QStringLiteral("allowanceField"));
    // The starting warning level is in the display locale's form, and reads.
    EXPECT_EQ(threshold->text(), QStringLiteral("500,00"));
    EXPECT_EQ(allowance->placeholderText(), QStringLiteral("0,00"));
    // An empty refusal means both fields read. The blank allowance counts as none, with 0,00 only
    // as its placeholder.
    EXPECT_EQ(view.refusal(), QString());
    ASSERT_TRUE(view.forecast().has_value());
    // The tail shared by every refusal; the rows below supply the front part, which is the field's
    // label and the text as typed.
    const QString form = QStringLiteral(" is not a number here: type numbers as in 1.234,56, with \u201C,\u201D before "
                                        "the decimals.");
    // In the first row the balance ends where it is lowest, 800 - 700 = 100. With the allowance it
    // ends at 100 - 12 × 12 = -44. The text 12.50 is refused because the point groups thousands in
    // German and a group needs three digits, so it must not be taken as 12,50 or 1250.
    const struct {
        const char* threshold;
        const char* allowance;
        const char* refusal; // none: worked out
        const char* lowest;
        const char* ending;
    } cases[] = {
        {"12,50", "", nullptr, "100,00\u00A0$", "100,00\u00A0$"},
        // 52,00 a month is 12,00 a week (52 \u00D7 12 / 52), taken on days 7 to 84 of the 90: 144,00.
        {"150,00", "52,00", nullptr, "-44,00\u00A0$", "-44,00\u00A0$"},
        {"12.50", "", "Low-Balance Warning: \u201C12.50\u201D", "\u2014", "\u2014"},
        {"abc", "", "Low-Balance Warning: \u201Cabc\u201D", "\u2014", "\u2014"},
        {"500", "abc", "Monthly Budget Allowance: \u201Cabc\u201D", "\u2014", "\u2014"},
    };
    // One view serves all rows, so a refusing row starts from the figures of the row before it and
    // has to clear them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold + std::string(" / ") + c.allowance);
        threshold->setText(QString::fromUtf8(c.threshold));
        allowance->setText(QString::fromUtf8(c.allowance));
        // QString() compares equal to any empty string, so a row without a refusal expects no
        // text.
        const QString refusal = c.refusal ? QString::fromUtf8(c.refusal) + form : QString();
        EXPECT_EQ(view.refusal(), refusal);
        EXPECT_EQ(view.forecast().has_value(), c.refusal == nullptr);
        // The free function must give the same answer from the two texts alone, so the view and
        // its other callers cannot word a refusal differently.
        EXPECT_EQ(forecastFieldProblem(threshold->text(), allowance->text()), refusal);
        // The expected texts hold a no-break space or a dash, which are outside ASCII; they have
        // to be decoded as UTF-8 to match.
        EXPECT_EQ(tile(view, "lowestProjectedTile")->value(), QString::fromUtf8(c.lowest));
        EXPECT_EQ(tile(view, "projectedEndingTile")->value(), QString::fromUtf8(c.ending));
        // A refusal takes the chart away altogether, so chart() may be null and callers have to
        // check it.
        EXPECT_EQ(view.chart() != nullptr, c.refusal == nullptr);
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses. Only the row with abc as the warning level takes the picture.
        if (std::string(c.threshold) == "abc") {
            EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("cash-flow-forecast-refused.png")));
        }
    }
    // Later tests in the same process expect the earlier locale, for example in "$800.00".
    QLocale::setDefault(previous);
}

TEST_F(CashFlowForecastViewTest, ListsSixtyEventsAndCountsThemAll) {
    const QString checking =
        m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    // Starting tomorrow and falling due daily, the series has one event on each of days 1 to 90 of
    // the horizon, which makes 90.
    addSeries(m_fixture.vault(), checking, QStringLiteral("Coffee"), -1_dollars,
              ledra::LocalDate::today().addingDays(1), ledra::RecurrenceFrequency::daily);
    CashFlowForecastView view(m_fixture.state(), m_fixture.vault());
    view.show();
    ASSERT_TRUE(view.forecast().has_value());
    EXPECT_EQ(view.forecast()->events.size(), 90u);
    // The list stops at 60 rows, but the forecast and the subtitle still count all 90 events.
    // Dividers stand only between rows, hence 60 - 1 = 59.
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("eventRow")).size(), 60);
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("eventDivider")).size(), 59);
    EXPECT_EQ(tile(view, "netCashFlowTile")->subtitle(), QStringLiteral("90 scheduled events"));

    // Clicking the only selected chip empties the selection; the forecast is for no account.
    view.toggleAccount(checking);
    EXPECT_TRUE(view.selectedAccountIds().isEmpty());
    // An empty selection still gives a forecast, with zero figures, and not a refusal. A net of
    // exactly zero is not negative, so its tint is green.
    EXPECT_EQ(tile(view, "startingBalanceTile")->value(), QStringLiteral("$0.00"));
    EXPECT_EQ(tile(view, "netCashFlowTile")->tint(), SemanticColor::green);
    EXPECT_NE(view.findChild<QLabel*>(QStringLiteral("noEventsLabel")), nullptr);
}

// A loan whose payments no series carries is left out of the forecast: the forecast names it under
// its tiles, with what leaves each month, rather than leave it out unsaid, and drops the line once
// a series carries the payment.
TEST_F(CashFlowForecastViewTest, NamesALoanWhosePaymentsNoSeriesCarriesUnderItsTiles) {
    quillfen::loantest::MortgageSpec spec;
    // Without mortgage insurance the monthly payment is principal, interest and escrow only, which
    // gives the 2,197.15 expected below. Without a linked house there are just the mortgage and
    // the checking account to wait for.
    spec.pmi = {};
    spec.linkHouse = false;
    const quillfen::loantest::LoanIds ids = quillfen::loantest::addMortgage(m_fixture, spec);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    ledra::LoanService& loans = m_fixture.vault().loans();
    // Makes sure the loan is known to the loan service before the view is blamed for not naming
    // it.
    ASSERT_EQ(loans.fetchLoanSummaries().size(), 1u);

    CashFlowForecastView view(m_fixture.state(), m_fixture.vault());
    // The main area beside the sidebar of a 1600x1000 window.
    view.resize(1310, 1000);
    view.show();
    // Collects the labels afresh on each call, so it can be polled while the view replaces them.
    const auto lines = [&] {
        QStringList texts;
        for (const QLabel* line : view.findChildren<QLabel*>(QStringLiteral("loanWithoutPayFromLine")))
            texts << line->text();
        return texts;
    };
    // Paid from checking, which the forecast holds, by no series: the payment is named as missing.
    ASSERT_TRUE(view.forecast().has_value());
    EXPECT_TRUE(m_fixture.waitFor([&] { return view.findChild<QWidget*>(QStringLiteral("forecastTiles")); }));
    const QString paidFrom = QStringLiteral("Home Mortgage's payments of $2,197.15 a month from Everyday Checking are "
                                            "not in this forecast: schedule them in Bills & Deposits to include them.");
    // Compares the whole list, so a doubled line or a second loan would fail too. On failure the
    // lines found are printed, joined by a bar.
    ASSERT_TRUE(m_fixture.waitFor([&] { return lines() == QStringList{paidFrom}; }))
        << lines().join(u'|').toStdString();
    view.resize(730, 680);
    // Lets the layout settle at the new size before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("cash-flow-forecast-pay-from-line-1020.png")));
    view.resize(1310, 1000);

    ledra::LoanTerms terms = *loans.fetchLoanTerms(ids.mortgage);
    // Clearing the account changes the sentence but not the amount. The view is not told: it has
    // to notice the saved terms by itself.
    terms.paymentAccountId.reset();
    (void)loans.saveLoanTerms(terms);
    // 300,000.00 at 6.25 % over 360 months is 1,847.15 of principal and interest, plus 350.00 of escrow.
    const QString line = QStringLiteral("Home Mortgage has no Pay From account, so its payments of $2,197.15 a month "
                                        "are not in this forecast.");
    ASSERT_TRUE(m_fixture.waitFor([&] { return lines() == QStringList{line}; })) << lines().join(u'|').toStdString();
    // Under the tiles, before the chart.
    QWidget* results = view.findChild<QWidget*>(QStringLiteral("forecastResults"));
    ASSERT_NE(results, nullptr);
    QWidget* tiles = view.findChild<QWidget*>(QStringLiteral("forecastTiles"));
    QWidget* loanLines = view.findChild<QWidget*>(QStringLiteral("loanLines"));
    QWidget* chart = view.findChild<QWidget*>(QStringLiteral("chartCard"));
    // The three widgets must exist before their geometry is compared. geometry() is relative to
    // the parent, so the comparison means something only while they share one.
    ASSERT_TRUE(tiles && loanLines && chart);
    EXPECT_LT(tiles->geometry().bottom(), loanLines->geometry().top());
    EXPECT_LT(loanLines->geometry().bottom(), chart->geometry().top());
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("cash-flow-forecast-loan-line-1600.png")));
    // And of the smallest window, 1020x680.
    view.resize(730, 680);
    QCoreApplication::processEvents();
    const QLabel* shown = view.findChild<QLabel*>(QStringLiteral("loanWithoutPayFromLine"));
    // heightForWidth() is the height the wrapped text needs at the label's present width; a
    // smaller label would cut off its last lines.
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("cash-flow-forecast-loan-line-1020.png")));

    // A field that does not read keeps the line under the dashed tiles.
    view.findChild<QLineEdit*>(QStringLiteral("warningThresholdField"))->setText(QStringLiteral("abc"));
    // The loan lines come from the loans, not from the two fields, so a refused warning level must
    // leave them standing.
    EXPECT_EQ(lines(), QStringList{line});

    // A series paying the loan from checking carries the payment: the line goes.
    ledra::RecurringSeries payment;
    payment.id = QStringLiteral("MORTGAGE-PAYMENT");
    // Money leaves this account and arrives at transferAccountId below. That pair ties the series
    // to the loan; the name and payee do not.
    payment.accountId = ids.checking;
    payment.name = QStringLiteral("Mortgage");
    payment.payeeName = payment.name;
    payment.transferAccountId = ids.mortgage;
    // Negative because it leaves checking: -219715 cents is -2,197.15, the whole monthly payment
    // with escrow.
    payment.amount = ledra::MoneyAmount::cents(-219715);
    payment.kind = ledra::TransactionKind::transfer;
    // Three days ahead falls well within the 90-day horizon, and with the next due date equal to
    // the start nothing has been paid yet.
    payment.startDate = ledra::LocalDate::today().addingDays(3);
    payment.nextDueDate = payment.startDate;
    payment.createdAt = QDateTime::currentDateTimeUtc();
    payment.updatedAt = payment.createdAt;
    (void)m_fixture.vault().bills().saveSeries(payment);
    // Again nothing refreshes the view by hand; saving the series has to be enough to drop the
    // line.
    EXPECT_TRUE(m_fixture.waitFor([&] { return lines().isEmpty(); })) << lines().join(u'|').toStdString();
}

// Needs no view or vault, since the subtitle is worked out from the forecast alone. Blank events
// will do because only their number matters.
TEST(NetCashFlowSubtitleTest, CountsAgreeAndInterestIsNamed) {
    ledra::CashFlowForecast forecast;
    forecast.events.resize(1);
    EXPECT_EQ(netCashFlowSubtitle(forecast, QStringLiteral("USD")), QStringLiteral("1 scheduled event"));
    forecast.events.resize(3);
    // Raw amounts count ten-thousandths of a dollar: 32100 / 10000 = 3.21. Once there is interest,
    // the wording shortens from "scheduled events" to "events" to make room for it.
    forecast.totalProjectedInterest = ledra::MoneyAmount::fromRaw(32100);
    EXPECT_EQ(netCashFlowSubtitle(forecast, QStringLiteral("USD")), QStringLiteral("3 events \u2022 +$3.21 est. APY"));
}

} // namespace
