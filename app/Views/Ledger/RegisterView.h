#pragma once

#include "Models/Import/StatementFormat.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Views/Common/ConfirmationPrompt.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class RegisterAccountHeader;
class RegisterTableModel;
class RegisterViewModel;

// The check register of one account: the header with its three balances, the banner of statement
// lines waiting for review, the filter bar, the table (a model/view table, no widget per row, so
// 50,000 lines scroll freely), the footer with the selection's net total and bulk actions, the row
// menus, the batch-delete question and the "Register Error" alert. Its toolbar items (Reconcile,
// New Transaction, Auto-Categorize, Import / Export, Account Settings) are the widget's actions(),
// which the main window shows in its toolbar while the register is on screen. It owns the account's
// RegisterViewModel; the main window makes a new screen for every account. A change to a
// reconciled line is asked about first.
class RegisterView : public QWidget {
    Q_OBJECT

public:
    // Opens the transaction editor for a new line (none) or for the entry.
    using EditorPresenter = std::function<void(RegisterView& view, const std::optional<ledra::RegisterEntry>& entry)>;

    RegisterView(AppState& state, ledra::LedraVault& vault, ledra::AccountSummary summary, QWidget* parent = nullptr);
    ~RegisterView() override;

    // Loads ahead, while the window is idle, what the first register shown would otherwise load while
    // it opens: the theme's icons of its toolbar (at the toolbar's size), search field and sort
    // button, and its header's faces and icon (for this account's kind).
    static void prepareAhead(const QWidget& window, QSize toolbarIconSize,
                             const std::optional<ledra::AccountSummary>& account);

    [[nodiscard]] RegisterViewModel& viewModel() const { return *m_viewModel; }
    [[nodiscard]] AppState& appState() const { return m_state; }
    [[nodiscard]] const ledra::AccountSummary& accountSummary() const { return m_summary; }
    // The main window passes the refreshed summary after every balance change or edit.
    void setAccountSummary(const ledra::AccountSummary& summary);
    void setConfirmHandler(ConfirmHandler confirm) { m_confirm = std::move(confirm); }
    void setEditorPresenter(EditorPresenter presenter) { m_presentEditor = std::move(presenter); }
    // The list of the account's lines.
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] std::vector<ledra::AccountSummary> otherOpenAccounts() const;

    // The screen's own actions, as the table, its menus and the footer call them.
    void openNewTransaction();
    // Selects the line AppState asks to reveal once this register holds it.
    void revealRequestedLine();
    // The line the editor saved last becomes the table's current row, scrolled into view, once
    // the rows that hold it have come.
    void showSavedLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void editEntry(const ledra::RegisterEntry& entry);
    // Asks "Delete Transactions?" for two or more ids; true when something was deleted.
    bool requestBatchDelete(const QSet<QString>& ids);
    // The Delete key: asks first, naming the one selected line or counting several.
    void deleteSelection();
    // What the Delete key asks for one line: its payee and amount, and what goes with it (its
    // attached files, the other leg of a transfer).
    [[nodiscard]] ConfirmationRequest singleDeleteRequest(const ledra::RegisterEntry& entry) const;
    void moveEntries(const QSet<QString>& ids, const ledra::AccountSummary& target);
    void toggleVoid(const ledra::RegisterEntry& entry);
    void deleteEntry(const ledra::RegisterEntry& entry);
    // Asks before a change that would touch a reconciled line; true when it may go ahead.
    bool confirmReconciledChange(const QSet<QString>& ids);
    // The menu for the ids a right-click chose (none for an empty set or an unknown single id).
    [[nodiscard]] QMenu* makeContextMenu(const QSet<QString>& ids, QWidget* parent);
    // The editor's save: through the view model, asking first when a reconciled line is replaced.
    bool saveDraft(const ledra::TransactionDraft& draft);
    // Puts the whole transaction on the report (none: reimbursable, on no report yet) and confirms
    // with the toast; a failure goes to the "Notice" alert.
    void assignToExpenseReport(const QString& transactionId, const std::optional<QString>& reportId,
                               const QString& toast);
    void removeReimbursableFlag(const QString& transactionId);

private:
    void fitColumns();
    void makeToolbarActions();
    QWidget* makeBanner();
    QWidget* makeFilterBar();
    QWidget* makeTable();
    void makeEmptyState();
    void fillBanner();
    QWidget* makeFooter();
    void updateBanner();
    void updateFilterBar();
    void updateEmptyState();
    void updateFooter();
    void fillMoveMenu(bool wholeSelection);
    void syncSelectionToTable();
    void syncSelectionFromTable();
    void showError();
    void handleNewTransactionFlag();
    [[nodiscard]] QSet<QString> menuIds(const QPoint& position) const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::AccountSummary m_summary;
    RegisterViewModel* m_viewModel = nullptr;
    RegisterTableModel* m_model = nullptr;
    // The widths the widest category text and the widest payee cell need; worked out again when
    // the rows change, from the rows in view and (for the category) the widest of the account's
    // texts (worked out again when those change).
    std::optional<int> m_categoryTextWidth;
    std::optional<int> m_payeeTextWidth;
    std::optional<int> m_accountTextsWidth;
    // The widths the widest reference in view and the widest date of the locale need (the date's
    // measured again only when the face changes).
    std::optional<int> m_refTextWidth;
    std::optional<int> m_dateTextWidth;
    // The query of the rows the table holds; none before the first rows.
    std::optional<ledra::RegisterFilter> m_tableFilter;
    ConfirmHandler m_confirm = &confirmInMessageBox;
    EditorPresenter m_presentEditor;
    bool m_syncingSelection = false;
    std::optional<QString> m_savedLineId;

    RegisterAccountHeader* m_header = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_statusPicker = nullptr;
    QComboBox* m_kindPicker = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_sortButton = nullptr;
    QStackedWidget* m_tableStack = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_emptyDescription = nullptr;
    QPushButton* m_emptyAction = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_selectAllButton = nullptr;
    QFrame* m_selectionDivider = nullptr;
    QLabel* m_selectionSummary = nullptr;
    QLabel* m_helpLine = nullptr;
    QPushButton* m_moveButton = nullptr;
    QMenu* m_moveMenu = nullptr;
    QPushButton* m_editSelectedButton = nullptr;
    QPushButton* m_statusButton = nullptr;
    QPushButton* m_deleteSelectedButton = nullptr;
    QPointer<QMessageBox> m_errorAlert;
};

} // namespace quillfen
