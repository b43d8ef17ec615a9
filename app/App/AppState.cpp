#include "App/AppState.h"

#include "App/AppPreferences.h"
#include "App/UpdateChecker.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace quillfen {

namespace {

void pushCapped(std::deque<SidebarDestination>& history, const SidebarDestination& destination) {
    history.push_back(destination);
    while (history.size() > static_cast<size_t>(AppState::kHistoryLimit))
        history.pop_front();
}

} // namespace

AppState::AppState(AppPreferences& preferences, Environment environment, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_schedule(std::move(environment.schedule)),
      m_runUpdateCheck(std::move(environment.runUpdateCheck)),
      m_opener(environment.opener ? std::move(*environment.opener) : ExternalOpener()) {
    if (!m_schedule) {
        m_schedule = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            QTimer::singleShot(delay, this, std::move(action));
        };
    }
    if (!m_runUpdateCheck) {
        m_runUpdateCheck = [this](int maxYear, std::function<void(const UpdateCheckOutcome&)> finished) {
            runUpdateCheckOnNetwork(maxYear, std::move(finished));
        };
    }
}

AppState::~AppState() = default;

// MARK: Navigation

void AppState::setSelection(std::optional<SidebarDestination> destination) {
    applySelection(std::move(destination), false);
}

void AppState::applySelection(std::optional<SidebarDestination> destination, bool traversal) {
    if (destination == m_selection) return;
    if (!traversal && m_selection && destination) {
        pushCapped(m_backHistory, *m_selection);
        m_forwardHistory.clear();
        m_selection = std::move(destination);
        Q_EMIT selectionChanged();
        Q_EMIT historyChanged();
        return;
    }
    m_selection = std::move(destination);
    Q_EMIT selectionChanged();
}

void AppState::goBack() {
    traverse(m_backHistory, m_forwardHistory);
}

void AppState::goForward() {
    traverse(m_forwardHistory, m_backHistory);
}

void AppState::traverse(std::deque<SidebarDestination>& from, std::deque<SidebarDestination>& to) {
    // An entry equal to where we already are would make the button do nothing visible; skip it.
    const size_t sizeBefore = from.size();
    while (!from.empty() && from.back() == m_selection)
        from.pop_back();
    if (from.empty()) {
        if (sizeBefore != 0) Q_EMIT historyChanged();
        return;
    }
    SidebarDestination target = from.back();
    from.pop_back();
    if (m_selection) pushCapped(to, *m_selection);
    applySelection(std::move(target), true);
    Q_EMIT historyChanged();
}

void AppState::clearHistory() {
    if (m_backHistory.empty() && m_forwardHistory.empty()) return;
    m_backHistory.clear();
    m_forwardHistory.clear();
    Q_EMIT historyChanged();
}

// MARK: Sheets

void AppState::setShowingAgreementSheet(bool showing) {
    if (showing == m_showingAgreementSheet) return;
    m_showingAgreementSheet = showing;
    Q_EMIT showingAgreementSheetChanged();
}

void AppState::setShowingUpdateCheckSheet(bool showing) {
    if (showing == m_showingUpdateCheckSheet) return;
    m_showingUpdateCheckSheet = showing;
    Q_EMIT showingUpdateCheckSheetChanged();
}

void AppState::acceptAgreement() {
    m_preferences.setAcceptedAgreementVersion(QString::fromLatin1(kAgreementVersion));
    m_preferences.sync();
    setShowingAgreementSheet(false);
}

void AppState::declineAgreement() {
    setShowingAgreementSheet(false);
    Q_EMIT quitRequested();
}

// MARK: Toast and error

void AppState::showToast(const QString& text, bool allowUndo) {
    const bool showsUndo = allowUndo && !m_bulkUndoStack.empty();
    if (m_toastMessage != text || m_toastShowsUndo != showsUndo) {
        m_toastMessage = text;
        m_toastShowsUndo = showsUndo;
        Q_EMIT toastChanged();
    }
    // The timeout follows allowUndo even when there was nothing to undo, so every toast of the
    // bulk-categorise flow stays up for the same time.
    m_schedule(allowUndo ? kUndoToastDuration : kToastDuration, [this, text] {
        if (m_toastMessage == text) clearToast();
    });
}

void AppState::clearToast() {
    if (!m_toastMessage && !m_toastShowsUndo) return;
    m_toastMessage.reset();
    m_toastShowsUndo = false;
    Q_EMIT toastChanged();
}

void AppState::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

// MARK: Bulk undo

void AppState::pushBulkUndo(const AutoCategorizationUndoBatch& batch) {
    if (batch.snapshotCount <= 0) return;
    m_bulkUndoStack.push_back(batch);
    while (m_bulkUndoStack.size() > static_cast<size_t>(kBulkUndoLimit))
        m_bulkUndoStack.pop_front();
    Q_EMIT bulkUndoStackChanged();
}

// MARK: Update check

int AppState::maxInstalledTaxYear(std::optional<int> newestScheduleYear) {
    return std::max(newestScheduleYear.value_or(kBuiltInTaxYear), kBuiltInTaxYear);
}

void AppState::checkForUpdates(bool userInitiated) {
    if (m_isCheckingForUpdates) {
        if (userInitiated) setShowingUpdateCheckSheet(true);
        return;
    }
    m_isCheckingForUpdates = true;
    Q_EMIT isCheckingForUpdatesChanged();
    if (userInitiated) setShowingUpdateCheckSheet(true);

    // Until installed tax schedules can be read, the built-in tables are the newest there are.
    const int maxYear = maxInstalledTaxYear(std::nullopt);
    QPointer<AppState> guard(this);
    m_runUpdateCheck(maxYear, [guard, userInitiated](const UpdateCheckOutcome& outcome) {
        if (guard) guard->finishUpdateCheck(outcome, userInitiated);
    });
}

void AppState::finishUpdateCheck(const UpdateCheckOutcome& outcome, bool userInitiated) {
    // A runner that reports twice must not disturb a later check.
    if (!m_isCheckingForUpdates) return;
    m_isCheckingForUpdates = false;
    Q_EMIT isCheckingForUpdatesChanged();
    if (m_updateCheckOutcome != outcome) {
        m_updateCheckOutcome = outcome;
        Q_EMIT updateCheckOutcomeChanged();
    }
    if (userInitiated) {
        setShowingUpdateCheckSheet(true);
        return;
    }
    const auto* available = outcome.asUpdateAvailable();
    if (available && available->manifest.version != m_preferences.skippedVersion() && !m_showingAgreementSheet)
        setShowingUpdateCheckSheet(true);
}

void AppState::runUpdateCheckOnNetwork(int maxInstalledTaxYear,
                                       std::function<void(const UpdateCheckOutcome&)> finished) {
    auto* checker = new UpdateChecker(UpdateChecker::manifestUrlForHost(m_preferences.updateHost()), this);
    connect(checker, &UpdateChecker::finished, this,
            [checker, finished = std::move(finished)](const UpdateCheckOutcome& outcome) {
                checker->deleteLater();
                finished(outcome);
            });
    checker->check(maxInstalledTaxYear);
}

} // namespace quillfen
