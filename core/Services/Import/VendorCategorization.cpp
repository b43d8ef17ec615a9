// Bulk categorisation of uncategorised transactions by vendor: the proposals, their application in
// one write, and its undo.

#include "Services/Import/ImportService.h"

#include "Models/Import/AutoCategorizationUndoBatch.h"
#include "Models/Import/PayeeCleanupMatcher.h"
#include "Models/Import/VendorCategorizationAssignment.h"
#include "Models/Import/VendorCategorizationProposal.h"
#include "Models/Import/VendorCategorizationResult.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/ReadableRows.h"
#include "Services/Import/AutoCategorizationEngine.h"
#include "Services/Import/ImportRuleStore.h"
#include "Services/Ledger/CategoryService.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ledra {

namespace {

// The order by id matters: the preview keeps the first payee it meets for each normalised name, so
// the lowest id wins on a repeat.
constexpr const char* kAllPayees =
    "SELECT id, name, normalized_name, default_category_id, default_classification_id, default_amount, "
    "default_memo, last_used_at FROM payees ORDER BY id";
constexpr const char* kTransactionById =
    "SELECT id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, "
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, "
    "expense_report_id, created_at, updated_at FROM transactions WHERE id = ?1";

// Each update leaves a row that already holds the values alone, so that changes() counts only the
// transactions really changed. The transfer columns are not touched: marking a line as a transfer
// does not invent a counterpart.
constexpr const char* kMarkAsTransfer =
    "UPDATE transactions SET kind = 'transfer', category_id = NULL, updated_at = ?1 "
    "WHERE id = ?2 AND (kind IS NOT 'transfer' OR category_id IS NOT NULL)";
// Either difference is enough: a line already in the category but under another payee name is
// still updated. updated_at is not compared, so applying the same values again leaves the row and
// its stamp alone.
constexpr const char* kCategorizeAndRename =
    "UPDATE transactions SET category_id = ?1, payee_name = ?2, updated_at = ?3 "
    "WHERE id = ?4 AND (category_id IS NOT ?1 OR payee_name IS NOT ?2)";
// IS NOT treats NULL as an ordinary value. With <> the comparison would yield NULL for a line
// without a category, and exactly the uncategorised lines would be skipped.
constexpr const char* kCategorize =
    "UPDATE transactions SET category_id = ?1, updated_at = ?2 WHERE id = ?3 AND category_id IS NOT ?1";
// A category deleted since the apply cannot be put back; the line becomes uncategorised instead of
// failing the whole undo on the foreign key.
constexpr const char* kRestore =
    "UPDATE transactions SET kind = ?1, category_id = (SELECT id FROM categories WHERE id = ?2), payee_name = ?3, "
    "updated_at = ?4 WHERE id = ?5 AND (kind IS NOT ?1 OR category_id IS NOT (SELECT id FROM categories WHERE id = "
    "?2) OR payee_name IS NOT ?3)";
constexpr const char* kDeleteRule = "DELETE FROM payee_cleanup_rules WHERE id = ?1";

const QString kTransferLabel = QStringLiteral("Transfer / Card Payment");
// Must stay in lower case, because it is looked up among keys that categoryLookups has
// lower-cased.
const QString kCatchAllFullName = QStringLiteral("miscellaneous : uncategorized");

// The category tree as the engine looks it up, each map keeping the first category in display
// order on a repeated key.
struct CategoryLookups {
    // Lower-cased full name to category id; byShortName does the same for the category's own name,
    // while labels maps an id back to the full name in its original case.
    QHash<QString, QString> byFullName;
    QHash<QString, QString> byShortName;
    QHash<QString, QString> labels;
};

// QHash::insert replaces the value of an existing key, so each map is checked first to keep the
// earlier category.
CategoryLookups categoryLookups(Connection& connection) {
    CategoryLookups lookups;
    for (const CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, false)) {
        const QString fullName = item.fullName();
        if (!lookups.byFullName.contains(fullName.toLower()))
            lookups.byFullName.insert(fullName.toLower(), item.id());
        // Short names can repeat under different parents. If two parents each have a "Fees", the
        // key "fees" leads to the one displayed first.
        if (!lookups.byShortName.contains(item.category.name.toLower()))
            lookups.byShortName.insert(item.category.name.toLower(), item.id());
        if (!lookups.labels.contains(item.id()))
            lookups.labels.insert(item.id(), fullName);
    }
    return lookups;
}

// What the preview gathers for one vendor in one direction before it becomes a proposal. The names
// come from the line that opened the bucket; items, total, suggestion and transfer mark can still
// change as further lines join.
struct Bucket {
    QString displayVendor;
    QString rawSample;
    std::vector<VendorTransactionItem> items;
    MoneyAmount totalAmount;
    AutoCategorySuggestion suggestion;
    bool isTransfer = false;
};

// Takes the bucket by value so that its items can be moved into the proposal. The key becomes the
// vendorKey as it is, direction suffix included.
VendorCategorizationProposal proposalOf(const QString& key, Bucket bucket, const QHash<QString, QString>& labels) {
    VendorCategorizationProposal proposal;
    proposal.vendorKey = key;
    proposal.displayVendor = bucket.displayVendor;
    proposal.rawSamplePayee = bucket.rawSample;
    proposal.totalSignedAmount = bucket.totalAmount;
    proposal.transactions = std::move(bucket.items);
    // Newest first; being stable, the sort leaves lines of the same date in the order the query
    // delivered them.
    std::stable_sort(proposal.transactions.begin(), proposal.transactions.end(),
                     [](const VendorTransactionItem& a, const VendorTransactionItem& b) { return a.date > b.date; });
    // Either text is enough to flag the vendor, since the cleaned name and the raw payee can
    // differ.
    proposal.isMixedRetailer = AutoCategorizationEngine::isMixedCategoryVendor(bucket.displayVendor) ||
                               AutoCategorizationEngine::isMixedCategoryVendor(bucket.rawSample);
    // The transfer mark is looked at before the suggestion and returns early, so a transfer
    // proposal carries a label but no category id.
    if (bucket.isTransfer) {
        proposal.suggestedCategoryLabel = kTransferLabel;
        proposal.suggestMarkAsTransfer = true;
        proposal.source = AutoCategorySource::builtInMerchant;
        proposal.matchedKeyword = QStringLiteral("transfer");
        return proposal;
    }
    proposal.suggestedCategoryId = bucket.suggestion.categoryId;
    // An id that is missing from the labels still stays on the proposal; just the label is left
    // unset.
    if (proposal.suggestedCategoryId) {
        if (const auto label = labels.constFind(*proposal.suggestedCategoryId); label != labels.constEnd())
            proposal.suggestedCategoryLabel = *label;
    }
    proposal.source = bucket.suggestion.source;
    proposal.matchedKeyword = bucket.suggestion.matchedKeyword;
    return proposal;
}

// A transfer proposal has no category id, so its mark has to be tested as well or it would sort
// among the groups without a proposal.
bool hasSuggestion(const VendorCategorizationProposal& proposal) {
    return proposal.suggestedCategoryId.has_value() || proposal.suggestMarkAsTransfer;
}

void sortProposals(std::vector<VendorCategorizationProposal>& proposals) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The vendor key breaks the last ties, so the two directions of one vendor keep one order.
    std::stable_sort(proposals.begin(), proposals.end(),
                     [&](const VendorCategorizationProposal& a, const VendorCategorizationProposal& b) {
                         // Each criterion decides only when the ones before it tie. A group of 2
                         // with a suggestion precedes a group of 9 without one; among groups with
                         // suggestions, 9 precedes 2.
                         if (hasSuggestion(a) != hasSuggestion(b))
                             return hasSuggestion(a);
                         if (a.transactionCount() != b.transactionCount())
                             return a.transactionCount() > b.transactionCount();
                         if (const int order = collator.compare(a.displayVendor, b.displayVendor); order != 0)
                             return order < 0;
                         // The key ends in the direction, so "acme|neg" comes before "acme|pos"
                         // when both groups show the same name and have equally many lines.
                         return a.vendorKey < b.vendorKey;
                     });
}

// Only a count of 1 takes the singular: "Categorized 0 transactions", "Categorized 1 transaction",
// "Categorized 2 transactions".
QString summaryFor(int count) {
    return QStringLiteral("Categorized %1 transaction%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

SqlValue optionalText(const std::optional<QString>& text) { return text ? SqlValue(*text) : SqlValue(); }

} // namespace

// Loads categories, rules and payees once, then makes a single pass over the uncategorised lines,
// putting each into a bucket, and finally turns the buckets into sorted proposals. It stores
// nothing; the user's choices come back through applyVendorCategorizations.
std::vector<VendorCategorizationProposal>
ImportService::previewAutoCategorization(const std::optional<QString>& accountId) {
    return m_writer.read([&](Connection& connection) {
        const CategoryLookups categories = categoryLookups(connection);
        std::optional<QString> catchAll;
        // The full name is tried first; a category merely named "uncategorized" under another
        // parent serves when that path does not exist. With neither, catchAll stays empty.
        if (const auto found = categories.byFullName.constFind(kCatchAllFullName);
            found != categories.byFullName.constEnd())
            catchAll = *found;
        else if (const auto byName = categories.byShortName.constFind(QStringLiteral("uncategorized"));
                 byName != categories.byShortName.constEnd())
            catchAll = *byName;

        // The matchers are built once, outside the transaction loop, and keep the order in which
        // the rules were fetched.
        std::vector<PayeeCleanupMatcher> rules;
        for (PayeeCleanupRule& rule : ImportRuleStore::fetchRules(connection, true))
            rules.emplace_back(std::move(rule));
        QHash<QString, Payee> payees;
        for (Payee payee : readableRecords<Payee>(connection.fetchAll(kAllPayees))) {
            if (!payees.contains(payee.normalizedName))
                payees.insert(payee.normalizedName, std::move(payee));
        }

        QHash<QString, Bucket> buckets;
        // Buckets in the order they were opened, so the proposals do not depend on hash order.
        std::vector<QString> bucketOrder;
        for (const Transaction& transaction :
             ImportRuleStore::uncategorizedTransactions(connection, accountId, catchAll)) {
            const QString payee = transaction.payeeName.trimmed();
            if (payee.isEmpty())
                continue;
            const QString memo = transaction.memo.value_or(QString()).trimmed();
            // When the payee is just a generic bank descriptor, the memo names the vendor, unless
            // it is blank. Grouping and suggestion then both work from the memo.
            const QString vendorText =
                AutoCategorizationEngine::isGenericBankDescriptor(payee) && !memo.isEmpty() ? memo : payee;
            // A payee of nothing but symbols names no vendor; grouping such lines under the empty key
            // would file unrelated payees together.
            const QString vendorKey = AutoCategorizationEngine::vendorGroupingKey(vendorText);
            if (vendorKey.isEmpty())
                continue;

            // Tested on the payee itself, even where the memo supplies the vendor text.
            const bool transferHint = AutoCategorizationEngine::isLikelyTransferOrCardPayment(payee, transaction.memo);
            // If the memo has taken the payee's place, the payee is passed as the memo, so the
            // engine still receives both texts.
            const std::optional<QString> suggestMemo =
                vendorText == payee ? transaction.memo : std::optional<QString>(payee);
            AutoCategorySuggestion suggestion =
                AutoCategorizationEngine::suggest(vendorText, suggestMemo, transaction.amount, rules, payees,
                                                  categories.byFullName, categories.byShortName);
            // Separates money in from money out, so refunds do not cancel purchases in one total:
            // for vendor key "acme", -20 goes to "acme|neg" and 20 to "acme|pos". Whatever is not
            // positive counts as "neg".
            const QString key =
                vendorKey + u'|' + (transaction.amount.isPositive() ? QStringLiteral("pos") : QStringLiteral("neg"));
            VendorTransactionItem item{transaction.id, transaction.date, payee, transaction.memo, transaction.amount};

            if (const auto found = buckets.find(key); found != buckets.end()) {
                Bucket& bucket = *found;
                bucket.items.push_back(std::move(item));
                bucket.totalAmount += transaction.amount;
                // The first suggestion with a category stays. If three lines suggest nothing,
                // Groceries and Fuel in turn, the bucket's suggestion ends as Groceries.
                if (!bucket.suggestion.categoryId) {
                    if (suggestion.categoryId)
                        bucket.suggestion = std::move(suggestion);
                    else if (transferHint)
                        bucket.isTransfer = true;
                }
                continue;
            }
            Bucket bucket;
            // The engine's cleaned payee names the group; the vendor text stands in when cleaning
            // leaves nothing.
            bucket.displayVendor = suggestion.cleanedPayee.isEmpty() ? vendorText : suggestion.cleanedPayee;
            bucket.rawSample = payee;
            bucket.items.push_back(std::move(item));
            bucket.totalAmount = transaction.amount;
            // The user's own rules and memorised payees outrank the transfer guess.
            bucket.isTransfer = transferHint && !suggestion.categoryId &&
                                (suggestion.source == AutoCategorySource::builtInMerchant ||
                                 suggestion.source == AutoCategorySource::none);
            // Moved last, because the display name and the transfer mark above are read from the
            // suggestion.
            bucket.suggestion = std::move(suggestion);
            buckets.insert(key, std::move(bucket));
            bucketOrder.push_back(key);
        }

        std::vector<VendorCategorizationProposal> proposals;
        proposals.reserve(bucketOrder.size());
        // Each key was recorded once, when its bucket was opened, so no bucket is moved out twice.
        for (const QString& key : bucketOrder)
            proposals.push_back(proposalOf(key, std::move(buckets[key]), categories.labels));
        sortProposals(proposals);
        return proposals;
    });
}

// For each assignment it updates the transactions, then remembers the vendor, then may add a rule.
// The undo batch grows alongside, and the returned counts are taken from it.
VendorCategorizationResult
ImportService::applyVendorCategorizations(const std::vector<VendorCategorizationAssignment>& assignments,
                                          bool saveAsVendorRules) {
    if (assignments.empty())
        return VendorCategorizationResult{0, 0, AutoCategorizationUndoBatch{newRecordId(), QString(), {}, {}}};

    return m_writer.write([&](Connection& connection) {
        const QDateTime now = currentTimestamp();
        const QString stamp = formatTimestamp(now);
        // Holds the lower-cased patterns of stored rules and of those added during this call, so
        // assignments for "Shell" and "SHELL" create one rule between them.
        QSet<QString> patterns;
        for (const PayeeCleanupRule& rule : ImportRuleStore::fetchRules(connection, false))
            patterns.insert(rule.matchPattern.toLower());
        // Read once and advanced in memory, which gives several rules created in one call
        // consecutive places after the stored ones.
        std::int64_t sortOrder = ImportRuleStore::largestSortOrder(connection);

        AutoCategorizationUndoBatch undo{newRecordId(), QString(), {}, {}};
        // A transaction named twice is restored to what it was before the first change, so it is
        // snapshotted once.
        QSet<QString> snapshotted;
        for (const VendorCategorizationAssignment& assignment : assignments) {
            // An assignment with neither a category nor the transfer mark changes nothing.
            if (assignment.transactionIds.empty() || (!assignment.markAsTransfer && !assignment.categoryId))
                continue;
            const QString vendorName = assignment.vendorDisplayName.trimmed();
            // A blank vendor name would blank every payee it was written to.
            const bool renames = assignment.cleanPayeeNames && !vendorName.isEmpty();
            for (const QString& id : assignment.transactionIds) {
                // The row has to be read before the update, which overwrites the values the undo
                // needs. An id without a row is skipped and not counted.
                const std::optional<SqlRow> row = connection.fetchOne(kTransactionById, {id});
                if (!row)
                    continue;
                const Transaction before = Transaction::fromRow(*row);
                // The transfer mark wins over a category given with it. In the other two branches
                // the category is known to be present, because the check at the top of the loop
                // skipped assignments with neither.
                if (assignment.markAsTransfer)
                    connection.execute(kMarkAsTransfer, {stamp, id});
                else if (renames)
                    connection.execute(kCategorizeAndRename, {*assignment.categoryId, vendorName, stamp, id});
                else
                    connection.execute(kCategorize, {*assignment.categoryId, stamp, id});
                // changes() refers to the latest statement, so nothing may be executed between the
                // update and this test. A line that already held the values gets no snapshot.
                if (connection.changes() > 0 && !snapshotted.contains(id)) {
                    snapshotted.insert(id);
                    undo.snapshots.push_back({id, before.kind, before.categoryId, before.payeeName});
                }
            }
            // A transfer may come without a category, and the steps below dereference it.
            // Transfers therefore leave no memorised payee and no rule.
            if (assignment.markAsTransfer)
                continue;

            // Does not depend on the updates above: the vendor is remembered even if none of its
            // transactions changed.
            if (!vendorName.isEmpty())
                ImportRuleStore::rememberPayeeCategory(connection, vendorName, *assignment.categoryId, now);
            const QString pattern = assignment.matchPattern.trimmed();
            if (!saveAsVendorRules || pattern.size() < 3 || patterns.contains(pattern.toLower()) ||
                vendorName.isEmpty())
                continue;
            // Advanced only after every reason to skip the rule has been ruled out, so skipped
            // assignments use up no sort order.
            sortOrder = ImportRuleStore::sortOrderAfter(sortOrder);
            const PayeeCleanupRule rule{.id = newRecordId(),
                                        .matchPattern = pattern,
                                        .matchMode = PayeeRuleMatchMode::contains,
                                        .replacementPayee = vendorName,
                                        .defaultCategoryId = assignment.categoryId,
                                        .isEnabled = true,
                                        .sortOrder = sortOrder};
            ImportRuleStore::insertRule(connection, rule);
            patterns.insert(pattern.toLower());
            // Only rules inserted here are listed, so an undo never deletes a rule that existed
            // before.
            undo.createdRuleIds.push_back(rule.id);
        }

        // Counts snapshots rather than updates: a transaction changed by two assignments adds 1,
        // not 2.
        const int updated = static_cast<int>(undo.snapshots.size());
        const int rulesCreated = static_cast<int>(undo.createdRuleIds.size());
        // The counts and the summary must be complete before the batch is moved into the result.
        undo.summary = summaryFor(updated);
        return VendorCategorizationResult{updated, rulesCreated, std::move(undo)};
    });
}

// Compares rows with the snapshots alone, so an edit made to kind, category or payee after the
// apply is overwritten too. Memorised payees are not part of the batch and stay as they are.
int ImportService::undoAutoCategorization(const AutoCategorizationUndoBatch& batch) {
    if (batch.snapshots.empty() && batch.createdRuleIds.empty())
        return 0;
    return m_writer.write([&](Connection& connection) {
        // Restored lines get the time of the undo as updated_at, not their earlier stamp.
        const QString stamp = formatTimestamp(currentTimestamp());
        int restored = 0;
        for (const TransactionRestoreSnapshot& snapshot : batch.snapshots) {
            // The values follow the numbering in kRestore: kind, category, payee, stamp, id.
            // Without a previous category the subquery finds no row and yields NULL.
            connection.execute(kRestore, {caseName(snapshot.previousKind), optionalText(snapshot.previousCategoryId),
                                          snapshot.previousPayeeName, stamp, snapshot.transactionId});
            restored += connection.changes();
        }
        // Deleted rules do not enter the returned number, so a batch that holds only rules returns
        // 0. An id already gone deletes nothing.
        for (const QString& id : batch.createdRuleIds)
            connection.execute(kDeleteRule, {id});
        return restored;
    });
}

} // namespace ledra
