/*
 * Runs mortgage statements and 1098 forms through LoanService against a temporary vault, then
 * reads the result back through the ledger, attachment and loan services. The fixture opens a
 * checking, a loan and a home account, and its SetUp saves the loan terms that tie them together.
 * The tests then build parsed statements by hand, pass them to the import helper and compare the
 * returned counts with the stored register lines. Several tests import the same objects a second
 * time, so state left by the first import is part of what they check.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "TestVault.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ledra;

namespace {

MoneyAmount usd(double units) {
    // Raw amounts carry four decimals, so usd(1500.03) becomes 15000300. Rounding is needed
    // because a product such as 1500.03 * 10000 may land just below the whole number, and a bare
    // cast would then cut off one raw unit.
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

const LocalDate kToday(2024, 6, 20);
const QDateTime kMoment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);

ParsedMortgageStatement statementOf(const char* file, LocalDate posted, double principal, double interest,
                                    double escrow, double total) {
    ParsedMortgageStatement s;
    // Each call draws a new id. A test that wants to import the same statement again has to pass
    // the same object, not build a second one with equal values.
    s.id = newRecordId();
    s.fileName = QString::fromLatin1(file);
    // This sets the optional date even when posted is a default LocalDate, so a test that needs a
    // statement without a posting date must reset or overwrite the field afterwards.
    s.paymentPostedDate = posted;
    s.principalPaid = usd(principal);
    s.interestPaid = usd(interest);
    s.escrowPaid = usd(escrow);
    s.totalPayment = usd(total);
    s.extractedText = QStringLiteral("statement text");
    return s;
}

class LoanImportsTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the three accounts already exist and their ids can go
    // into the terms. The import calls name just the loan; the checking and home accounts are
    // reached through these links.
    void SetUp() override {
        const Account loan = m_loan;
        LoanTerms terms{.id = newRecordId(),
                        .accountId = loan.id,
                        .originalPrincipal = usd(250000),
                        .annualInterestRate = 6,
                        .termMonths = 360,
                        .startDate = LocalDate(2023, 1, 1),
                        .paymentAccountId = m_checking.id,
                        .linkedAssetAccountId = m_home.id,
                        .createdAt = kMoment,
                        .updatedAt = kMoment};
        m_terms = m_loans.saveLoanTerms(terms);
    }

    Account account(const QString& name, AccountType type, double opening) {
        // An opening balance does not appear as a register entry: after one imported payment the
        // loan register holds exactly one line, which is why the tests can compare register sizes
        // directly.
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, usd(opening),
                                        LocalDate(2023, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    }

    Transaction withdrawal(LocalDate date, double amount) {
        TransactionDraft draft;
        draft.accountId = m_checking.id;
        draft.date = date;
        draft.payeeName = QStringLiteral("LENDER ACH");
        // Callers give a positive amount and the sign is turned here, as money leaving checking is
        // stored negative.
        draft.amount = usd(-amount);
        draft.kind = TransactionKind::withdrawal;
        return m_ledger.saveTransaction(draft);
    }

    MortgageBatchImportResult import(std::vector<ParsedMortgageStatement> statements, MortgageStatementImportMode mode,
                                     bool updateEscrow = false, bool withPdf = false) {
        std::vector<LoanService::StatementImportItem> items;
        // The vector is this function's own copy, so moving the statements out of it leaves the
        // caller's objects whole for a later import. With withPdf, each statement gets the same
        // few bytes as its document; otherwise it has none to archive.
        for (ParsedMortgageStatement& s : statements)
            items.push_back({std::move(s), withPdf ? std::optional<QByteArray>(QByteArray("%PDF-1.4 x")) : std::nullopt});
        return m_loans.importMortgageStatements(m_loan.id, items, mode, updateEscrow, &m_attachments);
    }

    std::vector<RegisterEntry> register_(const Account& account) {
        return m_ledger.fetchRegister(account.id, RegisterFilter{});
    }

    QTemporaryDir m_folder;
    // Members are initialised in the order they are declared: the writer, then the services built
    // on it, then the accounts, whose initialisers call account() and so need m_accounts. Moving
    // an account above the services would use an object that is not yet constructed.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
    LedgerService m_ledger{*m_writer};
    LoanService m_loans{*m_writer, [] { return kToday; }};
    AttachmentService m_attachments{*m_writer, std::nullopt, m_folder.path()};
    Account m_checking = account(QStringLiteral("Checking"), AccountType::checking, 20000);
    // A debt is a negative balance, so a principal payment enters this account as a positive
    // amount.
    Account m_loan = account(QStringLiteral("Mortgage"), AccountType::loan, -240000);
    Account m_home = account(QStringLiteral("Home"), AccountType::asset, 400000);
    LoanTerms m_terms;
};

} // namespace

TEST_F(LoanImportsTest, MatchedWithdrawalBecomesTheSplitPayment) {
    const Transaction ach = withdrawal(LocalDate(2024, 3, 3), 1500.03);
    // The match tolerates small gaps. The withdrawal is two days later than the date asked for and
    // 0.03 above 1500, and is found; asked for 1500.10 the gap is 0.07 and nothing is returned.
    // The amount is passed positive although the withdrawal is stored as -1500.03.
    EXPECT_EQ(m_loans.findMatchingCheckingTransaction(m_loan.id, LocalDate(2024, 3, 1), usd(1500))->id, ach.id);
    EXPECT_EQ(m_loans.findMatchingCheckingTransaction(m_loan.id, LocalDate(2024, 3, 1), usd(1500.10)), std::nullopt);

    // The parts add up to the total exactly, 300 + 900 + 300 = 1500, so the 0.03 left over later
    // comes from the withdrawal alone.
    auto march = statementOf("march.pdf", LocalDate(2024, 3, 1), 300, 900, 300, 1500);
    march.unpaidPrincipalBalance = usd(239700);
    const auto result = import({march}, MortgageStatementImportMode::matchCheckingOrCreateSplit, false, true);
    EXPECT_EQ(result.importedCount, 1);
    EXPECT_EQ(result.matchedCheckingCount, 1);
    EXPECT_EQ(result.archivedPDFCount, 1);

    // The existing withdrawal is split in place, not replaced. Its lines are -300, -900 and
    // -300.03, which add up to the -1500.03 that left the account; without the extra 0.03 on the
    // last line the splits would not match the transaction.
    const auto splits = m_ledger.fetchTransaction(ach.id)->splits;
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_EQ(splits[0].memo, QStringLiteral("Loan Principal (Mortgage)"));
    EXPECT_EQ(splits[2].amount, usd(-300.03)) << "the last line takes the few cents of difference";
    EXPECT_TRUE(splits[1].taxRelated);
    EXPECT_EQ(m_ledger.fetchTransaction(ach.id)->transaction.amount, usd(-1500.03)) << "the withdrawal keeps its amount";
    EXPECT_EQ(m_attachments.fetchAttachments(AttachmentOwner::transaction(ach.id)).size(), 1u);

    const auto loanLines = register_(m_loan);
    ASSERT_EQ(loanLines.size(), 1u);
    // The other side of the payment: the principal alone reaches the loan, while interest and
    // escrow are just mentioned in the memo.
    EXPECT_EQ(loanLines[0].transaction.amount, usd(300));
    EXPECT_EQ(loanLines[0].transaction.memo,
              QStringLiteral("Int $900.00 \u2022 Escrow $300.00 \u2022 UPB $239,700.00"));
    // The key is made of the loan id, the statement's posting date and its total in raw units,
    // 1500 * 10000 = 15000000. It uses the statement's 1 March and 1500.00, not the withdrawal's 3
    // March and 1500.03.
    EXPECT_EQ(loanLines[0].transaction.fitid, QStringLiteral("mortgage_") + m_loan.id + QStringLiteral("_2024-03-01_15000000"));

    // Both copies are skipped because the first import already stored this statement, and the loan
    // register keeps its single line.
    const auto again = import({march, march}, MortgageStatementImportMode::matchCheckingOrCreateSplit);
    EXPECT_EQ(again.skippedDuplicateCount, 2);
    EXPECT_EQ(again.importedCount, 0);
    EXPECT_EQ(register_(m_loan).size(), 1u);
}

TEST_F(LoanImportsTest, CreatedWithdrawalsAndEscrowOnlyStatementsAreBookedOnce) {
    // Two statements that fit one withdrawal: the older takes it, the newer gets its own.
    (void)withdrawal(LocalDate(2024, 4, 1), 1500);
    auto april = statementOf("april.pdf", LocalDate(2024, 4, 1), 300, 900, 300, 1500);
    auto april2 = statementOf("april-b.pdf", LocalDate(2024, 4, 3), 301, 899, 300, 1500);
    // An escrow-only statement stores only a withdrawal: its statement id is on that withdrawal.
    auto escrowOnly = statementOf("first.pdf", LocalDate(2024, 5, 1), 0, 0, 1200, 1200);
    // Parts that fall 100.00 short of the total get a line of their own.
    auto short_ = statementOf("short.pdf", LocalDate(2024, 6, 1), 300, 800, 300, 1500);
    const auto result =
        import({escrowOnly, april2, short_, april}, MortgageStatementImportMode::matchCheckingOrCreateSplit);
    // april2 stands before april in the list, yet april takes the withdrawal, so dates decide and
    // not list order. One matched plus three created withdrawals make the four imported
    // statements.
    EXPECT_EQ(result.matchedCheckingCount, 1);
    EXPECT_EQ(result.createdCheckingCount, 3);
    EXPECT_EQ(result.importedCount, 4);

    const auto checking = register_(m_checking);
    // Finds a created withdrawal by the file name in its memo and returns a reference into
    // checking, which must therefore stay alive and unchanged. When nothing fits, the static empty
    // entry gives the reference something valid to point at while the failure is recorded.
    const auto byFile = [&](const char* file) -> const RegisterEntry& {
        for (const RegisterEntry& e : checking)
            if (e.transaction.memo == QStringLiteral("Imported Mortgage Statement (%1)").arg(QLatin1StringView(file)))
                return e;
        static const RegisterEntry none;
        ADD_FAILURE() << "no withdrawal for " << file;
        return none;
    };
    EXPECT_EQ(byFile("april-b.pdf").transaction.status, TransactionStatus::cleared);
    EXPECT_EQ(byFile("first.pdf").transaction.amount, usd(-1200));
    // The parts give 300 + 800 + 300 = 1400 against a total of 1500, so a fourth line carries
    // -100. A gap of a few cents, as in the test above, is folded into the last line instead.
    const auto& shortLines = byFile("short.pdf").splits;
    ASSERT_FALSE(shortLines.empty());
    EXPECT_EQ(shortLines.back().memo, QStringLiteral("Mortgage Adjustment / Other"));
    EXPECT_EQ(shortLines.back().amount, usd(-100));

    const std::size_t before = register_(m_checking).size();
    const auto again =
        import({escrowOnly, april, april2, short_}, MortgageStatementImportMode::matchCheckingOrCreateSplit);
    EXPECT_EQ(again.skippedDuplicateCount, 4) << "the escrow-only statement is known by its withdrawal";
    EXPECT_EQ(register_(m_checking).size(), before);
}

TEST_F(LoanImportsTest, CountsCountWhatWasStored) {
    // Principal only, with no principal to book: nothing is stored, so nothing is counted, and the
    // statement is no duplicate later.
    const auto nothing = import({statementOf("escrow.pdf", LocalDate(2024, 2, 1), 0, 0, 500, 500)},
                                MortgageStatementImportMode::mortgagePrincipalOnly);
    EXPECT_EQ(nothing.importedCount, 0);
    EXPECT_EQ(nothing.principalOnlyCount, 0);
    EXPECT_EQ(nothing.skippedDuplicateCount, 0);
    const auto principalOnly = import({statementOf("feb.pdf", LocalDate(2024, 2, 1), 250, 0, 0, 0)},
                                      MortgageStatementImportMode::matchCheckingOrPrincipalOnly);
    // This test has no withdrawal in checking, so the matching mode finds nothing and falls back
    // to booking the principal alone.
    EXPECT_EQ(principalOnly.principalOnlyCount, 1);
    // With no interest, escrow or unpaid balance to list, the memo names the source file instead.
    EXPECT_EQ(register_(m_loan).back().transaction.memo, QStringLiteral("Imported from feb.pdf"));

    // A statement without any date is refused with its file name, and the batch stores nothing.
    ParsedMortgageStatement undated = statementOf("undated.pdf", LocalDate(), 100, 100, 0, 200);
    // The helper has set a default date, which would still count as present; the field has to be
    // emptied for the statement to be undated.
    undated.paymentPostedDate.reset();
    try {
        (void)import({statementOf("ok.pdf", LocalDate(2024, 3, 1), 100, 100, 0, 200), undated},
                     MortgageStatementImportMode::matchCheckingOrPrincipalOnly);
        ADD_FAILURE() << "an undated statement was booked";
    } catch (const LedraError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Import failed: undated.pdf: No statement, due or posted date found "
                                                  "\u2014 set Payment Date before importing."));
    }
    // The one line is feb.pdf from above. ok.pdf was valid and came first in its batch, yet it is
    // absent, so the refusal undid or prevented its booking too.
    EXPECT_EQ(register_(m_loan).size(), 1u);

    // A document that cannot be archived is counted apart; the entries stay.
    QFile blocker(m_folder.filePath(QStringLiteral("blocked")));
    // An empty file now holds the name "blocked", so the folder "blocked/inside" cannot be created
    // beneath it and archiving is bound to fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AttachmentService unwritable(*m_writer, std::nullopt, m_folder.filePath(QStringLiteral("blocked/inside")));
    std::vector<LoanService::StatementImportItem> items{
        {statementOf("mar.pdf", LocalDate(2024, 3, 1), 100, 100, 0, 200), QByteArray("%PDF")}};
    // Called directly because the import helper passes m_attachments, whereas this case needs the
    // service with the unusable folder.
    const auto failed = m_loans.importMortgageStatements(m_loan.id, items,
                                                         MortgageStatementImportMode::mortgagePrincipalOnly, false,
                                                         &unwritable);
    EXPECT_EQ(failed.importedCount, 1);
    EXPECT_EQ(failed.archivedPDFCount, 0);
    EXPECT_EQ(failed.failedArchiveCount, 1);
}

// The undated refusal has its other side: a statement with any one of its dates is booked, on the
// posting date first, then the statement date, then the due date.
TEST_F(LoanImportsTest, AStatementIsBookedOnItsPostingThenItsStatementThenItsDueDate) {
    // Each row drops the date that won in the row before, so the next one in the order has to take
    // over: 5 March posted, then 1 April stated, then 15 May due.
    const struct {
        const char* file;
        std::optional<LocalDate> posted, stated, due;
        LocalDate booked;
    } cases[] = {
        {"all.pdf", LocalDate(2024, 3, 5), LocalDate(2024, 3, 1), LocalDate(2024, 3, 15), LocalDate(2024, 3, 5)},
        {"stated.pdf", std::nullopt, LocalDate(2024, 4, 1), LocalDate(2024, 4, 15), LocalDate(2024, 4, 1)},
        {"due.pdf", std::nullopt, std::nullopt, LocalDate(2024, 5, 15), LocalDate(2024, 5, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The date given here is a placeholder that the next lines replace. The principal must not
        // be zero, since in principal-only mode a statement without principal stores nothing.
        ParsedMortgageStatement statement = statementOf(c.file, LocalDate(), 250, 0, 0, 250);
        statement.paymentPostedDate = c.posted;
        statement.statementDate = c.stated;
        statement.paymentDueDate = c.due;
        const auto result = import({statement}, MortgageStatementImportMode::mortgagePrincipalOnly);
        EXPECT_EQ(result.importedCount, 1);
        const auto lines = register_(m_loan);
        // Entries from earlier rows stay in the register, as the loop shares one fixture, so the
        // line is looked up by its file name and not by position.
        const auto booked = std::find_if(lines.begin(), lines.end(), [&](const RegisterEntry& e) {
            return e.transaction.memo == QStringLiteral("Imported from %1").arg(QLatin1StringView(c.file));
        });
        ASSERT_NE(booked, lines.end());
        EXPECT_EQ(booked->transaction.date, c.booked);
    }
}

TEST_F(LoanImportsTest, EscrowBalanceComesFromTheNewestStatement) {
    auto april = statementOf("april.pdf", LocalDate(2024, 4, 1), 300, 900, 300, 1500);
    april.escrowBalance = usd(1000);
    auto may = statementOf("may.pdf", LocalDate(2024, 5, 1), 301, 899, 300, 1500);
    may.escrowBalance = usd(-120);
    const auto result = import({may, april}, MortgageStatementImportMode::mortgagePrincipalOnly, true);
    // May comes first in the list and still wins over April, so the latest date counts and not the
    // last item. The negative balance is stored as it is, not turned positive or raised to zero.
    EXPECT_EQ(result.updatedEscrowBalance, usd(-120)) << "the newest of the batch";
    EXPECT_EQ(m_loans.fetchLoanTerms(m_loan.id)->escrowBalance, usd(-120));

    // A backfilled March statement never replaces the newer balance.
    auto march = statementOf("march.pdf", LocalDate(2024, 3, 1), 299, 901, 300, 1500);
    march.escrowBalance = usd(700);
    const auto backfill = import({march}, MortgageStatementImportMode::mortgagePrincipalOnly, true);
    EXPECT_EQ(backfill.importedCount, 1);
    // The March payment itself is booked; the empty result says that the balance was left alone.
    // The comparison reaches beyond the batch, because May was imported by an earlier call.
    EXPECT_EQ(backfill.updatedEscrowBalance, std::nullopt);
    EXPECT_EQ(m_loans.fetchLoanTerms(m_loan.id)->escrowBalance, usd(-120));

    // An unknown loan is refused even though the list is empty, so the account check does not
    // depend on there being an item to import.
    EXPECT_THROW((void)m_loans.importMortgageStatements(QStringLiteral("NOPE"), {},
                                                        MortgageStatementImportMode::mortgagePrincipalOnly, false,
                                                        nullptr),
                 LedraError);
}

TEST_F(LoanImportsTest, Form1098RecordsUpdateInPlace) {
    ParsedForm1098 form;
    form.fileName = QStringLiteral("1098-2023.pdf");
    form.taxYear = 2023;
    form.lenderName = QStringLiteral("Mr. Cooper");
    form.loanNumberLast4 = QStringLiteral("5678");
    form.box1MortgageInterest = usd(8123.45);
    form.box5MortgageInsurancePMI = usd(600);
    form.propertyTaxesPaid = usd(4210);
    form.homeownersInsurancePaid = usd(1380);
    form.extractedText = QStringLiteral("form text");

    const auto first = m_loans.importForm1098Batch(m_loan.id, {{form, QByteArray("%PDF-1098")}}, &m_attachments);
    EXPECT_EQ(first.propertyTaxRecordsSaved, 1);
    EXPECT_EQ(first.insuranceRecordsSaved, 1);
    // One form gives two cost records but its document is archived once, with the property tax
    // record.
    EXPECT_EQ(first.archivedPDFCount, 1);
    auto records = m_loans.fetchPropertyCostRecords(m_loan.id, std::nullopt);
    ASSERT_EQ(records.size(), 2u);
    // Both records are for 2023 and their order is not relied on, so the type picks the right one.
    // It is a copy because records is assigned anew further down, which would leave a reference
    // dangling.
    const PropertyCostRecord tax = records[1].costType == PropertyCostType::propertyTax ? records[1] : records[0];
    EXPECT_EQ(tax.providerName, QStringLiteral("Mr. Cooper (Form 1098)"));
    EXPECT_EQ(tax.policyOrParcelNumber, QStringLiteral("Loan \u2022\u2022\u2022\u20225678"));
    EXPECT_EQ(tax.assetAccountId, m_home.id);
    EXPECT_EQ(tax.notes, QStringLiteral("Form 1098 \u2022 Box 1 Interest: $8,123.45 \u2022 Box 5 PMI: $600.00"));
    EXPECT_EQ(m_attachments.fetchAttachments(AttachmentOwner::propertyCostRecord(tax.id)).size(), 1u);

    // The user renames the provider and adds a note; a re-import updates amounts and its own line.
    PropertyCostRecord edited = tax;
    edited.providerName = QStringLiteral("County via escrow");
    edited.notes = *tax.notes + QStringLiteral("\nPaid in two installments");
    (void)m_loans.savePropertyCostRecord(edited);
    form.propertyTaxesPaid = usd(4300);
    // Without box 5, the generated note line must lose its PMI part on the next import.
    form.box5MortgageInsurancePMI.reset();
    (void)m_loans.importForm1098Batch(m_loan.id, {{form, std::nullopt}}, nullptr);
    records = m_loans.fetchPropertyCostRecords(m_loan.id, std::nullopt);
    ASSERT_EQ(records.size(), 2u);
    const PropertyCostRecord& again = records[1].costType == PropertyCostType::propertyTax ? records[1] : records[0];
    // The re-import found the record although its provider had been renamed, so the provider name
    // is not what identifies it. The renamed provider and the creation time survive; the amount
    // moves from 4210 to 4300.
    EXPECT_EQ(again.id, tax.id);
    EXPECT_EQ(again.createdAt, tax.createdAt);
    EXPECT_EQ(again.annualAmount, usd(4300));
    EXPECT_EQ(again.providerName, QStringLiteral("County via escrow"));
    // The generated first line is rebuilt, now without the PMI part, and the user's line below it
    // is kept.
    EXPECT_EQ(again.notes, QStringLiteral("Form 1098 \u2022 Box 1 Interest: $8,123.45\nPaid in two installments"));

    // Insurance only: the document goes with the insurance record; nothing at all: no record.
    ParsedForm1098 insuranceOnly;
    insuranceOnly.taxYear = 2024;
    insuranceOnly.homeownersInsurancePaid = usd(1500);
    ParsedForm1098 empty;
    empty.taxYear = 2024;
    const auto other = m_loans.importForm1098Batch(
        m_loan.id, {{insuranceOnly, QByteArray("%PDF")}, {empty, QByteArray("%PDF")}}, &m_attachments);
    EXPECT_EQ(other.insuranceRecordsSaved, 1);
    EXPECT_EQ(other.propertyTaxRecordsSaved, 0);
    // Two documents were passed but one was archived: the empty form produced no record to which
    // its document could be attached.
    EXPECT_EQ(other.archivedPDFCount, 1);
    // Records come back with the newest year first, so the 2024 record stands ahead of the two
    // from 2023.
    const auto year2024 = m_loans.fetchPropertyCostRecords(m_loan.id, std::nullopt).front();
    EXPECT_EQ(year2024.taxYear, 2024);
    // This form has no lender name, so a fixed provider name is used.
    EXPECT_EQ(year2024.providerName, QStringLiteral("Year-End Escrow"));
    EXPECT_EQ(m_attachments.fetchAttachments(AttachmentOwner::propertyCostRecord(year2024.id)).size(), 1u);
}
