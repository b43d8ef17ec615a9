#pragma once

#include "Views/Common/SheetFrame.h"
#include <QSize>

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class BulkReplacePreviewModel;
class BulkReplaceViewModel;
class EmptyStateView;
class GlobalSearchHitModel;
class GlobalSearchViewModel;

// The sheet for searching the whole vault, in two modes switched in its header: global search,
// whose hits lead to their place in the main window, and bulk find and replace. Switching modes
// keeps what each mode holds; closing the sheet forgets it. The work runs off the GUI thread, so
// the sheet stays responsive and shows when it is busy. The sheet closes when its vault is about
// to be replaced.
class GlobalSearchSheet : public SheetFrame {
    Q_OBJECT

public:
    enum class Mode { search, bulkReplace };

    static constexpr QSize kSize{700, 540};

    [[nodiscard]] static constexpr std::array<Mode, 2> allModes() { return {Mode::search, Mode::bulkReplace}; }
    // "Global Search", "Bulk Find & Replace": also the text shown for the mode.
    [[nodiscard]] static QString rawValue(Mode mode);

    GlobalSearchSheet(AppState& state, ledra::LedraVault& vault, Mode initialMode, QWidget* parent = nullptr);

    [[nodiscard]] Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    [[nodiscard]] GlobalSearchViewModel* searchViewModel() const { return m_search; }
    [[nodiscard]] BulkReplaceViewModel* bulkViewModel() const { return m_bulk; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildSearchBody();
    [[nodiscard]] QWidget* buildBulkBody();
    void updateSearchContent();
    void updateBulkContent();
    void reloadCategoryPickers();

    AppState& m_state;
    GlobalSearchViewModel* m_search = nullptr;
    BulkReplaceViewModel* m_bulk = nullptr;
    Mode m_mode = Mode::search;

    QLabel* m_title = nullptr;
    QButtonGroup* m_modeButtons = nullptr;
    QStackedWidget* m_modeStack = nullptr;

    QLineEdit* m_searchField = nullptr;
    QToolButton* m_clearButton = nullptr;
    QProgressBar* m_searchBusy = nullptr;
    QStackedWidget* m_searchStack = nullptr;
    EmptyStateView* m_searchEmptyState = nullptr;
    QListView* m_hitList = nullptr;
    GlobalSearchHitModel* m_hitModel = nullptr;

    QLineEdit* m_findField = nullptr;
    QComboBox* m_findCategoryPicker = nullptr;
    QPushButton* m_findButton = nullptr;
    QLineEdit* m_replacePayeeField = nullptr;
    QComboBox* m_replaceCategoryPicker = nullptr;
    QLineEdit* m_replaceMemoField = nullptr;
    QProgressBar* m_bulkBusy = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    EmptyStateView* m_previewEmptyState = nullptr;
    QLabel* m_matchCountLabel = nullptr;
    QPushButton* m_applyButton = nullptr;
    QTableView* m_previewTable = nullptr;
    BulkReplacePreviewModel* m_previewModel = nullptr;
};

} // namespace quillfen
