#pragma once

#include "Views/Common/ConfirmationPrompt.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace quillfen {

class BalanceCrossCheckBar;
class EmptyStateView;
class PDFStatementWorkbenchModel;
class SaveProfilePopover;
class StatementRowsTableModel;

// The workbench's right-hand pane for the active statement: the settings that decide how the whole
// batch is read (target account, statement kind, running-balance column, saved profile), the row
// tools, the balance cross-check bar, then the statement's editable rows (or why there are none),
// and the sheet's error line at the bottom.
class StatementPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 520;

    StatementPane(PDFStatementWorkbenchModel& workbench, ConfirmHandler confirm, QWidget* parent = nullptr);

    [[nodiscard]] StatementRowsTableModel& rowsModel() const { return *m_rowsModel; }
    [[nodiscard]] QTableView* rowsView() const { return m_rowsView; }
    [[nodiscard]] SaveProfilePopover* saveProfilePopover() const { return m_popover; }

private:
    void buildSettings(QWidget& block);
    void fillAccountPicker();
    void fillProfilePicker();
    void refreshSettings();
    void refreshEntry();
    void refreshError();
    [[nodiscard]] std::optional<QString> activeEntryId() const;

    PDFStatementWorkbenchModel& m_workbench;
    StatementRowsTableModel* m_rowsModel = nullptr;
    QComboBox* m_accountPicker = nullptr;
    QPushButton* m_bankStyleButton = nullptr;
    QPushButton* m_cardStyleButton = nullptr;
    QComboBox* m_profilePicker = nullptr;
    QPushButton* m_saveProfileButton = nullptr;
    SaveProfilePopover* m_popover = nullptr;
    QCheckBox* m_runningBalanceToggle = nullptr;
    BalanceCrossCheckBar* m_balanceBar = nullptr;
    QStackedWidget* m_rowsStack = nullptr;
    EmptyStateView* m_unreadable = nullptr;
    QTableView* m_rowsView = nullptr;
    QWidget* m_noRows = nullptr;
    QLabel* m_noRowsTitle = nullptr;
    QWidget* m_errorBanner = nullptr;
    QLabel* m_errorText = nullptr;
    bool m_filling = false;
};

} // namespace quillfen
