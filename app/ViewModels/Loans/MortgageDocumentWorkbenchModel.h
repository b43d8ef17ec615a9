#pragma once

#include "ImportExport/Documents/MortgageDocumentKind.h"
#include "ImportExport/Documents/ParsedForm1098.h"
#include "ImportExport/Documents/ParsedMortgageStatement.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Loans/Form1098BatchImportResult.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Loans/MortgageBatchImportResult.h"
#include "Models/Loans/MortgageStatementImportMode.h"
#include "Models/Values/LocalDate.h"
#include "Services/Import/ExtractedPDFDocument.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// One loaded monthly statement or Form 1098 of the workbench's batch: the parsed document, edited
// in place, and the document as it was read, whose bytes are the ones archived.
template <typename Parsed> struct MortgageBatchItem {
    QString path;
    Parsed document;
    ExtractedPDFDocument extracted;
    bool isIncluded = true;
    [[nodiscard]] const QString& id() const { return document.id; }
};
using MonthlyStatementBatchItem = MortgageBatchItem<ledra::ParsedMortgageStatement>;
using Form1098BatchItem = MortgageBatchItem<ledra::ParsedForm1098>;

// The state of the mortgage document workbench: the target loan, the two batches, the checks over
// the statements and the import. Files are read one after another off the GUI thread; the import
// runs in the background and reports to the central state, so its toast is shown even when the
// sheet has closed.
class MortgageDocumentWorkbenchModel : public QObject {
    Q_OBJECT

public:
    // Reads one file; exactly one of the two callbacks is called later on the GUI thread.
    using Extractor = std::function<void(const QString& path, std::function<void(const ExtractedPDFDocument&)> done,
                                         std::function<void(const QString& message)> failed)>;
    using TodayProvider = std::function<ledra::LocalDate()>;

    static constexpr const char* kUndatedWarning =
        "No statement, due or posted date found — set Payment Date before importing.";

    MortgageDocumentWorkbenchModel(AppState& state, ledra::LedraVault& vault,
                                   std::optional<QString> preselectedLoanAccountId, ledra::MortgageDocumentKind mode,
                                   Extractor extractor = {}, TodayProvider today = &ledra::LocalDate::today,
                                   QObject* parent = nullptr);
    ~MortgageDocumentWorkbenchModel() override;

    [[nodiscard]] ledra::MortgageDocumentKind mode() const { return m_mode; }
    void setMode(ledra::MortgageDocumentKind mode);

    [[nodiscard]] const std::vector<ledra::LoanScheduleSummary>& loans() const { return m_loans; }
    [[nodiscard]] const std::optional<QString>& selectedLoanAccountId() const { return m_selectedLoan; }
    // Only a listed loan can be chosen; anything else chooses none.
    void selectLoan(const std::optional<QString>& accountId);

    [[nodiscard]] const std::vector<MonthlyStatementBatchItem>& statements() const { return m_statements; }
    [[nodiscard]] const std::vector<Form1098BatchItem>& forms() const { return m_forms; }
    [[nodiscard]] const std::optional<QString>& selectedStatementId() const { return m_selectedStatement; }
    [[nodiscard]] const std::optional<QString>& selectedFormId() const { return m_selectedForm; }
    void selectStatement(const QString& id);
    void selectForm(const QString& id);
    [[nodiscard]] const MonthlyStatementBatchItem* selectedStatement() const;
    [[nodiscard]] const Form1098BatchItem* selectedForm() const;
    // The document shown in the preview: the selected item of the current list.
    [[nodiscard]] const ExtractedPDFDocument* activeDocument() const;

    // Edits in place; the statement's checks run again.
    void updateStatement(const QString& id, const ledra::ParsedMortgageStatement& statement);
    void updateForm(const QString& id, const ledra::ParsedForm1098& form);
    void setStatementIncluded(const QString& id, bool included);
    void setFormIncluded(const QString& id, bool included);
    void clearCurrentList();

    // Another included form is of the same tax year: one of them would overwrite the other's records.
    [[nodiscard]] bool isDuplicateYear(const Form1098BatchItem& item) const;
    [[nodiscard]] int includedStatementCount() const;
    [[nodiscard]] int includedFormCount() const;
    [[nodiscard]] bool hasLoadedFiles() const;

    [[nodiscard]] ledra::MortgageStatementImportMode importMode() const { return m_importMode; }
    void setImportMode(ledra::MortgageStatementImportMode mode) { m_importMode = mode; }
    [[nodiscard]] bool updateEscrowBalance() const { return m_updateEscrowBalance; }
    void setUpdateEscrowBalance(bool on) { m_updateEscrowBalance = on; }
    [[nodiscard]] bool archivePDFs() const { return m_archivePDFs; }
    void setArchivePDFs(bool on) { m_archivePDFs = on; }

    [[nodiscard]] const QHash<QString, QString>& continuityIssues() const { return m_continuity; }
    [[nodiscard]] const QHash<QString, ledra::Transaction>& checkingMatches() const { return m_matches; }

    [[nodiscard]] bool isLoadingFiles() const { return m_loading; }
    [[nodiscard]] const QString& loadingProgressText() const { return m_progressText; }
    [[nodiscard]] bool isCommitting() const { return m_committing; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // "Import 12 Statements", "Backfill 1 Form 1098 Year".
    [[nodiscard]] QString importButtonTitle() const;
    [[nodiscard]] bool canImport() const;

    // Reads the files in order, one at a time; does nothing while a load runs.
    void loadFiles(const QStringList& paths);
    // Imports the included items of the current list in the background.
    void commit();

    // The toasts of a finished import.
    [[nodiscard]] static QString statementToast(const ledra::MortgageBatchImportResult& result, int submitted);
    [[nodiscard]] static QString formToast(const ledra::Form1098BatchImportResult& result);

Q_SIGNALS:
    void changed();
    void selectionChanged();
    void loadingChanged();
    // The import succeeded: the sheet closes.
    void finished();

private:
    void readNext(int generation);
    void finishLoad();
    void recomputeBatchChecks();
    void refreshCheckingMatches();
    void setError(std::optional<QString> message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    Extractor m_extractor;
    TodayProvider m_today;
    ledra::MortgageDocumentKind m_mode;
    std::vector<ledra::LoanScheduleSummary> m_loans;
    std::optional<QString> m_selectedLoan;
    std::vector<MonthlyStatementBatchItem> m_statements;
    std::vector<Form1098BatchItem> m_forms;
    std::optional<QString> m_selectedStatement;
    std::optional<QString> m_selectedForm;
    ledra::MortgageStatementImportMode m_importMode = ledra::MortgageStatementImportMode::matchCheckingOrPrincipalOnly;
    bool m_updateEscrowBalance = true;
    bool m_archivePDFs = true;
    QHash<QString, QString> m_continuity;
    QHash<QString, ledra::Transaction> m_matches;
    bool m_loading = false;
    QString m_progressText;
    bool m_committing = false;
    std::optional<QString> m_errorMessage;
    // The load under way: the files still to read and what was read so far.
    int m_loadGeneration = 0;
    QStringList m_pending;
    int m_loadIndex = 0;
    int m_loadTotal = 0;
    std::vector<MonthlyStatementBatchItem> m_newStatements;
    std::vector<Form1098BatchItem> m_newForms;
    std::optional<ledra::MortgageDocumentKind> m_firstKind;
};

} // namespace quillfen
