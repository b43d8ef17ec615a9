/*
 * Writes the fixed rows of a vault from constant tables and SQL texts, through one connection and
 * without opening a transaction itself. The insert functions write their rows unconditionally and
 * suit freshly created tables. The functions that add missing rows first query by key or name and
 * insert only what is not found, so what the user already has stays untouched. Small converters
 * turn texts, optional values and booleans into bound SQL values, and all category rows pass
 * through one helper that fixes their column order.
 */
#include "Persistence/VaultSeedData.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DefaultCategories.h"

#include <array>

namespace ledra::VaultSeedData {

namespace {

constexpr const char* kInsertCurrency =
    "INSERT INTO currencies (code, name, symbol, decimal_places) VALUES (?, ?, ?, ?)";
// The numbered parameters follow the value list in insertCategory; a column added here needs its
// value at the same position there.
constexpr const char* kInsertCategory =
    "INSERT INTO categories (id, name, parent_id, kind, tax_related, tax_line_item, is_hidden, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// Writes three key and value pairs in one statement, so they are stored together.
constexpr const char* kInsertVaultFacts =
    "INSERT INTO vault_metadata (key, value) VALUES (?, ?), (?, ?), (?, ?)";
constexpr const char* kInsertPayeeRule =
    "INSERT INTO payee_cleanup_rules "
    "(id, match_pattern, match_mode, replacement_payee, default_category_id, is_enabled, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kInsertFeed = "INSERT INTO rss_feeds (id, title, url, category_tag, is_enabled, "
                                    "sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kInsertHomeModule =
    "INSERT INTO home_modules (id, module_key, is_enabled, sort_order) VALUES (?1, ?2, ?3, ?4)";
// The WHERE EXISTS part limits the update to accounts that have loan terms. Without it the
// subquery would yield NULL for the other accounts and erase their interest rates.
constexpr const char* kCopyLoanInterestRates =
    "UPDATE accounts\n"
    "SET interest_rate = (\n"
    "    SELECT annual_interest_rate\n"
    "    FROM loan_terms\n"
    "    WHERE loan_terms.account_id = accounts.id\n"
    ")\n"
    "WHERE EXISTS (\n"
    "    SELECT 1 FROM loan_terms WHERE loan_terms.account_id = accounts.id\n"
    ")";
constexpr const char* kCountHomeModule = "SELECT COUNT(*) FROM home_modules WHERE module_key = ?";
// Only a top-level category counts, in any letter case: "SHOPPING" is found, a child named
// "Shopping" under another group is not.
constexpr const char* kShoppingGroup =
    "SELECT id FROM categories WHERE parent_id IS NULL AND LOWER(name) = 'shopping'";
// MAX over no rows is NULL, which COALESCE turns into 0, so the first group added to an empty tree
// gets a usable position.
constexpr const char* kLargestTopLevelSortOrder =
    "SELECT COALESCE(MAX(sort_order), 0) FROM categories WHERE parent_id IS NULL";
// Only the stored name is lowered in SQL, so the caller must pass a name that is already in lower
// case.
constexpr const char* kCountChildByLowerName =
    "SELECT COUNT(*) FROM categories WHERE parent_id = ? AND LOWER(name) = ?";
constexpr const char* kSubscriptionsGroup =
    "SELECT id FROM categories WHERE parent_id IS NULL AND LOWER(name) = 'subscriptions & software'";
constexpr const char* kCountNewsAndPublications =
    "SELECT COUNT(*) FROM categories WHERE parent_id = ? AND LOWER(name) = 'news & publications'";
// Compares the exact spelling, unlike the two group queries above that ignore case. LIMIT 1
// settles on a single group if several share the name.
constexpr const char* kHousingGroup =
    "SELECT id FROM categories WHERE parent_id IS NULL AND name = 'Home & Housing' LIMIT 1";
constexpr const char* kCountMortgageInsurance =
    "SELECT COUNT(*) FROM categories WHERE parent_id = ? AND name = 'Mortgage Insurance (PMI)'";
constexpr const char* kInsertWatchlist = "INSERT INTO watchlists (id, name, notes, sort_order, created_at)\n"
                                         "VALUES (?, ?, ?, ?, ?)";
// The symbol order returned here becomes the item order of the default watchlist.
constexpr const char* kWatchedSecurities =
    "SELECT id FROM securities WHERE is_watchlist = 1 ORDER BY symbol ASC";
// OR IGNORE skips a row that would break a uniqueness constraint instead of failing the whole
// step.
constexpr const char* kInsertWatchlistItem =
    "INSERT OR IGNORE INTO watchlist_items (id, watchlist_id, security_id, sort_order, created_at)\n"
    "VALUES (?, ?, ?, ?, ?)";

struct CurrencySeed {
    const char* code;
    const char* name;
    const char* symbol;
    // Digits after the decimal point in the currency's amounts: 2 for the dollar, 0 for the yen.
    std::int64_t decimalPlaces;
};

constexpr std::array<CurrencySeed, 7> kCurrencies{{
    {"USD", "US Dollar", "$", 2},
    {"CAD", "Canadian Dollar", "CA$", 2},
    {"EUR", "Euro", "\u20AC", 2},
    {"GBP", "British Pound", "\u00A3", 2},
    {"JPY", "Japanese Yen", "\u00A5", 0},
    {"AUD", "Australian Dollar", "A$", 2},
    {"CHF", "Swiss Franc", "CHF", 2},
}};

struct PayeeRuleSeed {
    const char* pattern;
    const char* replacement;
    // Steps of ten leave room to place a rule between two others without renumbering.
    std::int64_t sortOrder;
};

// Several patterns may lead to one replacement, as the first two do, because a payee can appear
// under different spellings.
constexpr std::array<PayeeRuleSeed, 5> kPayeeRules{{
    {"AMZN MKTP", "Amazon", 10},
    {"AMAZON.COM", "Amazon", 20},
    {"WHOLEFDS", "Whole Foods Market", 30},
    {"TRADER JOE", "Trader Joe's", 40},
    {"STARBUCKS", "Starbucks", 50},
}};

struct FeedSeed {
    const char* title;
    const char* url;
    const char* categoryTag;
    std::int64_t sortOrder;
};

constexpr std::array<FeedSeed, 4> kFeeds{{
    {"Yahoo Zozozir Top Stories", "https://finance.yahoo.com/news/rssindex", "Markets", 10},
    {"CNBC Top Business News",
     "https://search.cnbc.com/rs/search/combinedcms/view.xml?partnerId=wrss01&id=10001147", "Economy", 20},
    {"MarketWatch Top Stories", "https://feeds.content.dowjones.io/public/rss/mw_topstories", "Markets", 30},
    {"Federal Reserve Press Releases", "https://www.federalreserve.gov/feeds/press_all.xml", "Rates", 40},
}};

// The home dashboard's modules in their fixed order; a module's sort order is its position × 10.
constexpr std::array<const char*, 9> kHomeModuleKeys{
    "kpiStrip",        "financialAlerts", "favoriteAccounts", "upcomingBills",  "budgetPulse",
    "portfolioTicker", "whatIfScenarios", "marketNews",       "recentActivity",
};

// Children of the shopping group. Their position here gives the sort orders 0, 10 and 20.
constexpr std::array<const char*, 3> kShoppingSubcategories{"General Merchandise", "Electronics & Tech",
                                                            "Books & Media"};

// Decodes UTF-8, which the currency symbols outside ASCII need; reading them as Latin-1 would
// garble them.
SqlValue text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An absent value becomes the empty alternative, meaning NULL. Top-level categories depend on
// this, since the group queries find them by "parent_id IS NULL".
SqlValue optionalText(const std::optional<QString>& value) {
    if (value) return *value;
    return std::monostate{};
}

// Booleans are stored as the integers 1 and 0, the form that conditions such as "is_watchlist = 1"
// compare with.
SqlValue flag(bool value) {
    return std::int64_t{value ? 1 : 0};
}

void insertCategory(Connection& connection, const DefaultCategories::SeedCategory& c) {
    connection.execute(kInsertCategory,
                       {c.id, c.name, optionalText(c.parentId), DefaultCategories::storedText(c.kind),
                        flag(c.taxRelated), optionalText(c.taxLineItem), flag(c.isHidden), c.sortOrder});
}

// The later data steps add plain expense categories: not tax related, no line item, visible.
void insertExpenseCategory(Connection& connection, const QString& name,
                           const std::optional<QString>& parentId, std::int64_t sortOrder) {
    // Each call makes a new id, so calling this twice with one name would add two categories.
    // Callers check for the name first.
    insertCategory(connection, DefaultCategories::SeedCategory{newRecordId(), name, parentId,
                                                               DefaultCategories::SeedKind::expense, false,
                                                               std::nullopt, false, sortOrder});
}

void insertHomeModule(Connection& connection, const char* key, std::int64_t sortOrder) {
    connection.execute(kInsertHomeModule, {newRecordId(), text(key), flag(true), sortOrder});
}

// A COUNT(*) that yields no row or NULL counts as nothing found.
bool isMissing(std::optional<std::int64_t> count) {
    return count.value_or(0) == 0;
}

} // namespace

void insertCurrencies(Connection& connection) {
    for (const CurrencySeed& c : kCurrencies)
        connection.execute(kInsertCurrency, {text(c.code), text(c.name), text(c.symbol), c.decimalPlaces});
}

// Rows are written in the order the seed list returns them, with the ids and parent links it
// supplies.
void insertDefaultCategories(Connection& connection) {
    for (const DefaultCategories::SeedCategory& category : DefaultCategories::makeSeedCategories())
        insertCategory(connection, category);
}

void insertVaultFacts(Connection& connection, const QDateTime& now) {
    // Converted to UTC before formatting, so 14:30 at two hours ahead of UTC is stored as
    // 12:30:00Z. Qt::ISODate leaves out the milliseconds.
    const QString createdAt = now.toUTC().toString(Qt::ISODate);
    connection.execute(kInsertVaultFacts, {QStringLiteral("schema_version"), QStringLiteral("1"),
                                           QStringLiteral("base_currency"), QStringLiteral("USD"),
                                           QStringLiteral("created_at"), createdAt});
}

void insertPayeeCleanupRules(Connection& connection) {
    for (const PayeeRuleSeed& rule : kPayeeRules) {
        // The rules match anywhere in the payee text ("contains"), start enabled, and carry no
        // default category.
        connection.execute(kInsertPayeeRule,
                           {newRecordId(), text(rule.pattern), QStringLiteral("contains"),
                            text(rule.replacement), std::monostate{}, flag(true), rule.sortOrder});
    }
}

void insertNewsFeeds(Connection& connection) {
    for (const FeedSeed& feed : kFeeds) {
        connection.execute(kInsertFeed, {newRecordId(), text(feed.title), text(feed.url),
                                         text(feed.categoryTag), flag(true), feed.sortOrder});
    }
}

void insertHomeModules(Connection& connection) {
    // The nine modules receive 0, 10, 20 and so on up to 80.
    std::int64_t sortOrder = 0;
    for (const char* key : kHomeModuleKeys) {
        insertHomeModule(connection, key, sortOrder);
        sortOrder += 10;
    }
}

// Overwrites the rate on each account that has loan terms, even one already set, so the loan terms
// win over the account's own value.
void copyLoanInterestRates(Connection& connection) {
    connection.execute(kCopyLoanInterestRates);
}

void addMissingHomeModules(Connection& connection) {
    std::int64_t sortOrder = 0;
    for (const char* key : kHomeModuleKeys) {
        // A module already present keeps the visibility and position the user gave it.
        if (isMissing(connection.fetchInt(kCountHomeModule, {text(key)})))
            insertHomeModule(connection, key, sortOrder);
        // Advances for present modules too, so a missing one lands in its standard place: if only
        // "budgetPulse", the fifth key, is absent, it is added with 40.
        sortOrder += 10;
    }
}

// Ensures a shopping group with its three children, then a news category under the subscriptions
// group. The two groups are treated differently: shopping is created when absent, subscriptions is
// not.
void addMissingShoppingAndMediaCategories(Connection& connection) {
    QString shoppingId;
    if (const std::optional<SqlRow> row = connection.fetchOne(kShoppingGroup)) {
        shoppingId = row->text(u"id").value_or(QString());
    } else {
        const std::int64_t largest = connection.fetchInt(kLargestTopLevelSortOrder).value_or(0);
        // Made before the insert because the children below need it as their parent id.
        shoppingId = newRecordId();
        // Placed after the last existing group: with a largest sort order of 90 the new group gets
        // 100.
        insertCategory(connection,
                       DefaultCategories::SeedCategory{shoppingId, QStringLiteral("Shopping"), std::nullopt,
                                                       DefaultCategories::SeedKind::expense, false,
                                                       std::nullopt, false, largest + 10});
    }

    std::int64_t sortOrder = 0;
    for (const char* name : kShoppingSubcategories) {
        const QString label = QString::fromUtf8(name);
        // Lowered to suit the query, so a child the user typed as "books & media" counts as
        // present and no near duplicate appears.
        if (isMissing(connection.fetchInt(kCountChildByLowerName, {shoppingId, label.toLower()})))
            insertExpenseCategory(connection, label, shoppingId, sortOrder);
        sortOrder += 10;
    }

    // Without a subscriptions group at the top level the news category is left out altogether.
    if (const std::optional<SqlRow> row = connection.fetchOne(kSubscriptionsGroup)) {
        const QString subscriptionsId = row->text(u"id").value_or(QString());
        if (isMissing(connection.fetchInt(kCountNewsAndPublications, {subscriptionsId})))
            insertExpenseCategory(connection, QStringLiteral("News & Publications"), subscriptionsId, 20);
    }
}

void addMissingMortgageInsuranceCategory(Connection& connection) {
    // The group is matched by its exact name: a renamed housing group is the user's and is left alone.
    const std::optional<SqlRow> row = connection.fetchOne(kHousingGroup);
    if (!row) return;
    const QString housingId = row->text(u"id").value_or(QString());
    // Looked up inside this one group only, by exact name. The sort order 25 falls between
    // neighbours placed at 20 and 30.
    if (isMissing(connection.fetchInt(kCountMortgageInsurance, {housingId})))
        insertExpenseCategory(connection, QStringLiteral("Mortgage Insurance (PMI)"), housingId, 25);
}

void createDefaultWatchlist(Connection& connection, const QDateTime& now) {
    const QString createdAt = formatTimestamp(now);
    // A fixed id instead of a generated one, so the default list can be recognised and its items
    // can be linked to it directly.
    const QString watchlistId = QStringLiteral("watchlist_default");
    connection.execute(kInsertWatchlist,
                       {watchlistId, QStringLiteral("Default Watchlist"),
                        QStringLiteral("Primary tracked symbols"), std::int64_t{0}, createdAt});
    // Gives the items 0, 1, 2 in symbol order. With no watched securities the list is still
    // created, just without items.
    std::int64_t position = 0;
    for (const SqlRow& security : connection.fetchAll(kWatchedSecurities)) {
        connection.execute(kInsertWatchlistItem,
                           {newRecordId(), watchlistId, security.value(u"id"), position, createdAt});
        // Counts securities read, not rows stored, so an ignored insert leaves a gap in the
        // positions but keeps their order.
        ++position;
    }
}

} // namespace ledra::VaultSeedData
