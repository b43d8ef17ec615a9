#include "Views/Import/ImportStatementSheet.h"
#include "App/Import/ImportQueueState.h"

#include "AppTestSupport.h"
#include "BankStatementFixtures.h"
#include "ImportTestSupport.h"
#include "ScreenFitChecks.h"
#include "Models/Import/ImportReviewItem.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "ToolsTestSupport.h"
#include "Views/Common/SheetPlacement.h"
#include "Views/Shell/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include "TabWalkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using quillfen::ImportStatementSheet;
using quillfen::ImportStatementViewModel;
using quillfen::SidebarDestination;
using quillfen::importtest::StatementFiles;
using quillfen::importtest::waitUntilIdle;
using namespace ledra::literals;

namespace {

// What the sheet handed on for the PDF statement workbench.
struct WorkbenchCall {
    // Without an account picked in the sheet, this is the one the sheet was opened for.
    std::optional<QString> accountId;
    // Local paths of the documents in the order they were chosen; empty when the workbench button
    // was pressed.
    QStringList paths;
};

// Holds a vault with two open accounts and records what the sheet sends to the workbench. The
// callbacks given to a sheet capture this fixture, so a sheet must not outlive the test that made
// it.
class ImportStatementSheetTest : public testing::Test {
protected:
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking, 0_dollars);
        m_card = m_fixture.addAccount(QStringLiteral("Travel Card"), ledra::AccountType::creditCard, 0_dollars);
        // The account pickers are filled from the state's summaries, which arrive after the
        // accounts are added. A failure here makes gtest skip the test body.
        ASSERT_TRUE(m_fixture.waitForAccounts(2));
    }

    // A sheet on screen whose file panel answers with m_chosen; what it hands to the workbench is
    // recorded.
    std::unique_ptr<ImportStatementSheet> makeSheet(std::optional<QString> preselected, QWidget* window = nullptr) {
        auto sheet = std::make_unique<ImportStatementSheet>(m_fixture.state(), m_fixture.vault(),
                                                            std::move(preselected), window);
        // Takes the place of the system's file dialog. It reads m_chosen when the button is
        // clicked, so choose can set new files for a sheet made earlier.
        sheet->setFileChooser([this](QWidget*) { return m_chosen; });
        // This connection is what gives the sheet a workbench: a sheet made without it turns PDF
        // files down with a sentence.
        QObject::connect(sheet.get(), &ImportStatementSheet::pdfStatementsChosen,
                         [this](const QStringList& paths, const std::optional<QString>& accountId) {
                             m_workbenchCalls.push_back({accountId, paths});
                         });
        sheet->show();
        return sheet;
    }

    // Goes the way of the user, through the button, and returns once the file has been read and
    // parsed. It does not suit a sheet on a manual executor, which stays busy until its work is
    // run. A failed wait ends only this helper; the calling test goes on.
    void choose(ImportStatementSheet& sheet, QList<QUrl> files) {
        m_chosen = std::move(files);
        child<QPushButton>(sheet, "chooseFileButton")->click();
        ASSERT_TRUE(waitUntilIdle(sheet.viewModel()));
    }

    // Looks through the whole tree below the parent. A missing name is recorded as a failure and
    // null is returned, since gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    template <typename T> static T* child(QWidget& parent, const char* name) {
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget& sheet, const char* label) { return child<QLabel>(sheet, label)->text(); }
    // Reads the wholeName property rather than the label's text, because a long payee may be
    // shortened on screen. The payees come in the order of the rows, so a test can compare them
    // with the order in the file.
    static QStringList previewPayees(QWidget& sheet) {
        QStringList payees;
        for (QLabel* label : sheet.findChildren<QLabel*>(QStringLiteral("previewPayee")))
            payees << label->property("wholeName").toString();
        return payees;
    }
    // The preview's rows, shown a turn of the event loop after they are made, are `count`, all shown.
    static bool previewShown(QWidget& sheet, int count) {
        // The count comes first because all_of holds for an empty list, which would end the wait
        // before any row was made. False means the rows did not show within qWaitFor's time limit.
        return QTest::qWaitFor([&] {
            const QList<QWidget*> rows = sheet.findChildren<QWidget*>(QStringLiteral("previewRow"));
            return rows.size() == count &&
                   std::all_of(rows.begin(), rows.end(), [](QWidget* row) { return row->isVisible(); });
        });
    }
    // The sheet in the smallest main window: inside it, without a horizontal scroll bar, saved as
    // a picture.
    static void saveAtTheLeastSize(QWidget& window, QWidget& sheet, const QString& picture) {
        // Hidden and shown again so that the sheet takes its size from the window as it is now.
        // Callers make the artifacts folder beforehand, since saving a picture does not create
        // folders.
        sheet.hide();
        window.resize(quillfen::MainWindow::kMinimumSize);
        sheet.show();
        EXPECT_LE(sheet.height(), quillfen::MainWindow::kMinimumSize.height() - 20);
        EXPECT_FALSE(child<QScrollArea>(sheet, "contentScroll")->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(sheet.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/") + picture));
    }
    // The pending queue of the account, oldest line first.
    QStringList queuedPayees(const QString& accountId) {
        // The service gives the newest line first, so putting each one in front turns the list
        // round. The result can then be compared with the payees in the order of the file.
        QStringList payees;
        for (const ledra::ImportReviewItem& review : m_fixture.vault().imports().fetchPendingReviewItems(accountId))
            payees.prepend(review.item.rawPayee);
        return payees;
    }
    static void pick(QComboBox* picker, const QString& itemText) {
        // Picks by the visible text, so a test also checks the wording of the item. The check
        // comes before the change because findText gives -1 for an unknown text, and index -1
        // would clear the picker without a word.
        const int index = picker->findText(itemText);
        ASSERT_GE(index, 0) << itemText.toStdString();
        picker->setCurrentIndex(index);
    }

    quillfen::testing::AppStateFixture m_fixture;
    StatementFiles m_files;
    QString m_checking;
    QString m_card;
    QList<QUrl> m_chosen;
    std::vector<WorkbenchCall> m_workbenchCalls;
};

TEST_F(ImportStatementSheetTest, EachFormatIsPreviewedAndStagedIntoTheReviewQueue) {
    // One row for each format, run through the whole way from an empty sheet to booked
    // transactions.
    struct Case {
        const char* fileName;
        QByteArray bytes;
        // The text of the format badge; "CSV" also decides whether the mapping box should show.
        const char* badge;
        QStringList payees;
        const char* first;
        const char* last;
        // Without a value the file states no closing balance, and the balance row has to stay
        // hidden.
        std::optional<QString> balance;
        // The signed sum of the booked lines, in cents for exactness. For the OFX file it is
        // -12.34 + 100.00 = 87.66, written as 8766.
        ledra::MoneyAmount total;
    };
    const Case cases[] = {
        {"march.csv",
         quillfen::importtest::kCsv,
         "CSV",
         {QStringLiteral("Corner Cafe"), QStringLiteral("Acme Payroll"), QStringLiteral("Green Grocer")},
         "3/1/2024",
         "3/5/2024",
         std::nullopt,
         ledra::MoneyAmount::cents(143340)},
        {"march.ofx",
         quillfen::importtest::kOfx,
         "OFX",
         {QStringLiteral("Hardware Barn"), QStringLiteral("Refund Desk")},
         "3/5/2024",
         "3/6/2024",
         QStringLiteral("$250.00"),
         ledra::MoneyAmount::cents(8766)},
        {"march.qif",
         quillfen::importtest::kQif,
         "QIF",
         {QStringLiteral("Bike Shop"), QStringLiteral("Bakery")},
         "3/7/2024",
         "3/8/2024",
         std::nullopt,
         ledra::MoneyAmount::cents(-2525)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // Each format gets an account of its own, so the queue, the badge count and the register
        // hold the lines of one file.
        const QString account =
            m_fixture.addAccount(QString::fromLatin1(c.fileName), ledra::AccountType::checking, 0_dollars);
        // Waits for this very account by its id, since the number of accounts grows with every
        // case.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(m_fixture.state().accountSummaries().begin(), m_fixture.state().accountSummaries().end(),
                               [&](const ledra::AccountSummary& s) { return s.id() == account; });
        }));
        auto sheet = makeSheet(account);
        // Before a file is chosen the sheet stands at its fixed starting size; it grows only when
        // there is something to map or preview.
        EXPECT_EQ(sheet->size(), ImportStatementSheet::kSize);
        EXPECT_EQ(text(*sheet, "fileNameLabel"), QStringLiteral("No file selected"));
        EXPECT_FALSE(child<QPushButton>(*sheet, "importButton")->isEnabled());

        choose(*sheet, {m_files.write(QString::fromLatin1(c.fileName), c.bytes)});
        EXPECT_EQ(text(*sheet, "formatBadge"), QString::fromLatin1(c.badge));
        EXPECT_EQ(text(*sheet, "fileNameLabel"), QString::fromLatin1(c.fileName));
        // Only a CSV file has columns to map, so for OFX and QIF the box must stay hidden.
        EXPECT_EQ(child<QGroupBox>(*sheet, "csvMappingBox")->isVisible(), QString::fromLatin1(c.badge) == u"CSV");
        EXPECT_EQ(child<QGroupBox>(*sheet, "previewBox")->title(),
                  QStringLiteral("Preview (%1 transactions parsed \u2022 %2 \u2013 %3)")
                      .arg(c.payees.size())
                      .arg(QString::fromLatin1(c.first), QString::fromLatin1(c.last)));
        EXPECT_EQ(previewPayees(*sheet), c.payees);
        EXPECT_EQ(child<QWidget>(*sheet, "balanceRow")->isVisible(), c.balance.has_value());
        if (c.balance) {
            EXPECT_EQ(text(*sheet, "statementBalanceValue"), *c.balance);
            EXPECT_EQ(text(*sheet, "statementAsOfLabel"), QStringLiteral("as of 3/31/2024"));
        }
        EXPECT_FALSE(child<QLabel>(*sheet, "errorLabel")->isVisible());

        auto* import = child<QPushButton>(*sheet, "importButton");
        ASSERT_TRUE(import->isEnabled());
        import->click();
        // Staging ends after the click returns, and the sheet closes itself when it has succeeded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(queuedPayees(account), c.payees);
        EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Staged %1 items").arg(c.payees.size()));
        EXPECT_EQ(m_fixture.state().selection(), SidebarDestination(SidebarDestination::Kind::statementsToRead));
        // The sidebar badge follows the queue.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return m_fixture.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().value(
                       account) == c.payees.size();
        }));

        // Accepted from the queue, the lines are the account's register.
        EXPECT_EQ(m_fixture.vault().imports().acceptAllPending(account).accepted, c.payees.size());
        QStringList booked;
        ledra::MoneyAmount total;
        for (const ledra::RegisterEntry& entry : m_fixture.vault().ledger().fetchRegister(account, {})) {
            booked << entry.transaction.payeeName;
            total = total + entry.transaction.amount;
        }
        // The register has its own order, so both lists are sorted and only their contents are
        // compared, duplicates included.
        booked.sort();
        QStringList expected = c.payees;
        expected.sort();
        EXPECT_EQ(booked, expected);
        EXPECT_EQ(total, c.total);
        EXPECT_TRUE(m_fixture.vault().imports().fetchPendingReviewItems(account).empty());
    }
}

// The column mapping is a grid of two columns: Tab takes it row by row, whichever pair of money
// columns shows.
// Once a CSV is chosen the sheet grows to show its mapping and preview, but never past the screen:
// on a maximised window of a 768 or 680 px screen (a title bar of 30 px over the window and over
// the sheet) it is no taller than the screen leaves it and the window (less 20 px) holds, and it
// stands wholly on the screen. Worked by hand: 768 - 30 = 738 px of window, 718 for the sheet;
// 680 - 30 = 650, 630.
TEST_F(ImportStatementSheetTest, ASheetWithAFileChosenStaysOnTheScreenWhateverItsHeight) {
    // A window large enough not to limit the sheet, used to learn the height the form would like
    // to have.
    QWidget roomy;
    roomy.resize(1600, 1000);
    auto sheet = makeSheet(m_checking, &roomy);
    choose(*sheet, {m_files.write(QStringLiteral("march.csv"), quillfen::importtest::kCsv)});
    QCoreApplication::processEvents();
    // What the form asks for where nothing bounds it.
    const int wanted = sheet->height();
    const int width = sheet->width();
    // Keeps the cases below from passing merely because the measured sheet was tiny.
    ASSERT_GT(wanted, 400);
    sheet->hide();

    struct Case {
        int screenHeight;
        int screenWidth;
        int tallest;
    };
    const QMargins titleBar(0, 30, 0, 0);
    for (const Case& c : {Case{768, 1366, 718}, Case{680, 1020, 630}}) {
        SCOPED_TRACE(c.screenHeight);
        const QRect screen(0, 0, c.screenWidth, c.screenHeight);
        // The window's area without its own title bar: it starts 30 px down and is 30 px shorter
        // than the screen.
        const QRect window(0, 30, c.screenWidth, c.screenHeight - 30);
        const QSize largest = quillfen::largestSheet({window, screen, titleBar});
        EXPECT_EQ(largest.height(), c.tallest);
        // The sheet takes the height it wants unless the room is smaller.
        const int height = std::min(wanted, largest.height());
        // Centred on the window, as a dialog opens, then moved onto the screen.
        const QRect centred(window.center().x() - width / 2, window.center().y() - (height + 30) / 2, width,
                            height + 30);
        const QRect placed = quillfen::placedOnScreen(centred, screen);
        EXPECT_TRUE(screen.contains(placed)) << placed.y() << "+" << placed.height();
        // Placing may move the frame but never shrink it; the height was limited before.
        EXPECT_EQ(placed.size(), centred.size());
    }
    // A frame past the screen's bottom comes back by as much as it ran past, and no further.
    EXPECT_EQ(quillfen::placedOnScreen(QRect(100, 60, 600, 722), QRect(0, 0, 1366, 768)), QRect(100, 46, 600, 722));

    // On this machine's screen: a window of the least size moved partly below the screen's bottom
    // still gets its sheet wholly on the screen, the buttons too, rather than centred on it.
    const QRect available = sheet->screen()->availableGeometry();
    // The sheet of a 680 px window can be up to 660 px high and also needs its title bar, so a
    // lower screen could not show it whole.
    ASSERT_GE(available.height(), 680);
    QWidget low;
    // The window begins 400 px above the bottom of the usable screen and is 680 px high, so about
    // 280 px of it are out of sight.
    low.setGeometry(available.left(), available.bottom() - 400, 1020, 680);
    low.show();
    auto onLow = makeSheet(m_checking, &low);
    choose(*onLow, {m_files.write(QStringLiteral("april.csv"), quillfen::importtest::kCsv)});
    // The new rows are shown by a queued call, and the layout request that makes the sheet fit
    // them follows, so the event loop is turned twice.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LE(onLow->height(), low.height() - 20);
    // frameGeometry includes the title bar, so neither the bar nor the bottom edge may leave the
    // usable screen.
    EXPECT_TRUE(available.contains(onLow->frameGeometry()))
        << onLow->frameGeometry().y() << "+" << onLow->frameGeometry().height() << " on " << available.height();
    auto* buttons = onLow->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // The buttons are checked by themselves in screen coordinates, as they are at the bottom,
    // where a sheet that stands too low loses them first.
    EXPECT_TRUE(available.contains(QRect(buttons->mapToGlobal(QPoint(0, 0)), buttons->size())));
}

TEST_F(ImportStatementSheetTest, TabTakesTheColumnMappingRowByRow) {
    auto sheet = makeSheet(m_checking);
    // Tab moves focus only in an active window, so the test stops here if the sheet cannot get the
    // keyboard.
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    // Out and In are never filled on the same line, which makes the sheet choose separate money
    // columns.
    choose(*sheet, {m_files.write(QStringLiteral("march.csv"), "When,Who,Out,In\n15/03/2024,Corner Shop,12.50,\n16/03/2024,Employer,,900.00\n")});
    ASSERT_TRUE(child<QCheckBox>(*sheet, "separateDebitCreditCheck")->isChecked());
    ASSERT_TRUE(quillfen::testing::focusField(*sheet, QStringLiteral("Date")));
    // The sign column belongs to one column of amounts: it hides beside separate ones.
    EXPECT_EQ(quillfen::testing::tabWalk(9),
              (QStringList{"Date", "Date Format", "Payee / Desc", "Memo", "Separate Debit / Credit columns", "Category",
                           "Debit (Outflow)", "Credit (Inflow)", "Rows before header"}));
    // Here one signed Amount column holds both directions, so the check box goes off and the other
    // set of pickers shows.
    choose(*sheet, {m_files.write(QStringLiteral("april.csv"), "Date,Payee,Amount\n2024-04-20,Bookshop,-30.00\n2024-04-21,Employer,900.00\n")});
    ASSERT_FALSE(child<QCheckBox>(*sheet, "separateDebitCreditCheck")->isChecked());
    // Reading another file does not put focus back at the start, so the walk needs it set again.
    ASSERT_TRUE(quillfen::testing::focusField(*sheet, QStringLiteral("Date")));
    EXPECT_EQ(quillfen::testing::tabWalk(10),
              (QStringList{"Date", "Date Format", "Payee / Desc", "Memo", "Separate Debit / Credit columns", "Category",
                           "Amount", "Check / Ref #", "Sign (S/H, DR/CR)", "Rows before header"}));
}

TEST_F(ImportStatementSheetTest, AMappingSavedAsATemplateReadsTheNextFileOfThatBank) {
    // A European bank: day-first dates and separate money-out and money-in columns under names the
    // reader does not know.
    const QByteArray first = "When,Who,Out,In\n15/03/2024,Corner Shop,12.50,\n16/03/2024,Employer,,900.00\n";
    // The same header with a single line and nothing under In, so this file alone gives little to
    // tell separate money columns by.
    const QByteArray second = "When,Who,Out,In\n20/04/2024,Bookshop,30.00,\n";
    auto sheet = makeSheet(m_checking);
    choose(*sheet, {m_files.write(QStringLiteral("march.csv"), first)});
    ASSERT_TRUE(child<QGroupBox>(*sheet, "csvMappingBox")->isVisible());
    EXPECT_FALSE(child<QWidget>(*sheet, "templatePicker")->isVisible()) << "no saved templates yet";
    // The dates can only be day-first, so that is the format suggested; the money columns, under
    // names the reader does not know, are found by what they hold: never both filled on one line.
    EXPECT_EQ(child<QComboBox>(*sheet, "dateFormatPicker")->currentText(), QStringLiteral("DD/MM/YYYY (European)"));
    EXPECT_TRUE(child<QCheckBox>(*sheet, "separateDebitCreditCheck")->isChecked());
    EXPECT_FALSE(child<QWidget>(*sheet, "amountColumnPicker")->isVisible());
    EXPECT_EQ(child<QComboBox>(*sheet, "debitColumnPicker")->currentText(), QStringLiteral("Col 3: Out"));
    EXPECT_EQ(child<QComboBox>(*sheet, "creditColumnPicker")->currentText(), QStringLiteral("Col 4: In"));
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Corner Shop"), QStringLiteral("Employer")}));
    EXPECT_FALSE(child<QLabel>(*sheet, "warningsLabel")->isVisible());

    auto* save = child<QPushButton>(*sheet, "saveTemplateButton");
    EXPECT_FALSE(save->isEnabled());
    // Blanks alone must not enable saving. They stay in the field when the name is typed next, and
    // the saved name comes out without them.
    QTest::keyClicks(child<QLineEdit>(*sheet, "templateNameField"), QStringLiteral("  \t"));
    EXPECT_FALSE(save->isEnabled()) << "a blank name";
    QTest::keyClicks(child<QLineEdit>(*sheet, "templateNameField"), QStringLiteral("Sparkasse"));
    ASSERT_TRUE(save->isEnabled());
    save->click();
    // The toast is there as soon as the click returns; the wait that follows is for the work the
    // save sets off in the view model.
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved CSV template \"Sparkasse\""));
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    auto* templates = child<QComboBox>(*sheet, "templatePicker");
    EXPECT_TRUE(templates->isVisible());
    EXPECT_EQ(templates->currentText(), QStringLiteral("Sparkasse"));
    // The emptied field lets the next name be typed without clearing it first.
    EXPECT_EQ(child<QLineEdit>(*sheet, "templateNameField")->text(), QString());

    // The next file starts from a fresh guess; the saved template reads it.
    choose(*sheet, {m_files.write(QStringLiteral("april.csv"), second)});
    // A template is not carried over to the next file by itself, even for the same header: the
    // picker goes back to detection and a single amount column shows.
    EXPECT_EQ(templates->currentText(), QStringLiteral("Auto-Detected"));
    EXPECT_TRUE(child<QWidget>(*sheet, "amountColumnPicker")->isVisible());
    pick(templates, QStringLiteral("Sparkasse"));
    // Picking a template parses the file again with the saved mapping, and the preview follows
    // when that is done.
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_EQ(previewPayees(*sheet), QStringList{QStringLiteral("Bookshop")});
    EXPECT_EQ(child<QComboBox>(*sheet, "dateFormatPicker")->currentText(), QStringLiteral("DD/MM/YYYY (European)"));

    child<QPushButton>(*sheet, "importButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
    const auto pending = m_fixture.vault().imports().fetchPendingReviewItems(m_checking);
    ASSERT_EQ(pending.size(), 1U);
    // 20/04/2024 read day first is 20 April; read month first there would be no month 20.
    EXPECT_EQ(pending[0].item.date, ledra::LocalDate(2024, 4, 20));
    // 30.00 stands under Out, the debit column, without a sign, and is staged as minus 30 dollars.
    EXPECT_EQ(pending[0].item.amount, -(30_dollars));
}

TEST_F(ImportStatementSheetTest, SavingUnderAnotherTemplatesNameAsksInAnAlertFirst) {
    auto sheet = makeSheet(m_checking);
    // One mapping is saved twice under two names, so that later a change in either template can be
    // told from the other.
    choose(*sheet, {m_files.write(QStringLiteral("march.csv"), quillfen::importtest::kCsv)});
    auto* name = child<QLineEdit>(*sheet, "templateNameField");
    auto* save = child<QPushButton>(*sheet, "saveTemplateButton");
    QTest::keyClicks(name, QStringLiteral("Credit Union"));
    save->click();
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    // The field was emptied by the save before, so this types just the second name.
    QTest::keyClicks(name, QStringLiteral("Card"));
    save->click();
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    ASSERT_EQ(m_fixture.vault().imports().fetchCSVTemplates().size(), 2U);

    // "Card" is in use; its mapping goes over "Credit Union" only when the user says so.
    child<QCheckBox>(*sheet, "invertAmountsCheck")->click();
    // The mapping on screen now differs from both saved ones in negateAmounts, which later shows
    // whether "Credit Union" was written over.
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    // Types the name in use, saves and answers the alert, returning the alert's text or no value
    // when none came up. With replace it presses the destructive button, otherwise the first
    // button that is not destructive.
    const auto saveAnswering = [&](bool replace) {
        std::optional<QString> asked;
        // Set up before the click because the alert runs its own event loop inside it: the timer
        // fires there, when the box is already the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->text();
            for (QAbstractButton* button : box->buttons())
                if ((box->buttonRole(button) == QMessageBox::DestructiveRole) == replace) {
                    button->click();
                    return;
                }
        });
        QTest::keyClicks(name, QStringLiteral("Credit Union"));
        save->click();
        EXPECT_TRUE(waitUntilIdle(sheet->viewModel()));
        return asked;
    };
    // Reads the template from the vault each time, so the checks see what was stored and not what
    // the sheet shows.
    const auto creditUnion = [&] {
        for (const auto& saved : m_fixture.vault().imports().fetchCSVTemplates())
            if (saved.name == u"Credit Union")
                return saved;
        ADD_FAILURE() << "no Credit Union template";
        return ledra::CSVImportTemplate{};
    };

    EXPECT_EQ(saveAnswering(false), QStringLiteral("Replace Template?"));
    EXPECT_FALSE(creditUnion().negateAmounts);
    EXPECT_EQ(name->text(), QStringLiteral("Credit Union")) << "the typed name stays for another try";
    // keyClicks adds to what is in the field, so the name kept after the refusal has to go before
    // it is typed again.
    name->clear();

    EXPECT_EQ(saveAnswering(true), QStringLiteral("Replace Template?"));
    EXPECT_TRUE(creditUnion().negateAmounts);
    // Still two templates: the answer replaced the stored mapping and did not add another under
    // the same name.
    EXPECT_EQ(m_fixture.vault().imports().fetchCSVTemplates().size(), 2U);
    EXPECT_EQ(child<QComboBox>(*sheet, "templatePicker")->currentText(), QStringLiteral("Credit Union"));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved CSV template \"Credit Union\""));
}

TEST_F(ImportStatementSheetTest, AFileThatCannotBeReadSaysWhyInASentence) {
    // Each case pairs a file that fails at a different step with the sentence the user should see,
    // from opening the file to finding records in it.
    struct Case {
        const char* name;
        QUrl file;
        QString error;
    };
    const Case cases[] = {
        {"missing file", m_files.missing(QStringLiteral("gone.csv")),
         QStringLiteral("Could not read \"gone.csv\": No such file or directory.")},
        {"OFX without its root", m_files.write(QStringLiteral("broken.ofx"), "<HTML>Sign in to your bank</HTML>"),
         QStringLiteral("Import failed: File does not contain a valid <OFX> root element.")},
        {"QIF without records", m_files.write(QStringLiteral("empty.qif"), "just some words\n"),
         QStringLiteral("Import failed: No valid QIF transactions found in file.")},
        {"empty CSV", m_files.write(QStringLiteral("empty.csv"), "\n\n"),
         QStringLiteral("Import failed: CSV file is empty.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = makeSheet(m_checking);
        // A good file comes first, so that the failing one has a preview to take away. Without it
        // the hidden preview below would prove nothing.
        choose(*sheet, {m_files.write(QStringLiteral("good.qif"), quillfen::importtest::kQif)});
        ASSERT_TRUE(child<QGroupBox>(*sheet, "previewBox")->isVisible());

        choose(*sheet, {c.file});
        auto* error = child<QLabel>(*sheet, "errorLabel");
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), c.error);
        EXPECT_FALSE(child<QGroupBox>(*sheet, "previewBox")->isVisible());
        // Nothing is left to import after a failed read, not even the lines of the good file
        // before it.
        EXPECT_FALSE(child<QPushButton>(*sheet, "importButton")->isEnabled());
        EXPECT_TRUE(sheet->isVisible());

        // A good file clears the sentence.
        choose(*sheet, {m_files.write(QStringLiteral("good.qif"), quillfen::importtest::kQif)});
        EXPECT_FALSE(error->isVisible());
    }
}

TEST_F(ImportStatementSheetTest, PDFsAndPhotosGoToTheWorkbenchWithTheTargetAccount) {
    auto sheet = makeSheet(m_checking);
    // The photo files do not hold real pictures, so the sheet can only sort them by name. The
    // capital letters of "c.PNG" make sure that the case of the ending does not matter.
    const QUrl csv = m_files.write(QStringLiteral("a.csv"), quillfen::importtest::kCsv);
    const QUrl pdf = m_files.write(QStringLiteral("b.pdf"), "%PDF-1.4");
    const QUrl photo = m_files.write(QStringLiteral("c.PNG"), "png");
    const QUrl heic = m_files.write(QStringLiteral("d.heic"), "heic");

    // Only the documents go, in the chosen order; the CSV file is not read.
    choose(*sheet, {csv, pdf, photo, heic});
    // One signal carries all three documents, rather than one signal for each.
    ASSERT_EQ(m_workbenchCalls.size(), 1U);
    EXPECT_EQ(m_workbenchCalls[0].paths, (QStringList{pdf.toLocalFile(), photo.toLocalFile(), heic.toLocalFile()}));
    EXPECT_EQ(m_workbenchCalls[0].accountId, m_checking);
    // Had the CSV file been read as well, its name would stand here.
    EXPECT_EQ(text(*sheet, "fileNameLabel"), QStringLiteral("No file selected"));

    // The workbench button opens an empty workbench, for the account chosen now.
    pick(child<QComboBox>(*sheet, "accountPicker"), QStringLiteral("Travel Card (Credit Card)"));
    child<QPushButton>(*sheet, "pdfWorkbenchButton")->click();
    ASSERT_EQ(m_workbenchCalls.size(), 2U);
    EXPECT_TRUE(m_workbenchCalls[1].paths.isEmpty());
    EXPECT_EQ(m_workbenchCalls[1].accountId, m_card);

    // With no account chosen it starts with the one the sheet was opened for.
    child<QComboBox>(*sheet, "accountPicker")->setCurrentIndex(0);
    EXPECT_EQ(sheet->viewModel().selectedAccountId(), std::nullopt);
    child<QPushButton>(*sheet, "pdfWorkbenchButton")->click();
    ASSERT_EQ(m_workbenchCalls.size(), 3U);
    // The account last picked is not remembered: the fallback is the account given when the sheet
    // was made.
    EXPECT_EQ(m_workbenchCalls[2].accountId, m_checking);

    // A workbench closed without staging leaves the sheet; one that staged closes it.
    EXPECT_TRUE(sheet->isVisible());
    // The call the workbench's owner makes once lines are staged. The sheet ends as accepted, like
    // one whose own import went through.
    sheet->closeAfterWorkbenchStaged();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(ImportStatementSheetTest, WithoutAWorkbenchAPDFIsRefusedInASentence) {
    // Made without makeSheet, so nothing is connected to pdfStatementsChosen and the sheet has
    // nowhere to send the file.
    ImportStatementSheet sheet(m_fixture.state(), m_fixture.vault(), m_checking);
    const QUrl pdf = m_files.write(QStringLiteral("b.pdf"), "%PDF-1.4");
    sheet.setFileChooser([&](QWidget*) { return QList<QUrl>{pdf}; });
    sheet.show();
    child<QPushButton>(sheet, "chooseFileButton")->click();
    // Read straight after the click: the refusal needs no background work to finish.
    EXPECT_EQ(text(sheet, "errorLabel"), QStringLiteral("The PDF / Scan Workbench is not available."));
    EXPECT_TRUE(child<QLabel>(sheet, "errorLabel")->isVisible());
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(ImportStatementSheetTest, DroppedFilesAreReadLikeChosenOnesAndOnlyTheFirstCounts) {
    auto sheet = makeSheet(m_checking);
    QMimeData mime;
    mime.setUrls({m_files.write(QStringLiteral("first.qif"), quillfen::importtest::kQif),
                  m_files.write(QStringLiteral("second.csv"), quillfen::importtest::kCsv)});
    // The events are sent straight to the sheet, with no real drag by the mouse. A drop is let
    // through only where the drag was accepted, so that is checked first.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet.get(), &drop);
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    // The CSV file is second in the list and is left out, so the preview below holds the payees of
    // the QIF file alone.
    EXPECT_EQ(text(*sheet, "fileNameLabel"), QStringLiteral("first.qif"));
    EXPECT_EQ(text(*sheet, "folderLabel").isEmpty(), false);
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Bike Shop"), QStringLiteral("Bakery")}));

    QMimeData web;
    // The link ends in .csv, yet it is no local file, so the drag must be refused as soon as it
    // enters.
    web.setUrls({QUrl(QStringLiteral("https://bank.example/statement.csv"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ImportStatementSheetTest, ImportingNeedsAnOpenAccountAndUsesItsCurrency) {
    // The account is kept in euros while the statement is in dollars, which brings out the notice
    // about the currency.
    const QString euros = m_fixture.addAccount(QStringLiteral("Girokonto"), ledra::AccountType::checking, 0_dollars,
                                               QStringLiteral("EUR"));
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    auto sheet = makeSheet(euros);
    choose(*sheet, {m_files.write(QStringLiteral("march.ofx"), quillfen::importtest::kOfx)});
    // The statement says USD; its lines are booked as they stand into the euro account.
    QStringList amounts;
    // The numbers stay and only the symbol changes: -12.34 in the file shows as minus 12.34 euros,
    // with no conversion.
    for (QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("previewAmount")))
        amounts << label->text();
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("-\u20AC12.34"), QStringLiteral("+\u20AC100.00")}));
    EXPECT_EQ(text(*sheet, "currencyNoticeLabel"),
              QStringLiteral("This statement is in USD. Its amounts will be imported unchanged as EUR, the currency "
                             "of Girokonto."));

    // Closed while the sheet was open: the account is no longer offered, and staging is refused.
    m_fixture.vault().accounts().setClosed(euros, true);
    // A closed account drops out of the state's list, which leaves two of the three.
    ASSERT_TRUE(m_fixture.waitForAccounts(2));
    // The picker shows nothing chosen, but the view model keeps its target. That is why the button
    // still answers and why the import goes through after reopening, without picking the account
    // again.
    EXPECT_EQ(child<QComboBox>(*sheet, "accountPicker")->currentIndex(), -1);
    child<QPushButton>(*sheet, "importButton")->click();
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(text(*sheet, "errorLabel"), QStringLiteral("Statements cannot be imported into a closed account. "
                                                         "Reopen the account or choose another one."));
    // The refusal comes before anything is written, so no line is left in the queue of the closed
    // account.
    EXPECT_TRUE(m_fixture.vault().imports().fetchPendingReviewItems(euros).empty());

    m_fixture.vault().accounts().setClosed(euros, false);
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    child<QPushButton>(*sheet, "importButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
    const auto pending = m_fixture.vault().imports().fetchPendingReviewItems(euros);
    ASSERT_EQ(pending.size(), 2U);
    EXPECT_EQ(pending[0].currencyCode, QStringLiteral("EUR"));
}

TEST_F(ImportStatementSheetTest, WhileAStagingWritesTheSheetHoldsStill) {
    // Holds each piece of work until it is run by hand, so the test can look at the sheet in the
    // middle of a read or a write.
    quillfen::testing::ManualExecutor work;
    ImportStatementSheet sheet(m_fixture.state(), m_fixture.vault(), m_checking, nullptr, work.executor());
    QList<QUrl> chosen{m_files.write(QStringLiteral("march.qif"), quillfen::importtest::kQif)};
    sheet.setFileChooser([&](QWidget*) { return chosen; });
    sheet.show();
    // Clicked directly, as choose would wait for an idle view model that cannot come before
    // runAll.
    child<QPushButton>(sheet, "chooseFileButton")->click();
    EXPECT_TRUE(child<QWidget>(sheet, "busyRow")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "importButton")->isEnabled()) << "nothing read yet";
    work.runAll();

    child<QPushButton>(sheet, "importButton")->click();
    // The file has been read, so the one piece of work waiting is the staging.
    ASSERT_EQ(work.pendingCount(), 1U);
    EXPECT_EQ(text(sheet, "busyLabel"), QStringLiteral("Staging statement lines\u2026"));
    EXPECT_FALSE(child<QPushButton>(sheet, "cancelButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(sheet, "chooseFileButton")->isEnabled());
    // Neither another file nor Escape gets in the way of the write.
    sheet.viewModel().openFiles({m_files.write(QStringLiteral("other.csv"), quillfen::importtest::kCsv)});
    // Still one: opening a file during the write is ignored, not put in line behind it.
    EXPECT_EQ(work.pendingCount(), 1U);
    // Escape normally closes a dialog. Here it must not, for the result of the write still has to
    // reach the sheet.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());

    // Lets the write finish, and only then may the sheet close.
    work.runAll();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(queuedPayees(m_checking), (QStringList{QStringLiteral("Bike Shop"), QStringLiteral("Bakery")}));
}

TEST_F(ImportStatementSheetTest, AFileReadBeforeTheLastOneIsNotShownWhenItArrivesLate) {
    quillfen::testing::ManualExecutor work;
    ImportStatementSheet sheet(m_fixture.state(), m_fixture.vault(), m_checking, nullptr, work.executor());
    sheet.show();
    sheet.viewModel().openFiles({m_files.write(QStringLiteral("first.csv"), quillfen::importtest::kCsv)});
    sheet.viewModel().openFiles({m_files.write(QStringLiteral("second.qif"), quillfen::importtest::kQif)});
    ASSERT_EQ(work.pendingCount(), 2U);
    // The second file is finished first. That takes it off the list, so the first file is at index
    // 0 for the next call and arrives last.
    work.run(1);
    work.run(0);
    EXPECT_EQ(text(sheet, "fileNameLabel"), QStringLiteral("second.qif"));
    EXPECT_EQ(previewPayees(sheet), (QStringList{QStringLiteral("Bike Shop"), QStringLiteral("Bakery")}));
    // The mapping box would show if the late CSV file had been taken over.
    EXPECT_FALSE(child<QGroupBox>(sheet, "csvMappingBox")->isVisible());
    // The discarded result must not leave the sheet looking busy.
    EXPECT_FALSE(child<QWidget>(sheet, "busyRow")->isVisible());
}

TEST_F(ImportStatementSheetTest, AMappingChangeMadeWhileTheNextFileIsReadIsNotShownForIt) {
    quillfen::testing::ManualExecutor work;
    ImportStatementSheet sheet(m_fixture.state(), m_fixture.vault(), m_checking, nullptr, work.executor());
    sheet.show();
    // This file is read to its end, so that there is a mapping on screen to change during the next
    // read.
    sheet.viewModel().openFiles({m_files.write(QStringLiteral("first.csv"), quillfen::importtest::kCsv)});
    work.runAll();
    ASSERT_TRUE(child<QGroupBox>(sheet, "csvMappingBox")->isVisible());

    sheet.viewModel().openFiles({m_files.write(QStringLiteral("second.qif"), quillfen::importtest::kQif)});
    // The first file's mapping is still on screen while the second is read.
    child<QCheckBox>(sheet, "invertAmountsCheck")->click();
    ASSERT_EQ(work.pendingCount(), 2U) << "the read and the re-parse of the first file";
    // Runs in the order of queuing: first the read of the QIF file, then the re-parse of the CSV
    // file. The second call is at index 0 again because the first took its entry away. The
    // re-parse ends last but belongs to a file that is no longer the current one.
    work.run(0);
    work.run(0);

    EXPECT_EQ(text(sheet, "fileNameLabel"), QStringLiteral("second.qif"));
    EXPECT_EQ(previewPayees(sheet), (QStringList{QStringLiteral("Bike Shop"), QStringLiteral("Bakery")}));
    EXPECT_FALSE(child<QWidget>(sheet, "busyRow")->isVisible());
    ASSERT_TRUE(child<QPushButton>(sheet, "importButton")->isEnabled());
    child<QPushButton>(sheet, "importButton")->click();
    // Staging is checked too, since the lines that go to the queue must be those of the file on
    // screen.
    work.runAll();
    EXPECT_EQ(queuedPayees(m_checking), (QStringList{QStringLiteral("Bike Shop"), QStringLiteral("Bakery")}));
}

TEST_F(ImportStatementSheetTest, ACSVFileShowsItsMappingAndWholePreviewWithoutScrollingOnACommonWindow) {
    // The fit holds with the font the set-up gives and with the common others where installed,
    // and with a larger one standing for a wider face.
    const QFont original = QApplication::font();
    std::vector<QFont> fonts{original};
    for (const char* family : {"Noto Sans", "DejaVu Sans", "Liberation Sans"}) {
        // A family that is not installed would be replaced by another face without notice, and the
        // case would test nothing new.
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            QFont other = original;
            other.setFamilies({QString::fromLatin1(family)});
            fonts.push_back(other);
        }
    }
    QFont larger = original;
    larger.setPointSizeF(original.pointSizeF() + 2);
    fonts.push_back(larger);
    for (const QFont& font : fonts) {
        SCOPED_TRACE((font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF())).toStdString());
        // Set before the window and the sheet are made, so that they are laid out in this font
        // from the start.
        QApplication::setFont(font);
        QWidget window;
        window.resize(1260, 820);
        auto sheet = makeSheet(m_checking, &window);
        // Nine good lines, dated 03/01/2024 to 03/09/2024, are more than the preview lists. The
        // bad line added below brings a warning, which takes up room as well.
        QByteArray csv = "Date,Description,Amount\n";
        for (int day = 1; day <= 9; ++day)
            csv += "03/0" + QByteArray::number(day) + "/2024,Shop " + QByteArray::number(day) + ",-" +
                   QByteArray::number(day) + ".00\n";
        choose(*sheet, {m_files.write(QStringLiteral("march.csv"), csv + "bad,Broken,1\n")});
        // The rows the file brought appear a turn of the event loop after they were laid out (a
        // widget added to a shown layout is shown by a queued call), and the sheet fits itself to
        // them when the form's layout request that follows has run.
        const auto previewRows = [&] { return sheet->findChildren<QWidget*>(QStringLiteral("previewRow")); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QWidget*> rows = previewRows();
                return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](QWidget* row) { return row->isVisible(); }) &&
                       sheet->height() > ImportStatementSheet::kSize.height();
            },
            5000));
        ASSERT_TRUE(child<QGroupBox>(*sheet, "csvMappingBox")->isVisible());
        // The preview stops at six rows, though nine lines were read.
        EXPECT_EQ(previewRows().size(), 6);
        // At the usual size the whole form shows; larger, the sheet scrolls only once it takes all
        // the room the window leaves.
        const auto scrolls = [&] { return child<QScrollArea>(*sheet, "contentScroll")->verticalScrollBar()->isVisible(); };
        // The other families keep the original size and must show everything. Only the larger font
        // may scroll, and then only at 820 - 20 = 800 px, the full height the window allows.
        if (font.pointSizeF() == original.pointSizeF())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !scrolls(); }, 2000));
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return !scrolls() || sheet->height() == 820 - 20; }, 2000));
        EXPECT_FALSE(child<QScrollArea>(*sheet, "contentScroll")->horizontalScrollBar()->isVisible());
        EXPECT_GT(sheet->height(), ImportStatementSheet::kSize.height());
        EXPECT_LE(sheet->height(), 820 - 20);
        EXPECT_LE(sheet->width(), 1260 - 20);
        // Pickers under each other start on one line.
        const auto left = [&](const char* name) { return child<QWidget>(*sheet, name)->mapTo(sheet.get(), QPoint()).x(); };
        EXPECT_EQ(left("accountPicker"), left("encodingPicker"));
        EXPECT_EQ(left("dateColumnPicker"), left("payeeColumnPicker"));
        EXPECT_EQ(left("dateColumnPicker"), left("amountColumnPicker"));
        EXPECT_EQ(left("dateFormatPicker"), left("memoColumnPicker"));
        EXPECT_EQ(left("dateFormatPicker"), left("numberColumnPicker"));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        ASSERT_TRUE(QDir().mkpath(folder));
        // One font is enough for the pictures and the check in the smallest window.
        if (font == original) {
            EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet.png")));
            sheet->hide();
            // The smallest main window leaves less room: the sheet stays inside it and scrolls.
            window.resize(quillfen::MainWindow::kMinimumSize);
            sheet->show();
            // The sheet was hidden before the window shrank, so on showing it has to fit the new
            // size.
            EXPECT_LE(sheet->height(), quillfen::MainWindow::kMinimumSize.height() - 20);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return child<QScrollArea>(*sheet, "contentScroll")->verticalScrollBar()->isVisible(); }));
            EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-minimum.png")));
        }
        sheet->hide();
    }
    QApplication::setFont(original);
}

// A payee of any length or script gives way in the preview, shortened with an ellipsis and kept
// whole as its tool tip, beside amounts of seven figures that show whole: in the least window and on
// a large screen, in US English and German.
TEST_F(ImportStatementSheetTest, APreviewsLongPayeesGiveWayToWholeAmounts) {
    const QString longPayee =
        QStringLiteral("Oakridge Properties Residential Leasing Management LLC & Northside Partners Inc.");
    ASSERT_EQ(longPayee.size(), 80);
    const QString chinese = QStringLiteral("北京朝阳区国贸商城星巴克咖啡旗舰店有限公司北京朝阳区国贸商城星巴克咖啡旗舰店有限公司");
    // Three lines: a Latin name with spaces, a Chinese one without, and a short name that leaves
    // its row plenty of room.
    const QByteArray csv = "Date,Description,Amount\n03/01/2024," + longPayee.toUtf8() + ",-1250000.00\n03/02/2024," +
                           chinese.toUtf8() + ",98765.43\n03/03/2024,Bakery,-7.89\n";
    const QUrl file = m_files.write(QStringLiteral("long-names.csv"), csv);
    // Keeps the default locale found at the start and sets it again however the test ends, also
    // when a failed ASSERT leaves it early.
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    struct Case {
        QLocale locale;
        QStringList amounts;
    };
    // Counts the shortened names over all windows. Which window shortens one depends on the font,
    // so only the total is checked at the end.
    int shortened = 0;
    for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates),
                               {QStringLiteral("-$1,250,000.00"), QStringLiteral("+$98,765.43"), QStringLiteral("-$7.89")}},
                          Case{QLocale(QLocale::German, QLocale::Germany),
                               {QStringLiteral("-1.250.000,00\u00A0$"), QStringLiteral("+98.765,43\u00A0$"),
                                QStringLiteral("-7,89\u00A0$")}}}) {
        QLocale::setDefault(c.locale);
        for (const QSize size : {quillfen::MainWindow::kMinimumSize, QSize(1600, 1000)}) {
            const QString where = QStringLiteral("%1 %2x%3").arg(c.locale.name()).arg(size.width()).arg(size.height());
            SCOPED_TRACE(where.toStdString());
            QWidget window;
            window.resize(size);
            window.show();
            auto sheet = makeSheet(m_checking, &window);
            choose(*sheet, {file});
            ASSERT_TRUE(previewShown(*sheet, 3));
            QApplication::processEvents();
            // previewPayees reads the full names, so this holds even where the label shows an
            // ellipsis.
            EXPECT_EQ(previewPayees(*sheet), (QStringList{longPayee, chinese, QStringLiteral("Bakery")}));
            quillfen::testing::expectNoSidewaysScroll(*sheet);
            quillfen::testing::expectInsideScrollingColumns(*sheet);
            const QList<QLabel*> payees = sheet->findChildren<QLabel*>(QStringLiteral("previewPayee"));
            for (const QLabel* payee : payees) {
                quillfen::testing::expectLabelWhole(*payee, payee->property("wholeName").toString().toStdString());
                EXPECT_FALSE(payee->toolTip().isEmpty());
            }
            // A name gives way exactly where its room is narrower than it, which depends on the
            // face and on the amounts beside it: the one of 80 letters beside German amounts in the
            // least window in the faces the tests draw in, in every window in a wide face like
            // DejaVu Sans. The amounts never give way.
            ASSERT_EQ(payees.size(), 3);
            for (const QLabel* payee : payees) {
                const bool whole = payee->text() == payee->property("wholeName").toString();
                // Checks both directions: a name with enough room must not be shortened, and one
                // without it must be.
                EXPECT_EQ(whole, payee->width() >= payee->sizeHint().width())
                    << payee->text().toStdString() << " in " << payee->width() << " px";
                shortened += whole ? 0 : 1;
            }
            QStringList amounts;
            for (const QLabel* amount : sheet->findChildren<QLabel*>(QStringLiteral("previewAmount"))) {
                amounts << amount->text();
                // The column of amounts gets its full width first; the payees have to do with what
                // is left.
                quillfen::testing::expectLabelWhole(*amount, amount->text().toStdString());
            }
            EXPECT_EQ(amounts, c.amounts);
            // Scrolls the rows into view, so that the small window's picture shows them and not
            // the top of the form.
            child<QScrollArea>(*sheet, "contentScroll")->ensureWidgetVisible(child<QWidget>(*sheet, "previewRows"));
            QApplication::processEvents();
            EXPECT_TRUE(sheet->grab().save(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/artifacts/import-statement-long-payees-%1-%2x%3.png")
                                               .arg(c.locale.name())
                                               .arg(size.width())
                                               .arg(size.height())));
        }
    }
    // With no name shortened the checks above would have passed without meeting the case they are
    // for.
    EXPECT_GT(shortened, 0) << "no name gave way in any window";
}

// The date form picked for the file is named as the file writes its dates, and the sheet offers
// the forms whose year the rest of the file gives.
TEST_F(ImportStatementSheetTest, TheDateFormatIsNamedAsTheFileWritesItsDates) {
    struct Case {
        const char* name;
        QUrl file;
        const char* shown;
    };
    // The folder is a string macro from the build, joined with the literal at compile time. Two
    // cases take more than the date itself: 03/06 gets its year 2024 from the period line above
    // the header, and the Republic of China year 113 is 113 + 1911 = 2024.
    const QString statements = QStringLiteral(LEDRA_TEST_FIXTURES_DIR "/statements/");
    for (const Case& c : {
             Case{"an Indian bank's 01/04/24", QUrl::fromLocalFile(statements + QStringLiteral("in-lakh-withdrawal.csv")),
                  "DD/MM/YY (20/02/19)"},
             Case{"a German bank's 20.03.24",
                  m_files.write(QStringLiteral("dots.csv"), "Datum;Text;Betrag\n20.03.24;Miete;-850,00\n25.03.24;Lohn;2000,00\n"),
                  "DD.MM.YY (20.02.19)"},
             Case{"day first with dashes",
                  m_files.write(QStringLiteral("dashes.csv"), "Date,Payee,Amount\n15-03-2024,Shop,-3.00\n20-03-2024,Cafe,-4.00\n"),
                  "DD-MM-YYYY (European)"},
             Case{"a day and a month under the period",
                  m_files.write(QStringLiteral("period.csv"), "Period,01/06/2024 - 30/06/2024\nDate,Payee,Amount\n"
                                                             "03/06,Shop,-3.00\n15/06,Cafe,-4.00\n"),
                  "DD/MM (year of the period)"},
             Case{"Republic of China years",
                  m_files.write(QStringLiteral("roc.csv"), "Date,Payee,Amount\n113/06/03,Shop,-3.00\n113/06/15,Cafe,-4.00\n"),
                  "YYY/MM/DD (ROC, 113/06/03)"},
         }) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1600, 1000);
        auto sheet = makeSheet(m_checking, &window);
        choose(*sheet, {c.file});
        auto* picker = child<QComboBox>(*sheet, "dateFormatPicker");
        // Compared as UTF-8 text with the name of the chosen item, so the suggestion and its
        // wording are checked together.
        EXPECT_EQ(picker->currentText(), QString::fromUtf8(c.shown));
        // The fixture file has six lines to preview and each file written here has two. A wrong
        // date form would turn lines into warnings and lower the count.
        EXPECT_EQ(previewPayees(*sheet).size(), c.file.fileName() == u"in-lakh-withdrawal.csv" ? 6 : 2);
        if (c.file.fileName() == u"roc.csv") {
            // The longest name shows whole in the least window too.
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(previewShown(*sheet, 2));
            EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-roc-dates.png")));
            saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-roc-dates-minimum.png"));
            // The picker is at least as wide as it asks to be, so its longest name is not cut off.
            EXPECT_GE(picker->width(), picker->sizeHint().width());
        }
    }
}

// A Vietnamese statement of whole đồng grouped by full stops, under account facts and over its totals:
// the sheet says the amounts are whole, and the sentence shows whole in the least window too.
TEST_F(ImportStatementSheetTest, WholeAmountsGroupedByFullStopsAreSaidToBeWhole) {
    QWidget window;
    window.resize(1600, 1000);
    auto sheet = makeSheet(m_checking, &window);
    choose(*sheet, {m_files.write(QStringLiteral("saoke.csv"), ledra::fixtures::kVietnameseSummaryCsv)});
    auto* notes = child<QLabel>(*sheet, "csvNotesLabel");
    EXPECT_EQ(notes->text(),
              QStringLiteral("Amounts are read as whole units, full stops grouping the thousands (4.500.000)."));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(previewShown(*sheet, 5));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-whole-dong.png")));
    saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-whole-dong-minimum.png"));
    // A wrapped label needs more height as it gets narrower. The label must be as high as its text
    // needs at the present width, or the last line would be cut.
    EXPECT_GE(notes->height(), notes->heightForWidth(notes->width()));
}

TEST_F(ImportStatementSheetTest, AReadFileShowsItsLinesAndTheLineItCouldNotRead) {
    auto sheet = makeSheet(m_checking);
    // The bad line comes after the three good ones, so it is in row 5 when the header is counted
    // as row 1.
    choose(*sheet, {m_files.write(QStringLiteral("march.csv"), quillfen::importtest::kCsv + "bad,Broken,1\n")});
    // The file read: its three lines, and the warning of the line that was not.
    EXPECT_EQ(text(*sheet, "fileNameLabel"), QStringLiteral("march.csv"));
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Corner Cafe"), QStringLiteral("Acme Payroll"),
                                                  QStringLiteral("Green Grocer")}));
    EXPECT_EQ(text(*sheet, "warningsLabel"), QStringLiteral("Row 5: could not parse date."));
    // A line that could not be read is only a warning: the others can still be imported.
    EXPECT_TRUE(child<QPushButton>(*sheet, "importButton")->isEnabled());
}

TEST_F(ImportStatementSheetTest, EachAccountOfAMultiAccountFileIsMappedOnItsOwnRow) {
    // Opened without an account, so that nothing but the file itself could propose a target.
    auto sheet = makeSheet(std::nullopt);
    choose(*sheet, {m_files.write(QStringLiteral("download.ofx"), ledra::fixtures::kTwoAccountOfx)});
    ASSERT_TRUE(child<QWidget>(*sheet, "fileAccountsBox")->isVisible());
    EXPECT_FALSE(child<QComboBox>(*sheet, "accountPicker")->isVisible()) << "one target does not fit two accounts";
    // One picker for each account in the file, in the file's order.
    const QList<QComboBox*> pickers = sheet->findChildren<QComboBox*>(QStringLiteral("fileAccountPicker"));
    ASSERT_EQ(pickers.size(), 2);
    // Neither number is known to the vault: nothing is proposed, and the rows say so.
    for (QComboBox* picker : pickers)
        EXPECT_EQ(picker->currentText(), QStringLiteral("Do Not Import"));
    const QList<QLabel*> notices = sheet->findChildren<QLabel*>(QStringLiteral("fileAccountNotice"));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0]->text(),
              QStringLiteral("No account in this vault ends in 2333; choose one, or leave it out."));
    auto* import = child<QPushButton>(*sheet, "importButton");
    EXPECT_FALSE(import->isEnabled());

    // One mapped account is enough to import. The other stays at "Do Not Import", and its lines
    // are left out.
    pick(pickers[0], QStringLiteral("Everyday Checking (Checking)"));
    EXPECT_TRUE(import->isEnabled());
    EXPECT_FALSE(notices[0]->isVisible());
    import->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
    // Only the first account's lines are staged.
    EXPECT_EQ(queuedPayees(m_checking), (QStringList{QStringLiteral("Grocer"), QStringLiteral("Streaming")}));
    // The account that was not picked gets nothing.
    EXPECT_TRUE(queuedPayees(m_card).isEmpty());
}

TEST_F(ImportStatementSheetTest, AGermanExportShowsItsHeaderRowAndSignColumnAndACardFileItsPositiveAmounts) {
    QWidget window;
    window.resize(1600, 1000);
    auto sheet = makeSheet(m_checking, &window);
    choose(*sheet, {m_files.write(QStringLiteral("umsaetze.csv"), ledra::fixtures::kCooperativeBankCsv)});
    auto* skip = child<QSpinBox>(*sheet, "skipRowsSpin");
    // Five rows of the bank's own text stand above the header, and the sheet found that number by
    // itself.
    EXPECT_EQ(skip->value(), 5);
    // This item has a number and no header name after it, unlike items such as "Col 7: Fee".
    EXPECT_EQ(child<QComboBox>(*sheet, "signColumnPicker")->currentText(), QStringLiteral("Column 13"));
    EXPECT_FALSE(child<QLabel>(*sheet, "allPositiveLabel")->isVisible());
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Stadtwerke Musterstadt"),
                                                  QStringLiteral("Arbeitgeber GmbH"),
                                                  QStringLiteral("B\u00e4ckerei M\u00fcller")}));
    // The rows before the header are set from the keyboard.
    skip->setFocus();
    // One step down leaves 4 and the step up brings back 5. Each step parses the file again, so
    // each is followed by a wait.
    QTest::keyClick(skip, Qt::Key_Down);
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_EQ(sheet->viewModel().skipRows(), 4);
    QTest::keyClick(skip, Qt::Key_Up);
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_EQ(sheet->viewModel().skipRows(), 5);
    // The preview's rows are in the picture.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(previewShown(*sheet, 3));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-german-bank.png")));

    // The same sheet takes a second file, which also shows that the settings of the first do not
    // stay behind.
    choose(*sheet, {m_files.write(QStringLiteral("card.csv"), ledra::fixtures::kUnsignedCardCsv)});
    auto* notice = child<QLabel>(*sheet, "allPositiveLabel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), QStringLiteral("Every amount in this file is money in. Card files often write charges "
                                             "without a sign: if these are charges, choose Invert amounts."));
    EXPECT_TRUE(previewShown(*sheet, 3));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-positive-card.png")));
    saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-positive-card-minimum.png"));
    // Inverting answers the question the notice asks, so the notice has to go.
    child<QCheckBox>(*sheet, "invertAmountsCheck")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }));
}

// A card issuer's file for the card account: Invert amounts is ticked by the sheet, the line beside
// it says so, and the box unticks from the keyboard.
TEST_F(ImportStatementSheetTest, ACardIssuersFileHasInvertAmountsTickedAndSaidSo) {
    QWidget window;
    window.resize(1600, 1000);
    // Opened for a credit card account, unlike the card file above, which was read for a checking
    // account and got no tick.
    auto sheet = makeSheet(m_card, &window);
    QByteArray file = ledra::fixtures::kCardIssuerCsv;
    // A payee of 54 characters.
    file.replace("SHELL OIL 57442 AUSTIN TX", "SHELL OIL 57442 NORTH LAMAR BOULEVARD ROUND ROCK TX US");
    choose(*sheet, {m_files.write(QStringLiteral("activity.csv"), file)});
    auto* invert = child<QCheckBox>(*sheet, "invertAmountsCheck");
    auto* notice = child<QLabel>(*sheet, "allPositiveLabel");
    // Nobody has clicked the box: the tick comes from reading the file.
    EXPECT_TRUE(invert->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), QStringLiteral("Charges in this file are written as money in, as card issuers write "
                                             "them, so Invert amounts is ticked."));
    // Looks the labels up at each call, because the amounts are read both before and after the
    // file is parsed again.
    const auto amounts = [&] {
        QStringList shown;
        for (QLabel* label : sheet->findChildren<QLabel*>(QStringLiteral("previewAmount")))
            shown << label->text();
        return shown;
    };
    ASSERT_TRUE(previewShown(*sheet, 5));
    // With the tick, amounts written as money in show as money out, so 54.20 becomes -$54.20.
    // Credits such as the payment of 500.00 turn into money in.
    EXPECT_EQ(amounts(), (QStringList{QStringLiteral("-$54.20"), QStringLiteral("-$38.00"), QStringLiteral("+$500.00"),
                                      QStringLiteral("+$23.99"), QStringLiteral("-$15.49")}));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-card-issuer.png")));
    saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-card-issuer-minimum.png"));

    // The space bar works the check box only while it has focus.
    invert->setFocus();
    QTest::keyClick(invert, Qt::Key_Space);
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_FALSE(invert->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }));
    ASSERT_TRUE(previewShown(*sheet, 5));
    // Without the tick the first charge shows as it stands in the file, as money in.
    EXPECT_EQ(amounts().front(), QStringLiteral("+$54.20"));
}

TEST_F(ImportStatementSheetTest, AMobileBankFileShowsItsFeeColumnWhichTheKeyboardCanSetToNone) {
    QWidget window;
    window.resize(1600, 1000);
    auto sheet = makeSheet(m_checking, &window);
    choose(*sheet, {m_files.write(QStringLiteral("account-statement.csv"), ledra::fixtures::kMobileBankCsv)});
    auto* fee = child<QComboBox>(*sheet, "feeColumnPicker");
    EXPECT_TRUE(fee->isVisible());
    // The fee column was found from its header, and the item gives its position and its name.
    EXPECT_EQ(fee->currentText(), QStringLiteral("Col 7: Fee"));
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Top-Up by *4417"), QStringLiteral("Lidl"),
                                                  QStringLiteral("Cash at Sparkasse"), QStringLiteral("Uber")}));
    // A row the bank marks as reverted was never booked. It is left out of the preview and
    // reported, so that the missing line is explained.
    EXPECT_EQ(text(*sheet, "warningsLabel"), QStringLiteral("Skipped 1 row not booked (\"REVERTED\")."));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(previewShown(*sheet, 4));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-fee-column.png")));
    saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-fee-column-minimum.png"));

    // "None" is the first item of the menu.
    fee->setFocus();
    // Home goes to the first item without opening the menu, and the change parses the file again.
    QTest::keyClick(fee, Qt::Key_Home);
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_EQ(fee->currentText(), QStringLiteral("None"));
    // "None" is stored as no column at all, not as a column number.
    EXPECT_EQ(sheet->viewModel().column(ImportStatementViewModel::ColumnField::fee), std::nullopt);
    ASSERT_TRUE(sheet->viewModel().parsedStatement());
    // Index 2 is the third line, the cash withdrawal. Without a fee column its amount is the plain
    // 200 dollars out.
    EXPECT_EQ(sheet->viewModel().parsedStatement()->transactions.at(2).amount, -(200_dollars));
}

TEST_F(ImportStatementSheetTest, EachAccountOfATwoAccountQIFIsChosenByKeyboardAndStagedTogether) {
    QWidget window;
    window.resize(1600, 1000);
    auto sheet = makeSheet(std::nullopt, &window);
    choose(*sheet, {m_files.write(QStringLiteral("export.qif"), ledra::fixtures::kTwoAccountQif)});
    ASSERT_TRUE(child<QWidget>(*sheet, "fileAccountsBox")->isVisible());
    const QList<QComboBox*> pickers = sheet->findChildren<QComboBox*>(QStringLiteral("fileAccountPicker"));
    ASSERT_EQ(pickers.size(), 2);
    // The preview lists the lines of both accounts one after the other, before either has a
    // target.
    EXPECT_EQ(previewPayees(*sheet), (QStringList{QStringLiteral("Stadtwerke"), QStringLiteral("Gehalt"),
                                                  QStringLiteral("Markt")}));
    EXPECT_FALSE(child<QLabel>(*sheet, "warningsLabel")->isVisible()) << "no account is left out";

    // The first account's own menu, then the next one's, from the keyboard alone.
    pickers[0]->setFocus();
    // The menu starts at "Do Not Import", so one step down reaches the first account.
    QTest::keyClick(pickers[0], Qt::Key_Down);
    EXPECT_EQ(pickers[0]->currentText(), QStringLiteral("Everyday Checking (Checking)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Two steps down go past the first account to the second.
    QTest::keyClick(pickers[1], Qt::Key_Down);
    QTest::keyClick(pickers[1], Qt::Key_Down);
    EXPECT_EQ(pickers[1]->currentText(), QStringLiteral("Travel Card (Credit Card)"));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The preview's rows, shown a turn of the event loop after they are made, are in the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QList<QWidget*> rows = sheet->findChildren<QWidget*>(QStringLiteral("previewRow"));
        return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [](QWidget* row) { return row->isVisible(); });
    }));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-two-account-qif.png")));
    sheet->hide();
    // Changed while the sheet is hidden, so that it takes the smaller size when it is shown again.
    window.resize(quillfen::MainWindow::kMinimumSize);
    sheet->show();
    EXPECT_LE(sheet->height(), quillfen::MainWindow::kMinimumSize.height() - 20);
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-two-account-qif-minimum.png")));

    auto* import = child<QPushButton>(*sheet, "importButton");
    ASSERT_TRUE(import->isEnabled());
    import->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }));
    // One click stages both accounts, and each queue holds only the lines of its own account.
    EXPECT_EQ(queuedPayees(m_checking), (QStringList{QStringLiteral("Stadtwerke"), QStringLiteral("Gehalt")}));
    EXPECT_EQ(queuedPayees(m_card), QStringList{QStringLiteral("Markt")});
}

TEST_F(ImportStatementSheetTest, TheSheetShowsHowTheTextWasRead) {
    auto sheet = makeSheet(m_checking);
    choose(*sheet, {m_files.write(QStringLiteral("export.qif"), ledra::fixtures::kDayFirstQif)});
    // QIF dates do not say whether the day or the month comes first, so the sheet offers the order
    // as a choice and shows the one it found.
    auto* order = child<QComboBox>(*sheet, "dateOrderPicker");
    ASSERT_TRUE(order->isVisible());
    EXPECT_EQ(order->currentText(), QStringLiteral("Day first (DD/MM/YY)"));
    EXPECT_EQ(child<QComboBox>(*sheet, "encodingPicker")->currentText(), QStringLiteral("UTF-8"));
    pick(order, QStringLiteral("Month first (MM/DD/YY)"));
    // Another order parses the file again.
    ASSERT_TRUE(waitUntilIdle(sheet->viewModel()));
    EXPECT_EQ(previewPayees(*sheet), QStringList{QStringLiteral("Bakery")});

    choose(*sheet, {m_files.write(QStringLiteral("kb.csv"), ledra::fixtures::kEucKrCsv)});
    // The order picker belongs to the QIF file and must disappear for a CSV file, which has its
    // date format in the mapping.
    EXPECT_FALSE(order->isVisible());
    // The encoding was recognised from the bytes and is shown, so the user can see how the names
    // were read and change it.
    EXPECT_EQ(child<QComboBox>(*sheet, "encodingPicker")->currentText(), QStringLiteral("EUC-KR"));
    EXPECT_EQ(child<QComboBox>(*sheet, "delimiterPicker")->currentText(), QStringLiteral("Comma"));

    choose(*sheet, {m_files.write(QStringLiteral("umsaetze.csv"), ledra::fixtures::kSemicolonDecimalCommaCsv)});
    // The delimiter is found anew for every file: a comma before, a semicolon now.
    EXPECT_EQ(child<QComboBox>(*sheet, "delimiterPicker")->currentText(), QStringLiteral("Semicolon"));
    EXPECT_EQ(text(*sheet, "csvNotesLabel"), QStringLiteral("Amounts are read with a decimal comma (1.234,56)."));
}

// Digits in a file's name that no account ends in say nothing; the account line names the account
// once one is picked, and says nothing more of the file.
TEST_F(ImportStatementSheetTest, TheAccountLineNamesTheAccountPickedNotTheDigitsOfTheFileName) {
    auto sheet = makeSheet(std::nullopt);
    // The file name ends in four digits that could pass for the end of an account number, and the
    // sheet has no account to start with.
    choose(*sheet, {m_files.write(QStringLiteral("umsaetze-dezember-1252.csv"), quillfen::importtest::kCsv)});
    auto* line = child<QLabel>(*sheet, "accountNoticeLabel");
    // isVisibleTo asks whether the label itself is hidden within the sheet, whatever the state of
    // the window.
    EXPECT_TRUE(line->isVisibleTo(sheet.get()));
    EXPECT_EQ(line->text(), QStringLiteral("Choose the target account."));
    pick(child<QComboBox>(*sheet, "accountPicker"), QStringLiteral("Travel Card (Credit Card)"));
    // Follows the pick at once, without waiting for any work.
    EXPECT_EQ(line->text(), QStringLiteral("The lines go into Travel Card."));
    EXPECT_TRUE(line->isVisibleTo(sheet.get()));
}

} // namespace

TEST_F(ImportStatementSheetTest, ABalanceTheAmountsDoNotCarryIsSaidBesideThePreview) {
    QWidget window;
    window.resize(1600, 1000);
    auto sheet = makeSheet(m_checking, &window);
    // A payee of 80 characters and a Chinese name without spaces; the balance is off on lines 2, 4 and 5.
    const QByteArray file = "Date,Payee,Amount,Balance\n"
                            "2024-03-01,ACME INTERNATIONAL LOGISTICS AND WAREHOUSING SERVICES PAYROLL DEPARTMENT MARCH 2024,"
                            "2500.00,3500.00\n"
                            "2024-03-02,\xe4\xb8\x8a\xe6\xb5\xb7\xe6\x98\x8e\xe8\xbf\x9c\xe7\xa7\x91\xe6\x8a\x80\xe6\x9c\x89"
                            "\xe9\x99\x90\xe5\x85\xac\xe5\x8f\xb8,-30.25,3400.00\n"
                            "2024-03-04,Bakery,-4.10,3395.90\n2024-03-05,Cafe,-3.00,3300.00\n2024-03-06,Shop,-10.00,3200.00\n";
    choose(*sheet, {m_files.write(QStringLiteral("balance.csv"), file)});
    auto* notice = child<QLabel>(*sheet, "balanceNoticeLabel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }));
    // Each balance is compared with the one stated on the line before. 3500.00 - 30.25 is 3469.75
    // and not 3400.00; 3400.00 - 4.10 is 3395.90, which fits; 3395.90 - 3.00 is 3392.90 and not
    // 3300.00; 3300.00 - 10.00 is 3290.00 and not 3200.00. That makes 3 lines. A running total
    // from the top would have counted the third line as well.
    EXPECT_EQ(notice->text(),
              QStringLiteral("The balance column does not follow these amounts on 3 lines: check the columns"));
    ASSERT_TRUE(previewShown(*sheet, 5));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The picture once the sheet has grown to its form: nothing squeezed.
    QWidget* content = child<QScrollArea>(*sheet, "contentScroll")->widget();
    // Once the content has at least its smallest fitting height, the layout no longer presses the
    // rows together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->height() >= content->minimumSizeHint().height(); }));
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/import-statement-sheet-balance-off.png")));
    saveAtTheLeastSize(window, *sheet, QStringLiteral("import-statement-sheet-balance-off-minimum.png"));
}
