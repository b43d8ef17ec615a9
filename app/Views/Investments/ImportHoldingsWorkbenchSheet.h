#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Services/Common/BackgroundTasks.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTableView;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;
class EmptyStateView;
class HoldingsImportWorkbenchModel;

// Turns one brokerage positions or trades CSV, statement PDF or photo into editable holding rows
// and writes the reviewed rows into one investment account as opening lots or as purchases from
// cash, optionally with the cash sweep as a deposit. Everything is read on this machine; nothing
// reaches the vault before "Import". A failed read or import keeps the sheet and its rows and
// shows the reason on a red line.
class ImportHoldingsWorkbenchSheet : public SheetFrame {
    Q_OBJECT

public:
    using ImportedHandler = std::function<void(const QString& confirmation)>;
    using FileChooser = std::function<QString(QWidget* parent)>;

    ImportHoldingsWorkbenchSheet(AppState& state, ledra::LedraVault& vault,
                                 std::vector<ledra::AccountSummary> investmentAccounts,
                                 std::optional<QString> defaultAccountId, ImportedHandler onImported,
                                 QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});
    ~ImportHoldingsWorkbenchSheet() override;

    // The desktop's open panel unless replaced (tests answer it themselves).
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    [[nodiscard]] HoldingsImportWorkbenchModel& model() { return *m_model; }
    [[nodiscard]] QString errorText() const;

    void pickFile();
    void commitImport();

private:
    void buildHeader();
    void buildSettingsBar();
    QWidget* buildPreviewPane();
    QWidget* buildRowsPane();
    void buildFooter();
    void refresh();

    HoldingsImportWorkbenchModel* m_model = nullptr;
    ImportedHandler m_onImported;
    FileChooser m_chooser;
    bool m_refreshing = false;
    qint64 m_shownImageKey = 0;
    std::shared_ptr<QPdfDocument> m_shownPdf;

    QCheckBox* m_rawToggle = nullptr;
    QPushButton* m_fileButton = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_mode = nullptr;
    DateField* m_date = nullptr;
    QPushButton* m_applyAll = nullptr;
    QCheckBox* m_watchlist = nullptr;
    QStackedWidget* m_main = nullptr;
    QWidget* m_progressPage = nullptr;
    EmptyStateView* m_empty = nullptr;
    QWidget* m_emptyPage = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_previewPane = nullptr;
    QLabel* m_previewTitle = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    QPlainTextEdit* m_rawText = nullptr;
    QPdfView* m_pdfView = nullptr;
    QScrollArea* m_imageScroll = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_warnings = nullptr;
    QTableView* m_table = nullptr;
    QCheckBox* m_cashToggle = nullptr;
    QLineEdit* m_cashText = nullptr;
    QLabel* m_buyNote = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_importButton = nullptr;
};

} // namespace quillfen
