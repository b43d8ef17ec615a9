#pragma once

#include <initializer_list>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace quillfen {

class AppState;

// A control whose action writes to the vault (a save, a delete, a sheet that edits, a job that
// stores what it fetches). In a read-only window it is disabled, its tool tip saying why, and it
// stays so whatever the screen enables later (a selection made, a list filled): nothing is offered
// that would only be refused. In a window that can write it is left as it is. Screens are built
// anew for each vault, so what the window is when the control is marked holds for its life.
void markWritesVault(const AppState& state, QWidget* control);
void markWritesVault(const AppState& state, QAction* action);
// Every enabled item of a menu (a submenu as a whole) but those in `reading`, which only show or
// open what is there: for the menus whose items nearly all change what they act on.
void markMenuWritesVault(const AppState& state, const QMenu& menu, std::initializer_list<const QAction*> reading = {});

// Whether the control was marked as writing (the read-only window's checks find them by it).
[[nodiscard]] bool writesVault(const QObject* control);

} // namespace quillfen
