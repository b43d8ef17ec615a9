/*
 * Shows the accounts in a permanently expanded tree with a net worth line below it, and turns
 * clicks into calls on AccountsOverviewModel. Rows are identified by the account id in
 * AccountIdRole, and rows without one do not react. Results come back as signals: a model reset
 * expands the tree again and refreshes the net worth, and includeClosedAccountsChanged brings the
 * check box into line with AppState.
 */
#include "Views/Ledger/AccountsOverviewView.h"

#include "App/AppState.h"
#include "ViewModels/Ledger/AccountsOverviewModel.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WriteControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using Column = AccountsOverviewModel::Column;

} // namespace

// The model is a child of the view and is created first, since the widgets connect to it. AppState
// is held by reference and must outlive the view.
AccountsOverviewView::AccountsOverviewView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_model(new AccountsOverviewModel(state, vault, this)) {
    setObjectName(QStringLiteral("accountsOverviewView"));

    auto* newAccount = new QPushButton(QStringLiteral("New Account"), this);
    newAccount->setObjectName(QStringLiteral("newAccountButton"));
    markWritesVault(m_state, newAccount);
    newAccount->setIcon(themedIcon(QStringLiteral("view-financial-account-add"), QStyle::SP_FileDialogNewFolder, *style()));
    m_showClosed = new QCheckBox(QStringLiteral("Show Closed"), this);
    m_showClosed->setObjectName(QStringLiteral("showClosedCheck"));
    connect(newAccount, &QPushButton::clicked, m_model, &AccountsOverviewModel::newAccount);
    // The toggle only asks; what it shows comes back from AppState.
    connect(m_showClosed, &QCheckBox::toggled, this, [this] {
        m_model->toggleShowClosed();
        // If AppState still holds the old value after the request, this puts the box back to it,
        // so the tick cannot disagree with the list.
        updateFromState();
    });

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("accountsTree"));
    // Must come before the header and modelReset code below. The model's columns create the header
    // sections, and the view's own reset handling, connected here, has to run before expandAll or
    // it would collapse the rows again.
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(false);
    // Room around each row's text, as in the other lists.
    m_tree->setStyleSheet(QStringLiteral("QTreeView::item { padding: 5px 6px; }"));
    // With no expand arrows and no expanding by the user, the groups stay open; expandAll() still
    // works from code.
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    // Rows cannot be selected, but clicked is still emitted, and that is what opens a register or
    // the menu.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setUniformRowHeights(true);
    // Otherwise the last column would also stretch and take room meant for the names and details.
    m_tree->header()->setStretchLastSection(false);
    // Applies to all columns at once, so the two exceptions have to follow it.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names and the details share the room the figures leave; a long name is shortened with
    // an ellipsis rather than push the balances out of sight.
    m_tree->header()->setSectionResizeMode(static_cast<int>(Column::name), QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(static_cast<int>(Column::details), QHeaderView::Stretch);
    connect(m_tree, &QTreeView::clicked, this, &AccountsOverviewView::handleClick);
    connect(m_tree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& point) { showActionsMenu(m_tree->indexAt(point), point); });
    // A reset makes the tree forget which rows were expanded.
    connect(m_model, &QAbstractItemModel::modelReset, m_tree, &QTreeView::expandAll);
    connect(m_model, &AccountsOverviewModel::includeClosedAccountsChanged, this,
            &AccountsOverviewView::updateFromState);

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(newAccount);
    toolbar->addStretch();
    toolbar->addWidget(m_showClosed);
    auto* netWorthTitle = new QLabel(QStringLiteral("Net Worth"), this);
    m_netWorth = new QLabel(this);
    m_netWorth->setObjectName(QStringLiteral("netWorthValue"));
    m_netWorth->setTextFormat(Qt::PlainText);
    for (QLabel* label : {netWorthTitle, m_netWorth}) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    auto* netWorthRow = new QHBoxLayout;
    netWorthRow->setContentsMargins(8, 4, 8, 4);
    netWorthRow->addWidget(netWorthTitle);
    netWorthRow->addStretch();
    netWorthRow->addWidget(m_netWorth);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_netWorth->setText(m_model->netWorthText()); });
    // The connection above covers later resets; this shows the value the model already has.
    m_netWorth->setText(m_model->netWorthText());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(m_tree, 1);
    layout->addLayout(netWorthRow);

    // Rows present since the model was created have had no reset to expand them.
    m_tree->expandAll();
    updateFromState();
}

// Rows without an account id are ignored. In the actions column the menu opens at the lower left
// corner of the cell; a click in another column opens the register.
void AccountsOverviewView::handleClick(const QModelIndex& index) {
    const QString accountId = index.data(AccountsOverviewModel::AccountIdRole).toString();
    if (accountId.isEmpty()) return;
    if (index.column() == static_cast<int>(Column::actions)) {
        showActionsMenu(index, m_tree->visualRect(index).bottomLeft());
        return;
    }
    m_model->openRegister(accountId);
}

// Serves both the actions column and the right click. A right click on empty space gives an
// invalid index, whose data is empty, so it ends at the id check. The position is in viewport
// coordinates in both cases.
void AccountsOverviewView::showActionsMenu(const QModelIndex& index, const QPoint& position) {
    const QString accountId = index.data(AccountsOverviewModel::AccountIdRole).toString();
    if (accountId.isEmpty()) return;
    // Decides only the wording of the last action; toggleClosed receives the id and no target
    // state.
    const bool isClosed = index.data(AccountsOverviewModel::IsClosedRole).toBool();

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("accountActionsMenu"));
    // popup() returns at once, so the menu has to outlive this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The model is reset by every delivery; the actions hold the id, never the index.
    menu->addAction(QStringLiteral("Open Register"), this, [this, accountId] { m_model->openRegister(accountId); });
    menu->addAction(QStringLiteral("Reconcile Statement\u2026"), this,
                    [this, accountId] { m_model->reconcile(accountId); });
    menu->addAction(QStringLiteral("Edit Account\u2026"), this, [this, accountId] { m_model->editAccount(accountId); });
    menu->addSeparator();
    menu->addAction(isClosed ? QStringLiteral("Reopen Account") : QStringLiteral("Close Account"), this,
                    [this, accountId] { m_model->toggleClosed(accountId); });
    menu->popup(m_tree->viewport()->mapToGlobal(position));
}

// Signals are blocked because toggled leads to toggleShowClosed(). If AppState switched to true
// while the box was unticked, an unblocked setChecked(true) would ask the model to toggle again.
// When both already agree, nothing is done.
void AccountsOverviewView::updateFromState() {
    if (m_showClosed->isChecked() == m_state.includeClosedAccounts()) return;
    const QSignalBlocker blocker(m_showClosed);
    m_showClosed->setChecked(m_state.includeClosedAccounts());
}

} // namespace quillfen
