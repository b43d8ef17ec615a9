#include "Views/Common/WriteControls.h"

#include "App/AppState.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace quillfen {

namespace {

constexpr const char* kWritesVault = "writesVault";

// Keeps a marked widget of a read-only window disabled, with the reason as its tool tip: the screen's
// own updates (enabling it for a selection, a tool tip of its own) are undone as they come. Each
// undoing sends the same event again, which then finds nothing to undo.
class ReadOnlyGuard final : public QObject {
public:
    ReadOnlyGuard(QWidget* control, QString reason) : QObject(control), m_reason(std::move(reason)) {
        control->setEnabled(false);
        control->setToolTip(m_reason);
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange && !control->testAttribute(Qt::WA_ForceDisabled))
            control->setEnabled(false);
        else if (event->type() == QEvent::ToolTipChange && control->toolTip() != m_reason)
            control->setToolTip(m_reason);
        return false;
    }

private:
    const QString m_reason;
};

} // namespace

void markWritesVault(const AppState& state, QWidget* control) {
    control->setProperty(kWritesVault, true);
    if (const std::optional<QString> reason = state.readOnlyNote())
        new ReadOnlyGuard(control, *reason);
}

void markWritesVault(const AppState& state, QAction* action) {
    action->setProperty(kWritesVault, true);
    const std::optional<QString> reason = state.readOnlyNote();
    if (!reason)
        return;
    action->setEnabled(false);
    action->setToolTip(*reason);
    // A menu shows its items' tool tips only when asked to.
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            menu->setToolTipsVisible(true);
    QObject::connect(action, &QAction::changed, action, [action, reason = *reason] {
        if (action->isEnabled())
            action->setEnabled(false);
        if (action->toolTip() != reason)
            action->setToolTip(reason);
    });
}

void markMenuWritesVault(const AppState& state, const QMenu& menu, std::initializer_list<const QAction*> reading) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled() &&
            std::find(reading.begin(), reading.end(), action) == reading.end())
            markWritesVault(state, action);
}

bool writesVault(const QObject* control) { return control->property(kWritesVault).toBool(); }

} // namespace quillfen
