#pragma once

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeOverviewView.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace ledra::bench {

// What the probes that drive a started window share: the settings of a returning user, finding a
// screen among the window's widgets, and noting the first paint that shows something done.
namespace WindowProbing {

// A returning user's settings on this vault: the agreement accepted, the update check off (this
// machine has no network), one rolling backup kept.
inline void setReturningUser(quillfen::AppPreferences& preferences, const QString& vaultPath) {
    preferences.setLastVaultPath(vaultPath);
    preferences.setAcceptedAgreementVersion(QString::fromLatin1(quillfen::AppState::kAgreementVersion));
    preferences.setCheckForUpdatesOnLaunch(false);
    preferences.setMaxRollingBackups(1);
}

// The nearest object of type T that holds `object` (or is it); null for none.
template <typename T> T* enclosing(QObject* object) {
    for (; object; object = object->parent())
        if (auto* found = qobject_cast<T*>(object))
            return found;
    return nullptr;
}

// The shown screen of type T inside the window, if any.
template <typename T> T* visibleScreen(QWidget& window) {
    for (T* screen : window.findChildren<T*>())
        if (screen->isVisible())
            return screen;
    return nullptr;
}

// The home dashboard shows its balances and recent lines, and no module still reads its figures.
inline bool dashboardFilled(const quillfen::HomeOverviewView& home) {
    const quillfen::HomeDashboardViewModel* model = home.viewModel();
    if (!model || model->balanceMetrics().empty() || model->recentActivity().empty())
        return false;
    const QList<QWidget*> widgets = home.findChildren<QWidget*>();
    return std::none_of(widgets.begin(), widgets.end(),
                        [](const QWidget* widget) { return quillfen::HomeModuleCard::isPending(*widget); });
}

// Notes the first paint for which the awaited test holds.
class PaintWatch : public QObject {
public:
    std::function<bool(QObject*)> awaited;
    std::optional<std::chrono::steady_clock::time_point> doneAt;

    void await(std::function<bool(QObject*)> done) {
        doneAt.reset();
        awaited = std::move(done);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && awaited && !doneAt && awaited(watched))
            doneAt = std::chrono::steady_clock::now();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace WindowProbing
} // namespace ledra::bench
