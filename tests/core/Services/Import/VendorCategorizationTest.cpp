/*
 * Follows bulk categorisation from preview through apply to undo. previewAutoCategorization groups
 * uncategorised lines by vendor key and direction and attaches a suggestion;
 * applyVendorCategorizations changes the lines, remembers payees, optionally creates rules, and
 * returns an undo batch; undoAutoCategorization takes that batch to restore the lines and delete
 * the created rules. The tests write assignments by hand instead of feeding proposals back in, so
 * grouping and applying are checked independently. Data is seeded and read back through the shared
 * fixture.
 */
#include "Services/Import/ImportService.h"

#include "ImportRulesFixture.h"
#include "Models/Import/AutoCategorizationUndoBatch.h"
#include "Models/Import/VendorCategorizationAssignment.h"
#include "Models/Import/VendorCategorizationProposal.h"
#include "Models/Import/VendorCategorizationResult.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

class VendorCategorizationTest : public ledra::testing::ImportRulesFixture {
protected:
    // Without an account id the preview spans the accounts together; with one it covers that
    // account's lines.
    std::vector<VendorCategorizationProposal> preview(const std::optional<QString>& accountId = std::nullopt) {
        return m_imports.previewAutoCategorization(accountId);
    }

    // Keeps the proposals' order, so a comparison of keys also checks the sorting.
    std::vector<QString> keys(const std::vector<VendorCategorizationProposal>& proposals) {
        std::vector<QString> result;
        for (const VendorCategorizationProposal& p : proposals)
            result.push_back(p.vendorKey);
        return result;
    }

    std::vector<PayeeCleanupRule> rules() { return m_imports.fetchPayeeRules(); }

    // Uses the vendor both as the payee name and as the pattern of a rule to be created, and never
    // marks a transfer. Tests that need the two texts to differ, or a transfer, build the
    // assignment directly.
    static VendorCategorizationAssignment categorize(const QString& vendor, std::vector<QString> ids,
                                                     const QString& categoryId, bool cleanPayees = false) {
        return {vendor, vendor, std::move(ids), categoryId, false, cleanPayees};
    }
};

// MARK: Preview

TEST_F(VendorCategorizationTest, OnlyUncategorisedOrdinaryLinesWithAVendorAreCandidates) {
    // With no transactions in the vault the preview is an empty list, not an error.
    EXPECT_TRUE(preview().empty());

    const QString savings = addAccount(QStringLiteral("Savings"));
    const QString catchAll = category("Miscellaneous : Uncategorized");
    // The next three lines qualify: no category, the catch-all category, and a second account. The
    // ones after them each break one condition: a real category, voided, split, a transfer, or a
    // payee that yields no vendor.
    const QString none = addTransaction({.payee = QStringLiteral("Alpha Hardware")});
    const QString inCatchAll = addTransaction({.payee = QStringLiteral("Bravo Books"), .categoryId = catchAll});
    const QString otherAccount = addTransaction({.payee = QStringLiteral("Charlie Cafe"), .accountId = savings});
    addTransaction({.payee = QStringLiteral("Delta Deli"), .categoryId = category("Food : Groceries")});
    addTransaction({.payee = QStringLiteral("Echo Electric"), .status = TransactionStatus::voided});
    addTransaction({.payee = QStringLiteral("Foxtrot Fitness"), .isSplit = true});
    addTransaction({.payee = QStringLiteral("Golf Garage"), .kind = TransactionKind::transfer});
    addTransaction({.payee = QStringLiteral(" \t\n")});
    // Payees without a vendor: grouping them under the empty key would lump them together.
    addTransaction({.payee = QStringLiteral("***")});
    addTransaction({.payee = QStringLiteral("#!? --")});

    std::vector<QString> all;
    for (const VendorCategorizationProposal& p : preview())
        all.push_back(p.transactions.at(0).id);
    // Sorted on both sides because ids are generated and the order of proposals is not the point
    // here. The vendors differ, so each proposal holds one line, and a wrongly merged or extra
    // group would change the list.
    std::sort(all.begin(), all.end());
    std::vector<QString> expected{none, inCatchAll, otherAccount};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);

    const std::vector<VendorCategorizationProposal> ofSavings = preview(savings);
    ASSERT_EQ(ofSavings.size(), 1u);
    EXPECT_EQ(ofSavings[0].transactionIds(), std::vector<QString>{otherAccount});
}

// Four lines of one vendor, written with different case and padding, must form two groups:
// outflows and the refund. The line with amount zero belongs with the outflows.
TEST_F(VendorCategorizationTest, BucketsSplitByDirectionAndListNewestFirst) {
    const QString older = addTransaction({.payee = QStringLiteral("  Zulu Widgets  "),
                                          .amount = MoneyAmount::dollars(-5),
                                          .date = LocalDate(2024, 1, 3)});
    const QString newer = addTransaction(
        {.payee = QStringLiteral("ZULU WIDGETS"), .amount = MoneyAmount::dollars(-7), .date = LocalDate(2024, 2, 1)});
    const QString zero = addTransaction(
        {.payee = QStringLiteral("Zulu Widgets"), .amount = MoneyAmount(), .date = LocalDate(2024, 1, 3)});
    const QString refund = addTransaction({.payee = QStringLiteral("Zulu Widgets"), .amount = MoneyAmount::dollars(9)});

    const std::vector<VendorCategorizationProposal> proposals = preview();
    ASSERT_EQ(proposals.size(), 2u);
    // The outflow group comes first as it has three lines against one. Its order is the February
    // line, then the two of 3 January.
    const VendorCategorizationProposal& out = proposals[0];
    EXPECT_EQ(out.vendorKey, QStringLiteral("zulu widgets|neg"));
    // Same day: the order read (the zero line was added after the older one).
    EXPECT_EQ(out.transactionIds(), (std::vector<QString>{newer, older, zero}));
    // -7.00 - 5.00 + 0.00 = -12.00; the 9.00 refund is in the other group and must not reduce this
    // total.
    EXPECT_EQ(out.totalSignedAmount, MoneyAmount::dollars(-12));
    EXPECT_EQ(out.rawSamplePayee, QStringLiteral("Zulu Widgets"));
    // This is the older line, entered with two blanks on either side; its payee comes out trimmed.
    EXPECT_EQ(out.transactions[1].payeeName, QStringLiteral("Zulu Widgets"));
    EXPECT_EQ(out.source, AutoCategorySource::none);
    EXPECT_EQ(proposals[1].vendorKey, QStringLiteral("zulu widgets|pos"));
    EXPECT_EQ(proposals[1].transactionIds(), std::vector<QString>{refund});
}

// "POS DEBIT" names no vendor, so the memo supplies the key, with case and outer blanks ignored:
// the first two lines form one group. Without a memo there is nothing better, and the third line
// keeps the bank text as its key.
TEST_F(VendorCategorizationTest, GenericBankPayeesAreGroupedByTheirMemo) {
    addTransaction({.payee = QStringLiteral("POS DEBIT"), .memo = QStringLiteral("Kilo Kitchen Supply")});
    addTransaction({.payee = QStringLiteral("POS DEBIT"), .memo = QStringLiteral(" kilo kitchen supply ")});
    addTransaction({.payee = QStringLiteral("POS DEBIT")});

    const std::vector<VendorCategorizationProposal> proposals = preview();
    EXPECT_EQ(keys(proposals), (std::vector<QString>{"kilo kitchen supply|neg", "pos debit|neg"}));
    // The name to show comes from the memo, while the raw sample keeps the payee the bank sent.
    EXPECT_EQ(proposals[0].displayVendor, QStringLiteral("Kilo Kitchen Supply"));
    EXPECT_EQ(proposals[0].rawSamplePayee, QStringLiteral("POS DEBIT"));
}

// One line is added per kind of suggestion: a user rule, a remembered payee, two built-in
// merchants and a transfer. The assertions check the source as well as the category, because the
// same category could be reached by another route.
TEST_F(VendorCategorizationTest, SuggestionsComeFromRulesPayeesMerchantsOrTheTransferMark) {
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    const QString dining = category("Dining & Entertainment : Restaurants");
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("blue bottle"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Blue Bottle Coffee"), coffee, true, 10});
    insertPayee(Payee(newRecordId(), QStringLiteral("Lima Lunch Bar"), dining, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt));
    addTransaction({.payee = QStringLiteral("SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA")});
    addTransaction({.payee = QStringLiteral("LIMA LUNCH BAR")});
    addTransaction({.payee = QStringLiteral("TRADER JOE'S #552 OAKLAND CA")});
    addTransaction({.payee = QStringLiteral("AMAZON MKTPLACE PMTS")});
    addTransaction({.payee = QStringLiteral("ONLINE TRANSFER TO SAVINGS 1234")});

    QHash<QString, VendorCategorizationProposal> byKey;
    // The direction suffix is cut off, "blue bottle coffee|neg" becoming "blue bottle coffee". Two
    // groups that differ just in direction would overwrite each other here, which the size check
    // further down would reveal.
    for (const VendorCategorizationProposal& p : preview())
        byKey.insert(p.vendorKey.section(u'|', 0, 0), p);

    // QHash::value() gives a default-constructed proposal for an absent key, so a missing group
    // shows up as failed expectations.
    const VendorCategorizationProposal rule = byKey.value(QStringLiteral("blue bottle coffee"));
    EXPECT_EQ(rule.source, AutoCategorySource::userRule);
    EXPECT_EQ(rule.suggestedCategoryId, coffee);
    EXPECT_EQ(rule.suggestedCategoryLabel, QStringLiteral("Dining & Entertainment : Coffee Shops"));
    EXPECT_EQ(rule.matchedKeyword, QStringLiteral("blue bottle"));
    // The name shown is the rule's replacement text, whereas matchedKeyword above is the rule's
    // pattern.
    EXPECT_EQ(rule.displayVendor, QStringLiteral("Blue Bottle Coffee"));

    const VendorCategorizationProposal memorised = byKey.value(QStringLiteral("lima lunch bar"));
    EXPECT_EQ(memorised.source, AutoCategorySource::memorizedPayee);
    EXPECT_EQ(memorised.suggestedCategoryId, dining);

    const VendorCategorizationProposal merchant = byKey.value(QStringLiteral("trader joe's"));
    EXPECT_EQ(merchant.source, AutoCategorySource::builtInMerchant);
    EXPECT_EQ(merchant.suggestedCategoryLabel, QStringLiteral("Food : Groceries"));
    EXPECT_EQ(merchant.displayVendor, QStringLiteral("Trader Joe's"));
    EXPECT_FALSE(merchant.isMixedRetailer);
    // Amazon sells across many categories, so its proposal carries the mixed-retailer flag, which
    // the grocery chain's does not.
    EXPECT_TRUE(byKey.value(QStringLiteral("amazon")).isMixedRetailer);

    ASSERT_EQ(byKey.size(), 5);
    // Looked up by its flag because its key is not what matters. A transfer has a label to show
    // but no category id, so code that reads the label must not assume a category exists.
    const VendorCategorizationProposal transfer =
        *std::find_if(byKey.cbegin(), byKey.cend(), [](const auto& p) { return p.suggestMarkAsTransfer; });
    EXPECT_EQ(transfer.suggestedCategoryId, std::nullopt);
    EXPECT_EQ(transfer.suggestedCategoryLabel, QStringLiteral("Transfer / Card Payment"));
    EXPECT_EQ(transfer.source, AutoCategorySource::builtInMerchant);
    EXPECT_EQ(transfer.matchedKeyword, QStringLiteral("transfer"));
}

TEST_F(VendorCategorizationTest, ABucketTakesTheFirstCategoryFoundAmongItsLines) {
    const QString groceries = category("Food : Groceries");
    const QString dining = category("Dining & Entertainment : Restaurants");
    // Both lines share the key "mike market"; only the second one's text matches a rule.
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("#77"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Mike Market"), groceries, true, 10});
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("#88"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Mike Market"), dining, true, 20});
    // The oldest line matches no rule, which must not settle the group as having no suggestion.
    addTransaction({.payee = QStringLiteral("MIKE MARKET"), .date = LocalDate(2024, 1, 1)});
    addTransaction({.payee = QStringLiteral("MIKE MARKET #77"), .date = LocalDate(2024, 1, 2)});
    addTransaction({.payee = QStringLiteral("MIKE MARKET #88"), .date = LocalDate(2024, 1, 3)});

    const std::vector<VendorCategorizationProposal> proposals = preview();
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0].transactionCount(), 3);
    // Groceries wins although the newest line, #88, matches the dining rule. The newest-first
    // order in which a proposal lists its lines therefore does not decide the suggestion.
    EXPECT_EQ(proposals[0].suggestedCategoryId, groceries);
    EXPECT_EQ(proposals[0].displayVendor, QStringLiteral("Mike Market"));
}

// Trader Joe's has a single line but a suggestion, so it goes before the two Gamma Games lines.
// The two remaining groups are equal in size and are ordered by name, not by when they were added:
// beta bikes was added before Alpha Arts.
TEST_F(VendorCategorizationTest, ProposalsWithASuggestionComeFirstThenLargerGroupsThenByName) {
    addTransaction({.payee = QStringLiteral("beta bikes")});
    addTransaction({.payee = QStringLiteral("Alpha Arts")});
    addTransaction({.payee = QStringLiteral("Gamma Games")});
    addTransaction({.payee = QStringLiteral("Gamma Games")});
    addTransaction({.payee = QStringLiteral("TRADER JOE'S")});

    EXPECT_EQ(keys(preview()),
              (std::vector<QString>{"trader joe's|neg", "gamma games|neg", "alpha arts|neg", "beta bikes|neg"}));
}

// MARK: Apply and undo

TEST_F(VendorCategorizationTest, ApplyThenUndoRestoresEveryLineAndRemovesTheCreatedRules) {
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    const QString catchAll = category("Miscellaneous : Uncategorized");
    const PayeeCleanupRule existing{newRecordId(),
                                    QStringLiteral("other"),
                                    PayeeRuleMatchMode::contains,
                                    QStringLiteral("Other"),
                                    std::nullopt,
                                    false,
                                    0};
    // Disabled and with sort order 0, this rule shows two things: new sort orders count on from
    // it, and undo leaves rules alone that the apply did not create.
    insertRule(existing);
    const QString first = addTransaction({.payee = QStringLiteral("SQ *BLUE BOTTLE #1")});
    const QString second = addTransaction({.payee = QStringLiteral("Blue Bottle SF"), .categoryId = catchAll});
    const QString card =
        addTransaction({.payee = QStringLiteral("AUTOPAY CARD"), .amount = MoneyAmount::dollars(-300)});
    // Copies taken before the apply; the comparison after the undo needs the original values.
    const Transaction firstBefore = transaction(first);
    const Transaction secondBefore = transaction(second);
    const Transaction cardBefore = transaction(card);

    // The first assignment files two lines and renames their payees, the second turns a line into
    // a transfer without a category, and the third names a line the first has already filed. The
    // third therefore changes no line but still creates its rule.
    const VendorCategorizationResult result = m_imports.applyVendorCategorizations(
        {categorize(QStringLiteral("Blue Bottle"), {first, second}, coffee, true),
         VendorCategorizationAssignment{
             QStringLiteral("Card Payment"), QStringLiteral("autopay"), {card}, std::nullopt, true, false},
         VendorCategorizationAssignment{
             QStringLiteral("Kiwi"), QStringLiteral("kiwi store"), {first}, coffee, false, false}},
        true);

    // Three lines changed, although four ids were passed in, as the first line is named twice. The
    // two rules come from the two assignments with a category.
    EXPECT_EQ(result.updatedTransactions, 3);
    EXPECT_EQ(result.rulesCreated, 2);
    EXPECT_EQ(result.undo.summary, QStringLiteral("Categorized 3 transactions"));
    // Snapshots hold the state before the change, in the order the lines were first changed. The
    // second one keeps the catch-all id, so undo can put it back there instead of clearing the
    // category.
    EXPECT_EQ(result.undo.snapshots,
              (std::vector<TransactionRestoreSnapshot>{
                  {first, TransactionKind::withdrawal, std::nullopt, QStringLiteral("SQ *BLUE BOTTLE #1")},
                  {second, TransactionKind::withdrawal, catchAll, QStringLiteral("Blue Bottle SF")},
                  {card, TransactionKind::withdrawal, std::nullopt, QStringLiteral("AUTOPAY CARD")}}));
    EXPECT_EQ(transaction(first).categoryId, coffee);
    EXPECT_EQ(transaction(first).payeeName, QStringLiteral("Blue Bottle"));
    EXPECT_EQ(transaction(second).payeeName, QStringLiteral("Blue Bottle"));
    EXPECT_EQ(transaction(card).kind, TransactionKind::transfer);
    // Marking as a transfer changes the kind and leaves the line without a category.
    EXPECT_EQ(transaction(card).categoryId, std::nullopt);

    // Created after the existing rule (sort order 0), 10 apart; the transfer saves no rule.
    const std::vector<PayeeCleanupRule> created = rules();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[1],
              (PayeeCleanupRule{result.undo.createdRuleIds[0], QStringLiteral("Blue Bottle"),
                                PayeeRuleMatchMode::contains, QStringLiteral("Blue Bottle"), coffee, true, 10}));
    // The pattern is the assignment's second text, "kiwi store", not its vendor name "Kiwi".
    EXPECT_EQ(created[2].matchPattern, QStringLiteral("kiwi store"));
    EXPECT_EQ(created[2].sortOrder, 20);
    // Three assignments leave two payees: the transfer is not remembered as one.
    ASSERT_EQ(payees().size(), 2u);
    EXPECT_EQ(payees()[0].name, QStringLiteral("Blue Bottle"));
    EXPECT_EQ(payees()[0].defaultCategoryId, coffee);

    EXPECT_EQ(m_imports.undoAutoCategorization(result.undo), 3);
    // Compares the three fields a snapshot carries. The modification time is not among them, since
    // restoring a line is itself a write.
    for (const Transaction& before : {firstBefore, secondBefore, cardBefore}) {
        const Transaction after = transaction(before.id);
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.categoryId, before.categoryId);
        EXPECT_EQ(after.payeeName, before.payeeName);
    }
    EXPECT_EQ(rules(), std::vector<PayeeCleanupRule>{existing});

    // A second undo finds everything restored and writes nothing.
    const QDateTime stamped = transaction(first).updatedAt;
    // The unchanged modification time proves that nothing was written; a count of 0 alone would
    // not. The rules are already gone by now, and deleting them again must not raise an error.
    EXPECT_EQ(m_imports.undoAutoCategorization(result.undo), 0);
    EXPECT_EQ(transaction(first).updatedAt, stamped);
    EXPECT_EQ(rules(), std::vector<PayeeCleanupRule>{existing});
}

TEST_F(VendorCategorizationTest, CountsAndSnapshotsCoverOnlyTransactionsReallyChanged) {
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    const QString catchAll = category("Miscellaneous : Uncategorized");
    const QString changed = addTransaction({.payee = QStringLiteral("Oscar Oats")});
    // Already has the category that is about to be applied, so it must be neither counted nor
    // given a snapshot.
    const QString same = addTransaction({.payee = QStringLiteral("Oscar Oats"), .categoryId = coffee});

    // Missing ids, a line that already has the category, a repeated id and an assignment without
    // a category or transfer mark change nothing beyond the one line.
    const VendorCategorizationResult result = m_imports.applyVendorCategorizations(
        {categorize(QStringLiteral("Oscar Oats"), {changed, same, QStringLiteral("NO-SUCH-LINE"), changed}, coffee),
         VendorCategorizationAssignment{QStringLiteral("Oscar Oats"), QString(), {changed}, std::nullopt, false, true},
         categorize(QStringLiteral("Oscar Oats"), {}, catchAll)},
        false);
    EXPECT_EQ(result.updatedTransactions, 1);
    EXPECT_EQ(result.undo.summary, QStringLiteral("Categorized 1 transaction"));
    EXPECT_EQ(result.undo.snapshots,
              (std::vector<TransactionRestoreSnapshot>{
                  {changed, TransactionKind::withdrawal, std::nullopt, QStringLiteral("Oscar Oats")}}));
    EXPECT_EQ(result.rulesCreated, 0);

    // Moved twice in one apply, the line is restored to what it was before the first move.
    const VendorCategorizationResult twice = m_imports.applyVendorCategorizations(
        {categorize(QStringLiteral("Oscar Oats"), {same}, catchAll),
         categorize(QStringLiteral("Oscar Oats"), {same}, category("Food : Groceries"))},
        false);
    // The line goes from coffee to the catch-all and on to groceries but counts once. A second
    // snapshot would hold the catch-all, and restoring from it would leave the line there instead
    // of under coffee.
    EXPECT_EQ(twice.updatedTransactions, 1);
    EXPECT_EQ(m_imports.undoAutoCategorization(twice.undo), 1);
    EXPECT_EQ(transaction(same).categoryId, coffee);

    const VendorCategorizationResult empty = m_imports.applyVendorCategorizations({}, true);
    EXPECT_EQ(empty.updatedTransactions, 0);
    EXPECT_EQ(empty.rulesCreated, 0);
    // An apply with no assignments still returns a batch with an id, but with an empty summary, no
    // snapshots and no rules. Undoing it is allowed and changes nothing.
    EXPECT_FALSE(empty.undo.id.isEmpty());
    EXPECT_EQ(empty.undo, (AutoCategorizationUndoBatch{empty.undo.id, QString(), {}, {}}));
    EXPECT_EQ(m_imports.undoAutoCategorization(empty.undo), 0);
}

TEST_F(VendorCategorizationTest, VendorRulesNeedThreeCharactersAndANewPattern) {
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("PAPA JOE"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Papa Joe"), std::nullopt, true, 40});
    const QString id = addTransaction({.payee = QStringLiteral("Quebec Quiche")});

    // One rule results from five assignments. " qq " has two characters once trimmed; "papa joe"
    // exists in another letter case; " Quebec Q " is new and stored trimmed; "QUEBEC Q" repeats
    // the rule created just before it in the same call; the last has no vendor name to use as the
    // replacement.
    const VendorCategorizationResult result = m_imports.applyVendorCategorizations(
        {{QStringLiteral("QQ"), QStringLiteral(" qq "), {id}, coffee, false, false},
         {QStringLiteral("Papa Joe"), QStringLiteral("papa joe"), {id}, coffee, false, false},
         {QStringLiteral("Quebec"), QStringLiteral(" Quebec Q "), {id}, coffee, false, false},
         {QStringLiteral("Quebec"), QStringLiteral("QUEBEC Q"), {id}, coffee, false, false},
         // A blank vendor name would make a rule that blanks payees.
         {QStringLiteral("  "), QStringLiteral("quiche"), {id}, coffee, false, true}},
        true);
    EXPECT_EQ(result.rulesCreated, 1);
    const std::vector<PayeeCleanupRule> stored = rules();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].matchPattern, QStringLiteral("Quebec Q"));
    // Ten above the highest existing sort order: 40 + 10 = 50. Rejected patterns use up no number.
    EXPECT_EQ(stored[1].sortOrder, 50);
    // The last assignment asks for cleaned payees but has a blank name; the line must keep its
    // payee instead of losing it.
    EXPECT_EQ(transaction(id).payeeName, QStringLiteral("Quebec Quiche"));
}

// The rule is created even though the id matches no transaction. Undo must therefore not stop
// early when there are no snapshots: it returns 0 for the lines and still deletes the rule.
TEST_F(VendorCategorizationTest, UndoRemovesTheCreatedRulesEvenWhenNoLineChanged) {
    const VendorCategorizationResult result = m_imports.applyVendorCategorizations(
        {categorize(QStringLiteral("Uniform Union"), {QStringLiteral("NO-SUCH-LINE")}, category("Food : Groceries"))},
        true);
    EXPECT_EQ(result.updatedTransactions, 0);
    // An apply that had assignments but changed nothing gets a summary with a zero, unlike the
    // empty apply, whose summary is blank.
    EXPECT_EQ(result.undo.summary, QStringLiteral("Categorized 0 transactions"));
    ASSERT_EQ(result.rulesCreated, 1);
    EXPECT_EQ(m_imports.undoAutoCategorization(result.undo), 0);
    EXPECT_TRUE(rules().empty());
}

TEST_F(VendorCategorizationTest, RememberingAVendorKeepsThePayeesDefaultAmount) {
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    // The stored name differs in case from the assignment's padded " Romeo Roasters ", so the
    // match depends on trimming and ignoring case. A miss would add a second payee and lose the
    // link to the default amount and memo.
    const Payee stored(newRecordId(), QStringLiteral("romeo roasters"), std::nullopt, std::nullopt,
                       MoneyAmount::dollars(-4), QStringLiteral("latte"), std::nullopt);
    insertPayee(stored);
    const QString id = addTransaction({.payee = QStringLiteral("ROMEO ROASTERS")});
    const QString other = addTransaction({.payee = QStringLiteral("Sierra Subs")});

    (void)m_imports.applyVendorCategorizations({categorize(QStringLiteral(" Romeo Roasters "), {id}, coffee),
                                                categorize(QStringLiteral("Sierra Subs"), {other}, coffee)},
                                               false);
    // Payees are remembered here although the apply was told to create no rules. The existing one
    // keeps its id, amount and memo and takes over the trimmed name, the category and a last-used
    // time.
    const std::vector<Payee> all = payees();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, stored.id);
    EXPECT_EQ(all[0].name, QStringLiteral("Romeo Roasters"));
    EXPECT_EQ(all[0].defaultCategoryId, coffee);
    EXPECT_EQ(all[0].defaultAmount, MoneyAmount::dollars(-4));
    EXPECT_EQ(all[0].defaultMemo, QStringLiteral("latte"));
    EXPECT_TRUE(all[0].lastUsedAt.has_value());
    // A new payee gets no default amount rather than 0.00.
    EXPECT_EQ(all[1].name, QStringLiteral("Sierra Subs"));
    EXPECT_EQ(all[1].defaultAmount, std::nullopt);
}

TEST_F(VendorCategorizationTest, UndoPutsLinesWhoseCategoryWasDeletedSinceBackUncategorised) {
    const Category gone = m_categories.createCategory(QStringLiteral("Tango Temp"), std::nullopt, CategoryKind::expense,
                                                      false, std::nullopt);
    const QString id = addTransaction({.payee = QStringLiteral("Tango Tea"), .categoryId = gone.id});
    const VendorCategorizationResult result = m_imports.applyVendorCategorizations(
        {categorize(QStringLiteral("Tango Tea"), {id}, category("Food : Groceries"))}, false);
    // Deleted between apply and undo, while the line is filed under groceries. The snapshot still
    // holds the deleted id, and restoring that id as it stands would leave the line pointing at a
    // category that no longer exists.
    m_categories.deleteCategory(gone.id);

    // The line counts as restored, since it did leave groceries, even though it ends up without a
    // category.
    EXPECT_EQ(m_imports.undoAutoCategorization(result.undo), 1);
    EXPECT_EQ(transaction(id).categoryId, std::nullopt);
}

} // namespace
