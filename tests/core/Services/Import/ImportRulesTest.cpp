/*
 * Checks what the import service does with payee clean-up rules, with queued lines when those
 * rules are applied again, and with saved CSV templates and PDF profiles. A test puts its starting
 * state in place through the service or by writing rows directly, calls the service, then reads
 * the stored records back and compares them. Direct writes serve where a save would alter the
 * value under test, such as a missing creation time. The test class keeps one import batch per
 * test, which the queue line helper creates on first use.
 */
#include "Services/Import/ImportService.h"

#include "ImportRulesFixture.h"
#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ImportBatch.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/PDFStatementProfile.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace ledra;
using ledra::testsupport::insertRecordRow;

namespace {

// Builds an enabled rule with a new id whose replacement derives from the pattern: "first" becomes
// "first Clean". The default sort order 0 is the value that makes saving a new rule pick its
// place.
PayeeCleanupRule rule(const QString& pattern, std::int64_t sortOrder = 0,
                      std::optional<QString> categoryId = std::nullopt,
                      PayeeRuleMatchMode mode = PayeeRuleMatchMode::contains) {
    return PayeeCleanupRule{newRecordId(),         pattern, mode,     pattern + QStringLiteral(" Clean"),
                            std::move(categoryId), true,    sortOrder};
}

// Reduces rules to pattern and sort order, in list order. One comparison then checks both the
// numbers and the sorting, without the generated ids getting in the way.
std::vector<std::pair<QString, std::int64_t>> patternsAndOrders(const std::vector<PayeeCleanupRule>& rules) {
    std::vector<std::pair<QString, std::int64_t>> result;
    for (const PayeeCleanupRule& r : rules)
        result.emplace_back(r.matchPattern, r.sortOrder);
    return result;
}

class ImportRulesTest : public ledra::testing::ImportRulesFixture {
protected:
    // A pending line of a fresh batch, with the given raw payee and suggested category.
    ImportQueueItem addQueueItem(const QString& rawPayee, std::optional<QString> suggestedCategoryId = std::nullopt,
                                 ImportQueueStatus status = ImportQueueStatus::pending) {
        // The first call in a test creates the batch and later calls reuse it. GoogleTest builds a
        // new fixture object for each test, so the id starts out empty again.
        if (m_batchId.isEmpty()) {
            const ImportBatch batch{newRecordId(),
                                    m_accountId,
                                    StatementFormat::csv,
                                    QStringLiteral("march.csv"),
                                    currentTimestamp(),
                                    0,
                                    0};
            // The batch row is written before the item that carries its id, and the id is
            // remembered after the write, so a write that throws leaves m_batchId empty.
            m_writer->write([&](Connection& c) { insertRecordRow(c, ImportBatch::kTableName, batch.toRow()); });
            m_batchId = batch.id;
        }
        ImportQueueItem item;
        item.id = newRecordId();
        item.batchId = m_batchId;
        item.accountId = m_accountId;
        item.date = LocalDate(2024, 3, 2);
        item.rawPayee = rawPayee;
        // A marker that matches no raw payee or rule replacement used here. If it is still there
        // after rules are applied again, the line was left alone.
        item.cleanedPayee = QStringLiteral("typed by the user");
        item.amount = MoneyAmount::dollars(-12);
        item.suggestedCategoryId = std::move(suggestedCategoryId);
        item.status = status;
        // The caller gets the same value that was written, so it can later be compared with the
        // stored row to show that nothing changed.
        m_writer->write([&](Connection& c) { insertRecordRow(c, ImportQueueItem::kTableName, item.toRow()); });
        return item;
    }

    // Reads the row afresh from the database, so changes made by the service are seen. The result
    // is dereferenced without a check: the id must belong to a stored item.
    ImportQueueItem queueItem(const QString& id) {
        return m_writer->read([&](Connection& c) {
            return ImportQueueItem::fromRow(*c.fetchOne("SELECT * FROM import_queue_items WHERE id = ?1", {id}));
        });
    }

    // Id of the batch shared by the queue lines of one test; empty until addQueueItem is first
    // called.
    QString m_batchId;
};

// MARK: Payee clean-up rules

TEST_F(ImportRulesTest, NewRulesWithoutASortOrderGoTenPastTheLargestAndOthersKeepTheirs) {
    // With no rules stored, the count starts from 0, which gives 10. After the explicit 35 below,
    // the next unplaced rule gets 35 + 10 = 45.
    EXPECT_EQ(m_imports.savePayeeRule(rule(QStringLiteral("first"))).sortOrder, 10);
    EXPECT_EQ(m_imports.savePayeeRule(rule(QStringLiteral("fixed"), 35)).sortOrder, 35);
    EXPECT_EQ(m_imports.savePayeeRule(rule(QStringLiteral("next"))).sortOrder, 45);
    // Any order other than 0 is taken as given, even when it is smaller than the largest stored
    // one or negative.
    EXPECT_EQ(m_imports.savePayeeRule(rule(QStringLiteral("seven"), 7)).sortOrder, 7);
    EXPECT_EQ(m_imports.savePayeeRule(rule(QStringLiteral("below"), -5)).sortOrder, -5);

    // An existing rule saved with sort order 0 keeps 0: only new rules are placed at the end.
    PayeeCleanupRule existing = m_imports.fetchPayeeRules().back();
    // The last rule in the list has the largest order, here "next" with 45. The assertion stops
    // the test if another rule is there, since the edit below would then change the wrong one.
    ASSERT_EQ(existing.matchPattern, QStringLiteral("next"));
    existing.sortOrder = 0;
    EXPECT_EQ(m_imports.savePayeeRule(existing).sortOrder, 0);

    // Equal sort orders come back by pattern.
    (void)m_imports.savePayeeRule(rule(QStringLiteral("Alpha"), 7));
    // "next" has moved from 45 to 0 and so stands between -5 and 7. "Alpha" was saved last yet
    // precedes "seven", so insertion order does not break the tie.
    EXPECT_EQ(patternsAndOrders(m_imports.fetchPayeeRules()),
              (std::vector<std::pair<QString, std::int64_t>>{
                  {"below", -5}, {"next", 0}, {"Alpha", 7}, {"seven", 7}, {"first", 10}, {"fixed", 35}}));
}

TEST_F(ImportRulesTest, SavingTrimsPatternAndReplacement) {
    // Blanks and the line break at the ends go, while the blanks and the asterisk inside the
    // pattern must survive because they are part of what is matched.
    PayeeCleanupRule input = rule(QStringLiteral("  sq *blue bottle\n"));
    input.replacementPayee = QStringLiteral("\t Blue Bottle Coffee \n");
    // Being switched off must not keep a rule from being saved or listed; the comparison with the
    // fetched list below covers that too.
    input.isEnabled = false;
    const PayeeCleanupRule stored = m_imports.savePayeeRule(input);
    EXPECT_EQ(stored.matchPattern, QStringLiteral("sq *blue bottle"));
    EXPECT_EQ(stored.replacementPayee, QStringLiteral("Blue Bottle Coffee"));
    EXPECT_EQ(m_imports.fetchPayeeRules(), std::vector<PayeeCleanupRule>{stored});
}

TEST_F(ImportRulesTest, ARegularExpressionThatDoesNotCompileIsRefusedAndNothingIsStored) {
    const PayeeCleanupRule broken = rule(QStringLiteral("(unclosed"), 0, std::nullopt, PayeeRuleMatchMode::regex);
    try {
        (void)m_imports.savePayeeRule(broken);
        FAIL() << "an invalid pattern was saved";
    } catch (const std::invalid_argument& error) {
        // The exception carries the same text that the rule's own validation reports, so both ways
        // of finding the error give the user one message.
        EXPECT_EQ(QString::fromUtf8(error.what()), *broken.validationError());
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"The pattern is not a valid regular expression"));
    }
    // Validation has to come before the write, or the refused rule would show up in this list.
    EXPECT_TRUE(m_imports.fetchPayeeRules().empty());

    // The same text is fine as a plain pattern, and a valid expression saves.
    (void)m_imports.savePayeeRule(rule(QStringLiteral("(unclosed")));
    (void)m_imports.savePayeeRule(rule(QStringLiteral("^amzn\\b"), 0, std::nullopt, PayeeRuleMatchMode::regex));
    // The unclosed bracket is a fault in regex mode alone; in contains mode it is an ordinary
    // character.
    EXPECT_EQ(m_imports.fetchPayeeRules().size(), 2u);
}

TEST_F(ImportRulesTest, ASortOrderAtTheIntegerLimitFailsInsteadOfWrapping) {
    // Five below the maximum leaves no room for the usual step of ten. A wrapped sum would be a
    // large negative number and would put the new rule first instead of last.
    insertRule(rule(QStringLiteral("last"), std::numeric_limits<std::int64_t>::max() - 5));
    EXPECT_THROW((void)m_imports.savePayeeRule(rule(QStringLiteral("new"))), std::overflow_error);
    // The failed save must leave just the rule inserted above.
    EXPECT_EQ(m_imports.fetchPayeeRules().size(), 1u);
}

TEST_F(ImportRulesTest, DeletingARuleOrAnUnknownIdSucceeds) {
    const PayeeCleanupRule kept = m_imports.savePayeeRule(rule(QStringLiteral("kept")));
    const PayeeCleanupRule gone = m_imports.savePayeeRule(rule(QStringLiteral("gone")));
    m_imports.deletePayeeRule(gone.id);
    // An id that matches no rule is accepted silently, so deleting something that is already gone
    // is no error for the caller.
    m_imports.deletePayeeRule(QStringLiteral("NO-SUCH-RULE"));
    EXPECT_EQ(m_imports.fetchPayeeRules(), std::vector<PayeeCleanupRule>{kept});
}

// MARK: Re-applying rules to the review queue

TEST_F(ImportRulesTest, ReapplyingWithoutEnabledRulesResetsCleanPayeesAndKeepsCategories) {
    // This rule would match "COFFEE" in the first line below and would change both payee and
    // category, so any use of a disabled rule shows up in the checks.
    PayeeCleanupRule disabled = rule(QStringLiteral("coffee"), 10, category("Food : Groceries"));
    disabled.isEnabled = false;
    insertRule(disabled);
    const QString dining = category("Dining & Entertainment : Restaurants");
    const ImportQueueItem spaced = addQueueItem(QStringLiteral("  BLUE \t BOTTLE   COFFEE\n #12 "), dining);
    const ImportQueueItem plain = addQueueItem(QStringLiteral("Corner Store"));

    m_imports.reapplyRulesToPending();

    // The clean payee is rebuilt from the raw one, so the typed text is lost. Tabs, line breaks
    // and runs of blanks become single blanks, and the ends are trimmed.
    EXPECT_EQ(queueItem(spaced.id).cleanedPayee, QStringLiteral("BLUE BOTTLE COFFEE #12"));
    EXPECT_EQ(queueItem(spaced.id).suggestedCategoryId, dining);
    EXPECT_EQ(queueItem(plain.id).cleanedPayee, QStringLiteral("Corner Store"));
    // With no rule to supply a category, a line that had no suggestion still has none.
    EXPECT_EQ(queueItem(plain.id).suggestedCategoryId, std::nullopt);
}

TEST_F(ImportRulesTest, ReapplyingTakesTheFirstMatchingRuleAndTouchesOnlyPendingLines) {
    const QString groceries = category("Food : Groceries");
    const QString coffee = category("Dining & Entertainment : Coffee Shops");
    const QString dining = category("Dining & Entertainment : Restaurants");
    // Lower sort order wins; on equal sort orders the pattern that sorts first ("blue" < "coffee").
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("coffee"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Some Coffee"), groceries, true, 20});
    // Inserted after "coffee" with the same sort order 20, so a win for "blue" comes from the
    // pattern and not from the order of insertion.
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("blue"), PayeeRuleMatchMode::contains,
                                QStringLiteral("Blue Bottle"), coffee, true, 20});
    // Order 5 puts this rule ahead of the two at 20, and it has no category, which the second line
    // below depends on.
    insertRule(PayeeCleanupRule{newRecordId(), QStringLiteral("sq *"), PayeeRuleMatchMode::startsWith,
                                QStringLiteral("Square Seller"), std::nullopt, true, 5});

    // Matches both "blue" and "coffee". The winner's category replaces the earlier suggestion, so
    // the line moves from Restaurants to Coffee Shops.
    const ImportQueueItem both = addQueueItem(QStringLiteral("BLUE BOTTLE COFFEE"), dining);
    // Matches "sq *" at 5 and "coffee" at 20. The search stops at the first match, so Groceries is
    // not borrowed from the later rule.
    const ImportQueueItem noCategory = addQueueItem(QStringLiteral("SQ *FARM STAND COFFEE"), dining);
    const ImportQueueItem accepted =
        addQueueItem(QStringLiteral("BLUE BOTTLE COFFEE"), std::nullopt, ImportQueueStatus::accepted);
    // The raw payee would match "blue" and has extra blanks, so either a rule or the plain tidying
    // would change this line if its status were ignored.
    const ImportQueueItem excluded =
        addQueueItem(QStringLiteral("  BLUE   BOTTLE "), std::nullopt, ImportQueueStatus::excluded);

    m_imports.reapplyRulesToPending();

    EXPECT_EQ(queueItem(both.id).cleanedPayee, QStringLiteral("Blue Bottle"));
    EXPECT_EQ(queueItem(both.id).suggestedCategoryId, coffee);
    // A matching rule without a category replaces the payee and keeps the earlier suggestion.
    EXPECT_EQ(queueItem(noCategory.id).cleanedPayee, QStringLiteral("Square Seller"));
    EXPECT_EQ(queueItem(noCategory.id).suggestedCategoryId, dining);
    // Comparing whole items covers the other fields as well as the payee and category.
    EXPECT_EQ(queueItem(accepted.id), accepted);
    EXPECT_EQ(queueItem(excluded.id), excluded);
}

// MARK: CSV templates and PDF profiles

CSVImportTemplate csvTemplate(const QString& name, std::int64_t payeeColumn) {
    CSVImportTemplate t;
    // Each call makes a new id, so two templates built with one name collide by name and never by
    // id.
    t.id = newRecordId();
    t.name = name;
    t.delimiter = QStringLiteral(",");
    t.dateFormat = QStringLiteral("auto");
    t.payeeColumn = payeeColumn;
    t.amountColumn = 3;
    // A valid, fixed time: saving keeps it, so whole records can be compared for equality.
    t.createdAt = QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC);
    return t;
}

TEST_F(ImportRulesTest, TemplatesAreSavedByTrimmedNameAndASharedNameReplacesTheStoredOne) {
    const CSVImportTemplate bank = m_imports.saveCSVTemplate(csvTemplate(QStringLiteral("  Bank \n"), 1));
    EXPECT_EQ(bank.name, QStringLiteral("Bank"));
    const CSVImportTemplate card = m_imports.saveCSVTemplate(csvTemplate(QStringLiteral("Card"), 2));

    // A fresh id under an existing name takes over that template.
    CSVImportTemplate again = csvTemplate(QStringLiteral("Bank"), 4);
    again.negateAmounts = true;
    const CSVImportTemplate replaced = m_imports.saveCSVTemplate(again);
    // The stored id wins over the new one from the caller, so code must go on with the returned
    // template and not with the one it passed in.
    EXPECT_EQ(replaced.id, bank.id);
    EXPECT_EQ(replaced.payeeColumn, 4);
    // Still two templates, listed by name: the second save of "Bank" replaced a row instead of
    // adding one.
    EXPECT_EQ(m_imports.fetchCSVTemplates(), (std::vector<CSVImportTemplate>{replaced, card}));

    // Renaming keeps the id.
    CSVImportTemplate renamed = card;
    renamed.name = QStringLiteral("Amex");
    // Its id is already stored and no other template is called "Amex", so this is a plain update
    // and the input comes back unchanged.
    EXPECT_EQ(m_imports.saveCSVTemplate(renamed), renamed);
    EXPECT_EQ(m_imports.fetchCSVTemplates(), (std::vector<CSVImportTemplate>{renamed, replaced}));

    // Saving Amex under the name Bank overwrites Bank with Amex's settings and leaves Amex alone.
    CSVImportTemplate onto = renamed;
    // The input now has the id of one stored template and the name of another. The name decides
    // which row is written.
    onto.name = QStringLiteral("Bank");
    CSVImportTemplate expectedBank = onto;
    // Apart from the id, the overwritten template takes its fields from the input, including payee
    // column 2 in place of 4.
    expectedBank.id = bank.id;
    EXPECT_EQ(m_imports.saveCSVTemplate(onto), expectedBank);
    EXPECT_EQ(m_imports.fetchCSVTemplates(), (std::vector<CSVImportTemplate>{renamed, expectedBank}));

    m_imports.deleteCSVTemplate(renamed.id);
    m_imports.deleteCSVTemplate(QStringLiteral("NO-SUCH-TEMPLATE"));
    EXPECT_EQ(m_imports.fetchCSVTemplates(), std::vector<CSVImportTemplate>{expectedBank});
}

TEST_F(ImportRulesTest, ARecordWithoutACreationTimeGetsTheSavesAndAnUnreadableOneHidesNoOther) {
    CSVImportTemplate timeless = csvTemplate(QStringLiteral("Timeless"), 1);
    // A default QDateTime is invalid, which stands for a creation time that was never set.
    timeless.createdAt = QDateTime();
    const QDateTime before = currentTimestamp();
    const CSVImportTemplate saved = m_imports.saveCSVTemplate(timeless);
    EXPECT_TRUE(saved.createdAt.isValid());
    // The lower bound is taken before the save, so the check holds however long the save takes.
    EXPECT_GE(saved.createdAt, before);

    const CSVImportTemplate bank = m_imports.saveCSVTemplate(csvTemplate(QStringLiteral("Bank"), 2));
    PDFStatementProfile profile;
    profile.id = newRecordId();
    profile.name = QStringLiteral("Zed Bank");
    profile.createdAt = QDateTime();
    const PDFStatementProfile storedProfile = m_imports.savePDFProfile(profile);
    EXPECT_TRUE(storedProfile.createdAt.isValid());
    PDFStatementProfile other = profile;
    other.id = newRecordId();
    other.name = QStringLiteral("Acme");
    other.createdAt = QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC);
    (void)m_imports.savePDFProfile(other);

    // Rows as older versions wrote them: an empty creation time, and one that is no time at all.
    m_writer->write([&](Connection& c) {
        // Written with SQL because saving through the service would fill in a time, as the checks
        // above show.
        c.execute("UPDATE csv_import_templates SET created_at = '' WHERE id = ?1", {saved.id});
        c.execute("UPDATE pdf_statement_profiles SET created_at = 'yesterday' WHERE id = ?1", {storedProfile.id});
    });
    // The row is still listed, with an invalid time in place of the unreadable text; its other
    // fields are as saved.
    CSVImportTemplate listedTimeless = saved;
    listedTimeless.createdAt = QDateTime();
    EXPECT_EQ(m_imports.fetchCSVTemplates(), (std::vector<CSVImportTemplate>{bank, listedTimeless}));
    const std::vector<PDFStatementProfile> profiles = m_imports.fetchPDFProfiles();
    // The size must be right before the list is indexed below.
    ASSERT_EQ(profiles.size(), 2u);
    // "Acme" precedes "Zed Bank" by name, and its readable time is unaffected by the bad row next
    // to it.
    EXPECT_EQ(profiles[0], other);
    EXPECT_EQ(profiles[1].name, QStringLiteral("Zed Bank"));
    EXPECT_FALSE(profiles[1].createdAt.isValid());
}

TEST_F(ImportRulesTest, ProfilesFollowTheSameNamingRule) {
    // Each call yields a new id, so a repeated name is what links two profiles.
    auto profile = [](const QString& name, const QString& keyword) {
        PDFStatementProfile p;
        p.id = newRecordId();
        p.name = name;
        p.institutionKeyword = keyword;
        p.createdAt = QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC);
        return p;
    };
    const PDFStatementProfile zed = m_imports.savePDFProfile(profile(QStringLiteral(" Zed Bank "), "zed"));
    const PDFStatementProfile acme = m_imports.savePDFProfile(profile(QStringLiteral("Acme"), "acme"));
    EXPECT_EQ(zed.name, QStringLiteral("Zed Bank"));

    // The name equals the trimmed one stored above, so this save takes over that profile: its id
    // stays and its keyword changes.
    PDFStatementProfile replaced = m_imports.savePDFProfile(profile(QStringLiteral("Zed Bank"), "zed federal"));
    EXPECT_EQ(replaced.id, zed.id);
    EXPECT_EQ(replaced.institutionKeyword, QStringLiteral("zed federal"));
    // Sorted by name, although "Zed Bank" was saved before "Acme".
    EXPECT_EQ(m_imports.fetchPDFProfiles(), (std::vector<PDFStatementProfile>{acme, replaced}));

    m_imports.deletePDFProfile(acme.id);
    m_imports.deletePDFProfile(QStringLiteral("NO-SUCH-PROFILE"));
    EXPECT_EQ(m_imports.fetchPDFProfiles(), std::vector<PDFStatementProfile>{replaced});
}

} // namespace
