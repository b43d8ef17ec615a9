#pragma once

#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Reports/ReportsCenterViewModel.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The Reports screen: the catalogue of the nine reports and the saved favourites beside the chosen
// report, its filter toolbar, and the report drawn from the latest result of its run (run off the
// GUI thread; a busy mark shows while one is on its way). From the toolbar the report is saved as a
// favourite or exported as CSV; the tax preparation packet exports itself as a PDF.
class ReportsCenterView : public QWidget {
    Q_OBJECT

public:
    // What the screen asks outside itself; left empty, the desktop's save panel.
    struct Environment {
        // The chosen path, or none when cancelled, given the panel's title and the proposed name.
        std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& proposedName)>
            savePanel;
        BackgroundTasks::Executor executor;
        ReportsCenterViewModel::Today today;
    };

    ReportsCenterView(AppState& state, ledra::LedraVault& vault, Environment environment = {},
                      QWidget* parent = nullptr);

    [[nodiscard]] ReportsCenterViewModel& model() { return *m_model; }
    // The favourite name prompt; null while it is closed.
    [[nodiscard]] QDialog* savePrompt() const { return m_savePrompt; }

    void openSavePrompt();
    void exportCurrentCSV();
    void exportTaxPrepPDF(const ledra::TaxPrepPacketSummary& packet);
    // Clicks the catalogue row at `row` as the user would.
    void activateCatalogRow(int row);
    // The favourite's context menu action.
    void deleteFavoriteAtRow(int row);

private:
    void buildToolbar(QWidget* bar);
    void rebuildCatalog();
    void syncToolbar();
    void rebuildReport();
    [[nodiscard]] QWidget* makeReport(QWidget* parent);
    void showCatalogMenu(const QPoint& position);

    AppState& m_state;
    Environment m_env;
    ReportsCenterViewModel* m_model = nullptr;

    QListWidget* m_catalog = nullptr;
    QLabel* m_titleIcon = nullptr;
    QLabel* m_title = nullptr;
    QComboBox* m_range = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_taxYear = nullptr;
    QCheckBox* m_reconciled = nullptr;
    QCheckBox* m_excludeReimbursable = nullptr;
    QToolButton* m_favorite = nullptr;
    QPushButton* m_export = nullptr;
    QProgressBar* m_busy = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QDialog> m_savePrompt;
    bool m_syncing = false;
};

} // namespace quillfen
