// Every sheet with a date field keeps text that names no day as typed, and will not save it as
// some other day: a click on its save button, Return and the keypad's Enter all give the field's
// sentence, and nothing reaches the vault.

#include "AppTestSupport.h"
#include "BillsTestSupport.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Services/Bills/BillsService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/TypedDate.h"
#include "Views/Bills/OccurrenceActionSheet.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Common/DateField.h"
#include "Views/Common/SheetFrame.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Loans/LoanEditorSheet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <memory>
#include <utility>

namespace {

using namespace ledra::literals;
using quillfen::DateField;
using quillfen::SheetFrame;

// Gives the test an app state and vault with one checking account, and the helpers that open
// sheets on it, type into them and read the vault back as text. The text is taken before and after
// each step, so a save that slipped through shows as a difference without the test knowing which
// service the sheet writes to.
class UnreadableDateSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the id is kept; checking() looks the account up again, so a sheet made later gets
        // it as the vault holds it then.
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 1000_dollars);
        // A fatal failure here makes gtest skip the test body, which could do nothing without the
        // account.
        ASSERT_TRUE(m_fixture.waitForAccounts(1));
    }

    ledra::Account checking() {
        for (const ledra::Account& account : m_fixture.vault().accounts().fetchAllAccounts(true))
            if (account.id == m_checking)
                return account;
        // The ASSERT macros return void and cannot stand in a function with a result, so the
        // failure is recorded and an empty account handed back.
        ADD_FAILURE() << "no checking account";
        return {};
    }
    // No entry opens the sheet for a new transaction, an entry opens it for editing that one. The
    // callback writes whatever draft it is given straight to the vault, so nothing here hides a
    // save the sheet should have refused. It captures the fixture, so the sheet must not outlive
    // the test.
    std::unique_ptr<SheetFrame> transactionSheet(std::optional<ledra::RegisterEntry> entry) {
        return std::make_unique<quillfen::TransactionEditorSheet>(
            m_fixture.state(), checking(), std::move(entry), [this](const ledra::TransactionDraft& draft) {
                (void)m_fixture.vault().ledger().saveTransaction(draft);
                return true;
            });
    }
    // What the vault holds that any of the sheets could write: every line of the register with its
    // day, the series with their next days, the accounts and the loans.
    QString vaultText() {
        // Loans and accounts are only counted, and amounts are left out. A sheet added to the
        // cases must therefore change a day, a name, a memo or a count, or the last check of its
        // round sees no difference.
        QStringList text;
        for (const ledra::RegisterEntry& line : m_fixture.vault().ledger().fetchRegister(m_checking, {}))
            text << line.transaction.payeeName + u' ' + line.transaction.date.isoString() + u' ' +
                        line.transaction.memo.value_or(QString());
        for (const ledra::RecurringSeries& series : m_fixture.vault().bills().fetchAllSeries(true))
            text << series.name + u' ' + series.nextDueDate.isoString();
        text << QString::number(m_fixture.vault().accounts().fetchAllAccounts(true).size()) + QStringLiteral(" accounts");
        text << QString::number(m_fixture.vault().loans().fetchLoanSummaries().size()) + QStringLiteral(" loans");
        return text.join(u'\n');
    }
    static QLabel* shownErrorLine(QWidget& sheet) {
        // An empty label does not count, so a test can clear the line and then learn whether a new
        // refusal wrote to it. Nor does one in a closed sheet, as a child of a hidden window is
        // not visible.
        for (QLabel* label : sheet.findChildren<QLabel*>())
            if (label->property(SheetFrame::errorLineProperty).toBool() && label->isVisible() &&
                !label->text().isEmpty())
                return label;
        return nullptr;
    }
    // Whether the widget shows within the scroll areas it sits in, rather than scrolled away.
    static bool inView(QWidget* widget) {
        // Handling one layout or scroll event can post another, so a single pass might measure the
        // widget before it has come to rest.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(at)) {
                // The widget's corner is mapped into the viewport's coordinates: in a viewport 300
                // px tall, a label whose top is at 320 does not intersect it and is out of view. A
                // label partly shown counts as in view. The walk goes on to outer scroll areas, as
                // each can hide it.
                const QRect shown(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
                if (!scroll->viewport()->rect().intersects(shown))
                    return false;
            }
        return true;
    }
    template <typename W> static W* child(QWidget& sheet, const char* name) {
        auto* widget = sheet.findChild<W*>(QString::fromLatin1(name));
        // A missing child is reported by name and returned as null; the caller has to check before
        // using it.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void type(QLineEdit* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton);
        field->setFocus(Qt::MouseFocusReason);
        // Selected after the click, which would drop the selection, so that the keys replace the
        // old text: typing 12.50 a second time gives 12.50, not 12.5012.50.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    quillfen::testing::AppStateFixture m_fixture;
    QString m_checking;
};

struct SheetCase {
    const char* name;
    // A function rather than a sheet, because each locale needs a new one, built after the default
    // locale is set and from what the vault holds by then.
    std::function<std::unique_ptr<SheetFrame>()> make;
    // Fills in what the sheet needs besides the day, so that only the day keeps it from saving.
    std::function<void(SheetFrame&)> fillIn;
    const char* dateField;
    // The field typed in after the day.
    const char* otherField;
    const char* otherText;
    const char* saveButton;
};

// Takes six sheets through two locales. Each is given an impossible day and refused four times, by
// click, Return, keypad Enter and Space, with the vault compared each time; then a real day must
// save and close it.
TEST_F(UnreadableDateSheetsTest, ADayThatDoesNotExistIsKeptSaidAndNeverSaved) {
    // Puts a line in the register for the edit case, which opens the first line it finds and needs
    // one to be there.
    ledra::TransactionDraft draft;
    draft.accountId = m_checking;
    draft.date = ledra::LocalDate(2026, 3, 1);
    draft.payeeName = QStringLiteral("Corner Shop");
    draft.amount = -20_dollars;
    draft.kind = ledra::TransactionKind::withdrawal;
    (void)m_fixture.vault().ledger().saveTransaction(draft);
    const auto due = ledra::LocalDate::today().addingDays(4);
    (void)quillfen::testing::addSeries(m_fixture.vault(), m_checking, QStringLiteral("Internet"), -120_dollars, due);
    // Copied out of the list, which is gone at the end of this statement, while the sheets use the
    // occurrence in both passes.
    const ledra::ScheduledOccurrence occurrence = m_fixture.vault().bills().fetchUpcomingOccurrences(due).front();
    const auto typeInto = [](const char* name, const char* text) {
        return [name, text](SheetFrame& sheet) { type(child<QLineEdit>(sheet, name), QString::fromLatin1(text)); };
    };

    // The functions capture the test's locals by reference, so they are good only inside this
    // body.
    const SheetCase cases[] = {
        {"New Transaction", [&] { return transactionSheet(std::nullopt); }, typeInto("payeeField", "Grocer"),
         "dateField", "amountField", "12.50", "saveButton"},
        {"Edit Transaction",
         [&] { return transactionSheet(m_fixture.vault().ledger().fetchRegister(m_checking, {}).front()); },
         [](SheetFrame&) {}, "dateField", "memoField", "moved", "saveButton"},
        {"an expense item (a reimbursable line)", [&] { return transactionSheet(std::nullopt); },
         [](SheetFrame& sheet) {
             type(child<QLineEdit>(sheet, "payeeField"), QStringLiteral("Airline"));
             child<QCheckBox>(sheet, "reimbursableToggle")->setChecked(true);
         },
         "dateField", "amountField", "412.00", "saveButton"},
        {"New Scheduled Bill / Deposit",
         [&] {
             return std::make_unique<quillfen::RecurringSeriesEditorSheet>(m_fixture.state(), m_fixture.vault(),
                                                                           std::nullopt, nullptr);
         },
         typeInto("seriesNameField", "Rent"), "nextDueDateField", "amountField", "1450.00", "saveButton"},
        {"Enter Scheduled Transaction",
         [&] {
             return std::make_unique<quillfen::OccurrenceActionSheet>(
                 m_fixture.state(), m_fixture.vault(), occurrence, quillfen::OccurrenceActionSheet::Mode::enter,
                 nullptr);
         },
         [](SheetFrame&) {}, "dateField", "numberField", "1042", "actionButton"},
        {"a new loan",
         [&] {
             return std::make_unique<quillfen::LoanEditorSheet>(m_fixture.state(), m_fixture.vault(), std::nullopt,
                                                                nullptr);
         },
         typeInto("loanNameField", "Home Loan"), "originationDateField", "principalField", "250000.00",
         "saveButton"},
    };
    // A default QLocale is the default in force now. The guard puts it back also when an ASSERT
    // leaves the test early, so later tests do not run in a British locale.
    const QLocale previous;
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    // The same day that is not, as each locale writes it.
    // The refusal gives an example and the form in words, for the example is today's date.
    const std::tuple<QLocale, QString, QString> locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("2/31/2026"),
         QStringLiteral(", month/day/year.")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("31/02/2026"),
         QStringLiteral(", day/month/year.")}};
    // Counted up before use, so the mending day is today + 11 in the first pass and today + 12 in
    // the second.
    int pass = 0;
    for (const auto& [locale, impossible, form] : locales) {
        QLocale::setDefault(locale);
        ++pass;
        // The message is checked by its start and its end, because the example between them
        // changes with the day the test runs.
        const QString sentence = u'\u201C' + impossible + QStringLiteral("\u201D is not a date. Type a date like ");
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const SheetCase& c = cases[index];
            SCOPED_TRACE(locale.name().toStdString() + " " + c.name);
            // Taken anew for each case, since the sheets before it have ended with a real save.
            const QString before = vaultText();
            std::unique_ptr<SheetFrame> sheet = c.make();
            sheet->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
            c.fillIn(*sheet);
            auto* date = child<DateField>(*sheet, c.dateField);
            auto* other = child<QLineEdit>(*sheet, c.otherField);
            auto* save = child<QPushButton>(*sheet, c.saveButton);
            ASSERT_TRUE(date && other && save);

            type(date, impossible);
            type(other, QString::fromLatin1(c.otherText));
            EXPECT_EQ(date->text(), impossible) << "the sheet showing its form again keeps it";
            EXPECT_TRUE(date->isRefused());

            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(date->text(), impossible);
            QLabel* line = shownErrorLine(*sheet);
            ASSERT_NE(line, nullptr) << "a refusal says why";
            EXPECT_TRUE(line->text().startsWith(sentence)) << line->text().toStdString();
            EXPECT_TRUE(line->text().endsWith(form)) << line->text().toStdString();
            EXPECT_TRUE(inView(line)) << "the sentence is not scrolled out of sight";
            // Asks the sheet for its own focus child, which holds even if the window is not the
            // active one.
            EXPECT_EQ(sheet->focusWidget(), date);
            EXPECT_EQ(vaultText(), before);
            // Pictures all six sheets in the American locale and only the first in the British
            // one; the locale in the file name keeps the two apart.
            if (index == 0 || locale.country() == QLocale::UnitedStates) {
                EXPECT_TRUE(sheet->grab().save(
                    artifacts.filePath(QStringLiteral("unreadable-date-%1-%2.png").arg(locale.name()).arg(index))));
            }

            // Return in another field presses the default button, and so does the keypad's Enter,
            // and Space the focused save button: the same refusal.
            for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                                 std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
                SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
                // Emptied first, so that a sentence found after the key was written by this
                // refusal and not left from the last.
                line->clear();
                // The refusal moved the focus to the date, so typing here again brings it back to
                // the other field before the key is pressed.
                type(other, QString::fromLatin1(c.otherText));
                QTest::keyClick(other, key, modifiers);
                EXPECT_TRUE(sheet->isVisible());
                EXPECT_EQ(date->text(), impossible);
                line = shownErrorLine(*sheet);
                ASSERT_NE(line, nullptr);
                EXPECT_TRUE(line->text().startsWith(sentence));
                EXPECT_EQ(vaultText(), before);
            }
            line->clear();
            save->setFocus(Qt::TabFocusReason);
            QTest::keyClick(save, Qt::Key_Space);
            EXPECT_TRUE(sheet->isVisible());
            ASSERT_NE(shownErrorLine(*sheet), nullptr);
            EXPECT_EQ(vaultText(), before);

            // A real day mends it: the sentence goes and the save goes through with that day (another
            // in each pass, so that an edit changes something).
            type(date, quillfen::TypedDate::format(ledra::LocalDate::today().addingDays(10 + pass)));
            // Checked before the save: typing a real day is enough to clear the sentence.
            EXPECT_EQ(shownErrorLine(*sheet), nullptr);
            QTest::keyClick(date, Qt::Key_Return);
            // The closed sheet can still be asked, as the unique_ptr owns it until the end of the
            // round.
            EXPECT_FALSE(sheet->isVisible());
            EXPECT_NE(vaultText(), before);
        }
    }
}

} // namespace
