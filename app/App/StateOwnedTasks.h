#pragma once

#include "Services/Common/BackgroundTasks.h"

#include <QObject>

namespace quillfen {

class AppState;

// One background job that belongs to the central state rather than to the screen that started it,
// so that it finishes and reports even when that screen has closed. When the vault is about to go
// it waits for a job already running and drops one not yet started. Made with new; the job's
// result callback deletes it (deleteLater) once the result is delivered.
class StateOwnedTasks : public QObject {
public:
    StateOwnedTasks(AppState& state, BackgroundTasks::Executor executor);

    [[nodiscard]] BackgroundTasks& tasks() { return m_tasks; }

private:
    BackgroundTasks m_tasks;
};

} // namespace quillfen
