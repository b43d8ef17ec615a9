/*
 * Keeps the tree's highlighted row and the application's selection in step, in both directions. A
 * row picked by the user goes through selectionMoved() to AppState, and a change there comes back
 * through showSelection(). A flag shared by the two stops a highlight set by code from being taken
 * for a user's choice.
 */
#include "Views/Shell/SidebarView.h"

#include "App/AppState.h"
#include "ViewModels/Shell/SidebarModel.h"
#include "Views/Common/NameItemDelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace quillfen {

SidebarView::SidebarView(AppState& state, QWidget* parent) : QTreeView(parent), m_state(state) {
    setObjectName(QStringLiteral("sidebar"));
    m_model = new SidebarModel(m_state, this);
    // Must come before the header and selection set-up below: the header has no sections until
    // there is a model, and setModel() creates the selection model that is connected to.
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view measures one row and uses its height for all, so rows must not differ in height.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(12);
    setTextElideMode(Qt::ElideRight);
    // An account's name written right to left gives way at its end, which is its left side.
    setItemDelegate(new NameItemDelegate(this));
    setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 2px; }"));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(static_cast<int>(SidebarModel::Column::name), QHeaderView::Stretch);
    header()->setSectionResizeMode(static_cast<int>(SidebarModel::Column::badge), QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(static_cast<int>(SidebarModel::Column::balance), QHeaderView::ResizeToContents);
    expandAll();

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarView::selectionMoved);
    // A reset collapses the tree and drops the highlight without emitting selectionChanged, so
    // AppState still holds the destination to show again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        expandAll();
        showSelection();
    });
    connect(&m_state, &AppState::selectionChanged, this, &SidebarView::showSelection);
    showSelection();
}

void SidebarView::showSelection() {
    const QModelIndex target =
        m_state.selection() ? m_model->indexOf(*m_state.selection()) : QModelIndex();
    // After a click the row is already current and selected, so this avoids a needless scroll. An
    // invalid target is never selected and goes on to be cleared.
    if (target == currentIndex() && selectionModel()->isSelected(target)) return;
    // The selection model emits selectionChanged during the calls below, so the flag must be set
    // before them and reset after.
    m_showingSelection = true;
    if (target.isValid()) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    } else {
        // An account that is not listed (closed and hidden, or deleted) leaves no row highlighted.
        selectionModel()->clearSelection();
    }
    m_showingSelection = false;
}

void SidebarView::selectionMoved() {
    if (m_showingSelection) return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // A row without a destination leaves the application's selection as it is.
    if (auto destination = m_model->destinationAt(rows.front())) m_state.setSelection(std::move(*destination));
}

} // namespace quillfen
