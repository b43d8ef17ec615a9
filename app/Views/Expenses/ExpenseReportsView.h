#pragma once

#include "Models/Expenses/ExpenseDashboardSnapshot.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Expenses/ExpenseReportSummary.h"
#include "Views/Common/ConfirmationPrompt.h"
#include "Views/Expenses/ExpenseScreenStyle.h"
#include "Views/Expenses/ExpenseSidebarSelection.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The expense reports screen: the header and the four totals, the inbox and the reports on the
// left, the inbox's items or one report's detail on the right, and the sheets that create, fill
// and match reports. Everything it shows comes from the live expense snapshot; each action is one
// call of the expense or attachment service, and the next snapshot redraws the screen.
class ExpenseReportsView : public QWidget {
    Q_OBJECT

public:
    // What the screen reaches outside the window; tests answer in place of the user.
    struct Environment {
        // The chosen path, or none when cancelled (title, proposed file name).
        std::function<std::optional<QString>(QWidget*, const QString&, const QString&)> savePanel;
        // The receipt to attach, or none when cancelled.
        std::function<std::optional<QString>(QWidget*, const QString&)> openPanel;
        ConfirmHandler confirm;
        // Opens an exported file in its default application; the sentence to show when it may not.
        std::function<std::optional<QString>(const QString&)> openDocument;
    };

    ExpenseReportsView(AppState& state, ledra::LedraVault& vault, Environment environment = {},
                       QWidget* parent = nullptr);
    ~ExpenseReportsView() override;

    [[nodiscard]] const std::optional<ExpenseSidebarSelection>& selection() const { return m_selection; }
    void setSelection(std::optional<ExpenseSidebarSelection> selection);
    // The selection rule of a screen that comes on view: keep a selection that still shows
    // something; otherwise the first report when the inbox is empty, else the inbox.
    void comeOnView();

    [[nodiscard]] ledra::ExpenseDashboardSnapshot snapshot() const;
    [[nodiscard]] std::optional<ledra::ExpenseReportSummary> selectedSummary() const;

    // The sheets, each presented window-modal over the screen.
    void presentNewReportSheet();
    void presentEditReport(const ledra::ExpenseReport& report);
    void presentAddExpenses(const ledra::ExpenseReport& report);
    void presentMatchReimbursement(const ledra::ExpenseReportSummary& summary);
    [[nodiscard]] QDialog* presentedSheet() const { return m_sheet; }

    // Asks to delete the report and deletes it when the user confirms.
    void requestDelete(const ledra::ExpenseReport& report);
    void deleteReport(const ledra::ExpenseReport& report);

    void updateReportStatus(const QString& reportId, ledra::ExpenseReportStatus status);
    void unlinkReimbursement(const ledra::ExpenseReimbursementLink& link);
    // Asks where, then writes the PDF off the main thread; the toast follows its end.
    void exportPDFPacket(const ledra::ExpenseReportSummary& summary, bool includeReceipts);
    void exportCSV(const ledra::ExpenseReportSummary& summary);

    void attachReceiptToItem(const ledra::ExpenseLineItem& item);
    void assignItem(const ledra::ExpenseLineItem& item, const std::optional<QString>& toReportId,
                    const QString& reportName);
    void unmarkItem(const ledra::ExpenseLineItem& item);

    // The menus of a report row and of an item row, as their buttons show them.
    [[nodiscard]] QMenu* makeReportRowMenu(const ledra::ExpenseReportSummary& summary, QWidget* parent);
    [[nodiscard]] QMenu* makeItemMenu(const ledra::ExpenseLineItem& item, const std::optional<QString>& currentReportId,
                                      QWidget* parent);

    [[nodiscard]] bool isExportingPDF() const { return m_runningExports > 0; }

Q_SIGNALS:
    // A PDF export ended (written, failed, or dropped for a replaced vault).
    void pdfExportFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void buildHeader(QVBoxLayout& layout);
    void buildStrip(QVBoxLayout& layout);
    void refreshStrip(const ledra::ExpenseDashboardSnapshot& snapshot);
    void rebuildList(const ledra::ExpenseDashboardSnapshot& snapshot);
    void listSelectionChanged();
    void rebuildDetail();
    void presentSheet(QDialog* sheet, std::function<void()> onClosed);

    [[nodiscard]] QWidget* reportDetailView(const ledra::ExpenseReportSummary& summary);
    [[nodiscard]] QWidget* unassignedDetailView(const ledra::ExpenseDashboardSnapshot& snapshot);
    [[nodiscard]] QWidget* itemsTableCard(const std::vector<ledra::ExpenseLineItem>& items,
                                          const std::optional<QString>& currentReportId);
    [[nodiscard]] QWidget* itemRow(const ledra::ExpenseLineItem& item, const std::optional<QString>& currentReportId);
    [[nodiscard]] QWidget* actionRow(const ledra::ExpenseReportSummary& summary);
    [[nodiscard]] QWidget* reimbursementsSection(const ledra::ExpenseReportSummary& summary);
    [[nodiscard]] QWidget* statusPill(ledra::ExpenseReportStatus status);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    Environment m_env;
    expenses::AccountCurrencies m_currencies;

    std::optional<ExpenseSidebarSelection> m_selection = ExpenseSidebarSelection::unassigned();
    bool m_showingNewReportSheet = false;
    std::optional<ledra::ExpenseReport> m_editingReport;
    std::optional<ledra::ExpenseReport> m_addingExpensesForReport;
    std::optional<ledra::ExpenseReportSummary> m_matchingReimbursementForSummary;
    std::optional<ledra::ExpenseReport> m_reportPendingDeletion;
    QPointer<QDialog> m_sheet;
    int m_runningExports = 0;
    bool m_fillingList = false;

    QLabel* m_tileValues[4] = {};
    QLabel* m_unassignedSubtitle = nullptr;
    QListWidget* m_list = nullptr;
    QScrollArea* m_detail = nullptr;
    QProgressBar* m_exportProgress = nullptr;
};

} // namespace quillfen
