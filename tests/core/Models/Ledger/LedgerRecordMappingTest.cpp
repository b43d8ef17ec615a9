// Row and JSON mappings of the stored ledger records, checked the same way for every record: a
// round trip through a real table declared as the vault declares it, a JSON round trip, and the
// rows and documents that must be refused.
#include "Models/Ledger/Account.h"
#include "Models/Ledger/Category.h"
#include "Models/Ledger/Classification.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Reconciliation.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Persistence/DatabaseError.h"
#include "RecordMappingChecks.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace ledra;

namespace {

using recordchecks::at;
using recordchecks::BadValue;

// Left undefined on purpose of safety in numbers: a record type listed for the tests without its
// own specialization fails to compile. A specialization supplies the table, the refusal sentence,
// the samples and the bad values. The first sample must be the full one and the last the sparse
// one, because the tests take front() and back() for those roles.
template <typename Record> struct RecordCase;

// Account has both optional money and an optional rate, so its bad values cover money, dates,
// flags, timestamps and floating-point input together.
template <> struct RecordCase<Account> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE accounts (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, "
        "currency_code TEXT NOT NULL DEFAULT 'USD', institution_name TEXT, account_number_last4 TEXT, "
        "opening_balance INTEGER NOT NULL DEFAULT 0, opening_date TEXT NOT NULL, credit_limit INTEGER, "
        "is_favorite BOOLEAN NOT NULL DEFAULT 0, is_closed BOOLEAN NOT NULL DEFAULT 0, notes TEXT, "
        "sort_order INTEGER NOT NULL DEFAULT 0, created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL, "
        "interest_rate DOUBLE)";
    static constexpr const char* kSentence = "A stored account could not be read.";

    // The credit limit is the largest 64-bit integer, which a double cannot hold exactly, so any
    // detour through floating point would alter it. "0042" would lose its zeros if it were treated
    // as a number. The negative balance and sort order, the line break in the notes and the last
    // millisecond of a leap day cover further edges. The second account omits the institution,
    // account digits, credit limit, rate and notes.
    static std::vector<Account> samples() {
        return {
            Account{.id = QStringLiteral("6F1C2D3E-0000-4000-8000-000000000001"),
                    .name = QStringLiteral("Visa – Café"),
                    .type = AccountType::creditCard,
                    .currencyCode = QStringLiteral("EUR"),
                    .institutionName = QStringLiteral("First Bank"),
                    .accountNumberLast4 = QStringLiteral("0042"),
                    .openingBalance = MoneyAmount::fromRaw(-12'345'678),
                    .openingDate = LocalDate(2023, 12, 31),
                    .creditLimit = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()),
                    .interestRate = 19.99,
                    .isFavorite = true,
                    .isClosed = true,
                    .notes = QStringLiteral("line one\nline two"),
                    .sortOrder = -3,
                    .createdAt = at(2024, 1, 2, 3, 4, 5, 6),
                    .updatedAt = at(2024, 2, 29, 23, 59, 59, 999)},
            Account{.id = QStringLiteral("6F1C2D3E-0000-4000-8000-000000000002"),
                    .name = QStringLiteral("Wallet"),
                    .type = AccountType::cash,
                    .currencyCode = QStringLiteral("USD"),
                    .openingBalance = MoneyAmount(),
                    .openingDate = LocalDate(2024, 1, 1),
                    .sortOrder = 0,
                    .createdAt = at(2024, 1, 1, 0, 0, 0, 0),
                    .updatedAt = at(2024, 1, 1, 0, 0, 0, 0)},
        };
    }
    // An entry gives the column, the value to put there and the reason it must be refused.
    // Infinity is a genuine double, so checking the type alone would let it through; the reader
    // also has to test that the rate is finite.
    static std::vector<BadValue> badValues() {
        return {{"type", QStringLiteral("Checking"), "case names match exactly"},
                {"type", QStringLiteral("brokerage"), "not a kind"},
                {"opening_balance", 12.5, "money is never floating point"},
                {"opening_date", QStringLiteral("2024-13-01"), "no month 13"},
                {"credit_limit", QStringLiteral("lots"), "optional money still has to be money"},
                {"interest_rate", QStringLiteral("4.5%"), "a rate is a number"},
                {"interest_rate", std::numeric_limits<double>::infinity(), "a rate is finite"},
                {"is_favorite", QStringLiteral("yes"), "a flag is 0 or 1"},
                {"created_at", QStringLiteral("yesterday"), "not a timestamp"}};
    }
};

// The constructor takes its arguments by position, and many neighbours share a type, so the full
// sample gives the ids distinct texts to expose two that were exchanged.
template <> struct RecordCase<Transaction> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE transactions (id TEXT NOT NULL PRIMARY KEY, account_id TEXT NOT NULL, date TEXT NOT "
        "NULL, "
        "number TEXT, payee_id TEXT, payee_name TEXT NOT NULL DEFAULT '', category_id TEXT, "
        "classification_id TEXT, memo TEXT, amount INTEGER NOT NULL, kind TEXT NOT NULL, "
        "status TEXT NOT NULL DEFAULT 'unreconciled', transfer_account_id TEXT, transfer_transaction_id "
        "TEXT, "
        "reconciliation_id TEXT, fitid TEXT, is_split BOOLEAN NOT NULL DEFAULT 0, created_at DATETIME NOT "
        "NULL, "
        "updated_at DATETIME NOT NULL, is_reimbursable BOOLEAN NOT NULL DEFAULT 0, expense_report_id TEXT)";
    static constexpr const char* kSentence = "A stored transaction could not be read.";

    // The second amount is the smallest 64-bit integer, which has no positive counterpart, so code
    // that negated it or took its absolute value would overflow. Its payee name is a null QString
    // while payee_name is NOT NULL, so the mapping must write empty text there and not NULL. Qt
    // treats null and empty strings as equal, which lets the round trip compare equal.
    static std::vector<Transaction> samples() {
        return {
            Transaction(QStringLiteral("A0000000-0000-4000-8000-000000000001"), QStringLiteral("ACC-1"),
                        LocalDate(2024, 3, 7), QStringLiteral("1001"), QStringLiteral("PAYEE-1"),
                        QStringLiteral("Bäckerei Müller"), QStringLiteral("CAT-1"), QStringLiteral("CLS-1"),
                        QStringLiteral("rolls"), MoneyAmount::fromRaw(-50'0000), TransactionKind::transfer,
                        TransactionStatus::voided, QStringLiteral("ACC-2"),
                        QStringLiteral("A0000000-0000-4000-8000-000000000002"), QStringLiteral("REC-1"),
                        QStringLiteral("FIT 2024 0001"), true, true, QStringLiteral("EXP-1"),
                        at(2024, 3, 7, 9, 0, 0, 1), at(2024, 3, 8, 10, 30, 0, 250)),
            Transaction(QStringLiteral("A0000000-0000-4000-8000-000000000003"), QStringLiteral("ACC-1"),
                        LocalDate(2024, 1, 31), std::nullopt, std::nullopt, QString(), std::nullopt,
                        std::nullopt, std::nullopt,
                        MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()),
                        TransactionKind::deposit, TransactionStatus::unreconciled, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, false, false, std::nullopt, at(2024, 1, 31, 0, 0, 0, 0),
                        at(2024, 1, 31, 0, 0, 0, 0)),
        };
    }
    // The enumerator is called voided because void is a reserved word in C++, but the stored text
    // is "void", so the enumerator's own spelling is refused. is_split is given as 1.0 to show
    // that a whole number in floating-point form is still not a flag. This is stricter than an
    // account's interest rate, which does accept an integer.
    static std::vector<BadValue> badValues() {
        return {{"status", QStringLiteral("Cleared"), "case names match exactly"},
                {"status", QStringLiteral("voided"), "the stored case is \"void\""},
                {"kind", QStringLiteral("payment"), "not a kind"},
                {"amount", QStringLiteral("-50.00"), "money is its raw integer count"},
                {"date", QStringLiteral("March 7"), "not a date"},
                {"is_split", 1.0, "a flag is an integer"},
                {"payee_id", std::int64_t{7}, "an id is text"}};
    }
};

// Only id is unique in this table; several lines may carry the same transaction_id, as both
// samples do.
template <> struct RecordCase<TransactionSplit> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE transaction_splits (id TEXT NOT NULL PRIMARY KEY, transaction_id TEXT NOT NULL, "
        "sort_order INTEGER NOT NULL DEFAULT 0, category_id TEXT, classification_id TEXT, memo TEXT, "
        "amount INTEGER NOT NULL, tax_related BOOLEAN NOT NULL DEFAULT 0, "
        "is_reimbursable BOOLEAN NOT NULL DEFAULT 0, expense_report_id TEXT)";
    static constexpr const char* kSentence = "A stored split line could not be read.";

    // The two lines belong to T-1 and have positions 2 and 0. The amounts are raw counts, -123456
    // and 1, and the separator in the source is only for reading. The second line has no category,
    // tag, memo or report id, so only its required columns are filled.
    static std::vector<TransactionSplit> samples() {
        return {TransactionSplit(QStringLiteral("S-1"), QStringLiteral("T-1"), 2, QStringLiteral("CAT-1"),
                                 QStringLiteral("CLS-1"), QStringLiteral("part"),
                                 MoneyAmount::fromRaw(-12'3456), true, true, QStringLiteral("EXP-1")),
                TransactionSplit(QStringLiteral("S-2"), QStringLiteral("T-1"), 0, std::nullopt, std::nullopt,
                                 std::nullopt, MoneyAmount::fromRaw(1), false, false, std::nullopt)};
    }
    // The text "1" is refused for a flag even though it looks like the valid integer 1: the kind
    // of value counts, not merely what it could be converted to.
    static std::vector<BadValue> badValues() {
        return {{"sort_order", QStringLiteral("first"), "a position is an integer"},
                {"amount", 0.5, "money is never floating point"},
                {"tax_related", QStringLiteral("1"), "a flag is an integer"}};
    }
};

// parent_id and tax_line_item are the only columns that may be NULL; the two flags are stored as 0
// or 1 even when a category does not set them.
template <> struct RecordCase<Category> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE categories (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, parent_id TEXT, "
        "kind TEXT NOT NULL, tax_related BOOLEAN NOT NULL DEFAULT 0, tax_line_item TEXT, "
        "is_hidden BOOLEAN NOT NULL DEFAULT 0, sort_order INTEGER NOT NULL DEFAULT 0)";
    static constexpr const char* kSentence = "A stored category could not be read.";

    // The first category sets both flags to true, against the table's default of 0, so a flag that
    // was never written would be noticed. The second names neither flag and relies on the defaults
    // in Category.
    static std::vector<Category> samples() {
        return {Category{.id = QStringLiteral("C-1"),
                         .name = QStringLiteral("Gross Pay"),
                         .parentId = QStringLiteral("C-0"),
                         .kind = CategoryKind::income,
                         .taxRelated = true,
                         .taxLineItem = QStringLiteral("W-2: Gross Pay"),
                         .isHidden = true,
                         .sortOrder = 40},
                Category{.id = QStringLiteral("C-2"),
                         .name = QStringLiteral("Food"),
                         .kind = CategoryKind::expense,
                         .sortOrder = 0}};
    }
    // "Income" is the label of the kind stored as "income", so a label written into the column by
    // mistake is refused and not silently accepted.
    static std::vector<BadValue> badValues() {
        return {{"kind", QStringLiteral("Income"), "case names match exactly"},
                {"is_hidden", QStringLiteral("no"), "a flag is an integer"}};
    }
};

// normalized_name is NOT NULL and UNIQUE, yet the samples pass no such value to the constructor,
// so Payee itself has to provide it. Names added to the samples should stay distinct after that
// step, or they could not share a table.
template <> struct RecordCase<Payee> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE payees (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, normalized_name TEXT NOT "
        "NULL "
        "UNIQUE, default_category_id TEXT, default_classification_id TEXT, default_amount INTEGER, "
        "default_memo TEXT, last_used_at DATETIME)";
    static constexpr const char* kSentence = "A stored payee could not be read.";

    // The second name consists only of digits and has to come back as the text "12345", not as a
    // number. Its five nullopt arguments leave just the columns that a payee cannot do without.
    static std::vector<Payee> samples() {
        return {Payee(QStringLiteral("P-1"), QStringLiteral("Corner Store #12"), QStringLiteral("CAT-1"),
                      QStringLiteral("CLS-1"), MoneyAmount::fromRaw(-4'5000), QStringLiteral("milk"),
                      at(2024, 5, 1, 12, 0, 0, 5)),
                Payee(QStringLiteral("P-2"), QStringLiteral("12345"), std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt)};
    }
    // Both columns may be NULL, and P-2 leaves them so. Being optional excuses a missing value,
    // not one that is present and cannot be read.
    static std::vector<BadValue> badValues() {
        return {{"default_amount", QStringLiteral("4.50"), "money is its raw integer count"},
                {"last_used_at", QStringLiteral("soon"), "an optional timestamp still has to parse"}};
    }
};

template <> struct RecordCase<Classification> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE classifications (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, parent_id TEXT, "
        "sort_order INTEGER NOT NULL DEFAULT 0)";
    // The sentence says "tag" while the table and the type say classification. It is the text
    // expected from a refused row, so it has to change together with the message the reader
    // produces.
    static constexpr const char* kSentence = "A stored tag could not be read.";

    // The child L-1 stands before its parent L-0 because the full record must come first. That is
    // allowed here since parent_id is declared without a foreign key.
    static std::vector<Classification> samples() {
        return {Classification{.id = QStringLiteral("L-1"),
                               .name = QStringLiteral("Business"),
                               .parentId = QStringLiteral("L-0"),
                               .sortOrder = 20},
                Classification{.id = QStringLiteral("L-0"), .name = QStringLiteral("Work"), .sortOrder = 10}};
    }
    static std::vector<BadValue> badValues() { return {{"sort_order", 1.5, "a position is an integer"}}; }
};

// All eight columns are NOT NULL, so this record has no optional part to leave out.
template <> struct RecordCase<Reconciliation> {
    static constexpr const char* kCreateTable =
        "CREATE TABLE reconciliations (id TEXT NOT NULL PRIMARY KEY, account_id TEXT NOT NULL, "
        "statement_date TEXT NOT NULL, starting_balance INTEGER NOT NULL, ending_balance INTEGER NOT NULL, "
        "interest_earned INTEGER NOT NULL DEFAULT 0, service_charge INTEGER NOT NULL DEFAULT 0, "
        "completed_at DATETIME NOT NULL)";
    static constexpr const char* kSentence = "A stored reconciliation could not be read.";

    // With a single sample, front() and back() are the same record, and the required columns are
    // derived from a record with every field filled. The service charge is negative and the
    // interest positive, so the sign of both must be kept.
    static std::vector<Reconciliation> samples() {
        return {Reconciliation{.id = QStringLiteral("R-1"),
                               .accountId = QStringLiteral("ACC-1"),
                               .statementDate = LocalDate(2024, 4, 30),
                               .startingBalance = MoneyAmount::fromRaw(10'000'0000),
                               .endingBalance = MoneyAmount::fromRaw(12'500'0000),
                               .interestEarned = MoneyAmount::fromRaw(1'2345),
                               .serviceCharge = MoneyAmount::fromRaw(-5'0000),
                               .completedAt = at(2024, 5, 2, 8, 15, 0, 42)}};
    }
    // "1250" would convert cleanly to an integer and is refused all the same, because money has to
    // arrive as an integer. The reverse holds for completed_at, where an integer is refused
    // because text is expected.
    static std::vector<BadValue> badValues() {
        return {{"statement_date", QStringLiteral("2024-04"), "a date has three parts"},
                {"ending_balance", QStringLiteral("1250"), "money is its raw integer count"},
                {"completed_at", std::int64_t{1714637700}, "a timestamp is text"}};
    }
};

// The fixture has no state of its own. It exists because typed tests need a class template, and
// the record type reaches the test bodies as TypeParam.
template <typename Record> class LedgerRecordMapping : public testing::Test {};

using LedgerRecords =
    testing::Types<Account, Transaction, TransactionSplit, Category, Payee, Classification, Reconciliation>;
// Registers the seven record types for the four tests below, giving 28 runs. To cover another
// record, add its RecordCase specialization and then its name to the list; the specialization
// alone runs nothing.
TYPED_TEST_SUITE(LedgerRecordMapping, LedgerRecords);

TYPED_TEST(LedgerRecordMapping, RowNamesEveryColumnAndRefusesWhatItCannotRead) {
    // Kept in a local variable so that front() and back() refer to elements that live for the
    // whole test.
    const auto samples = RecordCase<TypeParam>::samples();
    recordchecks::expectRowMapping(samples.front(), samples.back(),
                                   recordchecks::filledColumns(samples.back()),
                                   RecordCase<TypeParam>::kSentence);
}

TYPED_TEST(LedgerRecordMapping, RowRoundTripsThroughItsTable) {
    // The complete list goes in, not just the first and last records, so a sample added in the
    // middle is covered here even though the other tests would pass over it.
    recordchecks::expectTableRoundTrips(RecordCase<TypeParam>::samples(), RecordCase<TypeParam>::kCreateTable);
}

TYPED_TEST(LedgerRecordMapping, JsonRoundTripsLeavesOutAbsentValuesAndRefusesWrongValues) {
    const auto samples = RecordCase<TypeParam>::samples();
    // The required names come from the sparse sample through the same call as in the row test, so
    // both forms are held to one set of names.
    recordchecks::expectJsonMapping(samples.front(), samples.back(),
                                    recordchecks::filledColumns(samples.back()));
}

// Values of the right storage class that still cannot be read, beside the wrong kinds, NULLs and
// missing columns that every record is checked for.
TYPED_TEST(LedgerRecordMapping, UnreadableRowThrowsThePlainSentence) {
    // front() refers into a temporary vector, which lives until the end of this full expression
    // and so outlasts the call. Storing that reference in a variable first would leave it
    // dangling. The full sample is used so that optional columns hold a valid value before a bad
    // one replaces it.
    recordchecks::expectBadValuesRefused(RecordCase<TypeParam>::samples().front(), RecordCase<TypeParam>::badValues(),
                                         RecordCase<TypeParam>::kSentence);
}

} // namespace
