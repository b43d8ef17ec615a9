#include "App/AppState.h"
#include "Services/Common/CountedNoun.h"

#include "App/AppPreferences.h"
#include "App/Bills/BillsState.h"
#include "App/Expenses/ExpenseState.h"
#include "App/ExportFilePanel.h"
#include "App/Import/ImportQueueState.h"
#include "App/Investments/InvestmentQuoteHooks.h"
#include "App/StateOwnedTasks.h"
#include "App/Tax/TaxHubState.h"
#include "App/UpdateChecker.h"
#include "Persistence/CloudDriveVaultManager.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Persistence/StorageFailure.h"
#include "Services/Common/Utf8FileWriter.h"
#include "Services/Import/ImportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Investments/YahooZozozirQuoteProvider.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/CategoryService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

#include <stop_token>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace quillfen {

namespace {

ledra::DbWriter::Configuration openingConfiguration(bool readOnly) {
    ledra::DbWriter::Configuration configuration;
    configuration.readOnly = readOnly;
    return configuration;
}

// The sentence a failure shows: the core's own sentence, the database's or file system's
// description, or what a standard exception says.
QString describe(const std::exception& error) {
    if (const auto* ledraError = dynamic_cast<const ledra::LedraError*>(&error))
        return ledraError->message();
    if (const auto* databaseError = dynamic_cast<const ledra::DatabaseError*>(&error))
        return databaseError->description();
    return QString::fromUtf8(error.what());
}

std::optional<QDateTime> fileModificationDate(const QString& path) {
    const QDateTime modified = QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
    if (!modified.isValid())
        return std::nullopt;
    return modified;
}

void pushCapped(std::deque<SidebarDestination>& history, const SidebarDestination& destination) {
    history.push_back(destination);
    while (history.size() > static_cast<size_t>(AppState::kHistoryLimit))
        history.pop_front();
}

} // namespace

AppState::AppState(AppPreferences& preferences, Environment environment, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_schedule(std::move(environment.schedule)),
      m_runUpdateCheck(std::move(environment.runUpdateCheck)),
      m_opener(environment.opener ? std::move(*environment.opener) : ExternalOpener()),
      m_askToOpenReadOnly(std::move(environment.askToOpenReadOnly)) {
    if (!m_askToOpenReadOnly) {
        m_askToOpenReadOnly = [](const QString& sentence) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Vault In Use"), sentence, QMessageBox::Cancel,
                            QApplication::activeWindow());
            QPushButton* readOnly = box.addButton(QStringLiteral("Open Read-Only"), QMessageBox::AcceptRole);
            box.setDefaultButton(readOnly);
            box.exec();
            return box.clickedButton() == readOnly;
        };
    }
    if (!m_schedule) {
        m_schedule = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            QTimer::singleShot(delay, this, std::move(action));
        };
    }
    if (!m_savePanel) {
        m_savePanel = [](const QString& title, const QString& proposedFileName) {
            return ExportFilePanel::chooseLocation(QApplication::activeWindow(), title, proposedFileName);
        };
    }
    if (!m_runUpdateCheck) {
        m_runUpdateCheck = [this](int maxYear, std::function<void(const UpdateCheckOutcome&)> finished) {
            runUpdateCheckOnNetwork(maxYear, std::move(finished));
        };
    }
    // The features' own live lists: each feature with lists of its own adds its line here.
    addFeatureState<ImportQueueState>();
    addFeatureState<ExpenseState>();
    addFeatureState<BillsState>();
    addFeatureState<TaxHubState>();
}

AppState::~AppState() {
    stopWork();
    // Screens that outlive this object must not keep working on the vault it releases.
    if (m_vault)
        Q_EMIT vaultAboutToChange();
    // Observations first: their deliveries refer to this object and to the vault's writer.
    cancelObservations();
}

// MARK: The vault

void AppState::bootstrapIfNeeded() {
    if (m_bootstrapped)
        return;
    m_bootstrapped = true;

    const std::unique_ptr<QSettings> earlierStore = AppPreferences::openEarlierStore();
    m_preferences.migrateEarlierDefaults(earlierStore.get());

    // The last vault missing is said before another one opens in its place: a vault moved or
    // renamed outside the program must not quietly give way to a different, perhaps empty, one.
    const std::optional<QString> lastVault = m_preferences.lastVaultPath();
    const bool lastVaultMissing = lastVault && !lastVault->isEmpty() && !QFileInfo(*lastVault).isFile();
    std::unique_ptr<ledra::LedraVault> opened;
    std::optional<QString> missingNotice;
    try {
        const QString path = startupVaultPath();
        // Only the default vault is made when missing (the first start); a vault found elsewhere is
        // opened only if it is really there.
        opened = openOfferingReadOnly([&](bool readOnly) {
            return path == ledra::LedraVault::defaultVaultURL()
                       ? ledra::LedraVault::open(path, openingConfiguration(readOnly))
                       : ledra::LedraVault::openExisting(path, openingConfiguration(readOnly));
        });
    } catch (const std::exception& error) {
        setErrorMessage(QStringLiteral("Unable to open vault: ") + describe(error));
    }
    if (lastVaultMissing && opened) {
        missingNotice = ledra::LedraVault::missingVaultSentence(*lastVault) + QStringLiteral(" Quillfen opened ") +
                        QDir::toNativeSeparators(opened->fileURL().value_or(QString())) + QStringLiteral(" instead.");
    } else if (lastVaultMissing) {
        setErrorMessage(ledra::LedraVault::missingVaultSentence(*lastVault));
    }
    const bool vaultOpened = opened != nullptr;
    if (vaultOpened) {
        setSelection(SidebarDestination::fromRawValue(m_preferences.startupDestination()));
        attachVault(std::move(opened));
        if (missingNotice)
            setErrorMessage(*missingNotice);
        if (m_preferences.backupOnLaunch() && !m_vault->isReadOnly())
            scheduleLaunchBackup();
    }
    // The agreement concerns the application, not the vault, so it is asked for even when no vault
    // could be opened: nobody uses Quillfen without having accepted it.
    if (!hasAcceptedAgreement())
        requestSheet(AppSheet::agreement);
    else if (vaultOpened)
        promptOnboardingIfNeeded();
    if (hasAcceptedAgreement())
        startLaunchNetworkWork();
}

bool AppState::hasAcceptedAgreement() const {
    return m_preferences.acceptedAgreementVersion() == QString::fromLatin1(kAgreementVersion);
}

void AppState::startLaunchNetworkWork() {
    if (!m_vault)
        return;
    if (m_preferences.refreshQuotesOnLaunch() && !m_vault->isReadOnly())
        startLaunchQuoteRefresh();
    if (m_preferences.checkForUpdatesOnLaunch())
        checkForUpdates(false);
}

void AppState::scheduleLaunchBackup() {
    // The copy reads the whole vault file.
    afterFirstReads(*this, [this] { startLaunchBackup(); });
}

void AppState::afterFirstReads(QObject& context, std::function<void()> action) {
    auto started = std::make_shared<bool>(false);
    auto* waiter = new QObject(&context);
    auto start = [started, waiter, action = std::move(action)] {
        if (std::exchange(*started, true))
            return;
        waiter->deleteLater();
        action();
    };
    connect(this, &AppState::accountSummariesChanged, waiter, start);
    // The vault's lists are emptied as it goes, which says the balances changed: nothing starts then.
    connect(this, &AppState::vaultAboutToChange, waiter, [started, waiter] {
        *started = true;
        waiter->deleteLater();
    });
    QTimer::singleShot(std::chrono::seconds(1), waiter, start);
}

void AppState::startLaunchBackup() {
    // Copied away from the GUI thread: a long-kept vault takes a good part of a second to
    // copy, which the window would otherwise spend showing an empty pane. The job belongs to
    // this state, which waits for it before the vault goes. Quiet when it works; a launch
    // backup that fails is said, or the user would count on copies that do not exist.
    // When the vault goes or the application quits the copy stops within one block and leaves
    // no file: the work stop is requested before the job's owner waits for it.
    ledra::LedraVault* vault = m_vault.get();
    const int keep = m_preferences.maxRollingBackups();
    const std::stop_token stop = workStop();
    auto* run = new StateOwnedTasks(*this, {});
    // A copy the change stopped never delivers; its owner goes with the vault.
    connect(this, &AppState::vaultAboutToChange, run, [run] { run->deleteLater(); });
    m_launchBackup = run;
    run->tasks().run<QString>([vault, keep, stop] { return vault->createRollingBackup(keep, std::nullopt, stop); },
                              [this, run, stop](BackgroundResult<QString> result) {
                                  run->deleteLater();
                                  if (!result.succeeded() && !stop.stop_requested())
                                      setErrorMessage(result.errorMessage);
                              });
}

QUrl AppState::quoteChartEndpoint() const {
    return ledra::YahooZozozirQuoteProvider::chartAddress(m_preferences.quoteHost(), m_preferences.quotePath());
}

void AppState::startLaunchQuoteRefresh() {
    // Quiet: the prices it stores wake the screens' observations, which is all the user sees of it.
    InvestmentQuoteHooks::online(*this).refreshQuotes(*m_vault, this, [](const QuoteRefreshOutcome&) {});
}

QString AppState::startupVaultPath() const {
    if (const auto last = m_preferences.lastVaultPath(); last && QFileInfo(*last).isFile())
        return *last;
    const std::vector<QString> cloudVaults =
        ledra::CloudDriveVaultManager::discoverVaultsInCloudDrive(m_preferences.cloudDriveFolder());
    if (!cloudVaults.empty())
        return cloudVaults.front();
    return ledra::LedraVault::defaultVaultURL();
}

std::optional<QString> AppState::vaultPath() const {
    if (!m_vault)
        return std::nullopt;
    return m_vault->fileURL();
}

std::optional<ledra::VaultStorageMode> AppState::vaultStorageMode() const {
    const auto path = vaultPath();
    if (!path)
        return std::nullopt;
    return ledra::CloudDriveVaultManager::isURLInCloudDrive(*path, m_preferences.cloudDriveFolder())
               ? ledra::VaultStorageMode::cloudDrive
               : ledra::VaultStorageMode::localOnly;
}

void AppState::attachVault(std::unique_ptr<ledra::LedraVault> vault) {
    Q_ASSERT(vault);
    if (!vault)
        return;
    releaseVault();
    if (m_workStop.stop_requested())
        m_workStop = std::stop_source();
    m_vault = std::move(vault);
    if (const auto& path = m_vault->fileURL()) {
        m_vaultName = QFileInfo(*path).completeBaseName();
        m_preferences.setLastVaultPath(*path);
        m_preferences.sync();
    } else {
        m_vaultName = QStringLiteral("In-Memory Vault");
    }
    // A vault that was never set up and holds no account is met for the first time: the greeting
    // welcomes rather than welcomes back. A failed read says why just below, with the name's.
    try {
        m_isNewVault = m_vault->wizards().shouldPromptOnboarding();
    } catch (const std::exception&) {
        m_isNewVault = false;
    }
    recordVaultModificationDate();

    // Before the lists start, so that they open on the bills just entered.
    feature<BillsState>().enterDueBills(*m_vault, ledra::LocalDate::today());
    // Before the screens are built for the vault: the balances are read on a worker while the
    // window builds the first screen, rather than after it. Their values arrive through the event
    // loop, once the screens are there to take them.
    startObservations();
    // A read-only vault is marked in the window's title and said in a line under its toolbar
    // (readOnlyNote()), not in a Notice nobody asked for; the screens read isVaultReadOnly() to
    // offer no editing.
    const auto& file = m_vault->fileURL();
    m_openElsewhere = m_vault->isReadOnly() && file && !ledra::DbWriter::isReadOnlyLocation(*file);
    Q_EMIT vaultChanged();
    try {
        setClassifications(m_vault->categories().fetchClassifications());
    } catch (const std::exception& error) {
        setErrorMessage(describe(error));
    }
    try {
        setDisplayName(m_vault->wizards().fetchHouseholdName());
    } catch (const std::exception& error) {
        setDisplayName(std::nullopt);
        setErrorMessage(describe(error));
    }
    clearHistory();
    if (!m_selection)
        setSelection(SidebarDestination::home());
}

bool AppState::releaseVault() {
    // Kept alive, but out of reach, while everything built on it lets go: a list cleared or a sheet
    // closed below can make a screen rebuild itself, and what it builds then must find no vault to
    // start work on, rather than one freed while that work still reads it.
    std::unique_ptr<ledra::LedraVault> previous;
    if (m_vault) {
        stopWork();
        Q_EMIT vaultAboutToChange();
        previous = std::move(m_vault);
        // Every sheet of the vault was built on it and goes with it.
        dismissVaultSheets();
    }
    cancelObservations();
    // The lists still hold the previous vault's rows; none of them may show against the next vault
    // while its first values are on their way.
    clearLiveLists();
    const bool released = previous != nullptr;
    previous.reset();
    return released;
}

void AppState::openVault(const QString& path) { openAndAttach(path, QStringLiteral("Could not open vault: ")); }

void AppState::createVault(const QString& path) {
    // The one place a vault is made at a path that has none: the user asked for it.
    try {
        std::unique_ptr<ledra::LedraVault> opened = openOfferingReadOnly(
            [&](bool readOnly) { return ledra::LedraVault::open(path, openingConfiguration(readOnly)); });
        if (!opened)
            return;
        attachVault(std::move(opened));
    } catch (const std::exception& error) {
        setErrorMessage(QStringLiteral("Could not open vault: ") + describe(error));
        return;
    }
    promptOnboardingIfNeeded();
}

void AppState::promptOnboardingIfNeeded() {
    if (!m_vault || m_vault->isReadOnly())
        return;
    try {
        if (m_vault->wizards().shouldPromptOnboarding())
            requestSheet(AppSheet::onboardingWizard);
    } catch (const std::exception& error) {
        setErrorMessage(describe(error));
    }
}

void AppState::setDisplayName(std::optional<QString> name) {
    if (name == m_displayName)
        return;
    m_displayName = std::move(name);
    Q_EMIT displayNameChanged();
}

void AppState::updateDisplayName(const QString& name) {
    if (!m_vault)
        return;
    try {
        m_vault->wizards().saveDisplayName(name);
        setDisplayName(m_vault->wizards().fetchHouseholdName());
    } catch (const std::exception& error) {
        setErrorMessage(describe(error));
    }
}

void AppState::reloadVault() {
    if (const auto path = vaultPath())
        openVault(*path);
}

void AppState::openAndAttach(const QString& path, const QString& failurePrefix) {
    try {
        std::unique_ptr<ledra::LedraVault> opened = openOfferingReadOnly(
            [&](bool readOnly) { return ledra::LedraVault::openExisting(path, openingConfiguration(readOnly)); });
        if (opened)
            attachVault(std::move(opened));
    } catch (const std::exception& error) {
        setErrorMessage(failurePrefix + describe(error));
    }
}

std::unique_ptr<ledra::LedraVault>
AppState::openOfferingReadOnly(const std::function<std::unique_ptr<ledra::LedraVault>(bool readOnly)>& open) {
    try {
        return open(false);
    } catch (const ledra::VaultInUseError& error) {
        if (!m_askToOpenReadOnly(error.description()))
            return nullptr;
    }
    return open(true);
}

void AppState::moveVault(bool toCloud) {
    if (!m_vault)
        return;
    try {
        QString destination;
        if (toCloud) {
            const QString cloudFolder = m_preferences.cloudDriveFolder();
            const auto folder = ledra::CloudDriveVaultManager::cloudDocumentsDirectory(cloudFolder, true);
            if (!folder) {
                setErrorMessage(QStringLiteral("No Cloud Drive folder was found at %1. Choose the Cloud Drive folder "
                                               "in Settings.")
                                    .arg(cloudFolder));
                return;
            }
            destination = *folder;
        } else {
            destination = ledra::CloudDriveVaultManager::localVaultDirectory(true);
        }
        const ledra::VaultMigrationResult result =
            ledra::CloudDriveVaultManager::migrateVault(*m_vault, destination, m_preferences.maxRollingBackups());
        attachVault(ledra::LedraVault::openExisting(result.destinationURL));
        showToast(QStringLiteral("Vault moved to ") + ledra::displayName(toCloud ? ledra::VaultStorageMode::cloudDrive
                                                                                 : ledra::VaultStorageMode::localOnly));
    } catch (const std::exception& error) {
        setErrorMessage(describe(error));
    }
}

void AppState::createBackupNow() {
    if (!m_vault || m_backupProgress)
        return;
    // A long-kept vault takes seconds to copy: the window stays free meanwhile and shows how far
    // the copy is. The job belongs to this state, like the launch backup, and the work stop ends it
    // within one block when the vault goes or the application quits.
    ledra::LedraVault* vault = m_vault.get();
    const int keep = m_preferences.maxRollingBackups();
    const std::stop_token stop = workStop();
    auto* run = new StateOwnedTasks(*this, {});
    connect(this, &AppState::vaultAboutToChange, run, [run] { run->deleteLater(); });
    connect(this, &AppState::vaultAboutToChange, run, [this] {
        m_backupProgress.reset();
        Q_EMIT backupProgressChanged();
    });
    m_backupProgress = 0;
    Q_EMIT backupProgressChanged();
    // Told on the worker; only a new whole percent is posted to this thread.
    auto told = std::make_shared<int>(0);
    ledra::DbWriter::BackupProgress progress = [this, told](std::int64_t copied, std::int64_t total) {
        const int percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(copied * 100 / total, 100)) : 0;
        if (percent == *told)
            return;
        *told = percent;
        QMetaObject::invokeMethod(
            this,
            [this, percent] {
                if (!m_backupProgress || *m_backupProgress == percent)
                    return;
                m_backupProgress = percent;
                Q_EMIT backupProgressChanged();
            },
            Qt::QueuedConnection);
    };
    run->tasks().run<QString>(
        [vault, keep, stop, progress = std::move(progress)] {
            return vault->createRollingBackup(keep, std::nullopt, stop, progress);
        },
        [this, run, stop](BackgroundResult<QString> result) {
            run->deleteLater();
            if (run->tasks().isShutDown())
                return;
            m_backupProgress.reset();
            Q_EMIT backupProgressChanged();
            if (result.succeeded())
                showToast(QStringLiteral("Backup saved: ") + QFileInfo(*result.value).fileName());
            else if (!stop.stop_requested())
                setErrorMessage(result.errorMessage);
        });
}

bool AppState::canRestoreBackup() const {
    return m_vault && m_vault->fileURL() && !m_vault->isReadOnly() && !m_restoring;
}

void AppState::restoreBackup(const QString& backupPath) {
    if (!canRestoreBackup())
        return;
    ledra::LedraVault* vault = m_vault.get();
    const QString vaultPath = *vault->fileURL();
    const int keep = m_preferences.maxRollingBackups();
    const std::stop_token stop = workStop();
    struct Prepared {
        std::shared_ptr<ledra::VaultBackups::PreparedRestore> restore;
        QString safetyBackup;
    };
    auto* run = new StateOwnedTasks(*this, {});
    connect(this, &AppState::vaultAboutToChange, run, [run] { run->deleteLater(); });
    m_restoring = true;
    Q_EMIT restoringChanged();
    run->tasks().run<Prepared>(
        [vault, backupPath, vaultPath, keep, stop] {
            // The backup is checked before anything else is done; a copy that is never put in
            // place goes with the last owner of the plan.
            auto restore = std::make_shared<ledra::VaultBackups::PreparedRestore>(
                ledra::LedraVault::prepareRestore(backupPath, vaultPath));
            const QString safety = vault->createRollingBackup(keep, std::nullopt, stop);
            return Prepared{std::move(restore), safety};
        },
        [this, run, stop, backupName = QFileInfo(backupPath).fileName()](BackgroundResult<Prepared> result) {
            run->deleteLater();
            m_restoring = false;
            Q_EMIT restoringChanged();
            if (!result.succeeded()) {
                if (!stop.stop_requested())
                    setErrorMessage(result.errorMessage);
                return;
            }
            finishRestore(std::move(*result.value->restore), backupName, result.value->safetyBackup);
        });
}

void AppState::finishRestore(ledra::VaultBackups::PreparedRestore prepared, const QString& backupName,
                             const QString& safetyBackup) {
    const QString vaultPath = prepared.vaultPath;
    releaseVault();
    std::unique_ptr<ledra::LedraVault> restored;
    std::optional<QString> failure;
    try {
        restored = ledra::LedraVault::finishRestore(std::move(prepared));
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!restored) {
        // The file was not replaced, or replaced whole: either way what is there now is a vault,
        // and it is opened again as it was.
        try {
            attachVault(ledra::LedraVault::openExisting(vaultPath));
        } catch (const std::exception& error) {
            m_vaultName.reset();
            Q_EMIT vaultChanged();
            failure = failure.value_or(QString()) + QLatin1Char(' ') + QStringLiteral("Could not open vault: ") +
                      describe(error);
        }
        setErrorMessage(failure);
        return;
    }
    attachVault(std::move(restored));
    showToast(QStringLiteral("Vault restored from %1. The vault as it was is in %2.")
                  .arg(backupName, QFileInfo(safetyBackup).fileName()));
}

void AppState::checkpointVault() {
    if (!m_vault)
        return;
    try {
        m_vault->checkpointForSingleFileSync();
    } catch (const ledra::DatabaseError&) {
        // Called as the application leaves the foreground or quits, when there is no one to tell.
        // Nothing is lost: committed data stays in the log, and the next checkpoint folds it in.
    }
    recordVaultModificationDate();
}

void AppState::stopWork() {
    m_workStop.request_stop();
    Q_EMIT workStopRequested();
}

void AppState::prepareToQuit() {
    stopWork();
    checkpointVault();
}

bool AppState::isVaultReadOnly() const { return m_vault && m_vault->isReadOnly(); }

std::optional<QString> AppState::readOnlyNote() const {
    if (!isVaultReadOnly())
        return std::nullopt;
    if (m_openElsewhere)
        return QStringLiteral("Read-only: this vault is open in another Quillfen window. Close it there, then open "
                              "the vault again here to make changes.");
    return QStringLiteral("Read-only: the vault file or its folder cannot be written. Once it can be, open the "
                          "vault again to make changes.");
}

void AppState::handleApplicationActivated() {
    const auto path = vaultPath();
    // A vault whose file was moved, renamed or deleted while the program was in the background
    // would take changes that are lost at close; its writes are refused, and this says why first.
    if (path && m_vault->hasMoved()) {
        setErrorMessage(ledra::StorageFailure::vaultMoved(*path));
        return;
    }
    if (!path || !ledra::CloudDriveVaultManager::isURLInCloudDrive(*path, m_preferences.cloudDriveFolder()))
        return;
    const auto modified = fileModificationDate(*path);
    if (!modified || !m_lastSeenVaultModificationDate || m_lastSeenVaultModificationDate->msecsTo(*modified) <= 2000)
        return;
    try {
        attachVault(ledra::LedraVault::openExisting(*path));
        showToast(QStringLiteral("Synced latest changes from Cloud Drive"));
    } catch (const std::exception& error) {
        setErrorMessage(QStringLiteral("Could not open vault: ") + describe(error));
    }
}

void AppState::openAttachmentInPreview(const ledra::DocumentAttachment& attachment) {
    openAttachment(attachment, false);
}

void AppState::revealAttachmentInFinder(const ledra::DocumentAttachment& attachment) {
    openAttachment(attachment, true);
}

void AppState::openLatestAttachment(const QString& transactionId) {
    openLatestAttachmentOf(ledra::AttachmentOwner::transaction(transactionId));
}

void AppState::openLatestSeriesAttachment(const QString& recurringSeriesId) {
    openLatestAttachmentOf(ledra::AttachmentOwner::recurringSeries(recurringSeriesId));
}

void AppState::openLatestAttachmentOf(const ledra::AttachmentOwner& owner) {
    if (!m_vault)
        return;
    std::vector<ledra::DocumentAttachment> attachments;
    try {
        attachments = m_vault->attachments().fetchAttachments(owner);
    } catch (const std::exception& error) {
        // A click that does nothing would look like a missing document; the reason is said.
        setErrorMessage(describe(error));
        return;
    }
    if (attachments.empty())
        return;
    openAttachmentInPreview(attachments.front());
}

void AppState::exportRegisterPanel(const QString& accountId, ledra::StatementFormat format) {
    if (!m_vault)
        return;
    const auto summary = std::find_if(m_accountSummaries.begin(), m_accountSummaries.end(),
                                      [&](const ledra::AccountSummary& s) { return s.id() == accountId; });
    if (summary == m_accountSummaries.end())
        return;
    const QString name = summary->account.name;
    QString proposed = name;
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    proposed += QLatin1Char('.') + ledra::caseName(format);
    const auto path =
        m_savePanel(QStringLiteral("Export ") + name + QStringLiteral(" as ") + ledra::displayName(format), proposed);
    if (!path || path->isEmpty())
        return;
    std::optional<QString> failure;
    try {
        failure = writeUtf8File(*path, m_vault->imports().exportRegister(accountId, format));
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (failure) {
        setErrorMessage(QStringLiteral("Export failed: ") + *failure);
        return;
    }
    showToast(QStringLiteral("Exported ") + QFileInfo(*path).fileName());
}

void AppState::setSavePanel(SavePanel panel) {
    if (panel)
        m_savePanel = std::move(panel);
}

void AppState::openAttachment(const ledra::DocumentAttachment& attachment, bool revealOnly) {
    if (!m_vault)
        return;
    // Writes embedded bytes back first when the file went missing.
    const auto path = m_vault->attachments().fileURL(attachment);
    if (!path || !QFileInfo(*path).isFile()) {
        setErrorMessage(QStringLiteral("Attached file \"") + attachment.originalFileName +
                        QStringLiteral("\" could not be found on disk."));
        return;
    }
    const auto refusal = revealOnly ? m_opener.revealInFolder(*path) : m_opener.openDocument(*path);
    if (refusal)
        setErrorMessage(*refusal);
}

void AppState::openWebAddress(const QUrl& address) {
    if (const auto refusal = m_opener.openWebAddress(address))
        setErrorMessage(*refusal);
}

void AppState::recordVaultModificationDate() {
    const auto path = vaultPath();
    m_lastSeenVaultModificationDate = path ? fileModificationDate(*path) : std::nullopt;
}

// MARK: Live lists

void AppState::startObservations() {
    cancelObservations();
    if (!m_vault)
        return;
    const auto onError = [this](const QString& message) { setErrorMessage(message); };
    m_observations.push_back(m_vault->accounts().observeAccountSummaries(
        m_includeClosedAccounts, this,
        [this](const std::vector<ledra::AccountSummary>& summaries) { setAccountSummaries(summaries); }, onError));
    m_observations.push_back(m_vault->categories().observeCategoryDisplayItems(
        false, this, [this](const std::vector<ledra::CategoryDisplayItem>& items) { setCategories(items); }, onError));
    m_observations.push_back(m_vault->attachments().observeAttachedTransactionIds(
        this, [this](const QSet<QString>& ids) { setAttachedTransactionIds(ids); }, onError));
    m_observations.push_back(m_vault->attachments().observeAttachedSeriesIds(
        this, [this](const QSet<QString>& ids) { setAttachedSeriesIds(ids); }, onError));
    for (const auto& feature : m_featureStates)
        feature->start(*m_vault);
}

void AppState::cancelObservations() {
    for (ledra::ObservationToken& token : m_observations)
        token.cancel();
    m_observations.clear();
    for (const auto& feature : m_featureStates)
        feature->cancel();
}

void AppState::clearLiveLists() {
    setAccountSummaries({});
    setCategories({});
    setClassifications({});
    setAttachedTransactionIds({});
    setAttachedSeriesIds({});
    for (const auto& feature : m_featureStates)
        feature->stop();
}

void AppState::setAccountSummaries(const std::vector<ledra::AccountSummary>& summaries) {
    if (summaries == m_accountSummaries)
        return;
    const auto selectedBefore = selectedAccountSummary();
    m_accountSummaries = summaries;
    Q_EMIT accountSummariesChanged();
    notifySelectedAccountSummaryIfChanged(selectedBefore);
}

void AppState::setIncludeClosedAccounts(bool include) {
    if (include == m_includeClosedAccounts)
        return;
    m_includeClosedAccounts = include;
    Q_EMIT includeClosedAccountsChanged();
}

std::optional<ledra::AccountSummary> AppState::selectedAccountSummary() const {
    if (!m_selection)
        return std::nullopt;
    const auto id = m_selection->accountId();
    if (!id)
        return std::nullopt;
    const auto found = std::find_if(m_accountSummaries.begin(), m_accountSummaries.end(),
                                    [&](const ledra::AccountSummary& summary) { return summary.id() == *id; });
    if (found == m_accountSummaries.end())
        return std::nullopt;
    return *found;
}

void AppState::notifySelectedAccountSummaryIfChanged(const std::optional<ledra::AccountSummary>& before) {
    if (selectedAccountSummary() != before)
        Q_EMIT selectedAccountSummaryChanged();
}

void AppState::setCategories(const std::vector<ledra::CategoryDisplayItem>& categories) {
    if (categories == m_categories)
        return;
    m_categories = categories;
    Q_EMIT categoriesChanged();
}

void AppState::setAttachedTransactionIds(const QSet<QString>& ids) {
    if (ids == m_attachedTransactionIds)
        return;
    m_attachedTransactionIds = ids;
    Q_EMIT attachedTransactionIdsChanged();
}

void AppState::setAttachedSeriesIds(const QSet<QString>& ids) {
    if (ids == m_attachedSeriesIds)
        return;
    m_attachedSeriesIds = ids;
    Q_EMIT attachedSeriesIdsChanged();
}

void AppState::setClassifications(std::vector<ledra::Classification> classifications) {
    if (classifications == m_classifications)
        return;
    m_classifications = std::move(classifications);
    Q_EMIT classificationsChanged();
}

// MARK: Navigation

void AppState::setSelection(std::optional<SidebarDestination> destination) {
    applySelection(std::move(destination), false);
}

void AppState::setRevealedTransactionId(std::optional<QString> transactionId) {
    if (transactionId == m_revealedTransactionId)
        return;
    m_revealedTransactionId = std::move(transactionId);
    Q_EMIT revealedTransactionIdChanged();
}

void AppState::applySelection(std::optional<SidebarDestination> destination, bool traversal) {
    if (destination == m_selection)
        return;
    const auto selectedBefore = selectedAccountSummary();
    const bool pushes = !traversal && m_selection && destination;
    if (pushes) {
        pushCapped(m_backHistory, *m_selection);
        m_forwardHistory.clear();
    }
    m_selection = std::move(destination);
    Q_EMIT selectionChanged();
    if (pushes)
        Q_EMIT historyChanged();
    notifySelectedAccountSummaryIfChanged(selectedBefore);
}

void AppState::goBack() { traverse(m_backHistory, m_forwardHistory); }

void AppState::goForward() { traverse(m_forwardHistory, m_backHistory); }

void AppState::traverse(std::deque<SidebarDestination>& from, std::deque<SidebarDestination>& to) {
    // An entry equal to where we already are would make the button do nothing visible; skip it.
    const size_t sizeBefore = from.size();
    while (!from.empty() && from.back() == m_selection)
        from.pop_back();
    if (from.empty()) {
        if (sizeBefore != 0)
            Q_EMIT historyChanged();
        return;
    }
    SidebarDestination target = from.back();
    from.pop_back();
    if (m_selection)
        pushCapped(to, *m_selection);
    applySelection(std::move(target), true);
    Q_EMIT historyChanged();
}

void AppState::clearHistory() {
    if (m_backHistory.empty() && m_forwardHistory.empty())
        return;
    m_backHistory.clear();
    m_forwardHistory.clear();
    Q_EMIT historyChanged();
}

// MARK: Sheets

void AppState::requestSheet(AppSheet sheet, SheetPayload payload) {
    if (sheet == AppSheet::reconciliation && (!m_vault || !selectedAccountSummary())) {
        setErrorMessage(QStringLiteral("Select an account to reconcile."));
        return;
    }
    if (isShowing(sheet) || (needsVault(sheet) && !m_vault))
        return;
    m_sheetRequests.emplace_back(sheet, std::move(payload));
    Q_EMIT sheetRequested(sheet);
}

void AppState::dismissSheet(AppSheet sheet) {
    const auto found = std::find_if(m_sheetRequests.begin(), m_sheetRequests.end(),
                                    [sheet](const auto& request) { return request.first == sheet; });
    if (found == m_sheetRequests.end())
        return;
    m_sheetRequests.erase(found);
    Q_EMIT sheetDismissed(sheet);
}

bool AppState::isShowing(AppSheet sheet) const { return sheetPayload(sheet).has_value(); }

std::optional<SheetPayload> AppState::sheetPayload(AppSheet sheet) const {
    for (const auto& [kind, payload] : m_sheetRequests)
        if (kind == sheet)
            return payload;
    return std::nullopt;
}

std::vector<AppSheet> AppState::requestedSheets() const {
    std::vector<AppSheet> sheets;
    sheets.reserve(m_sheetRequests.size());
    for (const auto& request : m_sheetRequests)
        sheets.push_back(request.first);
    return sheets;
}

void AppState::dismissVaultSheets() {
    // Newest first, so a sheet opened above another goes before the one it sits on.
    const std::vector<AppSheet> sheets = requestedSheets();
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet)
        if (needsVault(*sheet))
            dismissSheet(*sheet);
}

bool AppState::selectionShowsRegister() const {
    const auto summary = selectedAccountSummary();
    if (!summary)
        return false;
    switch (summary->account.type) {
    case ledra::AccountType::investment:
    case ledra::AccountType::retirement:
    case ledra::AccountType::education:
        return false;
    default:
        return true;
    }
}

void AppState::triggerNewTransaction() {
    if ((!m_selection || !m_selection->isAccount()) && !m_accountSummaries.empty())
        setSelection(SidebarDestination::account(m_accountSummaries.front().account.id));
    if (selectedAccountSummary() && !selectionShowsRegister()) {
        // A portfolio records a trade instead.
        Q_EMIT newTradeRequested();
        return;
    }
    setShowingNewTransactionSheet(selectionShowsRegister());
}

void AppState::setShowingNewTransactionSheet(bool showing) {
    if (showing == m_showingNewTransactionSheet)
        return;
    if (showing && !m_newTransactionGuard) {
        // Lowered as soon as the user is somewhere no register can answer it.
        m_newTransactionGuard = connect(this, &AppState::selectionChanged, this, [this] {
            if (m_showingNewTransactionSheet && !selectionShowsRegister())
                setShowingNewTransactionSheet(false);
        });
    }
    m_showingNewTransactionSheet = showing;
    Q_EMIT showingNewTransactionSheetChanged();
}

void AppState::handleAccountDeleted(const QString& accountId) {
    const SidebarDestination deleted = SidebarDestination::account(accountId);
    const auto strip = [&](std::deque<SidebarDestination>& history) {
        const auto before = history.size();
        history.erase(std::remove(history.begin(), history.end(), deleted), history.end());
        return history.size() != before;
    };
    const bool backChanged = strip(m_backHistory);
    const bool forwardChanged = strip(m_forwardHistory);
    if (m_selection == deleted) {
        // Leaving the deleted account must not put it on the back history.
        applySelection(SidebarDestination(SidebarDestination::Kind::accountsOverview), true);
        m_forwardHistory.clear();
        Q_EMIT historyChanged();
    } else if (backChanged || forwardChanged) {
        Q_EMIT historyChanged();
    }
    if (const auto editing = sheetPayload(AppSheet::editAccount); editing && editing->accountId == accountId)
        dismissSheet(AppSheet::editAccount);
}

void AppState::acceptAgreement() {
    const bool firstAcceptance = !hasAcceptedAgreement();
    m_preferences.setAcceptedAgreementVersion(QString::fromLatin1(kAgreementVersion));
    m_preferences.sync();
    dismissSheet(AppSheet::agreement);
    promptOnboardingIfNeeded();
    if (!firstAcceptance)
        return;
    Q_EMIT agreementAccepted();
    // What the launch held back until now.
    if (m_bootstrapped)
        startLaunchNetworkWork();
}

void AppState::declineAgreement() {
    dismissSheet(AppSheet::agreement);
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
        if (m_toastMessage == text)
            clearToast();
    });
}

void AppState::clearToast() {
    if (!m_toastMessage && !m_toastShowsUndo)
        return;
    m_toastMessage.reset();
    m_toastShowsUndo = false;
    Q_EMIT toastChanged();
}

void AppState::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

// MARK: Bulk undo

void AppState::pushBulkUndo(const ledra::AutoCategorizationUndoBatch& batch) {
    // Rules saved for vendors whose transactions already had the category still need their undo.
    if (batch.snapshots.empty() && batch.createdRuleIds.empty())
        return;
    m_bulkUndoStack.push_back(batch);
    while (m_bulkUndoStack.size() > static_cast<size_t>(kBulkUndoLimit))
        m_bulkUndoStack.pop_front();
    Q_EMIT bulkUndoStackChanged();
}

void AppState::undoLastAutoCategorization() {
    if (!m_vault || m_bulkUndoStack.empty())
        return;
    const ledra::AutoCategorizationUndoBatch batch = m_bulkUndoStack.back();
    m_bulkUndoStack.pop_back();
    Q_EMIT bulkUndoStackChanged();
    try {
        const int restored = m_vault->imports().undoAutoCategorization(batch);
        showToast(QStringLiteral("Restored ") + countedNoun(restored, QStringLiteral("transaction")));
    } catch (const std::exception& error) {
        m_bulkUndoStack.push_back(batch);
        Q_EMIT bulkUndoStackChanged();
        setErrorMessage(describe(error));
    }
}

// MARK: Update check

int AppState::maxInstalledTaxYear(std::optional<int> newestScheduleYear) {
    return std::max(newestScheduleYear.value_or(kBuiltInTaxYear), kBuiltInTaxYear);
}

void AppState::checkForUpdates(bool userInitiated) {
    if (m_isCheckingForUpdates) {
        if (userInitiated)
            requestSheet(AppSheet::updateCheck);
        return;
    }
    m_isCheckingForUpdates = true;
    Q_EMIT isCheckingForUpdatesChanged();
    if (userInitiated)
        requestSheet(AppSheet::updateCheck);

    // Until installed tax schedules can be read, the built-in tables are the newest there are.
    const int maxYear = maxInstalledTaxYear(std::nullopt);
    QPointer<AppState> guard(this);
    m_runUpdateCheck(maxYear, [guard, userInitiated](const UpdateCheckOutcome& outcome) {
        if (guard)
            guard->finishUpdateCheck(outcome, userInitiated);
    });
}

void AppState::finishUpdateCheck(const UpdateCheckOutcome& outcome, bool userInitiated) {
    // A runner that reports twice must not disturb a later check.
    if (!m_isCheckingForUpdates)
        return;
    m_isCheckingForUpdates = false;
    Q_EMIT isCheckingForUpdatesChanged();
    if (m_updateCheckOutcome != outcome) {
        m_updateCheckOutcome = outcome;
        Q_EMIT updateCheckOutcomeChanged();
    }
    if (userInitiated) {
        requestSheet(AppSheet::updateCheck);
        return;
    }
    const auto* available = outcome.asUpdateAvailable();
    if (available && available->manifest.version != m_preferences.skippedVersion() && !isShowing(AppSheet::agreement) &&
        !isShowing(AppSheet::onboardingWizard))
        requestSheet(AppSheet::updateCheck);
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
