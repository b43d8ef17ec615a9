#pragma once

#include "Models/StatementFormat.h"
#include "Persistence/DbWriter.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra {

// Rules, templates, profiles and bulk vendor categorisation.
struct AutoCategorizationUndoBatch;
struct CSVImportTemplate;
struct PDFStatementProfile;
struct PayeeCleanupRule;
struct VendorCategorizationAssignment;
struct VendorCategorizationProposal;
struct VendorCategorizationResult;

// The vault's statement-import service: staging parsed statements into the review queue, matching
// them against the register, accepting or excluding queued lines, the user's payee clean-up rules,
// CSV templates and PDF statement profiles, and bulk vendor categorisation with undo. Synchronous;
// every operation is one read or one write of the vault's writer.
class ImportService {
public:
    explicit ImportService(DbWriter& writer);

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

private:
    DbWriter& m_writer;
};

} // namespace ledra
