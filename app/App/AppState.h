#pragma once

#include "App/AutoCategorizationUndoBatch.h"
#include "App/SidebarDestination.h"
#include "App/UpdateCheckOutcome.h"
#include "Services/ExternalOpener.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace quillfen {

class AppPreferences;

// The application's one observable state, owned by the GUI thread: where the main window is and
// where it has been, which application-wide sheet is wanted, the toast and the "Notice" message,
// the bulk-undo stack and the update check. Screens read it and set it; the windows follow its
// signals. Every setter notifies only when the value really changes.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<quillfen::SidebarDestination> selection READ selection WRITE setSelection NOTIFY
                   selectionChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
    Q_PROPERTY(bool showingAgreementSheet READ showingAgreementSheet WRITE setShowingAgreementSheet NOTIFY
                   showingAgreementSheetChanged)
    Q_PROPERTY(bool showingUpdateCheckSheet READ showingUpdateCheckSheet WRITE setShowingUpdateCheckSheet NOTIFY
                   showingUpdateCheckSheetChanged)
    Q_PROPERTY(std::optional<QString> toastMessage READ toastMessage NOTIFY toastChanged)
    Q_PROPERTY(bool toastShowsUndo READ toastShowsUndo NOTIFY toastChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)
    Q_PROPERTY(std::optional<quillfen::UpdateCheckOutcome> updateCheckOutcome READ updateCheckOutcome NOTIFY
                   updateCheckOutcomeChanged)

public:
    // Runs `action` once, `delay` from now, on this object's thread, unless this object is gone by
    // then. The toast timeouts are its only use; tests pass one that runs actions on demand.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;
    // Starts one update check and calls `finished` once, later, on this object's thread.
    using UpdateCheckRunner =
        std::function<void(int maxInstalledTaxYear, std::function<void(const UpdateCheckOutcome&)> finished)>;

    // What the state reaches outside itself. Members left empty get the real thing: QTimer, an
    // UpdateChecker against the preferred host, and the desktop's opener.
    struct Environment {
        Scheduler schedule;
        UpdateCheckRunner runUpdateCheck;
        std::optional<ExternalOpener> opener;
    };

    static constexpr int kHistoryLimit = 25;
    static constexpr int kBulkUndoLimit = 10;
    static constexpr std::chrono::milliseconds kToastDuration{3500};
    static constexpr std::chrono::milliseconds kUndoToastDuration{8000};
    // The newest tax year the built-in tables cover; installed schedules can only raise it.
    static constexpr int kBuiltInTaxYear = 2026;
    static constexpr const char* kAgreementVersion = "1.0";

    // Does no input or output: the vault is opened later, by bootstrapIfNeeded().
    explicit AppState(AppPreferences& preferences, Environment environment = {}, QObject* parent = nullptr);
    ~AppState() override;

    [[nodiscard]] AppPreferences& preferences() const { return m_preferences; }

    // Navigation. Moving from one destination to a different one (not by back or forward) puts the
    // old one on the back history, keeping the 25 newest, and empties the forward history; moving
    // from or to none, or to the same destination, leaves the history alone.
    [[nodiscard]] const std::optional<SidebarDestination>& selection() const { return m_selection; }
    void setSelection(std::optional<SidebarDestination> destination);
    [[nodiscard]] bool canGoBack() const { return !m_backHistory.empty(); }
    [[nodiscard]] bool canGoForward() const { return !m_forwardHistory.empty(); }
    // Oldest first; the last entry is where goBack() / goForward() goes.
    [[nodiscard]] const std::deque<SidebarDestination>& backHistory() const { return m_backHistory; }
    [[nodiscard]] const std::deque<SidebarDestination>& forwardHistory() const { return m_forwardHistory; }
    void goBack();
    void goForward();
    void clearHistory();

    // The application-wide sheets; each is presented while its flag is set and lowers it on close.
    [[nodiscard]] bool showingAgreementSheet() const { return m_showingAgreementSheet; }
    void setShowingAgreementSheet(bool showing);
    [[nodiscard]] bool showingUpdateCheckSheet() const { return m_showingUpdateCheckSheet; }
    void setShowingUpdateCheckSheet(bool showing);

    // The agreement sheet's two answers. Accepting stores the version and closes the sheet;
    // declining closes it and asks the application to quit.
    void acceptAgreement();
    void declineAgreement();

    // Shows the text at once in place of any toast. Undo is offered only when allowUndo is set and
    // there is a batch to undo. After 3.5 s (8 s with allowUndo) the toast goes, if it still shows
    // the same text.
    void showToast(const QString& text, bool allowUndo = false);
    [[nodiscard]] const std::optional<QString>& toastMessage() const { return m_toastMessage; }
    [[nodiscard]] bool toastShowsUndo() const { return m_toastShowsUndo; }
    void clearToast();

    // While set, the main window shows it in the "Notice" alert, whose OK clears it.
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);

    // Newest last, at most 10.
    [[nodiscard]] const std::deque<AutoCategorizationUndoBatch>& bulkUndoStack() const { return m_bulkUndoStack; }
    // A batch that restores nothing is ignored; beyond 10 batches the oldest goes.
    void pushBulkUndo(const AutoCategorizationUndoBatch& batch);

    [[nodiscard]] bool isCheckingForUpdates() const { return m_isCheckingForUpdates; }
    // None until the first check finishes; kept while a later check runs.
    [[nodiscard]] const std::optional<UpdateCheckOutcome>& updateCheckOutcome() const { return m_updateCheckOutcome; }
    // A check the user asked for shows the update sheet at once and again with the result; the
    // start-up check shows it only for a newer version the user has not skipped, and never over the
    // agreement. While a check runs, another user request only shows the sheet.
    void checkForUpdates(bool userInitiated);
    // The tax year up to which tables are installed: the newest installed schedule's year, but never
    // below the built-in tables' year.
    [[nodiscard]] static int maxInstalledTaxYear(std::optional<int> newestScheduleYear);

Q_SIGNALS:
    void selectionChanged();
    void historyChanged();
    void showingAgreementSheetChanged();
    void showingUpdateCheckSheetChanged();
    void toastChanged();
    void errorMessageChanged();
    void bulkUndoStackChanged();
    void isCheckingForUpdatesChanged();
    void updateCheckOutcomeChanged();
    // The user declined the agreement: the application must end.
    void quitRequested();

private:
    void applySelection(std::optional<SidebarDestination> destination, bool traversal);
    void traverse(std::deque<SidebarDestination>& from, std::deque<SidebarDestination>& to);
    void finishUpdateCheck(const UpdateCheckOutcome& outcome, bool userInitiated);
    void runUpdateCheckOnNetwork(int maxInstalledTaxYear, std::function<void(const UpdateCheckOutcome&)> finished);

    AppPreferences& m_preferences;
    Scheduler m_schedule;
    UpdateCheckRunner m_runUpdateCheck;
    ExternalOpener m_opener;

    std::optional<SidebarDestination> m_selection;
    std::deque<SidebarDestination> m_backHistory;
    std::deque<SidebarDestination> m_forwardHistory;

    bool m_showingAgreementSheet = false;
    bool m_showingUpdateCheckSheet = false;

    std::optional<QString> m_toastMessage;
    bool m_toastShowsUndo = false;
    std::optional<QString> m_errorMessage;
    std::deque<AutoCategorizationUndoBatch> m_bulkUndoStack;

    bool m_isCheckingForUpdates = false;
    std::optional<UpdateCheckOutcome> m_updateCheckOutcome;
};

} // namespace quillfen
