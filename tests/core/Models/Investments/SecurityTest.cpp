/*
 * Checks that Security values survive conversion to and from a database row, a JSON document and a
 * real table, and that the two enumerations behind them keep their order, stored names and labels.
 * Two builders supply a full record and a sparse one. The mapping test hands both to the shared
 * helpers in recordchecks, while the enumeration test runs two expected lists through one
 * template.
 */
#include "Models/Investments/Security.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

constexpr const char* kUnreadable = "A stored security could not be read.";

// Only notes may be NULL here, which is why it is the one text field that the sparse sample leaves
// out.
constexpr const char* kCreateTable = R"(
CREATE TABLE securities (
    id TEXT NOT NULL PRIMARY KEY, symbol TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
    security_type TEXT NOT NULL DEFAULT 'stock', asset_class TEXT NOT NULL DEFAULT 'usEquity',
    currency_code TEXT NOT NULL DEFAULT 'USD', is_watchlist BOOLEAN NOT NULL DEFAULT 0, notes TEXT,
    created_at DATETIME NOT NULL))";

// The watchlist flag is true and the currency, type and notes are all given, so a column that fell
// back to its default of 0, 'stock' or NULL would not compare equal. The 7 ms in createdAt shows
// up any loss of sub-second precision.
Security fullSecurity() {
    return Security{.id = QStringLiteral("SEC-1"),
                    .symbol = QStringLiteral("VXUS"),
                    .name = QStringLiteral("Total International Stock ETF"),
                    .securityType = SecurityType::etf,
                    .assetClass = AssetClass::intlEquity,
                    .currencyCode = QStringLiteral("USD"),
                    .isWatchlist = true,
                    .notes = QStringLiteral("core holding"),
                    .createdAt = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 7), Qt::UTC)};
}

// isWatchlist and notes are not named, so they keep the values Security gives them by default. The
// required columns are derived from this record, so filling in another field here can change what
// the mapping checks demand.
Security minimalSecurity() {
    return Security{.id = QStringLiteral("SEC-2"),
                    .symbol = QStringLiteral("SPX"),
                    .name = QStringLiteral("S&P 500"),
                    .securityType = SecurityType::index,
                    .assetClass = AssetClass::other,
                    .currencyCode = QStringLiteral("USD"),
                    .createdAt = QDateTime(QDate(2024, 2, 1), QTime(12, 0, 0, 0), Qt::UTC)};
}

template <typename E, std::size_t N>
void expectCases(const std::array<E, N>& all, std::optional<E> (*parse)(QStringView),
                 const std::vector<std::pair<std::string, std::string>>& expected) {
    // The lengths must agree before the loop indexes expected with positions taken from all. A
    // failed ASSERT returns from this helper only, so the calling test goes on to its next list.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(caseName(all[i]).toStdString(), expected[i].first);
        // parse returns an optional, so a name that is not recognised gives an empty value and
        // fails the comparison instead of being dereferenced.
        EXPECT_EQ(parse(caseName(all[i])), all[i]);
        EXPECT_EQ(displayName(all[i]).toStdString(), expected[i].second);
    }
}

} // namespace

TEST(Security, RowAndJsonMapping) {
    const auto required = recordchecks::filledColumns(minimalSecurity());
    recordchecks::expectRowMapping(fullSecurity(), minimalSecurity(), required, kUnreadable);
    recordchecks::expectJsonMapping(fullSecurity(), minimalSecurity(), required);
    for (const Security& s : {fullSecurity(), minimalSecurity()})
        EXPECT_EQ(recordchecks::storedAndReadBack(s, kCreateTable), s);
    // Starting from a valid row leaves asset_class as the sole reason for refusal. "USEquity"
    // differs from the accepted "usEquity" only in the case of two letters.
    SqlRow row = fullSecurity().toRow();
    row.set(QStringLiteral("asset_class"), QStringLiteral("USEquity"));
    recordchecks::expectRowRefused<Security>(row, kUnreadable);
}

TEST(Security, TypesAndAssetClassesInOrderWithTheirLabels) {
    // Position matters as well as content: entry 0 must be stock, entry 1 etf, and so on.
    // Inserting a type in the middle means inserting its pair at the same place here.
    expectCases(allSecurityTypes(), &parseSecurityType,
                {{"stock", "Stock"},
                 {"etf", "ETF"},
                 {"mutualFund", "Mutual Fund"},
                 {"bond", "Bond"},
                 {"index", "Market Index"},
                 {"cashEquivalent", "Money Market"},
                 {"other", "Other"}});
    expectCases(allAssetClasses(), &parseAssetClass,
                {{"usEquity", "US Equities"},
                 {"intlEquity", "International Equities"},
                 {"fixedIncome", "Fixed Income / Bonds"},
                 {"realEstate", "Real Estate (REITs)"},
                 {"commodities", "Commodities"},
                 {"cash", "Cash & Money Market"},
                 {"other", "Other"}});
    // "ETF" is the label of the type whose stored name is "etf", so this shows that labels are not
    // accepted as input.
    EXPECT_EQ(parseSecurityType(u"ETF"), std::nullopt);
}
