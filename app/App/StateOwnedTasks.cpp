/*
 * Ties a background task runner to the application state and shuts it down before the vault
 * changes.
 */
#include "App/StateOwnedTasks.h"

#include "App/AppState.h"

namespace quillfen {

StateOwnedTasks::StateOwnedTasks(AppState& state, BackgroundTasks::Executor executor)
    : QObject(&state), m_tasks(*this, std::move(executor)) {
    connect(&state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
}

} // namespace quillfen
