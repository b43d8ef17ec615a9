/*
 * Checks the rules of single ledger lines: the texts of their status and kind, the zero effect of
 * a void line, and the tie between an expense report and the reimbursable flag. That flag is
 * settled when a transaction, split or draft is constructed from values, while reading a row or
 * JSON takes it as stored. The tests therefore build a record through its constructor, write it
 * out, and in places change the written form before reading it back.
 */
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Ledger/TransactionSplitDraft.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledra;

namespace {

const QString kReport = QStringLiteral("EXP-1");

// Builds a withdrawal in which only the amount, status, report and flag vary. The constructor
// takes its arguments by position with many empty optionals in a row, so a new parameter must be
// placed here with care. Created and updated share one fixed stamp.
Transaction line(MoneyAmount amount, TransactionStatus status,
                 std::optional<QString> expenseReportId = std::nullopt, bool isReimbursable = false) {
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(1'710'000'000'000, Qt::UTC);
    return Transaction(QStringLiteral("T-1"), QStringLiteral("ACC-1"), LocalDate(2024, 3, 7), std::nullopt,
                       std::nullopt, QStringLiteral("Grocer"), std::nullopt, std::nullopt, std::nullopt,
                       amount, TransactionKind::withdrawal, status, std::nullopt, std::nullopt, std::nullopt,
                       std::nullopt, false, isReimbursable, std::move(expenseReportId), stamp, stamp);
}

TEST(TransactionStatus, CaseNamesLabelsAndRegisterMarks) {
    struct Row {
        TransactionStatus status;
        const char* caseName;
        const char* displayName;
        const char* shortCode;
    };
    // The rows stand in the order of allTransactionStatuses(), which the loop checks by index. The
    // voided status has the case name "void", so the stored text is not the enumerator's name.
    const Row rows[] = {{TransactionStatus::unreconciled, "unreconciled", "Unreconciled", ""},
                        {TransactionStatus::cleared, "cleared", "Cleared", "C"},
                        {TransactionStatus::reconciled, "reconciled", "Reconciled", "R"},
                        {TransactionStatus::voided, "void", "Void", "V"}};
    // The loop indexes both lists with one counter, so unequal sizes must stop the test here.
    ASSERT_EQ(allTransactionStatuses().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].caseName);
        EXPECT_EQ(allTransactionStatuses()[i], rows[i].status);
        EXPECT_EQ(caseName(rows[i].status).toStdString(), rows[i].caseName);
        EXPECT_EQ(parseTransactionStatus(QString::fromLatin1(rows[i].caseName)), rows[i].status);
        EXPECT_EQ(displayName(rows[i].status).toStdString(), rows[i].displayName);
        EXPECT_EQ(shortCode(rows[i].status).toStdString(), rows[i].shortCode);
    }
    // The unreconciled mark is empty text, not a blank that would widen the column.
    EXPECT_TRUE(shortCode(TransactionStatus::unreconciled).isEmpty());
    // Parsing is exact: other capitals, a leading blank, the enumerator's name "voided" and empty
    // text give no status instead of a near match.
    for (const char* text : {"Cleared", "VOID", "voided", " cleared", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseTransactionStatus(QString::fromLatin1(text)), std::nullopt);
    }
}

TEST(TransactionKind, CaseNamesAndLabels) {
    // Both arrays run parallel to allTransactionKinds(), whose size bounds the loop, so a new kind
    // needs an entry in each of them at the same position.
    const char* names[] = {"withdrawal", "deposit", "transfer"};
    const char* labels[] = {"Withdrawal", "Deposit", "Transfer"};
    for (std::size_t i = 0; i < allTransactionKinds().size(); ++i) {
        const TransactionKind kind = allTransactionKinds()[i];
        EXPECT_EQ(caseName(kind).toStdString(), names[i]);
        EXPECT_EQ(displayName(kind).toStdString(), labels[i]);
        EXPECT_EQ(parseTransactionKind(caseName(kind)), kind);
    }
    EXPECT_EQ(parseTransactionKind(u"Transfer"), std::nullopt);
}

// The line goes through a row first, which shows that voiding does not cost the stored amount: the
// void line still reads -50 while its effectiveAmount() is 0. The other statuses give -50 for
// both.
TEST(Transaction, VoidLineCountsForNothingButKeepsItsAmount) {
    const MoneyAmount amount = MoneyAmount::dollars(-50);
    for (TransactionStatus status : allTransactionStatuses()) {
        SCOPED_TRACE(caseName(status).toStdString());
        const Transaction t = Transaction::fromRow(line(amount, status).toRow());
        EXPECT_EQ(t.amount.rawValue(), amount.rawValue());
        EXPECT_EQ(t.effectiveAmount().rawValue(),
                  status == TransactionStatus::voided ? 0 : amount.rawValue());
    }
}

// A line that belongs to an expense report is always reimbursable, whichever record builds it.
TEST(Transaction, ExpenseReportMakesEveryRecordReimbursable) {
    // The expected flag is the passed flag or the presence of a report. Only the first row has the
    // constructor change what was passed, from false to true; the third shows that a line without
    // a report can still be reimbursable.
    struct Case {
        const char* name;
        std::optional<QString> report;
        bool passed;
        bool expected;
    };
    const Case cases[] = {{"report, flag off", kReport, false, true},
                          {"report, flag on", kReport, true, true},
                          {"no report, flag on", std::nullopt, true, true},
                          {"no report, flag off", std::nullopt, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            line(MoneyAmount::dollars(-5), TransactionStatus::cleared, c.report, c.passed).isReimbursable,
            c.expected);
        EXPECT_EQ(TransactionSplit(QStringLiteral("S"), QStringLiteral("T"), 0, std::nullopt, std::nullopt,
                                   std::nullopt, MoneyAmount::dollars(-5), false, c.passed, c.report)
                      .isReimbursable,
                  c.expected);
        // This split is also handed to the draft below, so the draft is built with a part that
        // follows the same rule.
        const TransactionSplitDraft splitDraft(QStringLiteral("S"), std::nullopt, std::nullopt, std::nullopt,
                                               MoneyAmount::dollars(-5), false, c.passed, c.report);
        EXPECT_EQ(splitDraft.isReimbursable, c.expected);
        const TransactionDraft draft(std::nullopt, QStringLiteral("ACC-1"), LocalDate(2024, 3, 7),
                                     std::nullopt, QStringLiteral("Hotel"), std::nullopt, std::nullopt,
                                     std::nullopt, MoneyAmount::dollars(-5), TransactionKind::withdrawal,
                                     TransactionStatus::unreconciled, std::nullopt, {splitDraft},
                                     std::nullopt, c.passed, c.report);
        EXPECT_EQ(draft.isReimbursable, c.expected);
        EXPECT_EQ(draft.splits.size(), 1u);
    }
}

// Reading takes the stored flag as it is, so a row written before the rule, or by repair, shows
// what the vault holds.
TEST(Transaction, ReadingKeepsTheStoredReimbursableFlag) {
    // The constructor has turned the flag on because of the report, so the row must be changed
    // afterwards to get the pair the constructor does not produce: a report with the flag off.
    SqlRow row = line(MoneyAmount::dollars(-5), TransactionStatus::cleared, kReport).toRow();
    row.set(QStringLiteral("is_reimbursable"), std::int64_t{0});
    EXPECT_FALSE(Transaction::fromRow(row).isReimbursable);
    QJsonObject json = line(MoneyAmount::dollars(-5), TransactionStatus::cleared, kReport).toJson();
    // JSON carries the flag as a boolean, where the row above holds an integer 0.
    json.insert(QStringLiteral("is_reimbursable"), false);
    // fromJson() returns an optional, so the test stops here rather than dereference an empty one
    // in the next check.
    ASSERT_TRUE(Transaction::fromJson(json).has_value());
    EXPECT_FALSE(Transaction::fromJson(json)->isReimbursable);

    // Splits have their own constructor and fromRow(), so the same rule is checked for them
    // separately.
    SqlRow splitRow =
        TransactionSplit(QStringLiteral("S"), QStringLiteral("T"), 0, std::nullopt, std::nullopt,
                         std::nullopt, MoneyAmount::dollars(-5), false, false, kReport)
            .toRow();
    splitRow.set(QStringLiteral("is_reimbursable"), std::int64_t{0});
    EXPECT_FALSE(TransactionSplit::fromRow(splitRow).isReimbursable);
}

// The id comes from the transaction inside, so two entries for T-1 share it even when their
// running balances are 95 and 80. Equality does look at the balance, so code that needs to know
// whether an entry changed must compare the entries, not their ids.
TEST(RegisterEntry, KeepsItsTransactionsIdentityButComparesTheBalance) {
    const Transaction t = line(MoneyAmount::dollars(-5), TransactionStatus::cleared);
    const RegisterEntry first{.transaction = t,
                              .splits = {},
                              .categoryLabel = QStringLiteral("Uncategorized"),
                              .classificationLabel = std::nullopt,
                              .transferAccountName = std::nullopt,
                              .runningBalance = MoneyAmount::dollars(95)};
    RegisterEntry later = first;
    later.runningBalance = MoneyAmount::dollars(80);
    EXPECT_EQ(later.id(), first.id());
    EXPECT_EQ(later.id().toStdString(), "T-1");
    EXPECT_NE(later, first);
}

} // namespace
