/*
 * Checks how a payee's name turns into the key that identifies it. normalize() is tried directly
 * on a table of texts, then through the constructor, which fills normalizedName from the name it
 * is given. The last test starts from a row instead, where fromRow() takes the key from its column
 * and not from the name.
 */
#include "Models/Ledger/Payee.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledra;

namespace {

struct NormalizeCase {
    const char* name;
    QString text;
    const char* key;
};

// A run of white space becomes one space and runs at either end vanish, so a null or blank text
// gives an empty key. Lower-casing reaches past ASCII: É becomes é, not e.
TEST(Payee, NormalizeTrimsCollapsesWhiteSpaceAndLowerCases) {
    const NormalizeCase cases[] = {
        {"empty", QString(), ""},
        {"white space only", QStringLiteral(" \t\n  \r\n"), ""},
        {"typed loosely", QStringLiteral("  Corner   Store\t#12 "), "corner store #12"},
        {"typed in capitals", QStringLiteral("CORNER STORE #12"), "corner store #12"},
        {"inner newline", QStringLiteral("Corner\nStore"), "corner store"},
        {"non-ASCII letters keep their accents", QStringLiteral("CAFÉ ÇA VA"), "café ça va"},
        // A no-break space pasted from a statement must not give a second key.
        {"no-break space", QStringLiteral("Corner\u00A0\u00A0Store\u2003"), "corner store"},
        {"punctuation and digits stay", QStringLiteral("A.B.C. Co-op, #7"), "a.b.c. co-op, #7"},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Payee::normalize(c.text).toStdString(), c.key);
    }
}

TEST(Payee, ConstructionTrimsTheNameAndDerivesItsKey) {
    // The inner tab survives in name, where only the ends are trimmed, but becomes a space in
    // normalizedName.
    const Payee payee(QStringLiteral("P-1"), QStringLiteral("  Corner\tStore  "), std::nullopt, std::nullopt,
                      MoneyAmount::dollars(-4), std::nullopt, std::nullopt);
    EXPECT_EQ(payee.name.toStdString(), "Corner\tStore");
    EXPECT_EQ(payee.normalizedName.toStdString(), "corner store");
    EXPECT_EQ(payee.defaultAmount, MoneyAmount::dollars(-4));
}

// The stored key decides which row a name belongs to, so reading never recomputes it.
TEST(Payee, ReadingKeepsTheStoredKey) {
    SqlRow row = Payee(QStringLiteral("P-1"), QStringLiteral("Corner Store"), std::nullopt, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt)
                     .toRow();
    // The constructor derived "corner store", so a different text here shows which of the two
    // fromRow() returns.
    row.set(QStringLiteral("normalized_name"), QStringLiteral("legacy key"));
    EXPECT_EQ(Payee::fromRow(row).normalizedName.toStdString(), "legacy key");
}

} // namespace
