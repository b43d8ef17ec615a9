#pragma once

#include <QTreeView>

namespace quillfen {

class AppState;
class SidebarModel;

// The sidebar list: selecting a row navigates (AppState::setSelection), and the highlighted row
// follows AppState's selection however it changed (back, forward, a screen's link), also after the
// tree is rebuilt because accounts came or went.
class SidebarView : public QTreeView {
    Q_OBJECT

public:
    explicit SidebarView(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] SidebarModel* sidebarModel() const { return m_model; }

private:
    void showSelection();
    void selectionMoved();

    AppState& m_state;
    SidebarModel* m_model = nullptr;
    bool m_showingSelection = false;
};

} // namespace quillfen
