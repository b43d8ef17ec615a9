#pragma once

#include "Models/Values/LocalDate.h"
#include "Views/Common/ConfirmationPrompt.h"
#include "Views/Tax/TaxHubActions.h"
#include "Views/Tax/TaxHubOptimizerView.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QTabBar;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class TaxHubViewModel;

// The tax hub: a header with the year picker, the import, interview and manual-entry buttons, the
// section tabs and the filing-status badges, above the chosen section. Every region reads the live
// snapshot and redraws when it changes; the hub presents its own sheets and the delete
// confirmation.
class TaxHubView : public QWidget {
    Q_OBJECT

public:
    // `today` dates the filing season the hub defaults to.
    TaxHubView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr,
               std::function<ledra::LocalDate()> today = &ledra::LocalDate::today);
    ~TaxHubView() override;

    [[nodiscard]] TaxHubViewModel& model() const { return *m_model; }
    // Tests answer the delete confirmation in place of the user.
    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }
    // Tests pick the workbench's files in place of the open panel.
    void setChooseFiles(std::function<QStringList(QWidget*)> choose) { m_chooseFiles = std::move(choose); }
    // The sheet on screen, if any.
    [[nodiscard]] QDialog* openSheet() const { return m_sheet.data(); }
    // The optimizer tab's content, once that tab has been shown.
    [[nodiscard]] TaxHubOptimizerView* optimizer() const { return m_optimizer.data(); }

    void openWorkbench();
    void openManualEditor(const std::optional<ledra::TaxFormRecord>& existing);
    void openBracketEditor(const ledra::TaxBracketSchedule& schedule);
    void confirmDelete(const ledra::TaxFormRecord& form);

private:
    void buildHeader(QVBoxLayout* column);
    void redraw();
    void redrawHeader();
    [[nodiscard]] QWidget* makeOptimizerColumn();
    void present(QDialog* sheet);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    TaxHubViewModel* m_model = nullptr;
    TaxHubActions m_actions;
    ConfirmHandler m_confirm = &confirmInMessageBox;
    QPointer<QDialog> m_sheet;
    std::function<QStringList(QWidget*)> m_chooseFiles;

    QComboBox* m_yearPicker = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_statusBadge = nullptr;
    QLabel* m_customBadge = nullptr;
    QLabel* m_borrowedLine = nullptr;
    QLabel* m_stateRateLine = nullptr;
    QVBoxLayout* m_contentHost = nullptr;
    QPointer<QWidget> m_content;
    QPointer<TaxHubOptimizerView> m_optimizer;
    bool m_syncing = false;
};

} // namespace quillfen
