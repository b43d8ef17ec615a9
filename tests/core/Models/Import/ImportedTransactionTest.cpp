/*
 * Checks how an imported statement line gets its kind, and how lines and their splits travel to
 * JSON and back. The factory derives a missing kind from the transfer account and the sign of the
 * amount, so the JSON tests can rely on a kind being present. Encoding leaves out absent optional
 * values, and decoding answers with an empty optional when a required key is missing or a value
 * has the wrong type. The refusal tests start from an encoded good line and damage one key at a
 * time, so a refusal can be traced to that key.
 */
#include "Models/Import/ImportedTransaction.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// Builds a line with the fields these tests vary and leaves number, memo, bank id, category and
// splits empty. Passing no kind makes the factory derive one.
ImportedTransaction line(MoneyAmount amount, std::optional<TransactionKind> kind,
                         std::optional<QString> transferAccountName = std::nullopt) {
    return ImportedTransaction::make(LocalDate(2024, 3, 7), std::nullopt, QStringLiteral("Payee"),
                                     std::nullopt, amount, kind, std::nullopt, std::nullopt,
                                     std::move(transferAccountName), false, {});
}

// Text that is not valid JSON gives an empty object here instead of an error, so a typing slip in
// a literal shows up as a failed comparison or decode.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// A given kind wins over everything else. Without one, a transfer account name makes the line a
// transfer whatever its sign, and otherwise the sign decides: a raw amount of 1 is already a
// deposit, while zero counts as a withdrawal.
TEST(ImportedTransaction, KindWhenNoneIsGiven) {
    struct Case {
        const char* name;
        std::int64_t raw;
        std::optional<QString> transferAccount;
        std::optional<TransactionKind> given;
        TransactionKind expected;
    };
    const QString savings = QStringLiteral("Savings");
    for (const Case& c : {
             Case{"negative", -125000, {}, {}, TransactionKind::withdrawal},
             Case{"zero", 0, {}, {}, TransactionKind::withdrawal},
             Case{"positive", 1, {}, {}, TransactionKind::deposit},
             Case{"transfer in", 500000, savings, {}, TransactionKind::transfer},
             Case{"transfer out", -500000, savings, {}, TransactionKind::transfer},
             Case{"given kind stays against the sign",
                  -10000,
                  {},
                  TransactionKind::deposit,
                  TransactionKind::deposit},
             Case{"given kind stays despite a transfer name", 10000, savings, TransactionKind::deposit,
                  TransactionKind::deposit},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(MoneyAmount::fromRaw(c.raw), c.given, c.transferAccount).kind, c.expected);
    }
}

TEST(ImportedTransaction, JsonRoundTripsWithCamelCaseKeys) {
    // The two splits add up to the whole, -50.00 and -34.23 making -84.23. The kind is left out on
    // purpose, so the "withdrawal" expected below is the derived one, written out as if it had
    // been given.
    const ImportedTransaction full = ImportedTransaction::make(
        LocalDate(2024, 2, 29), QStringLiteral("1042"), QStringLiteral("AMZN MKTP US*2K4"),
        QStringLiteral("Order"), MoneyAmount::fromRaw(-842300), std::nullopt, QStringLiteral("20240229-0001"),
        QStringLiteral("Shopping"), std::nullopt, true,
        {ImportedSplit{QStringLiteral("Books"), std::nullopt, MoneyAmount::fromRaw(-500000)},
         ImportedSplit{std::nullopt, QStringLiteral("cable"), MoneyAmount::fromRaw(-342300)}});
    const QJsonObject json = full.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in field
    // order. transferAccountName is missing from it because the line has none.
    EXPECT_EQ(json.keys(), (QStringList{"amount", "categoryName", "date", "fitid", "isCleared", "kind",
                                        "memo", "number", "payee", "splits"}));
    EXPECT_EQ(json.value("kind").toString(), QStringLiteral("withdrawal"));
    // The amount is a nested object holding the raw integer, not a decimal number, so no fraction
    // can be lost on the way.
    EXPECT_EQ(json.value("amount").toObject().value("rawValue").toInteger(), -842300);
    EXPECT_EQ(json.value("date").toObject().value("day").toInteger(), 29);
    EXPECT_EQ(ImportedTransaction::fromJson(json), full);

    // With the optional fields empty, six keys remain. An empty list of splits is still written,
    // and the next test shows that decoding insists on it.
    const ImportedTransaction bare = line(MoneyAmount::fromRaw(10000), std::nullopt);
    EXPECT_EQ(bare.toJson().keys(), (QStringList{"amount", "date", "isCleared", "kind", "payee", "splits"}));
    EXPECT_EQ(ImportedTransaction::fromJson(bare.toJson()), bare);
}

TEST(ImportedTransaction, DecodingRefusesMissingOrMalformedRequiredKeys) {
    const QJsonObject good = line(MoneyAmount::fromRaw(10000), std::nullopt).toJson();
    // Guards the refusals below: if the untouched object did not decode, each of them would pass
    // without proving anything.
    ASSERT_TRUE(ImportedTransaction::fromJson(good));
    for (const char* key : {"date", "payee", "amount", "kind", "isCleared", "splits"}) {
        SCOPED_TRACE(key);
        QJsonObject without = good;
        without.remove(QLatin1String(key));
        EXPECT_EQ(ImportedTransaction::fromJson(without), std::nullopt);
    }
    // The values are wrong in different ways: a kind in the wrong case or unknown, a number where
    // a boolean belongs, a bare number where the amount object belongs, and bad elements inside
    // the splits. The memo case shows that an optional key may be absent but may not hold the
    // wrong type, and one bad split makes the whole line fail.
    struct Case {
        const char* key;
        QJsonValue value;
    };
    for (const Case& c :
         {Case{"kind", "Deposit"}, Case{"kind", "refund"}, Case{"isCleared", 1}, Case{"amount", 1.5},
          Case{"memo", 7}, Case{"splits", QJsonArray{QJsonObject{{"memo", "no amount"}}}},
          Case{"splits", QJsonArray{5}}}) {
        SCOPED_TRACE(c.key);
        QJsonObject bad = good;
        bad.insert(QLatin1String(c.key), c.value);
        EXPECT_EQ(ImportedTransaction::fromJson(bad), std::nullopt);
    }
    // An explicit null counts as an absent value, so it decodes to the same line as the object
    // without a memo.
    QJsonObject nullMemo = good;
    nullMemo.insert("memo", QJsonValue::Null);
    EXPECT_EQ(ImportedTransaction::fromJson(nullMemo), ImportedTransaction::fromJson(good));
}

TEST(ImportedSplit, OnlyAmountIsRequired) {
    const ImportedSplit amountOnly{std::nullopt, std::nullopt, MoneyAmount::fromRaw(-2500)};
    EXPECT_EQ(amountOnly.toJson(), parse(R"({"amount": {"rawValue": -2500}})"));
    // An unknown key is ignored, so extra data in the object does not stop a split from being
    // read.
    EXPECT_EQ(ImportedSplit::fromJson(parse(R"({"amount": {"rawValue": -2500}, "extra": true})")),
              amountOnly);
    EXPECT_EQ(ImportedSplit::fromJson(parse(R"({"categoryName": "Food", "memo": "tip"})")), std::nullopt);
    // The amount must be the nested object; a plain number is refused even though its meaning
    // could be inferred.
    EXPECT_EQ(ImportedSplit::fromJson(parse(R"({"amount": 2500})")), std::nullopt);

    const ImportedSplit full{QStringLiteral("Food : Dining"), QStringLiteral("tip"), MoneyAmount::fromRaw(7)};
    EXPECT_EQ(ImportedSplit::fromJson(full.toJson()), full);
}
