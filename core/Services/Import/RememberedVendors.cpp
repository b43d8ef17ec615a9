// Remembering the category the user chose for one vendor: as the memorised payee's default, as a
// clean-up rule, and on the vendor's past uncategorised transactions.

#include "Services/Import/ImportService.h"

#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Services/Import/AutoCategorizationEngine.h"
#include "Services/Import/ImportRuleStore.h"
#include "Services/Ledger/CategoryService.h"

namespace ledra {

namespace {

constexpr const char* kCategorize =
    "UPDATE transactions SET category_id = ?1, updated_at = ?2 WHERE id = ?3 AND category_id IS NOT ?1";

const QString kCatchAllFullName = QStringLiteral("miscellaneous : uncategorized");

// Shorter names ("BP", "H") occur inside too many unrelated payees to be looked for as text, and
// rules for them would rewrite those payees too.
constexpr qsizetype kMinimumVendorNameLength = 3;

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Whether `name` occurs in `text`, ignoring letter case, without running into a longer word on
// either side: "Shell" is found in "SHELL OIL 123" but not in "Shellfish Market".
bool containsAsWords(QStringView text, QStringView name) {
    const bool checkStart = isWordCharacter(name.front());
    const bool checkEnd = isWordCharacter(name.back());
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        const bool startsWord = !checkStart || at == 0 || !isWordCharacter(text[at - 1]);
        const bool endsWord = !checkEnd || end == text.size() || !isWordCharacter(text[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

std::optional<QString> catchAllCategory(Connection& connection) {
    for (const CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, false))
        if (item.fullName().toLower() == kCatchAllFullName)
            return item.id();
    return std::nullopt;
}

// The first rule, in rule order, whose pattern equals the name in any letter case (compared with
// full Unicode lower-casing, which SQLite's LOWER does not do).
std::optional<PayeeCleanupRule> ruleForName(Connection& connection, const QString& name) {
    const QString lower = name.toLower();
    for (PayeeCleanupRule& rule : ImportRuleStore::fetchRules(connection, false))
        if (rule.matchPattern.toLower() == lower)
            return std::move(rule);
    return std::nullopt;
}

} // namespace

int ImportService::rememberVendorCategory(const QString& payeeName, const QString& categoryId,
                                          bool applyToPastUncategorized, bool saveAsRule) {
    const QString cleaned = AutoCategorizationEngine::cleanMerchantName(payeeName).trimmed();
    const QString vendorKey = AutoCategorizationEngine::vendorGroupingKey(payeeName);
    // A payee of only symbols cleans to itself but has no vendor key: there is no vendor to remember.
    if (cleaned.isEmpty() || vendorKey.isEmpty())
        return 0;
    const bool nameIsDistinctive = cleaned.size() >= kMinimumVendorNameLength;

    return m_writer.write([&](Connection& connection) {
        const QDateTime now = currentTimestamp();
        ImportRuleStore::rememberPayeeCategory(connection, cleaned, categoryId, now);

        if (saveAsRule && nameIsDistinctive) {
            if (std::optional<PayeeCleanupRule> rule = ruleForName(connection, cleaned)) {
                rule->replacementPayee = cleaned;
                rule->defaultCategoryId = categoryId;
                rule->isEnabled = true;
                ImportRuleStore::updateRule(connection, *rule);
            } else {
                const PayeeCleanupRule created{
                    .id = newRecordId(),
                    .matchPattern = cleaned,
                    .matchMode = PayeeRuleMatchMode::contains,
                    .replacementPayee = cleaned,
                    .defaultCategoryId = categoryId,
                    .isEnabled = true,
                    .sortOrder = ImportRuleStore::sortOrderAfter(ImportRuleStore::largestSortOrder(connection))};
                ImportRuleStore::insertRule(connection, created);
            }
        }

        if (!applyToPastUncategorized)
            return 0;
        const QString stamp = formatTimestamp(now);
        int changed = 0;
        for (const Transaction& transaction :
             ImportRuleStore::uncategorizedTransactions(connection, std::nullopt, catchAllCategory(connection))) {
            const bool sameVendor = AutoCategorizationEngine::vendorGroupingKey(transaction.payeeName) == vendorKey ||
                                    (nameIsDistinctive && containsAsWords(transaction.payeeName, cleaned));
            if (!sameVendor)
                continue;
            connection.execute(kCategorize, {categoryId, stamp, transaction.id});
            changed += connection.changes();
        }
        return changed;
    });
}

} // namespace ledra
