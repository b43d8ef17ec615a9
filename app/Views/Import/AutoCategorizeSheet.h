#pragma once

#include "ViewModels/Import/AutoCategorizeViewModel.h"

#include "Views/Common/SheetFrame.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace quillfen {

class AppState;

// Categorises the uncategorised register entries of one account, or of all, in bulk by vendor:
// one row per vendor bucket with its category, an expansion or a flat list for single
// transactions, and one apply. Shows what its AutoCategorizeViewModel says; closes after an apply
// that stored everything.
class AutoCategorizeSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kMinimumSize{960, 620};
    static constexpr QSize kIdealSize{1040, 720};

    // Starts loading the proposals at once. The runner is for tests; by default the work goes to
    // the thread pool.
    AutoCategorizeSheet(AppState& state, std::optional<QString> initialAccountId, QWidget* parent = nullptr,
                        AutoCategorizeViewModel::TaskRunner runner = {});

    [[nodiscard]] AutoCategorizeViewModel& viewModel() const { return *m_viewModel; }

private:
    void buildHeader(QVBoxLayout& layout);
    void buildControls(QVBoxLayout& layout);
    void buildFooter(QVBoxLayout& layout);
    void fillAccountPicker();
    // Rebuilding deletes the pickers, so it never runs inside one of their signals.
    void scheduleRebuild();
    void rebuild();
    void updateCounts();
    void updateBusy();
    void fillVendorList();
    void fillIndividualList();
    void addTransactionItem(QTreeWidget& tree, QTreeWidgetItem* parent, int rowIndex,
                            const ledra::VendorTransactionItem& tx, int dateColumn);
    QComboBox* makeCategoryPicker(bool forTransaction, bool positive, const std::optional<QString>& current);
    void itemChanged(QTreeWidgetItem* item, int column);

    AppState& m_state;
    AutoCategorizeViewModel* m_viewModel = nullptr;
    QComboBox* m_accountPicker = nullptr;
    QLabel* m_statUncategorized = nullptr;
    QLabel* m_statAutoMatched = nullptr;
    QLabel* m_statNeedsCategory = nullptr;
    QLabel* m_statSelected = nullptr;
    QComboBox* m_displayPicker = nullptr;
    QComboBox* m_filterPicker = nullptr;
    QLineEdit* m_searchField = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loadingView = nullptr;
    QLabel* m_emptyView = nullptr;
    QLabel* m_noMatchView = nullptr;
    QTreeWidget* m_vendorList = nullptr;
    QWidget* m_individualPage = nullptr;
    QTreeWidget* m_individualList = nullptr;
    QLabel* m_individualNote = nullptr;
    QLabel* m_errorBanner = nullptr;
    QCheckBox* m_saveRulesCheck = nullptr;
    QCheckBox* m_cleanNamesCheck = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QProgressBar* m_applyProgress = nullptr;
    bool m_rebuildPending = false;
    bool m_filling = false;
};

} // namespace quillfen
