/*
 * Checks from a table that countedNoun puts the number before a noun in the right form: the
 * singular for exactly 1, the plural for 0, 2 and -1.
 */
#include "Services/Common/CountedNoun.h"

#include <gtest/gtest.h>

namespace {

TEST(CountedNounTest, TheNounAgreesWithItsCount) {
    struct Case {
        qint64 count;
        const char* singular;
        const char* plural;
        const char* expected;
    };
    const Case cases[] = {
        {0, "account", nullptr, "0 accounts"},
        {1, "account", nullptr, "1 account"},
        {2, "account", nullptr, "2 accounts"},
        {-1, "transaction", nullptr, "-1 transactions"},
        {1, "subcategory", "subcategories", "1 subcategory"},
        {3, "subcategory", "subcategories", "3 subcategories"},
    };
    // Without a plural a null QString is passed, and the function adds an s to the singular.
    for (const Case& c : cases)
        EXPECT_EQ(quillfen::countedNoun(c.count, QString::fromLatin1(c.singular),
                                        c.plural ? QString::fromLatin1(c.plural) : QString()),
                  QString::fromLatin1(c.expected))
            << c.count << " " << c.singular;
}

} // namespace
