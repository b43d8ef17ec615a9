/*
 * Checks the transaction editor's form as a plain value, with no vault and no event loop. A form
 * starts from blank() or from a saved entry, is changed field by field, and is turned into a draft
 * by draft(), which leaves out what the current kind and split mode do not show while the form
 * itself keeps it. The signed amount comes from the kind and the transfer direction, since the
 * text is taken as a magnitude. Further tests cover the choices offered, filling in from a
 * memorised payee, the vendor rule and the validation messages.
 */
#include "ViewModels/Ledger/TransactionEditorForm.h"

#include "ViewModels/Ledger/CategoryRanking.h"

#include "Models/Ledger/CategoryKind.h"

#include <gtest/gtest.h>

// Lets GoogleTest print a QString as text in failure messages. It stands in the global namespace
// because that is where QString lives and where argument-dependent lookup searches; inside
// quillfen it would not be found.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::TransactionKind;

ledra::AccountSummary summary(const QString& id, const QString& name, bool closed = false) {
    ledra::AccountSummary s;
    s.account.id = id;
    s.account.name = name;
    s.account.isClosed = closed;
    return s;
}

// The id doubles as the name, so a list of ids is enough to describe a result.
ledra::CategoryDisplayItem category(const QString& id, ledra::CategoryKind kind) {
    ledra::CategoryDisplayItem item;
    item.category.id = id;
    item.category.name = id;
    item.category.kind = kind;
    return item;
}

// Reduces the items to their ids in the order given, as the order is what the ranking test
// compares.
std::vector<QString> idsOf(const std::vector<ledra::CategoryDisplayItem>& items) {
    std::vector<QString> ids;
    for (const auto& item : items)
        ids.push_back(item.category.id);
    return ids;
}

TEST(TransactionEditorFormTest, ChoicesLeaveOutTheAccountItselfAndClosedOnesAndPutTheKindsSideFirst) {
    // Of the four accounts, "a" is the one being edited and "c" is closed, which leaves "b" and
    // "d" in their given order.
    const auto others = TransactionEditorForm::otherAccounts(
        {summary("a", "Checking"), summary("b", "Savings"), summary("c", "Old Card", true), summary("d", "Brokerage")},
        QStringLiteral("a"));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].name, QStringLiteral("Savings"));
    EXPECT_EQ(others[1].name, QStringLiteral("Brokerage"));
    // A blank form proposes the first of the other accounts for a transfer, and none when there is
    // no other account.
    EXPECT_EQ(TransactionEditorForm::blank({2024, 5, 1}, others).transferAccountId, QStringLiteral("b"));
    EXPECT_FALSE(TransactionEditorForm::blank({2024, 5, 1}, {}).transferAccountId);

    using ledra::CategoryKind;
    const std::vector<ledra::CategoryDisplayItem> tree{
        category("food", CategoryKind::expense), category("pay", CategoryKind::income),
        category("rent", CategoryKind::expense), category("gift", CategoryKind::income)};
    // Within each side the given order is kept: food stays before rent, and pay before gift. A
    // transfer is ranked like a withdrawal, with expenses first.
    const std::vector<QString> expenseFirst{"food", "rent", "pay", "gift"};
    EXPECT_EQ(idsOf(CategoryRanking::sided(tree, TransactionKind::withdrawal)), expenseFirst);
    EXPECT_EQ(idsOf(CategoryRanking::sided(tree, TransactionKind::transfer)), expenseFirst);
    EXPECT_EQ(idsOf(CategoryRanking::sided(tree, TransactionKind::deposit)),
              (std::vector<QString>{"pay", "gift", "food", "rent"}));
}

TEST(TransactionEditorFormTest, TheDraftCarriesOnlyWhatTheKindAndSplitModeShow) {
    TransactionEditorForm form = TransactionEditorForm::blank({2024, 5, 1}, {});
    form.payeeName = QStringLiteral("Typed Earlier");
    // The parentheses do not decide the sign. The same text gives -80 for the withdrawal below and
    // +80 for the incoming transfer further down.
    form.amountText = QStringLiteral("(80)");
    form.categoryId = QStringLiteral("food");
    form.classificationId = QStringLiteral("work");
    form.setReimbursable(true);
    form.expenseReportId = QStringLiteral("report");
    // The first switch to split mode seeds two rows: one that takes over the category, amount and
    // report entered so far, and a blank one.
    form.setSplitEnabled(true);
    ASSERT_EQ(form.splitRows.size(), 2u);
    EXPECT_EQ(form.splitRows[0].categoryId, QStringLiteral("food"));
    EXPECT_EQ(form.splitRows[0].amountText, QStringLiteral("(80)"));
    EXPECT_EQ(form.splitRows[0].expenseReportId, QStringLiteral("report"));
    EXPECT_EQ(form.splitRows[1].amountText, QString());
    // Off and on again brings back the same lines.
    const auto lines = form.splitRows;
    form.setSplitEnabled(false);
    form.setSplitEnabled(true);
    EXPECT_EQ(form.splitRows, lines);

    // Split: the lines carry the category, tag and report; the transaction carries none.
    auto draft = form.draft(QStringLiteral("acct"), std::nullopt, *form.signedAmount(), std::nullopt);
    EXPECT_EQ(draft.amount, MoneyAmount::dollars(-80));
    EXPECT_FALSE(draft.categoryId);
    EXPECT_FALSE(draft.classificationId);
    EXPECT_FALSE(draft.isReimbursable);
    // Two rows are in the form, but the blank one is left out of the draft.
    ASSERT_EQ(draft.splits.size(), 1u);
    // The line takes the sign of the transaction too, so "(80)" is stored as -80.
    EXPECT_EQ(draft.splits[0].amount, MoneyAmount::dollars(-80));
    EXPECT_TRUE(draft.splits[0].isReimbursable);
    EXPECT_FALSE(draft.splits[0].taxRelated);

    // A transfer left in split mode: no lines, no category, no flag, named after the other
    // account and the direction chosen now, never after the payee typed before.
    form.kind = TransactionKind::transfer;
    form.transferAccountId = QStringLiteral("savings");
    form.transferDirectionOutgoing = false;
    // The split rows are still held and split mode is still on. It is the kind that keeps them out
    // of the draft.
    draft = form.draft(QStringLiteral("acct"), QStringLiteral("t1"), *form.signedAmount(), QStringLiteral("Savings"));
    EXPECT_EQ(draft.id, QStringLiteral("t1"));
    // Incoming, so the 80 is positive and the name says "from".
    EXPECT_EQ(draft.amount, MoneyAmount::dollars(80));
    EXPECT_EQ(draft.payeeName, QStringLiteral("Transfer from Savings"));
    EXPECT_TRUE(draft.splits.empty());
    EXPECT_FALSE(draft.categoryId);
    EXPECT_FALSE(draft.isReimbursable);
    EXPECT_EQ(draft.transferAccountId, QStringLiteral("savings"));
    // An account this screen cannot name is named by the ledger; an unlinked transfer keeps its description.
    EXPECT_EQ(form.draft(QStringLiteral("acct"), std::nullopt, *form.signedAmount(), std::nullopt).payeeName,
              QString());
    // Without a linked account there is no name to build from, and the payee text typed at the
    // start is used after all.
    form.transferAccountId.reset();
    EXPECT_EQ(form.draft(QStringLiteral("acct"), std::nullopt, *form.signedAmount(), std::nullopt).payeeName,
              QStringLiteral("Typed Earlier"));

    // Split off: a transfer keeps the category and tag held from before; a withdrawal its flag.
    form.setSplitEnabled(false);
    form.transferAccountId = QStringLiteral("savings");
    draft = form.draft(QStringLiteral("acct"), std::nullopt, *form.signedAmount(), QStringLiteral("Savings"));
    EXPECT_EQ(draft.categoryId, QStringLiteral("food"));
    EXPECT_EQ(draft.classificationId, QStringLiteral("work"));
    EXPECT_FALSE(draft.isReimbursable);
    EXPECT_FALSE(draft.transferAccountId == std::nullopt);
    // The form still holds "savings" as the other account, yet a withdrawal's draft leaves it out.
    // The reimbursable flag, held back while this was a transfer, is in the draft again.
    form.kind = TransactionKind::withdrawal;
    draft = form.draft(QStringLiteral("acct"), std::nullopt, *form.signedAmount(), std::nullopt);
    EXPECT_FALSE(draft.transferAccountId);
    EXPECT_TRUE(draft.isReimbursable);
    EXPECT_EQ(draft.expenseReportId, QStringLiteral("report"));
    // An expense report belongs to a reimbursable transaction, so taking the flag away clears the
    // report as well.
    form.setReimbursable(false);
    EXPECT_FALSE(form.expenseReportId);
}

TEST(TransactionEditorFormTest, ASavedEntryFillsTheFormWithMagnitudesAndItsOwnLines) {
    ledra::RegisterEntry entry;
    entry.transaction.id = QStringLiteral("t1");
    entry.transaction.date = ledra::LocalDate(2024, 1, 31);
    entry.transaction.payeeName = QStringLiteral("Market");
    entry.transaction.amount = MoneyAmount::cents(-123456);
    entry.transaction.kind = TransactionKind::withdrawal;
    entry.transaction.isSplit = true;
    // Marked split but without lines: opens as a single-category transaction.
    TransactionEditorForm form = TransactionEditorForm::from(entry);
    EXPECT_FALSE(form.isSplitEnabled);
    EXPECT_TRUE(form.splitRows.empty());
    // -1234.56 becomes the plain text "1234.56", without sign or thousands separator. The minus
    // survives in the outgoing direction checked next.
    EXPECT_EQ(form.amountText, QStringLiteral("1234.56"));
    EXPECT_TRUE(form.transferDirectionOutgoing);
    EXPECT_EQ(form.date, ledra::LocalDate(2024, 1, 31));
    // The transaction has no number, which the form shows as empty text.
    EXPECT_EQ(form.number, QString());

    ledra::TransactionSplit split;
    split.id = QStringLiteral("s1");
    split.amount = MoneyAmount::cents(-123456);
    split.taxRelated = true;
    split.isReimbursable = true;
    split.expenseReportId = QStringLiteral("report");
    // The same entry with one line now opens in split mode. It is the presence of lines that
    // decides, as isSplit was true before as well.
    entry.splits = {split};
    form = TransactionEditorForm::from(entry);
    ASSERT_TRUE(form.isSplitEnabled);
    ASSERT_EQ(form.splitRows.size(), 1u);
    EXPECT_EQ(form.splitRows[0].id, QStringLiteral("s1"));
    EXPECT_EQ(form.splitRows[0].amountText, QStringLiteral("1234.56"));
    // The saved draft never carries the tax flag of a line.
    const auto draft = form.draft(QStringLiteral("acct"), entry.transaction.id, *form.signedAmount(), std::nullopt);
    ASSERT_EQ(draft.splits.size(), 1u);
    EXPECT_FALSE(draft.splits[0].taxRelated);
    EXPECT_EQ(draft.splits[0].expenseReportId, QStringLiteral("report"));
}

TEST(TransactionEditorFormTest, ASavedTransferKeepsItsNameOnlyWhileItsAccountAndDirectionStay) {
    // An outgoing transfer to savings whose name came from elsewhere and differs from the
    // "Transfer to ..." pattern, so a kept name can be told from a built one.
    ledra::Transaction saved;
    saved.id = QStringLiteral("t1");
    saved.payeeName = QStringLiteral("Online Transfer to SAV 0042");
    saved.amount = MoneyAmount::dollars(-50);
    saved.kind = TransactionKind::transfer;
    saved.transferAccountId = QStringLiteral("savings");
    ledra::RegisterEntry entry;
    entry.transaction = saved;
    // Each case changes one thing about the loaded form: the direction, the account or the payee
    // text.
    struct Case {
        const char* name;
        std::optional<QString> account;
        bool outgoing;
        const char* payeeText; // none: as loaded
        QString expected;
    };
    const std::vector<Case> cases{
        {"unchanged", QStringLiteral("savings"), true, nullptr, QStringLiteral("Online Transfer to SAV 0042")},
        {"direction changed", QStringLiteral("savings"), false, nullptr, QStringLiteral("Transfer from Savings")},
        {"account changed", QStringLiteral("brokerage"), true, nullptr, QStringLiteral("Transfer to Brokerage")},
        {"text typed while a withdrawal", QStringLiteral("savings"), true, "Typed Earlier",
         QStringLiteral("Transfer to Savings")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a freshly loaded form, so no change carries over to the next.
        TransactionEditorForm form = TransactionEditorForm::from(entry);
        form.transferAccountId = c.account;
        form.transferDirectionOutgoing = c.outgoing;
        if (c.payeeText)
            form.payeeName = QString::fromUtf8(c.payeeText);
        // The dereference relies on each case above naming an account.
        const QString other =
            *c.account == QStringLiteral("savings") ? QStringLiteral("Savings") : QStringLiteral("Brokerage");
        // The saved transaction goes in as the last argument, so draft() can tell what has
        // changed. The old name stays when the account, the direction and the payee text are all
        // as saved; otherwise a new one is built, such as "Transfer from Savings" once the
        // direction is turned.
        const auto draft = form.draft(QStringLiteral("acct"), saved.id, *form.signedAmount(), other, saved);
        EXPECT_EQ(draft.payeeName, c.expected);
    }
}

TEST(TransactionEditorFormTest, AMemorisedPayeeFillsOnlyWhatIsEmpty) {
    ledra::Payee payee;
    payee.name = QStringLiteral("Corner Cafe");
    payee.defaultCategoryId = QStringLiteral("food");
    payee.defaultClassificationId = QStringLiteral("work");
    payee.defaultAmount = MoneyAmount::dollars(-45);
    payee.defaultMemo = QStringLiteral("coffee");

    TransactionEditorForm form;
    // Starts as a deposit, so that the switch to a withdrawal by the payee's negative default can
    // be seen.
    form.kind = TransactionKind::deposit;
    // An amount of nothing but blanks counts as empty and is filled in.
    form.amountText = QStringLiteral(" \t");
    form.applyMemorizedPayee(payee);
    EXPECT_EQ(form.payeeName, QStringLiteral("Corner Cafe"));
    // The default of -45 is split up: its magnitude goes into the text as "45.00" and its sign
    // into the kind.
    EXPECT_EQ(form.amountText, QStringLiteral("45.00"));
    EXPECT_EQ(form.kind, TransactionKind::withdrawal);
    EXPECT_EQ(form.categoryId, QStringLiteral("food"));
    EXPECT_EQ(form.memo, QStringLiteral("coffee"));

    payee.defaultAmount = MoneyAmount::dollars(45);
    // A new form is a withdrawal by default, so the positive default has to turn it into a
    // deposit.
    form = {};
    form.applyMemorizedPayee(payee);
    EXPECT_EQ(form.kind, TransactionKind::deposit);

    // Typed amount and memo stay; split mode keeps the category but takes the tag.
    form = {};
    form.amountText = QStringLiteral("3");
    // A single space in the memo counts as typed and is kept, unlike blanks in the amount.
    form.memo = QStringLiteral(" ");
    form.isSplitEnabled = true;
    form.applyMemorizedPayee(payee);
    EXPECT_EQ(form.amountText, QStringLiteral("3"));
    // The payee's default is a positive 45, which would make this a deposit. As the typed 3 is
    // kept, the default is not applied and the kind stays too.
    EXPECT_EQ(form.kind, TransactionKind::withdrawal);
    EXPECT_EQ(form.memo, QStringLiteral(" "));
    // In split mode the category belongs to the lines, so the payee's default is not put on the
    // transaction.
    EXPECT_FALSE(form.categoryId);
    EXPECT_EQ(form.classificationId, QStringLiteral("work"));
}

TEST(TransactionEditorFormTest, AVendorRuleIsOfferedOnlyForANameThatCanBeRemembered) {
    // offered is the cleaned-up vendor name, or none when no rule may be offered. In the first
    // case the leading code, the store number and the place are dropped and the capitals are
    // evened out. The same payee without a category gives none, as there would be nothing to
    // remember for it.
    struct Case {
        const char* payee;
        bool withCategory;
        std::optional<QString> offered;
    };
    const std::vector<Case> cases{
        {"SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA", true, QStringLiteral("Blue Bottle Coffee")},
        {"SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA", false, std::nullopt},
        {" \t", true, std::nullopt},
        // Only symbols: nothing to remember, so no toggle and no "saved" toast.
        {"***", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payee);
        TransactionEditorForm form;
        form.payeeName = QString::fromUtf8(c.payee);
        if (c.withCategory)
            form.categoryId = QStringLiteral("food");
        // Switched on in every case, even where no rule is offered. storesVendorRule() must
        // therefore check the offer itself and not trust the toggle alone.
        form.rememberVendorForAll = true;
        EXPECT_EQ(form.offersVendorRule() ? form.vendorName() : std::nullopt, c.offered);
        EXPECT_EQ(form.storesVendorRule(), c.offered.has_value());
    }
    // Name, category and toggle are all in place from here on, so each refusal comes from the kind
    // or the split mode.
    TransactionEditorForm form;
    form.payeeName = QStringLiteral("Blue Bottle");
    form.categoryId = QStringLiteral("food");
    form.rememberVendorForAll = true;
    form.kind = TransactionKind::transfer;
    EXPECT_FALSE(form.storesVendorRule());
    // Back to a kind that may have a rule, so that split mode is the one thing left to prevent it.
    form.kind = TransactionKind::deposit;
    form.isSplitEnabled = true;
    EXPECT_FALSE(form.storesVendorRule());

    EXPECT_EQ(TransactionEditorForm::vendorRuleLabel(QStringLiteral("Blue Bottle")),
              QStringLiteral("Always categorize “Blue Bottle” here & update past uncategorized entries"));
    // The count picks the wording: 0 leaves out the part about past entries, 1 takes the singular
    // "entry" and 12 the plural.
    EXPECT_EQ(TransactionEditorForm::vendorRuleToast(QStringLiteral("Blue Bottle"), 0),
              QStringLiteral("Saved vendor rule for “Blue Bottle”"));
    EXPECT_EQ(TransactionEditorForm::vendorRuleToast(QStringLiteral("Blue Bottle"), 1),
              QStringLiteral("Saved rule for “Blue Bottle” & updated 1 past uncategorized entry"));
    EXPECT_EQ(TransactionEditorForm::vendorRuleToast(QStringLiteral("Blue Bottle"), 12),
              QStringLiteral("Saved rule for “Blue Bottle” & updated 12 past uncategorized entries"));
}

TEST(TransactionEditorFormTest, ValidationSentencesInTheirOrder) {
    // lines holds the amount texts of the split rows, and message is none when the form may be
    // saved.
    struct Case {
        const char* name;
        TransactionKind kind;
        const char* amount;
        ledra::TransactionStatus status;
        std::vector<const char*> lines; // empty: split off
        std::optional<QString> message;
    };
    const QString invalid = QStringLiteral("Please enter a valid non-zero amount.");
    using ledra::TransactionStatus;
    // The amount is judged before the split lines, and text that cannot be read is named before
    // any sum is compared. Sums use magnitudes and skip blank rows: 60, -40 and "" make 100. The
    // comparison is exact although the message shows cents: 60 + 39.999 = 99.999 is refused, while
    // both figures print as $100.00. 922337203685477 just fits into 64 bits when counted in
    // ten-thousandths; twice that does not, so the addition itself has to be checked.
    const std::vector<Case> cases{
        {"empty", TransactionKind::withdrawal, "", TransactionStatus::unreconciled, {}, invalid},
        {"unreadable",
         TransactionKind::withdrawal,
         "abc",
         TransactionStatus::unreconciled,
         {},
         QStringLiteral("\u201Cabc\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D "
                        "before the decimals.")},
        {"a split line that does not read",
         TransactionKind::withdrawal,
         "10",
         TransactionStatus::unreconciled,
         {"4", "6,5"},
         QStringLiteral("\u201C6,5\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D "
                        "before the decimals.")},
        {"zero", TransactionKind::deposit, "0", TransactionStatus::cleared, {}, invalid},
        {"past the range of money",
         TransactionKind::deposit,
         "99999999999999999999",
         TransactionStatus::unreconciled,
         {},
         QStringLiteral("\u201C99999999999999999999\u201D is too large for an amount.")},
        {"zero on a void line", TransactionKind::withdrawal, "0", TransactionStatus::voided, {}, std::nullopt},
        {"only blank lines",
         TransactionKind::withdrawal,
         "100",
         TransactionStatus::unreconciled,
         {"", " "},
         QStringLiteral("Add at least one split item or turn off Split Transaction.")},
        {"short",
         TransactionKind::withdrawal,
         "100",
         TransactionStatus::unreconciled,
         {"60", "30"},
         QStringLiteral("Split items sum to $90.00, which doesn't match $100.00.")},
        {"off at the ten-thousandth",
         TransactionKind::deposit,
         "100",
         TransactionStatus::unreconciled,
         {"60", "39.999"},
         QStringLiteral("Split items sum to $100.00, which doesn't match $100.00.")},
        {"signs ignored",
         TransactionKind::withdrawal,
         "100",
         TransactionStatus::unreconciled,
         {"60", "-40", ""},
         std::nullopt},
        // Lines that each fit but add up past the range are refused, never a crash.
        {"sum past the range",
         TransactionKind::withdrawal,
         "100",
         TransactionStatus::unreconciled,
         {"922337203685477", "922337203685477"},
         QStringLiteral("The amount is too large to calculate with.")},
        {"a transfer ignores its lines",
         TransactionKind::transfer,
         "100",
         TransactionStatus::unreconciled,
         {"1"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionEditorForm form;
        form.kind = c.kind;
        form.amountText = QString::fromUtf8(c.amount);
        form.status = c.status;
        // Split mode follows from the case having lines, and two blank ones count as well. That is
        // how "only blank lines" differs from a form with split mode off.
        form.isSplitEnabled = !c.lines.empty();
        // Each row gets an amount text and nothing else, since these messages depend on the
        // amounts alone.
        for (const char* line : c.lines)
            form.splitRows.push_back(EditableSplitRow::blank(QString::fromUtf8(line)));
        // The currency is needed for the sums quoted in the message, such as $90.00 against
        // $100.00.
        EXPECT_EQ(form.validationMessage(QStringLiteral("USD")), c.message);
    }
}

} // namespace
} // namespace quillfen
