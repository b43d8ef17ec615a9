#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AccountsOverviewModel;
class AppState;

// The "All Accounts" screen: every account by group with the group totals, a menu of actions per
// row (the "⋯" column or a right click), and the toolbar's "New Account" and "Show Closed". A click
// on a row opens its register. It keeps no state: everything comes from AppState through its model.
class AccountsOverviewView : public QWidget {
    Q_OBJECT

public:
    AccountsOverviewView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    [[nodiscard]] AccountsOverviewModel& model() const { return *m_model; }

private:
    void handleClick(const QModelIndex& index);
    // Opens the row's menu (object name "accountActionsMenu") at the given point of the list.
    void showActionsMenu(const QModelIndex& index, const QPoint& position);
    void updateFromState();

    AppState& m_state;
    AccountsOverviewModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLabel* m_netWorth = nullptr;
    QCheckBox* m_showClosed = nullptr;
};

} // namespace quillfen
