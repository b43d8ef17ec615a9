// The expense reports screen: its totals, the inbox and report list, the selection rule, the report
// detail with its actions and the item rows' menus, the delete confirmation and the CSV export.
#include "ExpenseTestSupport.h"

#include "Views/Expenses/ExpenseActionRow.h"
#include "Views/Expenses/ExpenseReportEditorSheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::testing;
using ledra::LocalDate;

namespace {

// Separators have no text of their own, so they are written as "---". One comparison then checks
// the wording, the order and the grouping of a menu.
QStringList actionTexts(const QMenu& menu) {
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return out;
}

// Matches the full text exactly, including the curly quotes and the ellipsis character, and gives
// null when nothing fits. Callers trigger the result unchecked, so a changed wording has to be
// changed in the tests as well.
QAction* actionNamed(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Tests fill the store through m_fixture, build the screen with makeView and then act on it
// through its buttons, its menus or its own methods. A change made after the view exists needs
// m_fixture.settle() before the view is read again, while summaryOf reads the store and shows a
// write at once.
class ExpenseReportsViewTest : public ::testing::Test {
protected:
    // Settles first, so the view is built over everything seeded so far. The size is fixed because
    // the layout tests depend on it: at 1100 wide the action row fits on one line. The view is
    // neither shown nor brought on view here; tests that need that do it themselves.
    std::unique_ptr<ExpenseReportsView> makeView() {
        m_fixture.settle();
        auto view = std::make_unique<ExpenseReportsView>(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
        view->resize(1100, 760);
        return view;
    }
    // Looks up the pane's content anew on each call. The content is swapped when the selection or
    // the data changes, for instance from reportDetail to unassignedDetail, so call this again
    // after each change and do not keep the pointer.
    QWidget* detail(const ExpenseReportsView& view) {
        return view.findChild<QScrollArea*>(QStringLiteral("expenseDetailPane"))->widget();
    }
    // Goes to the store and not to the view, so a test can tell what was written from what is
    // displayed.
    ledra::ExpenseReportSummary summaryOf(const QString& reportId) {
        for (const auto& summary : m_fixture.expenses().fetchDashboardSnapshot().reports)
            if (summary.report.id == reportId)
                return summary;
        ADD_FAILURE() << "no such report";
        return {};
    }

    ExpenseScreenFixture m_fixture;
};

TEST_F(ExpenseReportsViewTest, EmptyVaultShowsZeroTotalsTheInboxAndTheEmptyTexts) {
    auto view = makeView();
    // The rule that picks a selection runs when the screen comes on view, so it has to be called
    // before the selection is checked.
    view->comeOnView();
    EXPECT_EQ(view->selection(), ExpenseSidebarSelection::unassigned());
    // The values come in the order of the tiles. Later tests rely on that order when they read
    // index 1 as the tile that follows the unassigned items.
    EXPECT_EQ(ExpenseScreenFixture::texts(*view, QStringLiteral("tileValue")),
              (QStringList{QStringLiteral("$0.00"), QStringLiteral("$0.00"), QStringLiteral("$0.00"),
                           QStringLiteral("$0.00")}));
    EXPECT_TRUE(ExpenseScreenFixture::texts(*view, QStringLiteral("tileSubtitle"))
                    .contains(QStringLiteral("0 items awaiting report")));
    // The heading "Reports (0)" is the text of a list item, while the contents of the rows are
    // labels inside the list. That is why one is collected from the items and the other through
    // texts().
    auto* list = view->findChild<QListWidget*>(QStringLiteral("expenseSidebarList"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    EXPECT_TRUE(rows.contains(QStringLiteral("Reports (0)")));
    EXPECT_EQ(ExpenseScreenFixture::texts(*list, QStringLiteral("emptyReportsText")),
              QStringList{QStringLiteral("No expense reports yet. Click New Expense Report to create one.")});
    // The text wraps within the pane: the rows, the inbox amount included, stay in view.
    view->show();
    // The layout is only worked out once the events that follow show() are handled. Measured
    // before that, the widths below would mean nothing.
    QCoreApplication::processEvents();
    // With no reports in the vault, the inbox row is the one row that has an amount, so the first
    // match is the right one.
    const QWidget* amount = list->findChild<QLabel*>(QStringLiteral("rowAmount"));
    // Maps the label's right edge into the visible part of the list. An x beyond the viewport's
    // width would mean that the amount is cut off or needs sideways scrolling.
    EXPECT_LE(amount->mapTo(list->viewport(), QPoint(amount->width(), 0)).x(), list->viewport()->width());
    EXPECT_EQ(detail(*view)->objectName(), QStringLiteral("unassignedDetail"));
    EXPECT_NE(detail(*view)->findChild<QWidget*>(QStringLiteral("noUnassignedPanel")), nullptr);
    // The button to create a first report belongs to an inbox that has items. An empty inbox shows
    // only its panel.
    EXPECT_EQ(detail(*view)->findChild<QWidget*>(QStringLiteral("createFirstReportButton")), nullptr);
}

TEST_F(ExpenseReportsViewTest, InboxRowTileAndListCountWhatTheSnapshotHolds) {
    m_fixture.withdrawal(QStringLiteral("Cafe"), "12.5", LocalDate(2024, 3, 1));
    auto view = makeView();
    EXPECT_TRUE(ExpenseScreenFixture::texts(*view, QStringLiteral("tileSubtitle"))
                    .contains(QStringLiteral("1 item awaiting report")));
    // The search is limited to the inbox row, because report rows use the same label name for
    // their own counts.
    EXPECT_EQ(ExpenseScreenFixture::texts(*view->findChild<QWidget*>(QStringLiteral("inboxRow")),
                                          QStringLiteral("rowSubtitle")),
              QStringList{QStringLiteral("1 item")});
    // Items but no report: the table and the button to make the first report.
    EXPECT_NE(detail(*view)->findChild<QWidget*>(QStringLiteral("createFirstReportButton")), nullptr);
    EXPECT_EQ(detail(*view)->findChildren<QWidget*>(QStringLiteral("itemRow")).size(), 1);

    m_fixture.withdrawal(QStringLiteral("Taxi"), "30", LocalDate(2024, 3, 2));
    // The view stays the same object: after settling, it must have followed the store without
    // being rebuilt.
    m_fixture.settle();
    EXPECT_TRUE(ExpenseScreenFixture::texts(*view, QStringLiteral("tileSubtitle"))
                    .contains(QStringLiteral("2 items awaiting report")));
    // 12.50 for Cafe and 30.00 for Taxi make 42.50.
    EXPECT_EQ(ExpenseScreenFixture::texts(*view, QStringLiteral("tileValue"))[1], QStringLiteral("$42.50"));
}

TEST_F(ExpenseReportsViewTest, ComingOnViewPicksTheFirstReportOnlyWhenTheInboxIsEmpty) {
    const auto older = m_fixture.report(QStringLiteral("Older"));
    (void)m_fixture.report(QStringLiteral("Newer"));
    {
        auto view = makeView();
        // Cleared by hand, so that comeOnView has to make the choice.
        view->setSelection(std::nullopt);
        view->comeOnView();
        ASSERT_TRUE(view->selection());
        // The expected report is read from the snapshot and not named, so this test does not fix
        // the order in which reports are sorted.
        const QString first = m_fixture.expenses().fetchDashboardSnapshot().reports.front().report.id;
        EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::report(first));
        // A report that went away counts as no selection.
        view->setSelection(ExpenseSidebarSelection::report(QStringLiteral("gone")));
        view->comeOnView();
        EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::report(first));
    }
    // A single unassigned item is enough for the inbox to win, although two reports exist.
    m_fixture.withdrawal(QStringLiteral("Cafe"), "5", LocalDate(2024, 3, 1));
    auto view = makeView();
    view->setSelection(std::nullopt);
    view->comeOnView();
    EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::unassigned());

    // While on view, a report deleted elsewhere keeps its selection; the pane shows the inbox.
    view->setSelection(ExpenseSidebarSelection::report(older.id));
    EXPECT_EQ(detail(*view)->objectName(), QStringLiteral("reportDetail"));
    // Deleted through the service, as another part of the app would do it. The view's own
    // requestDelete moves the selection, which would hide what is checked here.
    m_fixture.expenses().deleteReport(older.id);
    m_fixture.settle();
    // The selection and the pane differ here on purpose: the stale selection stays until
    // comeOnView runs again, and until then the pane falls back to the inbox.
    EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::report(older.id));
    EXPECT_EQ(detail(*view)->objectName(), QStringLiteral("unassignedDetail"));
}

TEST_F(ExpenseReportsViewTest, ReportRowShowsStatusCountAndWhatIsStillDue) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    // An expense of 100 with 40 of a deposit linked leaves 60 due. The test never sets a status,
    // so "Partially Reimbursed" has to come from the link itself.
    m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    const QString payout = m_fixture.deposit(QStringLiteral("ACME"), "40", LocalDate(2024, 3, 20));
    (void)m_fixture.expenses().linkReimbursementDeposit(trip.id, payout, usd("40"));
    auto view = makeView();
    QWidget* row = view->findChild<QWidget*>(QStringLiteral("reportRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ExpenseScreenFixture::texts(*row, QStringLiteral("rowStatus")),
              QStringList{QStringLiteral("Partially Reimbursed")});
    EXPECT_EQ(ExpenseScreenFixture::texts(*row, QStringLiteral("rowSubtitle")),
              QStringList{QStringLiteral("\u2022 1 item")});
    EXPECT_EQ(ExpenseScreenFixture::texts(*row, QStringLiteral("rowDue")), QStringList{QStringLiteral("$60.00 due")});

    // The row's menu hands the report on; deleting asks first.
    std::unique_ptr<QMenu> menu(view->makeReportRowMenu(summaryOf(trip.id), nullptr));
    EXPECT_EQ(actionTexts(*menu),
              (QStringList{QStringLiteral("Edit Report\u2026"), QStringLiteral("Export PDF Packet\u2026"),
                           QStringLiteral("Export CSV\u2026"), QStringLiteral("---"),
                           QStringLiteral("Delete Report\u2026")}));
}

TEST_F(ExpenseReportsViewTest, ItemMenusSpeakOfAssigningInTheInboxAndOfMovingInAReport) {
    const auto travel = m_fixture.report(QStringLiteral("Travel"));
    const auto office = m_fixture.report(QStringLiteral("Office"));
    m_fixture.withdrawal(QStringLiteral("Cafe"), "5", LocalDate(2024, 3, 1));
    m_fixture.withdrawal(QStringLiteral("Hotel"), "90", LocalDate(2024, 3, 2), true, travel.id);
    auto view = makeView();
    // The expected entries are built from the order of the reports in this snapshot, so the menu
    // must list them in the same order, whatever that order is.
    const auto snapshot = m_fixture.expenses().fetchDashboardSnapshot();
    const ledra::ExpenseLineItem cafe = snapshot.unassignedItems.front();

    // The menu is created without a Qt parent, so the unique_ptr is its only owner. With a parent
    // as well, two owners could delete it.
    std::unique_ptr<QMenu> inbox(view->makeItemMenu(cafe, std::nullopt, nullptr));
    QStringList offered;
    for (const auto& summary : snapshot.reports)
        offered << QStringLiteral("Assign to \u201C") + summary.report.title + QStringLiteral("\u201D");
    EXPECT_EQ(actionTexts(*inbox),
              offered + (QStringList{QStringLiteral("---"), QStringLiteral("Attach Receipt\u2026"),
                                     QStringLiteral("Jump to Account Register"), QStringLiteral("---"),
                                     QStringLiteral("Remove Reimbursable Flag")}));
    const ledra::ExpenseLineItem hotel = summaryOf(travel.id).items.front();
    // Passing the id of the report that holds the item turns the same menu into one for moving: it
    // begins with the way back to the inbox and leaves out the report the item is already in.
    std::unique_ptr<QMenu> inReport(view->makeItemMenu(hotel, travel.id, nullptr));
    EXPECT_EQ(actionTexts(*inReport).mid(0, 3),
              (QStringList{QStringLiteral("Move to Unassigned"), QStringLiteral("---"),
                           QStringLiteral("Assign to \u201COffice\u201D")}));
    EXPECT_FALSE(actionTexts(*inReport).contains(QStringLiteral("Assign to \u201CTravel\u201D")));

    // Both menus were built before the store changes, and they stay in use through the steps
    // below. Their actions work on the item they were made for, wherever it has moved since.
    actionNamed(*inbox, QStringLiteral("Assign to \u201CTravel\u201D"))->trigger();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Moved \u201CCafe\u201D to Travel"));
    m_fixture.settle();
    EXPECT_EQ(summaryOf(travel.id).items.size(), 2u);
    // Travel holds Hotel and Cafe at this point. This sends Hotel back to the inbox, and the next
    // action takes its flag away, which removes it from the expenses altogether.
    actionNamed(*inReport, QStringLiteral("Move to Unassigned"))->trigger();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Moved \u201CHotel\u201D to Unassigned"));
    actionNamed(*inReport, QStringLiteral("Remove Reimbursable Flag"))->trigger();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Removed reimbursable flag from \u201CHotel\u201D"));
    m_fixture.settle();
    // Cafe sits in Travel and Hotel is no longer flagged, so nothing is left to assign.
    EXPECT_EQ(m_fixture.expenses().fetchDashboardSnapshot().unassignedItems.size(), 0u);

    // The item's account is still known although Cafe has left the inbox. The new selection is
    // waited for, as it need not be in place when trigger() returns.
    actionNamed(*inbox, QStringLiteral("Jump to Account Register"))->trigger();
    EXPECT_TRUE(AppStateFixture::waitFor(
        [&] { return m_fixture.state().selection() == SidebarDestination::account(m_fixture.checking()); }));
}

TEST_F(ExpenseReportsViewTest, StoredTextsInMenusAndToolTipsShowAsTyped) {
    m_fixture.report(QStringLiteral("Tom & Jerry"));
    m_fixture.withdrawal(QStringLiteral("<b>Cafe</b>"), "5", LocalDate(2024, 3, 1));
    auto view = makeView();
    const ledra::ExpenseLineItem cafe = m_fixture.expenses().fetchDashboardSnapshot().unassignedItems.front();
    // Qt derives iconText from the action's text by removing shortcut marks. A lone "&" would
    // vanish from the title, while a doubled one comes out as the single "&" the user typed.
    std::unique_ptr<QMenu> menu(view->makeItemMenu(cafe, std::nullopt, nullptr));
    // The "&" is no shortcut mark: the item reads as the title is spelt.
    EXPECT_EQ(menu->actions().front()->iconText(), QStringLiteral("Assign to \u201CTom & Jerry\u201D"));
    const QLabel* payee = detail(*view)->findChild<QLabel*>(QStringLiteral("itemPayee"));
    // The label and its tool tip need different care. Plain text format makes the label show the
    // tags as typed, but Qt guesses whether a tool tip is rich text, so there the tags must be
    // escaped.
    EXPECT_EQ(payee->textFormat(), Qt::PlainText);
    EXPECT_TRUE(payee->toolTip().contains(QStringLiteral("&lt;b&gt;Cafe&lt;/b&gt;"))) << payee->toolTip().toStdString();
}

TEST_F(ExpenseReportsViewTest, ASplitLineMovesAloneAndCarriesItsBadge) {
    const auto travel = m_fixture.report(QStringLiteral("Travel"));
    // An exception while seeding is turned into a failure that carries its message, and FAIL()
    // leaves the test, so the checks below never run on half the data.
    try {
        m_fixture.splitOrder(QStringLiteral("Market"), "10", "20", LocalDate(2024, 3, 1), travel.id);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(travel.id));
    EXPECT_EQ(detail(*view)->findChildren<QLabel*>(QStringLiteral("splitBadge")).size(), 2);
    // Either of the two lines will do, since the checks afterwards only count.
    const ledra::ExpenseLineItem line = summaryOf(travel.id).items.front();
    // No report id as the target stands for the inbox.
    view->assignItem(line, std::nullopt, QStringLiteral("Unassigned"));
    m_fixture.settle();
    // One line stays and one moves, so the assignment belongs to the split line and not to its
    // transaction. Moving the transaction as a whole would leave 0 here and 2 in the inbox.
    EXPECT_EQ(summaryOf(travel.id).items.size(), 1u);
    EXPECT_EQ(m_fixture.expenses().fetchDashboardSnapshot().unassignedItems.size(), 1u);
}

// A report of one item with its receipt speaks of the one item, not of "all 1".
TEST_F(ExpenseReportsViewTest, ReceiptsBannerOfOneItemReadsAsOne) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    (void)m_fixture.vault().attachments().attachFileData("%PDF-1.4", QStringLiteral("r.pdf"), hotel, std::nullopt,
                                                         std::nullopt, std::nullopt, false);
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(trip.id));
    EXPECT_EQ(ExpenseScreenFixture::texts(*detail(*view), QStringLiteral("bannerText")),
              QStringList{QStringLiteral("The one expense item has its receipt attached, ready for submission.")});
}

TEST_F(ExpenseReportsViewTest, ReceiptsBannerCountsItemsWithAndWithoutReceipts) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    // The id is kept because only this transaction gets a receipt; Cab below stays without one.
    const QString withReceipt =
        m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    m_fixture.withdrawal(QStringLiteral("Cab"), "20", LocalDate(2024, 3, 2), true, trip.id);
    (void)m_fixture.vault().attachments().attachFileData("%PDF-1.4", QStringLiteral("r.pdf"), withReceipt, std::nullopt,
                                                         std::nullopt, std::nullopt, false);
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(trip.id));
    // Two items, one of them with a receipt, leave 2 - 1 = 1 missing, and the word in brackets has
    // to be singular to match.
    EXPECT_EQ(ExpenseScreenFixture::texts(*detail(*view), QStringLiteral("bannerText")),
              QStringList{QStringLiteral("1 of 2 items have attached receipts (1 missing receipt).")});
    // The buttons share one object name, so the text and tool tip of each are joined with "|".
    // That way a button with the right text but the other one's tool tip does not pass.
    const auto receiptButtons = detail(*view)->findChildren<QPushButton*>(QStringLiteral("receiptButton"));
    QStringList labels;
    for (const QPushButton* b : receiptButtons)
        labels << b->text() + QLatin1Char('|') + b->toolTip();
    EXPECT_TRUE(labels.contains(QStringLiteral("View (1)|Open attached receipt in Default Viewer")));
    EXPECT_TRUE(labels.contains(QStringLiteral("+ Attach|Attach PDF or image receipt")));
    EXPECT_EQ(ExpenseScreenFixture::texts(*detail(*view), QStringLiteral("reportTotalsLine")),
              QStringList{QStringLiteral("2 expense items")});
}

TEST_F(ExpenseReportsViewTest, StatusActionsFollowTheStatusAndSayWhatTheyDid) {
    const auto travel = m_fixture.report(QStringLiteral("Travel"));
    // The view is made while the report is still empty, so the same view is seen first with its
    // actions blocked and then with them open.
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(travel.id));
    // Without items the report cannot be submitted or exported; everything else stays open.
    EXPECT_FALSE(detail(*view)->findChild<QPushButton*>(QStringLiteral("markSubmittedButton"))->isEnabled());
    EXPECT_FALSE(detail(*view)->findChild<QToolButton*>(QStringLiteral("exportMenuButton"))->isEnabled());
    EXPECT_TRUE(detail(*view)->findChild<QPushButton*>(QStringLiteral("editReportButton"))->isEnabled());
    EXPECT_NE(detail(*view)->findChild<QWidget*>(QStringLiteral("noExpensesPanel")), nullptr);

    m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, travel.id);
    m_fixture.settle();
    // The button is looked up again because the pane has changed since the item was added. A click
    // on a disabled button does nothing, so the toast also proves that it is now enabled.
    detail(*view)->findChild<QPushButton*>(QStringLiteral("markSubmittedButton"))->click();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Marked \u201CTravel\u201D as Submitted"));
    m_fixture.settle();
    // Once the report is submitted the button is gone, not merely disabled.
    EXPECT_EQ(detail(*view)->findChild<QPushButton*>(QStringLiteral("markSubmittedButton")), nullptr);
    EXPECT_EQ(summaryOf(travel.id).report.submittedDate, LocalDate::today());
    detail(*view)->findChild<QPushButton*>(QStringLiteral("reopenDraftButton"))->click();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Marked \u201CTravel\u201D as Draft"));
    // Reopening from this screen clears the submitted date. Choosing Draft in the editor sheet
    // keeps it, so the two paths must not be merged without care.
    EXPECT_EQ(summaryOf(travel.id).report.submittedDate, std::nullopt);
}

TEST_F(ExpenseReportsViewTest, TheActionRowTakesTwoLinesWhenOneDoesNotFit) {
    const auto travel = m_fixture.report(QStringLiteral("Travel"));
    m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, travel.id);
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(travel.id));
    view->show();
    // Both lambdas search again on every call, so they stay right if a resize rebuilds the pane.
    // The cast gives null for a widget of another class, which the assert below catches.
    const auto row = [&] {
        return dynamic_cast<ExpenseActionRow*>(detail(*view)->findChild<QWidget*>(QStringLiteral("reportActionRow")));
    };
    const auto card = [&] { return detail(*view)->findChild<QWidget*>(QStringLiteral("reportHeaderCard")); };
    // Whether the row wraps is decided during layout, so pending events are handled after show()
    // and after each resize before the row is asked.
    QCoreApplication::processEvents();
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(row()->isWrapped());
    view->resize(640, 760);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row()->isWrapped());
    // Both lines stay inside the header card: nothing is pushed out of the pane.
    EXPECT_LE(row()->geometry().right(), card()->contentsRect().right());
    for (const char* name : {"addExpensesButton", "deleteReportButton"}) {
        // A button's position is relative to its parent, so its right edge is mapped into the card
        // before it is compared with the card's width.
        const QWidget* button = row()->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_LE(button->mapTo(card(), QPoint(button->width(), 0)).x(), card()->width()) << name;
    }
    // Wrapping has to be undone too: back at the first width the row returns to one line.
    view->resize(1100, 760);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row()->isWrapped());
}

TEST_F(ExpenseReportsViewTest, UnlinkingRemovesTheReimbursementAtOnce) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    // A deposit without a payee appears in the report as "Reimbursement Deposit", unlike in the
    // matching sheet, which calls it "Deposit".
    const QString payout = m_fixture.deposit(QString(), "100", LocalDate(2024, 3, 20));
    (void)m_fixture.expenses().linkReimbursementDeposit(trip.id, payout, usd("100"));
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(trip.id));
    EXPECT_EQ(ExpenseScreenFixture::texts(*detail(*view), QStringLiteral("linkPayee")),
              QStringList{QStringLiteral("Reimbursement Deposit")});
    // No confirmation is involved. The click alone removes the link, and both the toast and the
    // store show it straight away.
    detail(*view)->findChild<QToolButton*>(QStringLiteral("unlinkButton"))->click();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Unlinked reimbursement deposit"));
    EXPECT_TRUE(summaryOf(trip.id).reimbursements.empty());
}

TEST_F(ExpenseReportsViewTest, DeletingAsksFirstAndMovesTheSelectionOffTheDeletedReport) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const auto other = m_fixture.report(QStringLiteral("Other"));
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(trip.id));

    // The fixture answers the confirmation with this value and records each request, so the test
    // can check both the wording and what a refusal leads to.
    m_fixture.confirmAnswer = false;
    view->requestDelete(trip);
    ASSERT_EQ(m_fixture.confirmations.size(), 1u);
    EXPECT_EQ(m_fixture.confirmations[0].title, QStringLiteral("Delete Expense Report?"));
    EXPECT_EQ(m_fixture.confirmations[0].message,
              QStringLiteral("Transactions inside this report will stay marked as Reimbursable and move back to "
                             "Unassigned."));
    EXPECT_EQ(m_fixture.confirmations[0].confirmLabel, QStringLiteral("Delete Report"));
    EXPECT_EQ(m_fixture.expenses().fetchAllReports().size(), 2u);

    m_fixture.confirmAnswer = true;
    // The report that is not selected goes first, which shows that the selection moves only when
    // its own report is deleted.
    view->requestDelete(other);
    EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::report(trip.id));
    view->requestDelete(trip);
    EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::unassigned());
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Deleted expense report \u201CTrip\u201D"));
    EXPECT_TRUE(m_fixture.expenses().fetchAllReports().empty());
}

TEST_F(ExpenseReportsViewTest, AFailedDeleteKeepsTheReportAndSaysWhy) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    auto view = makeView();
    view->setSelection(ExpenseSidebarSelection::report(trip.id));
    // The trigger is added after the report is stored and the view is built, so nothing but the
    // deletion fails.
    m_fixture.vault().dbWriter().write([](ledra::Connection& c) {
        c.exec("CREATE TRIGGER refuse BEFORE DELETE ON expense_reports BEGIN "
               "SELECT RAISE(ABORT, 'disk full'); END");
    });
    // The fixture must say yes without being told to: the error expected below only arises when
    // the deletion is really tried.
    view->requestDelete(trip);
    EXPECT_TRUE(m_fixture.state().errorMessage().has_value());
    // The selection may leave the report only once the deletion has worked. Moved earlier, it
    // would point away from a report that still exists.
    EXPECT_EQ(*view->selection(), ExpenseSidebarSelection::report(trip.id));
    EXPECT_EQ(m_fixture.expenses().fetchAllReports().size(), 1u);
}

TEST_F(ExpenseReportsViewTest, CSVIsWrittenAsTheServiceSpellsItAndNotOpened) {
    // The slash is there for the file name: it cannot stand in one, so the proposal reads "Q3-Q4
    // Travel.csv", while the title inside the file keeps it.
    const auto trip = m_fixture.report(QStringLiteral("Q3/Q4 Travel"));
    // The comma in the payee and the quotes in the description each force the CSV to quote its
    // field.
    m_fixture.withdrawal(QStringLiteral("Diner, Inc."), "12.3", LocalDate(2024, 3, 9), true, trip.id,
                         QStringLiteral("late \"dinner\""));
    auto view = makeView();
    // This is the path the fixture returns in place of a save panel. It differs from the proposed
    // name, so the toast further down must name the file that was really chosen.
    m_fixture.savePath = m_fixture.folder(QStringLiteral("Trip.csv"));
    view->exportCSV(summaryOf(trip.id));
    EXPECT_EQ(m_fixture.savePanelTitle, QStringLiteral("Export Expense Report as CSV"));
    EXPECT_EQ(m_fixture.proposedName, QStringLiteral("Q3-Q4 Travel.csv"));
    QFile file(*m_fixture.savePath);
    // Opened without text mode, so the bytes are compared as written, line endings included.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A field with a comma is put in quotes, and quotes inside a field are doubled, so late
    // "dinner" becomes "late ""dinner""". 12.3 is written as 12.30. The total lines have seven
    // commas, which puts their figure in the eighth column, under Amount.
    EXPECT_EQ(file.readAll(), QByteArray("Expense Report,Q3/Q4 Travel\n"
                                         "Status,Draft\n"
                                         "\n"
                                         "Date,Account,Vendor,Category,Description,Split Line,Receipt Attached,Amount\n"
                                         "2024-03-09,Checking,\"Diner, Inc.\",Uncategorized,\"late \"\"dinner\"\"\",No,"
                                         "Missing,12.30\n"
                                         "\n"
                                         "Total Expenses,,,,,,,12.30\n"
                                         "Total Reimbursed,,,,,,,0.00\n"
                                         "Outstanding Balance,,,,,,,12.30\n"));
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Exported Trip.csv"));
    EXPECT_TRUE(m_fixture.openedDocuments.empty());

    // A file that cannot be written says the file system's reason, with no prefix.
    m_fixture.savePath = m_fixture.folder(QStringLiteral("missing/folder/Trip.csv"));
    // The folders in this path do not exist, so the file cannot be created.
    view->exportCSV(summaryOf(trip.id));
    ASSERT_TRUE(m_fixture.state().errorMessage().has_value());
    EXPECT_FALSE(m_fixture.state().errorMessage()->startsWith(QStringLiteral("PDF export failed")));
}

TEST_F(ExpenseReportsViewTest, AttachingAReceiptStoresItOnTheWholeTransaction) {
    m_fixture.withdrawal(QStringLiteral("Cafe"), "5", LocalDate(2024, 3, 1));
    auto view = makeView();
    const ledra::ExpenseLineItem item = m_fixture.expenses().fetchDashboardSnapshot().unassignedItems.front();
    view->attachReceiptToItem(item); // cancelled: nothing
    // The title was recorded although nothing was chosen, so the panel did open and the missing
    // toast comes from the cancel.
    EXPECT_EQ(m_fixture.openPanelTitle, QStringLiteral("Attach Receipt for Cafe"));
    EXPECT_FALSE(m_fixture.toast().has_value());
    // The tags in the file name check that the toast repeats it as typed.
    const QString path = m_fixture.folder(QStringLiteral("cafe <i>bill.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    // Closing writes out what is still buffered, so the import finds the full contents on disk.
    file.close();
    m_fixture.openPath = path;
    view->attachReceiptToItem(item);
    // Compared with nullopt, so a failed import prints its message here before the toast check
    // fails.
    EXPECT_EQ(m_fixture.state().errorMessage(), std::nullopt);
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Attached receipt \u201Ccafe <i>bill.pdf\u201D"));
    m_fixture.settle();
    // Exactly 1, so the cancelled attempt stored nothing.
    EXPECT_EQ(m_fixture.expenses().fetchDashboardSnapshot().unassignedItems.front().attachmentCount, 1);
}

TEST_F(ExpenseReportsViewTest, AmountsOfAnotherCurrencyShowInTheirAccountsCurrency) {
    const QString euros = m_fixture.vault()
                              .accounts()
                              .createAccount(QStringLiteral("Euro Card"), ledra::AccountType::creditCard,
                                             QStringLiteral("EUR"), std::nullopt, std::nullopt, usd("0"),
                                             LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
                              .id;
    // The last argument puts the withdrawal on the euro account instead of the fixture's usual
    // one.
    m_fixture.withdrawal(QStringLiteral("Bistro"), "40", LocalDate(2024, 3, 1), true, std::nullopt, std::nullopt,
                         euros);
    auto view = makeView();
    const QStringList amounts = ExpenseScreenFixture::texts(*detail(*view), QStringLiteral("itemAmount"));
    ASSERT_EQ(amounts.size(), 1);
    // Only the euro sign is looked for, so the rest of the number format stays open.
    EXPECT_TRUE(amounts[0].contains(QStringLiteral("\u20AC"))) << amounts[0].toStdString();
    // Totals over several accounts stay in dollars.
    EXPECT_EQ(ExpenseScreenFixture::texts(*view, QStringLiteral("tileValue"))[1], QStringLiteral("$40.00"));
}

} // namespace
