#pragma once

#include "Models/Import/VendorCategorizationAssignment.h"
#include "Models/Import/VendorTransactionItem.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Services/Import/AutoCategorySource.h"
#include "ViewModels/Import/EditableVendorRow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// What the auto-categorise sheet shows and does: the vendor rows of the latest preview, their
// edits, the filters, the counts, and the apply that turns the rows into assignments. Previews and
// applies run on a worker; their results come back on the main thread, and a preview older than
// the latest request is dropped. Every change an apply stores gets its undo batch on AppState.
class AutoCategorizeViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> selectedAccountId READ selectedAccountId WRITE setSelectedAccountId NOTIFY
                   selectedAccountIdChanged)
    Q_PROPERTY(quillfen::AutoCategorizeViewModel::DisplayMode displayMode READ displayMode WRITE setDisplayMode
                   NOTIFY viewChanged)
    Q_PROPERTY(quillfen::AutoCategorizeViewModel::FilterMode filterMode READ filterMode WRITE setFilterMode NOTIFY
                   viewChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY viewChanged)
    Q_PROPERTY(bool saveAsVendorRules READ saveAsVendorRules WRITE setSaveAsVendorRules NOTIFY optionsChanged)
    Q_PROPERTY(bool cleanPayeeNames READ cleanPayeeNames WRITE setCleanPayeeNames NOTIFY optionsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY busyChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY busyChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class FilterMode { all, matched, unmatched };
    enum class DisplayMode { grouped, individual };
    Q_ENUM(FilterMode)
    Q_ENUM(DisplayMode)

    // Runs `work` away from the main thread, then, on the main thread, the closure it returned.
    using TaskRunner = std::function<void(std::function<std::function<void()>()> work)>;

    struct TransactionRef {
        int rowIndex = 0;
        ledra::VendorTransactionItem tx{};
        bool operator==(const TransactionRef&) const = default;
    };

    // The two calls of an apply: whole-vendor choices that may become rules, and all the rest.
    struct AssignmentPlan {
        std::vector<ledra::VendorCategorizationAssignment> vendorAssignments{};
        std::vector<ledra::VendorCategorizationAssignment> overrideAssignments{};
        bool operator==(const AssignmentPlan&) const = default;
    };

    enum class BadgeTint { purple, blue, green, accent, orange };
    struct SourceBadge {
        QString text{};
        BadgeTint tint = BadgeTint::orange;
        bool operator==(const SourceBadge&) const = default;
    };

    static constexpr int kIndividualListCap = 400;
    static constexpr int kExpansionCap = 80;

    // The runner defaults to the global thread pool, delivering through the state's event loop.
    AutoCategorizeViewModel(AppState& state, std::optional<QString> initialAccountId, TaskRunner runner = {},
                            QObject* parent = nullptr);

    [[nodiscard]] static QString label(FilterMode mode);
    [[nodiscard]] static std::optional<FilterMode> filterModeFromLabel(const QString& text);
    [[nodiscard]] static QString label(DisplayMode mode);
    [[nodiscard]] static std::vector<FilterMode> allFilterModes();
    [[nodiscard]] static std::vector<DisplayMode> allDisplayModes();

    [[nodiscard]] const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    // A different account loads its proposals again.
    void setSelectedAccountId(std::optional<QString> accountId);
    [[nodiscard]] DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode mode);
    [[nodiscard]] FilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(FilterMode mode);
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    [[nodiscard]] bool saveAsVendorRules() const { return m_saveAsVendorRules; }
    void setSaveAsVendorRules(bool on);
    [[nodiscard]] bool cleanPayeeNames() const { return m_cleanPayeeNames; }
    void setCleanPayeeNames(bool on);
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isApplying() const { return m_isApplying; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    [[nodiscard]] const std::vector<EditableVendorRow>& rows() const { return m_rows; }
    [[nodiscard]] std::vector<int> filteredRowIndices() const;
    // Every transaction of the filtered rows, excluded ones too, newest first; equal dates keep
    // row order, then each proposal's order.
    [[nodiscard]] std::vector<TransactionRef> flatTransactionRefs() const;

    // Over all rows, whatever the filter and search.
    [[nodiscard]] int totalUncategorizedTx() const;
    [[nodiscard]] int autoMatchedTx() const;
    [[nodiscard]] int unmatchedVendorCount() const;
    [[nodiscard]] int readyToApplyTxCount() const;
    [[nodiscard]] int readyToApplyVendorCount() const;
    // "Categorize 3 Transactions".
    [[nodiscard]] QString applyButtonText() const;
    // Something to apply, and neither a preview nor an apply under way: rows of a preview that is
    // being replaced may belong to another account.
    [[nodiscard]] bool canApply() const;

    [[nodiscard]] static SourceBadge sourceBadge(ledra::AutoCategorySource source, bool hasChosen);
    // The visible categories, income first for a positive sign, expense first otherwise; each kind
    // in display order.
    [[nodiscard]] std::vector<ledra::CategoryDisplayItem> categoriesOrdered(bool forPositive) const;
    // "1 transaction", else "N transactions".
    [[nodiscard]] static QString countText(int count);
    [[nodiscard]] static AssignmentPlan buildAssignments(const std::vector<EditableVendorRow>& rows,
                                                         bool saveAsVendorRules, bool cleanPayeeNames);

    void reloadProposals();
    // Nothing while loading, applying, or with nothing to apply.
    void applySelected();
    void selectSafeMatches();
    void deselectAll();

    // The edits of the lists; an index outside the rows or an unknown transaction is ignored.
    void toggleExpanded(int index);
    // Ignored while the row has no chosen category: there is nothing to select it for.
    void setRowSelected(int index, bool selected);
    void chooseVendorCategory(int index, const std::optional<QString>& categoryId);
    void setTransactionIncluded(int index, const QString& transactionId, bool included);
    // None skips the transaction: it is excluded and loses its override.
    void chooseTransactionCategory(int index, const QString& transactionId, const std::optional<QString>& categoryId);

Q_SIGNALS:
    void selectedAccountIdChanged();
    void viewChanged();
    void optionsChanged();
    void busyChanged();
    void errorMessageChanged();
    void rowsChanged();
    // The apply stored everything; the sheet closes.
    void applied();

private:
    void setErrorMessage(std::optional<QString> message);
    void setLoading(bool loading);
    void setApplying(bool applying);
    [[nodiscard]] bool passesFilter(const EditableVendorRow& row) const;
    [[nodiscard]] EditableVendorRow* rowAt(int index);

    AppState& m_state;
    TaskRunner m_runner;
    std::optional<QString> m_selectedAccountId;
    DisplayMode m_displayMode = DisplayMode::grouped;
    FilterMode m_filterMode = FilterMode::all;
    QString m_searchText;
    std::vector<EditableVendorRow> m_rows;
    bool m_saveAsVendorRules = true;
    bool m_cleanPayeeNames = false;
    bool m_isLoading = false;
    bool m_isApplying = false;
    std::optional<QString> m_errorMessage;
    // Raised by every preview request; a result carrying an older number is dropped.
    quint64 m_previewGeneration = 0;
};

void PrintTo(const AutoCategorizeViewModel::TransactionRef& ref, std::ostream* out);
void PrintTo(const AutoCategorizeViewModel::AssignmentPlan& plan, std::ostream* out);

} // namespace quillfen
