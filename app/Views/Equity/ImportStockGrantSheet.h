#pragma once

#include "Models/Import/StatementDocumentPage.h"
#include "Models/Investments/Security.h"
#include "Models/Ledger/AccountSummary.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "Services/Investments/TickerLookup.h"
#include "ViewModels/Equity/GrantImportDraft.h"

#include "Views/Common/SheetFrame.h"
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;
class DocumentExtractionJob;

// Turns award-agreement PDFs into stock grants with their exact vesting blocks. PDFs on this
// computer are picked or dropped; each batch is read one file after another (files dropped while
// it runs join it), their text parsed off the main thread, and every file becomes a draft the user
// reviews (identity, ticker checked online, prices, deposit account, vesting blocks). The import
// saves the included ready drafts one by one; each saved draft is unticked and marked imported,
// so a retry after a failure saves only the rest. Failures stay on the sheet's red line.
class ImportStockGrantSheet : public SheetFrame {
    Q_OBJECT

public:
    using OpenFilesPanel = std::function<QStringList(QWidget* parent)>;

    ImportStockGrantSheet(AppState& state, ledra::LedraVault& vault, std::vector<ledra::AccountSummary> accounts,
                          std::function<void(const QString&)> onImported, QWidget* parent = nullptr,
                          BackgroundTasks::Executor executor = {});
    ~ImportStockGrantSheet() override;

    void setTickerLookup(TickerLookup lookup) { m_lookup = std::move(lookup); }
    void setQuoteRefresher(QuoteRefresher refresher) { m_refresher = std::move(refresher); }
    void setOpenFilesPanel(OpenFilesPanel panel) { m_openFiles = std::move(panel); }

    [[nodiscard]] const std::vector<DraftGrantItem>& items() const { return m_items; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool isParsing() const { return m_isParsing; }
    [[nodiscard]] bool isImporting() const { return m_isImporting; }
    [[nodiscard]] bool isLookingUpTicker() const { return m_isLookingUp; }
    [[nodiscard]] std::optional<size_t> selectedIndex() const;

    void openPDFPicker();
    // Local PDF files only; anything else is left out without a word.
    void addFiles(const QList<QUrl>& urls);
    void selectDraft(const QString& draftId);
    // Edits of the shown draft, as its fields make them.
    void editShownDraft(const std::function<void(DraftGrantItem&)>& edit);
    void setShownSymbol(const QString& text);
    void setIncluded(size_t index, bool included);
    void addEmptyBlock();
    void removeBlock(size_t blockIndex);
    void verifyTicker();
    void applySharedSettingsToAll();
    void importSelectedGrants();

    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void readNext();
    void parseExtracted(const QString& fileName, std::vector<ledra::StatementDocumentPage> pages);
    void finishBatch();
    void finishImport(qint64 count);
    void setError(std::optional<QString> message);
    void setDropTargeted(bool targeted);
    void refresh();
    void refreshSidebar();
    void refreshPane();
    void refreshBlocks();
    void refreshFooter();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    std::function<void(const QString&)> m_onImported;
    BackgroundTasks m_tasks;
    TickerLookup m_lookup;
    QuoteRefresher m_refresher;
    OpenFilesPanel m_openFiles;

    std::vector<DraftGrantItem> m_items;
    std::optional<QString> m_selectedId;
    bool m_isParsing = false;
    bool m_isImporting = false;
    bool m_isLookingUp = false;
    bool m_showRawText = false;
    std::optional<QString> m_errorMessage;

    // The batch being read: what is still to read, what it gave so far, and how far it has come.
    QList<QUrl> m_pending;
    std::vector<DraftGrantItem> m_batchDrafts;
    QStringList m_batchFailures;
    int m_batchTotal = 0;
    int m_batchDone = 0;
    std::vector<ledra::Security> m_knownSecurities;
    DocumentExtractionJob* m_job = nullptr;
    quint64 m_lookupGeneration = 0;
    bool m_filling = false;

    QPushButton* m_chooseButton = nullptr;
    QStackedWidget* m_main = nullptr;
    QWidget* m_dropZone = nullptr;
    QLabel* m_dropIcon = nullptr;
    QWidget* m_readingPage = nullptr;
    QLabel* m_readingText = nullptr;
    QProgressBar* m_readingProgress = nullptr;
    QWidget* m_draftsPage = nullptr;
    QWidget* m_sidebar = nullptr;
    QLabel* m_sidebarHeader = nullptr;
    QVBoxLayout* m_sidebarRows = nullptr;
    QWidget* m_sidebarDivider = nullptr;
    QWidget* m_pane = nullptr;
    QWidget* m_warningsBox = nullptr;
    QVBoxLayout* m_warningsLayout = nullptr;
    QLabel* m_detailsTitle = nullptr;
    QLineEdit* m_grantName = nullptr;
    QComboBox* m_awardType = nullptr;
    QLineEdit* m_employer = nullptr;
    QLineEdit* m_grantCode = nullptr;
    QLabel* m_tickerLabel = nullptr;
    QLineEdit* m_symbol = nullptr;
    QPushButton* m_verify = nullptr;
    QCheckBox* m_private = nullptr;
    QPushButton* m_applyAll = nullptr;
    QLabel* m_verified = nullptr;
    DateField* m_grantDate = nullptr;
    QLineEdit* m_totalShares = nullptr;
    QLineEdit* m_withholding = nullptr;
    QWidget* m_strikeColumn = nullptr;
    QLineEdit* m_strike = nullptr;
    QWidget* m_manualColumn = nullptr;
    QLineEdit* m_manualPrice = nullptr;
    QComboBox* m_account = nullptr;
    QLabel* m_blocksHeader = nullptr;
    QLabel* m_sumCheck = nullptr;
    QVBoxLayout* m_blockRows = nullptr;
    QPushButton* m_rawToggle = nullptr;
    QPlainTextEdit* m_rawText = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_errorRow = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_missingNotice = nullptr;
    QPushButton* m_importButton = nullptr;
};

} // namespace quillfen
