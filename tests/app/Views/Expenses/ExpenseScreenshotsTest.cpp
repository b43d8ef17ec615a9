// Pictures of the expense screen and its sheets with realistic data, saved under artifacts/ for a
// person to look over. Each picture is checked first for what it shows: the texts a user reads in
// it are on screen (not hidden, not scrolled away) and the picture is not a blank grab.
#include "ExpenseTestSupport.h"

#include "Services/Ledger/AttachmentService.h"
#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Expenses/MatchReimbursementDepositSheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::testing;
using ledra::LocalDate;

namespace {

// The texts of the labels, buttons and fields shown inside the root's area: visible, and with some
// part of them not clipped away by a scroll area or a parent.
QStringList shownTexts(QWidget& root) {
    // Order here is by widget kind, not by place on screen, and a text shown twice is listed
    // twice, so callers can ask whether a text is present but not where it stands.
    QStringList out;
    // Three tests must all pass: no hidden ancestor below the root, some part left unclipped by
    // the parents, and an overlap with the root's own rectangle. A row scrolled out of its list
    // fails on the second, since its visible region is empty. One pixel in view is enough, so this
    // does not prove that a text shows whole.
    const auto shown = [&](QWidget* widget) {
        if (!widget->isVisibleTo(&root) || widget->visibleRegion().isEmpty())
            return false;
        // The widget's own rectangle starts at its own origin, so it is moved into the root's
        // coordinates before the two are compared. mapTo() needs the root to be an ancestor, which
        // holds because the callers below take their widgets from root.findChildren().
        const QRect area(widget->mapTo(&root, QPoint(0, 0)), widget->size());
        return root.rect().intersects(area);
    };
    for (QLabel* label : root.findChildren<QLabel*>())
        if (shown(label))
            out << label->text();
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (shown(button))
            out << button->text();
    for (QLineEdit* field : root.findChildren<QLineEdit*>())
        if (shown(field))
            out << field->text();
    for (QPlainTextEdit* field : root.findChildren<QPlainTextEdit*>())
        if (shown(field))
            out << field->toPlainText();
    // Only the current choice counts; the entries of a closed drop-down are not on screen.
    for (QComboBox* box : root.findChildren<QComboBox*>())
        if (shown(box))
            out << box->currentText();
    // Section headings of the lists are items, not widgets.
    for (QListWidget* list : root.findChildren<QListWidget*>())
        if (shown(list->viewport()))
            for (int row = 0; row < list->count(); ++row)
                if (list->viewport()->rect().intersects(list->visualItemRect(list->item(row))))
                    out << list->item(row)->text();
    return out;
}

// Texts are compared whole: "Reimbursed: $300.00" would not be found in "Reimbursed: $300.00 •
// Remaining: $228.29". A missing text fails without stopping the loop, so one run names every text
// that is absent, each with the full list of what was shown.
void expectShows(QWidget& root, const QStringList& expected) {
    const QStringList texts = shownTexts(root);
    for (const QString& text : expected)
        EXPECT_TRUE(texts.contains(text)) << "not on screen: " << text.toStdString()
                                          << "\nshown: " << texts.join(QStringLiteral(" | ")).toStdString();
}

// Saves the grab after checking that it is the widget's size and holds a picture, not one colour.
void save(QWidget& widget, const QString& name) {
    // Delivers layout and paint events still queued by the caller's last change, so that the grab
    // has the settled look.
    QCoreApplication::processEvents();
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    // mkpath() also succeeds when the folder is already there. A failure here leaves only this
    // function; the calling test goes on.
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    const QImage image = widget.grab().toImage();
    // A grab is measured in device pixels: a view of 1180 x 760 gives 2360 x 1520 at a ratio of 2.
    EXPECT_EQ(image.size(), widget.size() * image.devicePixelRatio());
    QSet<QRgb> colours;
    // Every seventh pixel both ways is sampled, at most 169 x 109 points for 1180 x 760, and both
    // loops stop once 64 colours are found. A blank grab never reaches that number and is sampled
    // to its end.
    for (int y = 0; y < image.height() && colours.size() < 64; y += 7)
        for (int x = 0; x < image.width() && colours.size() < 64; x += 7)
            colours.insert(image.pixel(x, y));
    // Not fatal, so a picture that looks blank is still saved and can be opened to see what went
    // wrong.
    EXPECT_GE(colours.size(), 8) << name.toStdString() << " looks blank";
    EXPECT_TRUE(image.save(artifacts.filePath(name)));
}

// One set of records serves all five pictures, so the steps depend on their order. The sheets are
// dismissed rather than accepted, and the one record added midway is the deposit for the last
// sheet.
TEST(ExpenseScreenshots, InboxReportDetailAndSheets) {
    ExpenseScreenFixture fixture;
    const auto trip = fixture.report(QStringLiteral("Q3 Client Travel"));
    // The copy keeps the report's id, so saving it changes that report and adds no other: the
    // inbox expects "Reports (2)". `trip` itself stays without employer and notes, and is used
    // later for its id and title.
    ledra::ExpenseReport withEmployer = trip;
    withEmployer.employerOrClient = QStringLiteral("Acme Corp");
    withEmployer.notes = QStringLiteral("Submission ID 4471, cost center West");
    (void)fixture.expenses().saveReport(withEmployer);
    (void)fixture.expenses().updateStatus(trip.id, ledra::ExpenseReportStatus::submitted, LocalDate(2024, 9, 30));
    // The id is kept for the attachment that follows. This is the one line with a receipt, hence
    // "1 of 4" and "View (1)" in the detail.
    const QString hotel = fixture.withdrawal(QStringLiteral("Harbor Inn"), "412.80", LocalDate(2024, 9, 12), true,
                                             trip.id, QStringLiteral("Two nights, client visit"));
    (void)fixture.vault().attachments().attachFileData("%PDF-1.4", QStringLiteral("folio.pdf"), hotel, std::nullopt,
                                                       std::nullopt, std::nullopt, false);
    fixture.withdrawal(QStringLiteral("Metro Cab"), "38.50", LocalDate(2024, 9, 13), true, trip.id);
    // A split counts as two lines of the report: 412.80 + 38.50 + 64.99 + 12.00 = 528.29 over four
    // items.
    fixture.splitOrder(QStringLiteral("Office Depot"), "64.99", "12.00", LocalDate(2024, 9, 14), trip.id);
    const QString payout = fixture.deposit(QStringLiteral("ACME EXPENSE REIMBURSEMENT"), "300", LocalDate(2024, 10, 4));
    (void)fixture.expenses().linkReimbursementDeposit(trip.id, payout, usd("300"));
    (void)fixture.report(QStringLiteral("Home Office Equipment"));
    // This and the next withdrawal are on no report and make up the "2 items awaiting report".
    fixture.withdrawal(QStringLiteral("Cafe Lumen"), "14.25", LocalDate(2024, 10, 2), true, std::nullopt,
                       QStringLiteral("Team coffee"));
    fixture.withdrawal(QStringLiteral("Parking Garage"), "22.00", LocalDate(2024, 10, 3));
    // Not reimbursable, so it stays out of the inbox count, yet the sheet for adding expenses must
    // offer it.
    fixture.withdrawal(QStringLiteral("Grocer"), "58.10", LocalDate(2024, 10, 5), false);
    fixture.settle();

    ExpenseReportsView view(fixture.state(), fixture.vault(), fixture.environment());
    view.resize(1180, 760);
    view.show();
    QCoreApplication::processEvents();
    // Fatal, because the texts and the picture that follow are those of the inbox.
    ASSERT_EQ(view.selection(), ExpenseSidebarSelection::unassigned());
    expectShows(view, {QStringLiteral("Expense Reports"), QStringLiteral("Pending Reimbursement"),
                       QStringLiteral("2 items awaiting report"), QStringLiteral("Unassigned Items"),
                       QStringLiteral("Reports (2)"), QStringLiteral("Q3 Client Travel"),
                       QStringLiteral("Home Office Equipment"), QStringLiteral("Unassigned Reimbursable Items"),
                       QStringLiteral("Cafe Lumen"), QStringLiteral("Team coffee"), QStringLiteral("Parking Garage"),
                       QStringLiteral("$14.25"), QStringLiteral("Assign")});
    save(view, QStringLiteral("expense-inbox.png"));

    view.setSelection(ExpenseSidebarSelection::report(trip.id));
    QCoreApplication::processEvents();
    // Three of four lines lack a receipt; 300.00 of 528.29 is paid back.
    expectShows(view,
                {QStringLiteral("Q3 Client Travel"), QStringLiteral("Partially Reimbursed"),
                 QStringLiteral("Submission ID 4471, cost center West"), QStringLiteral("$528.29"),
                 QStringLiteral("Reimbursed: $300.00 \u2022 Remaining: $228.29"), QStringLiteral("Add Expenses\u2026"),
                 QStringLiteral("Match Reimbursement\u2026"), QStringLiteral("Export"), QStringLiteral("Edit"),
                 QStringLiteral("1 of 4 items have attached receipts (3 missing receipts)."),
                 QStringLiteral("Harbor Inn"), QStringLiteral("Two nights, client visit"), QStringLiteral("Split"),
                 QStringLiteral("View (1)"), QStringLiteral("Move")});
    save(view, QStringLiteral("expense-report-detail.png"));

    ledra::ExpenseReportSummary summary;
    // Read afresh, since `trip` dates from before the employer, the notes and the payment were
    // recorded. The editor is expected to show all three, the payment as "Partially Reimbursed".
    for (const auto& s : fixture.expenses().fetchDashboardSnapshot().reports)
        if (s.report.id == trip.id)
            summary = s;
    view.presentEditReport(summary.report);
    ASSERT_NE(view.presentedSheet(), nullptr);
    QCoreApplication::processEvents();
    expectShows(*view.presentedSheet(),
                {QStringLiteral("Edit Expense Report"), QStringLiteral("Q3 Client Travel"), QStringLiteral("Acme Corp"),
                 QStringLiteral("Partially Reimbursed"), QStringLiteral("Submission ID 4471, cost center West"),
                 QStringLiteral("Cancel"), QStringLiteral("Save Changes")});
    save(*view.presentedSheet(), QStringLiteral("expense-editor-sheet.png"));
    view.presentedSheet()->reject();

    view.presentAddExpenses(trip);
    auto* add = qobject_cast<AddExpenseCandidatesSheet*>(view.presentedSheet());
    ASSERT_NE(add, nullptr);
    ASSERT_FALSE(add->candidates().empty());
    // One tick is enough to change both counters, "1 selected" and "Add Selected (1)", whichever
    // candidate comes first.
    add->toggle(add->candidates().front().transaction.id);
    QCoreApplication::processEvents();
    expectShows(*add, {QStringLiteral("Add Expenses to \u201CQ3 Client Travel\u201D"), QStringLiteral("Grocer"),
                       QStringLiteral("Cafe Lumen"), QStringLiteral("Reimbursable"), QStringLiteral("1 selected"),
                       QStringLiteral("Add Selected (1)")});
    save(*add, QStringLiteral("expense-add-expenses-sheet.png"));
    // Its selection would be asked about; the picture is all this wants of it.
    add->done(QDialog::Rejected);

    (void)fixture.deposit(QStringLiteral("ACME PAYROLL EXPENSES"), "500", LocalDate(2024, 10, 18));
    // The summary was fetched before the deposit of 500 and still holds, as that deposit is linked
    // to nothing: 528.29 - 300.00 leaves 228.29. The amount offered is this remainder, not the
    // whole deposit.
    view.presentMatchReimbursement(summary);
    ASSERT_NE(view.presentedSheet(), nullptr);
    QCoreApplication::processEvents();
    expectShows(*view.presentedSheet(),
                {QStringLiteral("Match Reimbursement Deposit"),
                 QStringLiteral("Report \u201CQ3 Client Travel\u201D \u2022 Outstanding: $228.29"),
                 QStringLiteral("ACME PAYROLL EXPENSES"), QStringLiteral("228.29"),
                 QStringLiteral("Link Reimbursement")});
    // The first deposit starts selected: its tinted amount must stay readable on the selection.
    const auto* list = view.presentedSheet()->findChild<QListWidget*>(QStringLiteral("depositList"));
    ASSERT_NE(list, nullptr);
    // The colours below are worth comparing only on a selected row, so the test stops here if the
    // first one is not.
    ASSERT_TRUE(list->item(0)->isSelected());
    const auto* amount = list->itemWidget(list->item(0))->findChild<QLabel*>(QStringLiteral("amountLabel"));
    // Compares palette roles, not painted pixels: the label's text colour must equal the one the
    // list uses for selected text.
    EXPECT_EQ(amount->palette().color(QPalette::Text), list->palette().color(QPalette::HighlightedText));
    save(*view.presentedSheet(), QStringLiteral("expense-match-sheet.png"));
    view.presentedSheet()->reject();
}

} // namespace
