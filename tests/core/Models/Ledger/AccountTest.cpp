/*
 * Pins down what account kinds and account groups answer about themselves, and how an account row
 * is read when its values arrive in a less usual storage form. A table of expected answers drives
 * the checks on kinds, and the order of its rows is itself checked against the list the code
 * offers. One sample account serves both the row reading test and the summary test, and is the
 * source of the id "ACC-1" expected there.
 */
#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountSummary.h"
#include "Persistence/DatabaseError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ledra;

namespace {

// Holds the expected answers for one kind. The text members are plain C strings compared with
// std::string values, so the comparison is by content and not by pointer.
struct TypeRow {
    AccountType type;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
    AccountGroup group;
    // True for creditCard, lineOfCredit, liability and loan, which are also the four rows whose
    // rate wording is APR.
    bool isLiability;
    bool supportsInterestRate;
    // Wording is expected even where supportsInterestRate is false: cash and asset both answer
    // "APY", so the suffix cannot be used to tell whether a kind carries a rate.
    const char* rateSuffix;
    const char* rateFieldLabel;
};

// Every value a screen or a balance rule reads from a kind, in the order the kinds are offered.
const TypeRow kTypeRows[] = {
    {AccountType::checking, "checking", "Checking", "building.columns", AccountGroup::banking, false, true,
     "APY", "Interest Rate (APY %)"},
    {AccountType::savings, "savings", "Savings", "banknote", AccountGroup::banking, false, true, "APY",
     "Interest Rate (APY %)"},
    {AccountType::cash, "cash", "Cash", "wallet.bifold", AccountGroup::banking, false, false, "APY",
     "Interest Rate (APY %)"},
    {AccountType::creditCard, "creditCard", "Credit Card", "creditcard", AccountGroup::credit, true, true,
     "APR", "Interest Rate (APR %)"},
    {AccountType::lineOfCredit, "lineOfCredit", "Line of Credit", "creditcard.and.123", AccountGroup::credit,
     true, true, "APR", "Interest Rate (APR %)"},
    {AccountType::investment, "investment", "Investment", "chart.line.uptrend.xyaxis",
     AccountGroup::investments, false, true, "Cash APY", "Cash Interest Rate (APY %)"},
    {AccountType::retirement, "retirement", "Retirement", "leaf", AccountGroup::investments, false, true,
     "Cash APY", "Cash Interest Rate (APY %)"},
    {AccountType::education, "education", "Education", "graduationcap", AccountGroup::investments, false,
     true, "Cash APY", "Cash Interest Rate (APY %)"},
    {AccountType::asset, "asset", "Asset", "house", AccountGroup::assetsAndLoans, false, false, "APY",
     "Interest Rate (APY %)"},
    {AccountType::liability, "liability", "Liability", "doc.text", AccountGroup::assetsAndLoans, true, true,
     "APR", "Interest Rate (APR %)"},
    {AccountType::loan, "loan", "Loan", "percent", AccountGroup::assetsAndLoans, true, true, "APR",
     "Interest Rate (APR %)"},
};

TEST(AccountType, EveryKindAnswersItsLabelsGroupAndRateWording) {
    // Stops the test if a kind was added or removed without its row, because the loop uses the row
    // index to read allAccountTypes() as well.
    ASSERT_EQ(allAccountTypes().size(), std::size(kTypeRows));
    for (std::size_t i = 0; i < std::size(kTypeRows); ++i) {
        const TypeRow& row = kTypeRows[i];
        SCOPED_TRACE(row.caseName);
        EXPECT_EQ(allAccountTypes()[i], row.type);
        EXPECT_EQ(caseName(row.type).toStdString(), row.caseName);
        // Parsing must undo caseName for the same row, so a stored name leads back to the kind
        // that wrote it.
        EXPECT_EQ(parseAccountType(QString::fromLatin1(row.caseName)), row.type);
        EXPECT_EQ(displayName(row.type).toStdString(), row.displayName);
        EXPECT_EQ(systemImage(row.type).toStdString(), row.systemImage);
        EXPECT_EQ(group(row.type), row.group);
        EXPECT_EQ(isLiability(row.type), row.isLiability);
        EXPECT_EQ(supportsInterestRate(row.type), row.supportsInterestRate);
        EXPECT_EQ(interestRateShortSuffix(row.type).toStdString(), row.rateSuffix);
        EXPECT_EQ(interestRateFieldLabel(row.type).toStdString(), row.rateFieldLabel);
    }
}

TEST(AccountType, OnlyExactCaseNamesParse) {
    // Covers a capital first letter, all capitals, a leading space, an underscore spelling, a
    // group's name and empty text. None is trimmed or folded into a match; for example " checking"
    // gives nullopt although "checking" parses.
    for (const char* text : {"Checking", "CHECKING", " checking", "credit_card", "credit", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseAccountType(QString::fromLatin1(text)), std::nullopt);
    }
}

TEST(AccountGroup, ListsInDisplayOrderAndParsesItsCaseNames) {
    std::vector<std::string> labels;
    // Labels are gathered first and compared as a whole afterwards, so a missing, extra or
    // reordered group appears as a difference between two lists and no index can run out of range.
    for (AccountGroup g : allAccountGroups()) {
        labels.push_back(displayName(g).toStdString());
        EXPECT_EQ(parseAccountGroup(caseName(g)), g);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Banking", "Credit & Debt", "Investments", "Assets & Loans"}));
    EXPECT_EQ(caseName(AccountGroup::assetsAndLoans).toStdString(), "assetsAndLoans");
    // "Banking" is the label shown for the group, and labels do not parse.
    EXPECT_EQ(parseAccountGroup(u"Banking"), std::nullopt);
}

// interestRate is left unset, so the rate read back in the row test can come only from the value
// put into the row there.
Account sampleAccount() {
    return Account{.id = QStringLiteral("ACC-1"),
                   .name = QStringLiteral("Checking"),
                   .type = AccountType::checking,
                   .currencyCode = QStringLiteral("USD"),
                   .openingBalance = MoneyAmount::dollars(100),
                   .openingDate = LocalDate(2024, 1, 5),
                   .sortOrder = 1,
                   .createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC),
                   .updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'456, Qt::UTC)};
}

// Text handed to SQLite as a BLOB of UTF-8 still reads as text, and a rate held as a whole INTEGER
// reads as that number.
TEST(Account, ReadsTextStoredAsBlobAndWholeNumberRates) {
    // toRow() supplies valid values for the other columns, so the three replacements below are the
    // only unusual input fromRow sees.
    SqlRow row = sampleAccount().toRow();
    row.set(QStringLiteral("opening_date"), QByteArray("2024-01-05"));
    // In UTF-8 the é takes two bytes, so decoding this one byte at a time would give a different
    // name. It also differs from the sample's "Checking", which proves that the replacement was
    // the value read.
    row.set(QStringLiteral("name"), QByteArray("Chécking"));
    // The explicit 64-bit type puts an integer in the row. The reader has to widen it, so 4
    // becomes 4.0, and must not insist on a floating-point value.
    row.set(QStringLiteral("interest_rate"), std::int64_t{4});
    const Account read = Account::fromRow(row);
    EXPECT_EQ(read.openingDate.isoString().toStdString(), "2024-01-05");
    EXPECT_EQ(read.name.toStdString(), "Chécking");
    EXPECT_EQ(read.interestRate, 4.0);
}

TEST(AccountSummary, IsKeyedByItsAccountAndComparesEveryField) {
    const AccountSummary summary{.account = sampleAccount(),
                                 .currentBalance = MoneyAmount::dollars(90),
                                 .clearedBalance = MoneyAmount::dollars(95),
                                 .reconciledBalance = MoneyAmount::dollars(100),
                                 .transactionCount = 2};
    // Copying first keeps the other fields equal, so the count going from 2 to 3 is the only thing
    // that can make the summaries differ. The id stays "ACC-1" because it follows the account and
    // not the figures.
    AccountSummary recounted = summary;
    recounted.transactionCount = 3;
    EXPECT_EQ(recounted.id().toStdString(), "ACC-1");
    EXPECT_NE(recounted, summary);
}

} // namespace
