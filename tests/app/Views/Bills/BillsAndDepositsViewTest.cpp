/*
 * Exercises the bills screen as a user sees it: upcoming list, series list and month calendar,
 * then the dashboard's bills module and the sheets for entering and editing. Scheduled series are
 * saved to a fixture vault, the app state picks them up in the background, and the widgets are
 * found by object name once they have appeared. Tests therefore wait for an expected number of
 * rows before reading texts, tints or positions. Due dates are given relative to today, so each
 * case keeps its place in the time windows whenever the tests run.
 */
#include "Views/Bills/BillsAndDepositsView.h"

#include "App/Bills/BillsState.h"
#include "BillsTestSupport.h"
#include "Services/Bills/RecurrenceEngine.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/SemanticColor.h"
#include "Views/Bills/BillsMonthCalendar.h"
#include "Views/Bills/BillsScreenText.h"
#include "Views/Bills/OccurrenceActionSheet.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Shell/HomeOverviewView.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::addSeries;
using quillfen::testing::AppStateFixture;
using quillfen::testing::labelTexts;

namespace {

// The en_US short form the screens show, worked out by hand: month/day/four-digit year.
QString usShortDate(const ledra::LocalDate& d) {
    // The parts are not padded with zeros: 5 March 2026 gives "3/5/2026".
    return QStringLiteral("%1/%2/%3").arg(d.month).arg(d.day).arg(d.year);
}

class BillsAndDepositsViewTest : public ::testing::Test {
protected:
    // The account reaches the app state some time after it is stored. Waiting here lets each test
    // start from a state that already knows it.
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 1000_dollars);
        ASSERT_TRUE(m_fixture.waitForAccounts(1));
    }

    // Looks the rows up anew on each call, so it can be polled while the view is still filling.
    // Tests index into the result, counting on rows being found in the order in which they are
    // shown. The default name belongs to the upcoming rows; the series list uses "seriesRow".
    std::vector<QWidget*> rows(const QWidget& view, const char* name = "occurrenceRow") {
        auto found = view.findChildren<QWidget*>(QString::fromLatin1(name));
        return {found.begin(), found.end()};
    }
    ledra::LocalDate today() const { return ledra::LocalDate::today(); }

    AppStateFixture m_fixture;
    QString m_checking;
};

// Which section heading each row stands under, in the order shown.
QStringList sectionOfEachRow(const QWidget& view) {
    // Relies on headings and rows being direct children of one content widget, in display order.
    // The latest heading passed is remembered and put before each row's name, giving entries such
    // as "Overdue: Old Bill". A view without that content widget gives an empty list.
    QStringList result;
    const QWidget* content = view.findChild<QWidget*>(QStringLiteral("upcomingContent"));
    if (!content)
        return result;
    QString heading;
    for (QObject* child : content->children()) {
        if (auto* label = qobject_cast<QLabel*>(child);
            label && label->objectName() == QStringLiteral("sectionHeading"))
            heading = label->text();
        else if (auto* widget = qobject_cast<QWidget*>(child);
                 widget && widget->objectName() == QStringLiteral("occurrenceRow"))
            result << heading + QStringLiteral(": ") +
                          widget->findChild<QLabel*>(QStringLiteral("seriesNameLabel"))->text();
    }
    return result;
}

TEST_F(BillsAndDepositsViewTest, UpcomingGroupsByUrgencyAndTheBannerNetsTheOverdueOnes) {
    using F = ledra::RecurrenceFrequency;
    // The dates sit on the edges of the groups: three days ago is overdue, today is not, day 14 is
    // the last of "Due Within 14 Days" and day 15 the first of "Next 90 Days". Each series occurs
    // once, so it adds a single row.
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Old Bill"), -40_dollars, today().addingDays(-3), F::once);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Today Bill"), -10_dollars, today(), F::once);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Fortnight"), -20_dollars, today().addingDays(14), F::once);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Later"), -30_dollars, today().addingDays(15), F::once);

    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view).size() == 4; }));
    EXPECT_EQ(sectionOfEachRow(view),
              (QStringList{QStringLiteral("Overdue: Old Bill"), QStringLiteral("Due Within 14 Days: Today Bill"),
                           QStringLiteral("Due Within 14 Days: Fortnight"), QStringLiteral("Next 90 Days: Later")}));
    // Only the overdue row's date is orange.
    QStringList tints;
    for (QWidget* row : rows(view))
        tints << tintOf(*row->findChild<QLabel*>(QStringLiteral("dueDateLabel")));
    EXPECT_EQ(tints, (QStringList{QStringLiteral("orange"), QStringLiteral("primary"), QStringLiteral("primary"),
                                  QStringLiteral("primary")}));
    auto* banner = view.findChild<QWidget*>(QStringLiteral("overdueBanner"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("overdueBannerText"))->text(),
              QStringLiteral("1 overdue item (net -$40.00)"));

    // A second overdue occurrence, a paycheck, makes the count plural and the net positive (no plus sign).
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Paycheck"), 100_dollars, today().addingDays(-1), F::once,
              ledra::TransactionKind::deposit);
    // The open view is not told about the new series; the row has to arrive through the app state.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view).size() == 5; }));
    // The overdue amounts are added with their signs: -40 + 100 = 60. The bills due today or later
    // are left out of the sum.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("overdueBannerText"))->text(),
              QStringLiteral("2 overdue items (net $60.00)"));
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("bills-upcoming.png")));
}

TEST_F(BillsAndDepositsViewTest, RowsShowSignsBadgesAndTheMenuFollowsAttachments) {
    auto bill = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Rent"), -1200_dollars, today().addingDays(2),
                          ledra::RecurrenceFrequency::once);
    // The helper has no parameters for automatic entry, so the series is changed and saved again.
    // The 3 days set here come back in the badge text of the series list.
    bill.autoEnter = true;
    bill.autoEnterDaysAhead = 3;
    bill = m_fixture.vault().bills().saveSeries(bill);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Salary"), 2500_dollars, today().addingDays(3),
              ledra::RecurrenceFrequency::once, ledra::TransactionKind::deposit);
    (void)m_fixture.vault().attachments().attachFileData(QByteArray("%PDF-1.4"), QStringLiteral("rent.pdf"),
                                                         std::nullopt, bill.id, std::nullopt, std::nullopt, false);
    // Waited for before the view is built, so that its rows are made with the attachment already
    // known to the state.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return m_fixture.state().attachedSeriesIds().contains(bill.id); }));

    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view).size() == 2; }));
    // The rows come in due order, rent in two days and salary in three, which fixes these indexes.
    QWidget* rent = rows(view)[0];
    QWidget* salary = rows(view)[1];
    EXPECT_EQ(rent->findChild<QLabel*>(QStringLiteral("amountLabel"))->text(), QStringLiteral("-$1,200.00"));
    EXPECT_EQ(tintOf(*rent->findChild<QLabel*>(QStringLiteral("amountLabel"))), QStringLiteral("primary"));
    EXPECT_EQ(salary->findChild<QLabel*>(QStringLiteral("amountLabel"))->text(), QStringLiteral("+$2,500.00"));
    EXPECT_EQ(tintOf(*salary->findChild<QLabel*>(QStringLiteral("amountLabel"))), QStringLiteral("green"));
    EXPECT_NE(rent->findChild<QLabel*>(QStringLiteral("autoBadge")), nullptr);
    EXPECT_EQ(salary->findChild<QLabel*>(QStringLiteral("autoBadge")), nullptr);
    EXPECT_NE(rent->findChild<QWidget*>(QStringLiteral("attachmentButton")), nullptr);
    EXPECT_EQ(salary->findChild<QWidget*>(QStringLiteral("attachmentButton")), nullptr);
    // Separators have no text of their own, so they are listed as "-" to make their position part
    // of the comparison.
    auto menuTexts = [](QWidget* row) {
        QStringList texts;
        for (QAction* action : row->findChild<QMenu*>(QStringLiteral("occurrenceMenu"))->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    EXPECT_EQ(menuTexts(rent),
              (QStringList{QStringLiteral("Enter Now\u2026"), QStringLiteral("Edit This Occurrence Only\u2026"),
                           QStringLiteral("Edit Recurring Series\u2026"),
                           QStringLiteral("Open Attached Bill in Default Viewer"), QStringLiteral("-"),
                           QStringLiteral("Skip This Occurrence")}));
    // One entry fewer than the rent's six: without an attached file there is nothing to open in
    // the viewer.
    EXPECT_EQ(menuTexts(salary).size(), 5);

    // All Series: the icon and amount follow the kind and sign; the badge counts the days ahead.
    view.setMode(BillsAndDepositsView::ViewMode::series);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view, "seriesRow").size() == 2; }));
    // The series list shows rent before salary as well, so index 0 is the bill and index 1 the
    // deposit.
    QWidget* rentSeries = rows(view, "seriesRow")[0];
    EXPECT_EQ(tintOf(*rentSeries->findChild<QLabel*>(QStringLiteral("seriesIcon"))), QStringLiteral("orange"));
    EXPECT_EQ(rentSeries->findChild<QLabel*>(QStringLiteral("autoEnterBadge"))->text(),
              QStringLiteral("Auto-Enter (3d ahead)"));
    EXPECT_EQ(tintOf(*rows(view, "seriesRow")[1]->findChild<QLabel*>(QStringLiteral("seriesIcon"))),
              QStringLiteral("green"));
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("bills-series.png")));
}

// All Series draws an icon for each kind, one for bills, one for deposits and one for transfers, so the
// names of every row start on one line.
TEST_F(BillsAndDepositsViewTest, AllSeriesGivesBillsDepositsAndTransfersEachTheirIcon) {
    // A transfer series needs an account to go to, so this test adds a second one and waits until
    // both are known.
    const QString savings = m_fixture.addAccount(QStringLiteral("Savings"), ledra::AccountType::savings, 0_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Rent"), -1200_dollars, today().addingDays(2));
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Salary"), 2500_dollars, today().addingDays(3),
              ledra::RecurrenceFrequency::monthly, ledra::TransactionKind::deposit);
    // Saved as a bill first: a transfer series is saved only with the account it goes to.
    auto transfer = addSeries(m_fixture.vault(), m_checking, QStringLiteral("To Savings"), -200_dollars,
                              today().addingDays(4));
    transfer.kind = ledra::TransactionKind::transfer;
    transfer.transferAccountId = savings;
    (void)m_fixture.vault().bills().saveSeries(transfer);

    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.resize(1020, 680);
    view.show();
    view.setMode(BillsAndDepositsView::ViewMode::series);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view, "seriesRow").size() == 3; }));
    // Lets pending layout work finish. The name positions measured below would otherwise not be
    // settled yet.
    QCoreApplication::processEvents();
    // Symbols are gathered from all rows and freed of duplicates later; three remain only if each
    // kind has its own.
    QStringList symbols;
    std::vector<int> nameStarts;
    for (QWidget* row : rows(view, "seriesRow")) {
        const auto* icon = row->findChild<QLabel*>(QStringLiteral("seriesIcon"));
        ASSERT_NE(icon, nullptr);
        SCOPED_TRACE(icon->property("symbol").toString().toStdString());
        EXPECT_FALSE(icon->pixmap().isNull());
        symbols << icon->property("symbol").toString();
        const auto* name = row->findChild<QLabel*>(QStringLiteral("seriesNameLabel"));
        // Each label's own x is relative to its row, so it is mapped to the view to make the three
        // comparable.
        nameStarts.push_back(name->mapTo(&view, QPoint(0, 0)).x());
    }
    symbols.removeDuplicates();
    EXPECT_EQ(symbols.size(), 3);
    ASSERT_EQ(nameStarts.size(), 3u);

    // The bill's arrow goes up and out on an orange disc, the deposit's down and in on a green one,
    // as their amounts are coloured; the transfer's arrows are blue. A point on each arrow's head
    // is white, the point the other arrow's head would take is the disc's colour.
    const std::vector<QWidget*> shown = rows(view, "seriesRow");
    // The coordinates are fractions of the image's size, so the same points can be used at any
    // pixel density: 0.5 in an image 40 pixels wide reads column 20. They must stay below 1 to
    // fall inside the image.
    const auto pixel = [](const QLabel& icon, double x, double y) {
        const QImage image = icon.pixmap().toImage();
        return image.pixelColor(static_cast<int>(x * image.width()), static_cast<int>(y * image.height()));
    };
    // Asks for more than 200 in each channel instead of pure white, which leaves room for smoothed
    // edges.
    const auto white = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    // The two points mirror each other through the centre of the icon: 0.42 + 0.58 = 1 and 0.32 +
    // 0.68 = 1. The bill and the deposit use the same pair swapped, so an arrow pointing the wrong
    // way fails both the white check and the disc check.
    struct Disc {
        const char* name;
        SemanticColor colour;
        QPointF head;
        QPointF other;
    };
    const Disc discs[] = {{"bill", SemanticColor::orange, {0.42, 0.32}, {0.58, 0.68}},
                          {"deposit", SemanticColor::green, {0.58, 0.68}, {0.42, 0.32}}};
    // The index pairs each disc with a row, which holds because the bill is listed first and the
    // deposit second, with the transfer third.
    for (std::size_t i = 0; i < std::size(discs); ++i) {
        SCOPED_TRACE(discs[i].name);
        const auto* icon = shown[i]->findChild<QLabel*>(QStringLiteral("seriesIcon"));
        const QColor disc = colorOf(discs[i].colour, *icon);
        // A point near the top centre, clear of the arrow, where the plain disc colour must show.
        EXPECT_EQ(pixel(*icon, 0.5, 0.12).rgb(), disc.rgb());
        EXPECT_TRUE(white(pixel(*icon, discs[i].head.x(), discs[i].head.y())));
        EXPECT_EQ(pixel(*icon, discs[i].other.x(), discs[i].other.y()).rgb(), disc.rgb());
    }
    // The transfer icon has no disc, so it is judged by all its nearly opaque pixels: each must be
    // blue. Pixels with an alpha of 200 or less belong to soft edges and are passed over.
    const auto* transferIcon = shown[2]->findChild<QLabel*>(QStringLiteral("seriesIcon"));
    const QImage arrows = transferIcon->pixmap().toImage();
    const QColor blue = colorOf(SemanticColor::blue, *transferIcon);
    int drawn = 0;
    int blueDrawn = 0;
    for (int y = 0; y < arrows.height(); ++y)
        for (int x = 0; x < arrows.width(); ++x)
            if (const QColor c = arrows.pixelColor(x, y); c.alpha() > 200) {
                ++drawn;
                // Within the rounding of a blended edge.
                blueDrawn += std::abs(c.red() - blue.red()) <= 3 && std::abs(c.green() - blue.green()) <= 3 &&
                             std::abs(c.blue() - blue.blue()) <= 3;
            }
    // Without this an empty image would pass the next check, with 0 blue pixels out of 0 drawn.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(blueDrawn, drawn);
    EXPECT_EQ(nameStarts[1], nameStarts[0]);
    EXPECT_EQ(nameStarts[2], nameStarts[0]);
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("bills-series-kinds-1020x680.png")));
}

TEST_F(BillsAndDepositsViewTest, EmptyWindowShowsThePlaceholderWhileAllSeriesListsTheSeries) {
    // Day 200 lies beyond the 90 days that the upcoming list covers, while the series list has no
    // such limit.
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Far Away"), -5_dollars, today().addingDays(200),
              ledra::RecurrenceFrequency::once);
    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.show();
    view.setMode(BillsAndDepositsView::ViewMode::series);
    // The series row shows that the data has arrived. Without this wait, the placeholder checked
    // next could simply mean that nothing had been loaded yet.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view, "seriesRow").size() == 1; }));
    auto* upcoming = view.findChild<QStackedWidget*>(QStringLiteral("upcomingStack"));
    EXPECT_EQ(upcoming->currentWidget()->objectName(), QStringLiteral("upcomingEmptyState"));
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("overdueBanner"))->isVisibleTo(&view));
}

TEST_F(BillsAndDepositsViewTest, SkipAndAutoEnterReportWhatTheyDid) {
    const auto due = today().addingDays(5);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Water"), -30_dollars, due,
              ledra::RecurrenceFrequency::once);
    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view).size() == 1; }));

    // The bill is neither automatic nor due, so nothing is entered, and the user is still told so.
    // The message is there when the call returns, so no wait is needed.
    view.findChild<QAction*>(QStringLiteral("runAutoEnterAction"))->trigger();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("No auto-enter bills are currently due"));

    const auto occurrences = m_fixture.vault().bills().fetchUpcomingOccurrences(today().addingDays(30));
    ASSERT_EQ(occurrences.size(), 1u);
    // Its only occurrence is skipped, so the series has nothing more to show and the list runs
    // empty.
    view.skip(occurrences.front());
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Skipped Water for ") + usShortDate(due));
    EXPECT_TRUE(AppStateFixture::waitFor([&] { return rows(view).empty(); }));

    // Two automatic bills due now: the toast counts them in the plural.
    for (const char* name : {"Gym", "Phone"}) {
        auto series = addSeries(m_fixture.vault(), m_checking, QString::fromLatin1(name), -9_dollars, today(),
                                ledra::RecurrenceFrequency::once);
        series.autoEnter = true;
        (void)m_fixture.vault().bills().saveSeries(series);
    }
    // Counts the two series due today and nothing else: the skipped bill was never set to
    // automatic.
    view.runAutoEnter();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Auto-entered 2 scheduled transactions"));
}

TEST_F(BillsAndDepositsViewTest, CalendarStartsOnSundayAndShowsTwoChipsAndACount) {
    // Tomorrow gets five bills, more than a cell has room for, and the day after gets one deposit,
    // so that a crowded cell and a plain one can be compared.
    const ledra::LocalDate day = today().addingDays(1);
    for (const char* name : {"A1", "A2", "A3", "A4", "A5"})
        addSeries(m_fixture.vault(), m_checking, QString::fromLatin1(name), -1_dollars, day,
                  ledra::RecurrenceFrequency::once);
    addSeries(m_fixture.vault(), m_checking, QStringLiteral("Pay"), 7_dollars, day.addingDays(1),
              ledra::RecurrenceFrequency::once, ledra::TransactionKind::deposit);
    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    view.resize(1100, 760);
    view.show();
    view.setMode(BillsAndDepositsView::ViewMode::calendar);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return rows(view).size() == 6; }));
    // Tomorrow may already belong to the next month. The loop only steps forward, which suffices
    // because the calendar opens on a month that is not later than tomorrow's.
    while (view.displayedMonth().month != day.month || view.displayedMonth().year != day.year)
        view.shiftMonth(1);

    auto* grid = view.findChild<QWidget*>(QStringLiteral("calendarGrid"));
    // Qt numbers weekdays from Monday as 1 to Sunday as 7, so the remainder by 7 gives the blanks
    // before the first day in a week that starts on Sunday: 0 for a Sunday, 1 for a Monday, 6 for
    // a Saturday.
    const QDate first(static_cast<int>(day.year), static_cast<int>(day.month), 1);
    EXPECT_EQ(static_cast<int>(grid->findChildren<QWidget*>(QStringLiteral("blankCell")).size()),
              first.dayOfWeek() % 7);
    const auto cells = grid->findChildren<QWidget*>(QStringLiteral("dayCell"));
    EXPECT_EQ(static_cast<int>(cells.size()), first.daysInMonth());
    EXPECT_EQ(labelTexts(*grid, QStringLiteral("weekdayHeading")),
              (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // The crowded day is in the month on display, so it must be found. The day after it may fall
    // into the following month, for instance when tomorrow is the 31st, and then "paid" stays null
    // and its checks are left out.
    QWidget* busy = nullptr;
    QWidget* paid = nullptr;
    for (QWidget* cell : cells) {
        EXPECT_EQ(cell->height(), BillsMonthCalendar::kCellHeight);
        if (cell->property("date").toString() == day.isoString())
            busy = cell;
        if (cell->property("date").toString() == day.addingDays(1).isoString())
            paid = cell;
    }
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(labelTexts(*busy, QStringLiteral("dayChip")), (QStringList{"A1", "A2"}));
    // Five occurrences less the two chips shown leave three.
    EXPECT_EQ(labelTexts(*busy, QStringLiteral("moreLabel")), QStringList{QStringLiteral("+3 more")});
    EXPECT_EQ(busy->findChild<QLabel*>(QStringLiteral("dayChip"))->property("tint").toString(),
              QStringLiteral("orange"));
    if (paid) {
        EXPECT_EQ(paid->findChild<QLabel*>(QStringLiteral("dayChip"))->property("tint").toString(),
                  QStringLiteral("green"));
        EXPECT_TRUE(labelTexts(*paid, QStringLiteral("moreLabel")).isEmpty());
    }

    // Choosing the day lists its five occurrences with Enter and Skip; an empty day says so.
    QTest::mouseClick(busy, Qt::LeftButton);
    // The selection is waited for, so the list below is read only after the click has taken
    // effect.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.selectedCalendarDay() == day; }));
    auto* list = view.findChild<QWidget*>(QStringLiteral("selectedDayList"));
    // The list under the calendar is not shortened like the cell: all five occurrences are there.
    EXPECT_EQ(list->findChildren<QWidget*>(QStringLiteral("dayOccurrenceRow")).size(), 5);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("selectedDayTitle"))->text(), usShortDate(day));
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("bills-calendar.png")));
}

TEST(BillsScreenTextTest, MonthsStepAcrossYearEnds) {
    using BillsScreenText::shiftedMonth;
    EXPECT_EQ(shiftedMonth(ledra::LocalDate(2026, 12, 1), 1), ledra::LocalDate(2027, 1, 1));
    EXPECT_EQ(shiftedMonth(ledra::LocalDate(2026, 1, 1), -1), ledra::LocalDate(2025, 12, 1));
    // Fifteen months back crosses two year ends: twelve lead to March 2025 and three more to
    // December 2024.
    EXPECT_EQ(shiftedMonth(ledra::LocalDate(2026, 3, 1), -15), ledra::LocalDate(2024, 12, 1));
    // A month starting on Sunday has no blank, one starting on Saturday six.
    EXPECT_EQ(BillsScreenText::leadingBlanks(ledra::LocalDate(2026, 2, 1)), 0);
    EXPECT_EQ(BillsScreenText::leadingBlanks(ledra::LocalDate(2026, 8, 1)), 6);
}

TEST_F(BillsAndDepositsViewTest, DeletingASeriesWithBillDocumentsAsksFirst) {
    const auto series = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Power"), -60_dollars,
                                  today().addingDays(4), ledra::RecurrenceFrequency::monthly);
    (void)m_fixture.vault().attachments().attachFileData(QByteArray("%PDF-1.4"), QStringLiteral("power.pdf"),
                                                         std::nullopt, series.id, std::nullopt, std::nullopt, false);
    BillsAndDepositsView view(m_fixture.state(), m_fixture.vault());
    int asked = 0;
    bool answer = false;
    QString message;
    // The handler reads the answer each time it is called, so one handler can first decline and
    // later agree. The counter shows whether a question was asked at all.
    view.setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        ++asked;
        message = request.message;
        return answer;
    });
    view.deleteSeries(series);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(message, QStringLiteral("1 attached bill document is deleted with this series. Transactions already "
                                      "entered from it stay."));
    // After a refusal the series must still be stored.
    EXPECT_EQ(m_fixture.vault().bills().fetchAllSeries(true).size(), 1u);
    answer = true;
    view.deleteSeries(series);
    EXPECT_TRUE(m_fixture.vault().bills().fetchAllSeries(true).empty());

    // Without documents it goes at once.
    const auto plain = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Plain"), -1_dollars, today());
    // Set back to zero, because the two questions about the first series have already been
    // counted.
    asked = 0;
    view.deleteSeries(plain);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(m_fixture.vault().bills().fetchAllSeries(true).empty());
}

} // namespace

namespace {

// The dashboard's bills module lists the next 30 days and its Enter opens the occurrence sheet;
// the alerts name the overdue ones.
TEST(BillsHomeModulesTest, DueBillsAreListedAndOverdueOnesAreAlerts) {
    AppStateFixture fixture;
    const QString checking = fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
    ASSERT_TRUE(fixture.waitForAccounts(1));
    const auto today = ledra::LocalDate::today();
    addSeries(fixture.vault(), checking, QStringLiteral("Late Fee"), -15_dollars, today.addingDays(-2),
              ledra::RecurrenceFrequency::once);
    addSeries(fixture.vault(), checking, QStringLiteral("Phone"), -40_dollars, today.addingDays(6),
              ledra::RecurrenceFrequency::once);
    auto& bills = fixture.state().feature<BillsState>();
    // The home view's labels are read right after it is shown, so the occurrences have to be in
    // the state beforehand.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return bills.upcomingOccurrences().size() == 2; }));

    // Declared before the home view, which is its child and lives on the stack too. The child is
    // then destroyed first and takes itself out of its parent; in the reverse order the window
    // would try to delete it.
    QWidget window;
    HomeOverviewView home(fixture.state(), &window);
    window.show();
    EXPECT_EQ(labelTexts(home, QStringLiteral("billDueName")), (QStringList{"Late Fee", "Phone"}));
    EXPECT_EQ(home.findChild<QLabel*>(QStringLiteral("overdueBillsHeading"))->text(), QStringLiteral("1 overdue bill"));
    const auto enter = home.findChildren<QPushButton*>(QStringLiteral("billDueEnterButton"));
    ASSERT_EQ(enter.size(), 2);
    // The second button belongs to the phone bill, as the overdue fee is listed first.
    enter[1]->click();
    // Searched for from the window, because the sheet is not looked for inside the home view.
    auto* sheet = window.findChild<OccurrenceActionSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Enter Scheduled Transaction"));
    sheet->submit();
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Entered Phone into Checking"));
    // The phone bill occurs once, so after being entered it leaves the list and only the overdue
    // fee remains.
    EXPECT_TRUE(AppStateFixture::waitFor([&] { return labelTexts(home, QStringLiteral("billDueName")).size() == 1; }));
}

} // namespace

namespace {

// Follows one series through the three sheets of the screen: creating it, editing it, and changing
// a single occurrence. Each step uses what the one before has stored, so their order cannot be
// changed.
TEST(BillsScreenSheetsTest, TheScreensSheetsEndInTheirToasts) {
    AppStateFixture fixture;
    const QString checking = fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
    ASSERT_TRUE(fixture.waitForAccounts(1));
    BillsAndDepositsView view(fixture.state(), fixture.vault());
    view.show();
    view.findChild<QAction*>(QStringLiteral("newSeriesAction"))->trigger();
    auto* editor = quillfen::testing::visibleSheet<RecurringSeriesEditorSheet>(view);
    ASSERT_NE(editor, nullptr);
    // Name and amount are the only fields filled in; the sheet's defaults are enough for the rest.
    editor->findChild<QLineEdit*>(QStringLiteral("seriesNameField"))->setText(QStringLiteral("Rent"));
    editor->findChild<QLineEdit*>(QStringLiteral("amountField"))->setText(QStringLiteral("900"));
    editor->save();
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Scheduled \"Rent\""));
    // Done before the next sheet is opened, since the editor used below has the same type and is
    // looked up by that type.
    quillfen::testing::settleClosedSheets();

    const auto series = fixture.vault().bills().fetchAllSeries(false).front();
    view.editSeries(series);
    editor = quillfen::testing::visibleSheet<RecurringSeriesEditorSheet>(view);
    ASSERT_NE(editor, nullptr);
    // Saving without a change still counts as an update and is reported as one.
    editor->save();
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Updated \"Rent\""));
    quillfen::testing::settleClosedSheets();

    // The due date itself is taken as the end of the window, so the next occurrence is included
    // and comes first.
    const auto occurrence = fixture.vault().bills().fetchUpcomingOccurrences(series.nextDueDate).front();
    view.modifyOccurrence(occurrence);
    auto* sheet = quillfen::testing::visibleSheet<OccurrenceActionSheet>(view);
    ASSERT_NE(sheet, nullptr);
    sheet->submit();
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Updated single occurrence for Rent"));
    (void)checking;
}

} // namespace
