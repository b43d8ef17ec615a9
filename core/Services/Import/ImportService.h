#pragma once

#include "Models/Import/StatementFormat.h"
#include "Persistence/DbWriter.h"

// Staging and the review queue.
#include "Models/Import/ImportReviewItem.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Ledger/Transaction.h"
#include "Persistence/ObservationToken.h"
#include "Services/Import/AcceptAllPendingResult.h"
#include "Services/Import/AccountStatement.h"
#include "Services/Import/StageImportResult.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

// Rules, templates, profiles and bulk vendor categorisation.
struct AutoCategorizationUndoBatch;
struct CSVImportTemplate;
struct PDFStatementProfile;
struct PayeeCleanupRule;
struct VendorCategorizationAssignment;
struct VendorCategorizationProposal;
struct VendorCategorizationResult;

class LedgerService;

// The vault's statement-import service: staging parsed statements into the review queue, matching
// them against the register, accepting or excluding queued lines, the user's payee clean-up rules,
// CSV templates and PDF statement profiles, and bulk vendor categorisation with undo. Synchronous;
// every operation is one read or one write of the vault's writer.
class ImportService {
public:
    // Statement lines reach the register only through the ledger, like transactions typed in by hand.
    ImportService(DbWriter& writer, LedgerService& ledger);

    // MARK: Payee clean-up rules, CSV templates and PDF statement profiles

    // Enabled and disabled, by sort order, then pattern (byte-wise), then id.
    [[nodiscard]] std::vector<PayeeCleanupRule> fetchPayeeRules();
    // Stores the rule with its pattern and replacement trimmed and returns it as stored. A regex
    // pattern that does not compile is refused with std::invalid_argument carrying
    // PayeeCleanupRule::validationError()'s sentence, and nothing is written. A rule not yet stored
    // with sort order 0 goes 10 past the largest stored sort order (10 in an empty table); any other
    // sort order is kept. A new rule that cannot go past a sort order near the 64-bit limit fails
    // with std::overflow_error.
    [[nodiscard]] PayeeCleanupRule savePayeeRule(const PayeeCleanupRule& rule);
    // An id no rule has is not an error.
    void deletePayeeRule(const QString& id);
    // Cleans the payee of every pending queue line again with the enabled rules: the first rule that
    // matches the line's raw payee (white space collapsed) gives the clean payee and, when it has
    // one, the suggested category; without a match the clean payee is that collapsed raw payee.
    // Lines already reviewed are never touched.
    void reapplyRulesToPending();

    // By name, then id.
    [[nodiscard]] std::vector<CSVImportTemplate> fetchCSVTemplates();
    // Trims the name. Saving under the name of a stored template replaces that template (its id is
    // kept, whatever id was passed); otherwise the template is inserted or, when its id is stored,
    // updated (a rename). Returns the template as stored.
    [[nodiscard]] CSVImportTemplate saveCSVTemplate(const CSVImportTemplate& csvTemplate);
    void deleteCSVTemplate(const QString& id);

    // By name, then id.
    [[nodiscard]] std::vector<PDFStatementProfile> fetchPDFProfiles();
    // The same naming rule as saveCSVTemplate.
    [[nodiscard]] PDFStatementProfile savePDFProfile(const PDFStatementProfile& profile);
    void deletePDFProfile(const QString& id);

    // MARK: Vendor bulk categorisation

    // The uncategorised transactions of one account (all accounts when none is given), grouped by
    // vendor and direction, each group with a proposed category or transfer mark from the user's
    // rules, the memorised payees or the built-in merchant table. Uncategorised: no category, or
    // the catch-all "Miscellaneous : Uncategorized"; void, split and transfer lines never count, nor
    // do payees without a vendor (blank, or only symbols). Proposals with a suggestion first, then
    // larger groups, then by vendor name ignoring letter case.
    [[nodiscard]] std::vector<VendorCategorizationProposal>
    previewAutoCategorization(const std::optional<QString>& accountId);
    // Applies the assignments in one write (none for an empty list): categories or the transfer
    // mark, optionally the clean payee names; remembers each categorised vendor as a payee and, with
    // saveAsVendorRules, saves its pattern (3 characters or more, not yet a rule pattern in any
    // letter case) as a clean-up rule. Counts and the undo batch cover only transactions whose
    // stored values really changed, each once.
    [[nodiscard]] VendorCategorizationResult
    applyVendorCategorizations(const std::vector<VendorCategorizationAssignment>& assignments, bool saveAsVendorRules);
    // Puts back kind, category and payee of every transaction in the batch (a category deleted
    // since becomes no category) and deletes the rules the batch created, in one write. Returns the
    // number of transactions really restored, so a second undo of the same batch changes nothing
    // and returns 0. A batch with neither snapshots nor rules writes nothing.
    int undoAutoCategorization(const AutoCategorizationUndoBatch& batch);

    // MARK: Remembered vendor categories

    // Remembers categoryId for the vendor of payeeName in one write: as the memorised payee's
    // default category, optionally as a clean-up rule (cleaned names of 3 characters or more), and
    // optionally on past uncategorised transactions of the vendor in every account (same vendor
    // grouping key, or the cleaned name, 3 characters or more, found at word boundaries in the
    // payee). Returns the number of past transactions changed. A payee text without a vendor
    // (blank, or only symbols) writes nothing and returns 0.
    int rememberVendorCategory(const QString& payeeName, const QString& categoryId, bool applyToPastUncategorized,
                               bool saveAsRule);

    // MARK: Register export

    // The whole register of one account, oldest first, as the text of a statement file: OFX for ofx
    // and qfx, QIF for qif, CSV for csv and pdf. Everything is read in one snapshot; an unknown
    // account is accountNotFound.
    [[nodiscard]] QString exportRegister(const QString& accountId, StatementFormat format);

    // MARK: Statement staging and the review queue
    //
    // A line is recognised as imported before by its institution identifier (FITID), compared and
    // stored trimmed: once any register transaction of the account or any queue item of the account,
    // whatever its review status, holds an identifier, a later line with it is skipped. Only pending
    // items can be edited, accepted, merged or excluded; for any other the operation changes nothing and
    // fails with LedraError::importItemNotFound. A register match counts only while its transaction
    // exists, belongs to the item's account and is not void.

    // In one write: checks the account (LedraError::accountNotFound; a closed account is refused
    // with std::invalid_argument and its sentence), then records one batch and one pending queue
    // item per line not imported before, each with its cleaned payee, its proposed category or
    // transfer account and its best register match. Nothing is written to the register. Items carry
    // no currency of their own: they are amounts in the account's currency, whatever currency the
    // statement names.
    [[nodiscard]] StageImportResult stageStatement(const ParsedStatement& statement, const QString& accountId,
                                                   const QString& fileName);
    // Several statements of one file (the accounts of a multi-account OFX or QIF file), each into
    // its own account as stageStatement does, all in one write: either every batch is recorded or
    // none is. Results in the order given.
    [[nodiscard]] std::vector<StageImportResult> stageStatements(const std::vector<AccountStatement>& statements,
                                                                 const QString& fileName);

    // The pending items of one account, or of all accounts, newest first (date descending, then id).
    [[nodiscard]] std::vector<ImportReviewItem> fetchPendingReviewItems(const std::optional<QString>& accountId);
    // The first `limit` items of that list (what a screen shows of it), delivered on `context`'s
    // thread now and again after each commit that changes what it was read from. Stops when the
    // token goes.
    [[nodiscard]] ObservationToken
    observePendingReviewItems(const std::optional<QString>& accountId, int limit, QObject* context,
                              std::function<void(const std::vector<ImportReviewItem>&)> onValue,
                              std::function<void(const QString&)> onError);
    // Account id to its number of pending items; accounts without any are absent.
    [[nodiscard]] ObservationToken
    observePendingCountsByAccount(QObject* context, std::function<void(const QHash<QString, std::int64_t>&)> onValue,
                                  std::function<void(const QString&)> onError);

    // Rewrites a pending item's proposals: the payee trimmed, the memo trimmed or none, and either a
    // transfer account (kind transfer, no category) or a category (kind by the amount's sign). A
    // decided item is refused like a missing one.
    void updateQueueItem(const QString& itemId, const QString& cleanedPayee, const std::optional<QString>& memo,
                         const std::optional<QString>& suggestedCategoryId,
                         const std::optional<QString>& suggestedTransferAccountId);
    // Books a pending item as a new cleared register transaction and marks it accepted, in one write.
    [[nodiscard]] Transaction acceptAsNew(const QString& itemId);
    // Merges a pending item into a register transaction of its account (the given one, else its
    // proposed match) and marks it merged; returns the transaction as updated. No target at all:
    // LedraError::transactionNotFound("none"); a target that is missing, void or in another account:
    // LedraError::transactionNotFound with its id.
    [[nodiscard]] Transaction matchAndMerge(const QString& itemId, const std::optional<QString>& targetTransactionId);
    void exclude(const QString& itemId);
    // In one write, oldest first: merges each pending item into its register match, or books it as new
    // when it has none. All or nothing.
    [[nodiscard]] AcceptAllPendingResult acceptAllPending(const std::optional<QString>& accountId);

private:
    DbWriter& m_writer;
    LedgerService& m_ledger;
};

} // namespace ledra
