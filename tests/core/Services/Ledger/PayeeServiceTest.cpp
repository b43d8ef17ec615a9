/*
 * Checks payee lookup and search against a test vault, covering which payees match, in what order,
 * and how many come back. The tests store payees directly through the writer and then query the
 * service built on that same writer, so results reflect rows read back from storage. Searches are
 * compared as ordered name lists, which makes ranking part of the expectation.
 */
#include "Services/Ledger/PayeeService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "RecordRows.h"
#include "TestVault.h"

#include <gtest/gtest.h>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace ledra;

namespace {

class PayeeServiceTest : public ::testing::Test {
protected:
    // Payees are written by the ledger's save; here they are stored as it would store them.
    void addPayee(const QString& name, std::optional<int> usedOnDay) {
        // Stays empty for a payee never used; otherwise it becomes noon UTC on that day of January
        // 2024, so a larger day number means more recent use.
        std::optional<QDateTime> lastUsed;
        if (usedOnDay)
            lastUsed = QDateTime(QDate(2024, 1, *usedOnDay), QTime(12, 0), Qt::UTC);
        const Payee payee(newRecordId(), name, std::nullopt, std::nullopt, std::nullopt, std::nullopt, lastUsed);
        m_writer->write(
            [&](Connection& c) { ledra::testsupport::insertRecordRow(c, Payee::kTableName, payee.toRow()); });
    }
    std::vector<QString> search(const QString& text, int limit) {
        std::vector<QString> names;
        for (const Payee& payee : m_payees.searchPayees(text, limit))
            names.push_back(payee.name);
        return names;
    }

    // Must stay declared before the service: members are initialized in declaration order, and the
    // service is built from the dereferenced writer.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    PayeeService m_payees{*m_writer};
};

TEST_F(PayeeServiceTest, BlankTextOffersTheMostRecentlyUsed) {
    addPayee(QStringLiteral("Zed Hardware"), std::nullopt);
    addPayee(QStringLiteral("Acme Corner Store"), std::nullopt);
    addPayee(QStringLiteral("City Power"), 3);
    addPayee(QStringLiteral("Bakery"), 20);

    // Used payees come newest first (day 20, then day 3), and unused ones follow by name, so Acme
    // precedes Zed although Zed was stored first.
    const std::vector<QString> everyone{"Bakery", "City Power", "Acme Corner Store", "Zed Hardware"};
    std::vector<QString> all;
    for (const Payee& payee : m_payees.fetchAllPayees())
        all.push_back(payee.name);
    EXPECT_EQ(all, everyone);
    EXPECT_EQ(search(QStringLiteral("  \t"), 10), everyone);
    EXPECT_EQ(search(QString(), 3), (std::vector<QString>{"Bakery", "City Power", "Acme Corner Store"}));
    // A limit of zero or below yields an empty list for blank and typed text alike; it does not
    // mean unlimited.
    EXPECT_TRUE(search(QString(), 0).empty());
    EXPECT_TRUE(search(QStringLiteral("a"), 0).empty());
    EXPECT_TRUE(search(QStringLiteral("a"), -1).empty());
}

TEST_F(PayeeServiceTest, PrefixMatchesComeFirstThenTheMostRecent) {
    addPayee(QStringLiteral("Corner Cafe"), 1);
    addPayee(QStringLiteral("Cafe Luna"), std::nullopt);
    addPayee(QStringLiteral("Cafe Roma"), 5);
    addPayee(QStringLiteral("The Cafe Bar"), 30); // merely contains the text, though used last
    addPayee(QStringLiteral("Cafe Alba"), std::nullopt);
    addPayee(QStringLiteral("Bookshop"), 31);

    // Three names start with the text: Roma was used on day 5, while the unused Alba and Luna fall
    // back to name order. The two that contain it later follow, day 30 before day 1. Bookshop is
    // the most recent of all but does not match.
    EXPECT_EQ(search(QStringLiteral("CAFE"), 5),
              (std::vector<QString>{"Cafe Roma", "Cafe Alba", "Cafe Luna", "The Cafe Bar", "Corner Cafe"}));
    // Only the 3 x limit most recently used candidates are ranked: here The Cafe Bar, Cafe Roma
    // and Corner Cafe, so the unused prefix matches are left out.
    EXPECT_EQ(search(QStringLiteral("cafe"), 1), (std::vector<QString>{"Cafe Roma"}));
    // "_" is an underscore, not any one character.
    EXPECT_TRUE(search(QStringLiteral("b_okshop"), 5).empty());
}

TEST_F(PayeeServiceTest, WildcardCharactersMatchOnlyThemselves) {
    addPayee(QStringLiteral("100% Juice"), 1);
    addPayee(QStringLiteral("1000 Island Deli"), 2);
    addPayee(QStringLiteral("Shop_Co"), 3);
    addPayee(QStringLiteral("ShopXCo"), 4);
    addPayee(QStringLiteral("Back\\Slash Bar"), 5);
    addPayee(QStringLiteral("Backslash Bar"), 6);

    struct Case {
        const char* typed;
        std::vector<QString> expected;
    };
    // After C++ escaping, the fifth text is k\s, which must match the name holding a real
    // backslash and not "Backslash Bar". For "100" both names match as prefixes, so the one used
    // on day 2 precedes the one used on day 1.
    const std::vector<Case> cases{
        {"100%", {"100% Juice"}},
        {"%", {"100% Juice"}},
        {"shop_", {"Shop_Co"}},
        {"_", {"Shop_Co"}},
        {"k\\s", {"Back\\Slash Bar"}},
        {"100", {"1000 Island Deli", "100% Juice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(search(QString::fromUtf8(c.typed), 5), c.expected);
    }
}

TEST_F(PayeeServiceTest, FindsAPayeeByItsKey) {
    addPayee(QStringLiteral("City  Power Co"), 1);
    const std::optional<Payee> found = m_payees.findPayee(QStringLiteral("  CITY power   co "));
    ASSERT_TRUE(found);
    // The lookup ignores case, outer spaces and the length of inner space runs, yet the stored
    // name keeps its own double space.
    EXPECT_EQ(found->name, QStringLiteral("City  Power Co"));
    EXPECT_EQ(found->normalizedName, QStringLiteral("city power co"));
    EXPECT_EQ(m_payees.searchPayees(QStringLiteral("city   POWER"), 5).size(), 1U);
    // A lookup needs the whole key, so a mere prefix finds nothing here although the search above
    // accepts one.
    EXPECT_FALSE(m_payees.findPayee(QStringLiteral("City Power")));
    EXPECT_FALSE(m_payees.findPayee(QStringLiteral(" \n ")));
}

} // namespace
