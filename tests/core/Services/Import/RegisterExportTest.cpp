/*
 * Runs register exports through the imports service of an in-memory LedraVault and checks the text
 * that comes back for the statement formats. The fixture fills one account with three payments;
 * the tests then look for markers in the exported text instead of comparing whole files. They
 * cover which formats share their output, which balance OFX and QFX state, and the error for an
 * unknown account id.
 */
#include "Models/Import/StatementFormat.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

class RegisterExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_account = m_vault->accounts()
                        .createAccount(QStringLiteral("Everyday Checking"), AccountType::checking,
                                       QStringLiteral("USD"), std::nullopt, std::nullopt, MoneyAmount::dollars(100),
                                       LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
                        .id;
        // The amounts are -12.34, -24.68 and -37.02, 74.04 in total. The payee holds a comma and
        // quotes and the memo a line break, characters that have a meaning of their own in CSV or
        // in line-based QIF.
        for (int day = 1; day <= 3; ++day) {
            TransactionDraft draft;
            draft.accountId = m_account;
            draft.date = LocalDate(2024, 3, day);
            draft.payeeName = QStringLiteral("Corner Market, \"Main St\"");
            draft.memo = QStringLiteral("line one\nline two");
            draft.amount = MoneyAmount::cents(-1234 * day);
            (void)m_vault->ledger().saveTransaction(draft);
        }
    }

    // Created with the fixture object, before SetUp() uses it. GoogleTest builds a new fixture for
    // each test, so no account or payment carries over.
    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();
    QString m_account;
};

TEST_F(RegisterExportTest, EachFormatGoesToItsWriterAndPdfGivesTheCsvText) {
    const QString csv = m_vault->imports().exportRegister(m_account, StatementFormat::csv);
    EXPECT_TRUE(csv.contains(QStringLiteral("Corner Market")));
    EXPECT_EQ(m_vault->imports().exportRegister(m_account, StatementFormat::pdf), csv);

    const QString ofx = m_vault->imports().exportRegister(m_account, StatementFormat::ofx);
    EXPECT_TRUE(ofx.contains(QStringLiteral("<STMTTRN>")));
    EXPECT_EQ(m_vault->imports().exportRegister(m_account, StatementFormat::qfx), ofx);

    const QString qif = m_vault->imports().exportRegister(m_account, StatementFormat::qif);
    EXPECT_TRUE(qif.startsWith(QStringLiteral("!Type:")));
    // A memo's line break never starts a new field of the file.
    EXPECT_FALSE(qif.contains(QStringLiteral("\nline two")));
}

// The ledger balance an OFX or QFX file states is the account's current balance, lines not yet
// cleared included: 100.00 opening less 12.34, 24.68 and 37.02 is 25.96, where the cleared
// balance is still the 100.00.
TEST_F(RegisterExportTest, TheLedgerBalanceIsTheCurrentBalanceNotTheClearedOne) {
    for (const StatementFormat format : {StatementFormat::ofx, StatementFormat::qfx}) {
        const QString ofx = m_vault->imports().exportRegister(m_account, format);
        const qsizetype start = ofx.indexOf(QStringLiteral("<LEDGERBAL>"));
        const qsizetype end = ofx.indexOf(QStringLiteral("</LEDGERBAL>"));
        // indexOf() gives -1 for a missing tag, and mid() would then cut out a meaningless piece.
        // Searching just this block keeps a BALAMT elsewhere in the text from satisfying the check
        // below.
        ASSERT_TRUE(start >= 0 && end > start);
        const QString ledger = ofx.mid(start, end - start);
        EXPECT_TRUE(ledger.contains(QStringLiteral("<BALAMT>25.96</BALAMT>"))) << ledger.toStdString();
    }
}

TEST_F(RegisterExportTest, AnUnknownAccountIsNotFound) {
    // Caught by hand rather than with EXPECT_THROW, so that the error's value, account id
    // included, can be compared.
    try {
        (void)m_vault->imports().exportRegister(QStringLiteral("NO-SUCH-ACCOUNT"), StatementFormat::csv);
        FAIL() << "expected accountNotFound";
    } catch (const LedraError& error) {
        EXPECT_EQ(error, LedraError::accountNotFound(QStringLiteral("NO-SUCH-ACCOUNT")));
    }
}

} // namespace
