// Staging the workbench's statements into the review queue, with their files archived, and the
// saved PDF statement profiles.
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "App/StateOwnedTasks.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

namespace quillfen {

// What the background job knows of one statement: copies of the entry's id, its file and its
// parsed content, so the job reads nothing from m_entries. The id is carried along because
// recordStaging finds the entry by it afterwards.
struct PDFStatementWorkbenchModel::StagingPayload {
    QString entryId;
    QString fileName;
    QUrl fileURL;
    ledra::ParsedStatement statement;
    QString extractedText;
};

// Attaches the statement's file, unlinked, with its page texts; false when the file can no longer
// be read or the attachment cannot be stored (the toast then names the file).
bool PDFStatementWorkbenchModel::archiveStatementFile(ledra::AttachmentService& attachments,
                                                      const StagingPayload& payload) {
    // For a URL that is not a local file toLocalFile gives an empty path, so the open fails and
    // the result is false.
    QFile file(payload.fileURL.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a read error and does not report the error itself.
    // Without this check a file cut short could be stored as if it were whole.
    if (file.error() != QFileDevice::NoError)
        return false;
    // By this point the statement is already in the review queue, so an attachment that cannot be
    // stored is turned into false. The run then goes on, where a throwing stageStatement would end
    // it.
    try {
        (void)attachments.attachFileData(bytes, payload.fileName, std::nullopt, std::nullopt, std::nullopt,
                                         payload.extractedText, false);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// What a run hands back to the main thread. The counts are sums over the statements staged before
// the end or the first failure, so they hold good even when failure is set.
struct PDFStatementWorkbenchModel::StagingOutcome {
    quint64 generation = 0;
    // The entries whose statement reached the review queue, in batch order.
    std::vector<QString> stagedEntryIds;
    int stagedItems = 0;
    int matched = 0;
    int duplicates = 0;
    // Files of statements that were staged but could not be archived; the ids of those statements
    // are in stagedEntryIds as well.
    std::vector<QString> unarchivedFileNames;
    // The sentence of the statement that could not be staged; the run stopped there.
    std::optional<QString> failure;
};

// MARK: Staging

ledra::ParsedStatement PDFStatementWorkbenchModel::stagingStatement(const BatchStatementEntry& batchEntry,
                                                                    bool isCreditCard, const ledra::Account& account) {
    ledra::ParsedStatement statement = batchEntry.extracted.toParsedStatement(isCreditCard);
    // The chosen account decides the currency, replacing whatever the conversion put there.
    statement.currencyCode = account.currencyCode;
    return statement;
}

// Copies the stageable entries on the main thread, stages and archives them one after another in a
// background job, then reports back on the main thread through recordStaging, a toast and a change
// of selection. The model may be destroyed while the job runs, so neither lambda captures it
// directly.
void PDFStatementWorkbenchModel::stageAllIncludedStatements() {
    if (!canStage())
        return;
    const std::optional<ledra::Account> account = selectedAccount();
    if (!account)
        return;

    // Everything the job needs is copied now: edits made while it runs do not reach the vault.
    std::vector<StagingPayload> payloads;
    const bool card = isCreditCardStyle();
    for (const BatchStatementEntry& candidate : m_entries) {
        // Entries already staged are left out, so a later run takes only the rest. If the second
        // of three statements failed, the first is marked staged and the next run carries two
        // payloads.
        if (!candidate.isStageable() || candidate.isStaged)
            continue;
        payloads.push_back({candidate.id, candidate.fileName, candidate.fileURL,
                            stagingStatement(candidate, card, *account), candidate.fullExtractedText()});
    }
    // The old error and the old progress go before the staging flag is raised, so the counts
    // already belong to this run when it shows.
    setErrorMessage(std::nullopt);
    m_stagingCompletedCount = 0;
    m_stagingTotalCount = static_cast<int>(payloads.size());
    setStaging(true);

    // The job gets plain pointers and copies instead of this. Both services have to stay valid
    // until the job has ended.
    ledra::ImportService* imports = &m_vault->imports();
    ledra::AttachmentService* attachments = &m_vault->attachments();
    const bool archive = m_archivePDFInVault;
    const QString accountId = account->id;
    // Identifies the batch the run belongs to. Progress and outcome bring it back, and they are
    // counted only while it still equals m_batchGeneration.
    const quint64 generation = m_batchGeneration;
    AppState* state = &m_state;
    const QPointer<PDFStatementWorkbenchModel> guard(this);

    std::function<StagingOutcome()> work = [payloads = std::move(payloads), imports, attachments, archive, accountId,
                                            generation, state, guard] {
        StagingOutcome outcome;
        outcome.generation = generation;
        int done = 0;
        for (const StagingPayload& payload : payloads) {
            // Staging comes before archiving, so a file is attached only for a statement that
            // reached the queue. The entry's id is added after stageStatement has returned, which
            // keeps a statement that threw out of the list.
            try {
                const ledra::StageImportResult result =
                    imports->stageStatement(payload.statement, accountId, payload.fileName);
                outcome.stagedItems += static_cast<int>(result.stagedCount);
                outcome.matched += static_cast<int>(result.autoMatchedCount);
                outcome.duplicates += static_cast<int>(result.skippedDuplicateCount);
                outcome.stagedEntryIds.push_back(payload.entryId);
            } catch (const std::exception& error) {
                outcome.failure = errorDescription(error);
                // The payloads after the failed one are not tried, but what was done before it is
                // still returned. With three payloads and a throw on the second, the outcome holds
                // one id and the failure's sentence.
                break;
            }
            if (archive && !archiveStatementFile(*attachments, payload))
                outcome.unarchivedFileNames.push_back(payload.fileName);
            // A statement whose file could not be archived counts as done too, because it is in
            // the queue.
            ++done;
            // Progress goes by way of the state, which outlives the sheet; the pointer to the
            // model is looked at only there, on the main thread.
            QMetaObject::invokeMethod(
                state,
                [guard, generation, done] {
                    if (guard)
                        guard->setStagingProgress(generation, done);
                },
                Qt::QueuedConnection);
        }
        return outcome;
    };

    // Copied out of the model so that it can still be called once the model is gone.
    const std::function<void()> onStaged = m_onStaged;
    auto* run = new StateOwnedTasks(m_state, m_stagingExecutor);
    std::function<void(BackgroundResult<StagingOutcome>)> deliver = [guard, state, onStaged, generation,
                                                                     run](BackgroundResult<StagingOutcome> result) {
        // This callback is run by the object's own tasks, so deleting it at once would destroy it
        // under the running call. deleteLater puts that off until control is back in the event
        // loop.
        run->deleteLater();
        StagingOutcome outcome;
        // There is no value when the job itself ended in an error. An outcome with no staged
        // entries and that error then takes the same path as a statement's failure.
        if (result.value) {
            outcome = std::move(*result.value);
        } else {
            outcome.generation = generation;
            outcome.failure = result.errorMessage;
        }
        // Recorded before the toast is built, because stagingToast reads the totals that
        // recordStaging adds to.
        if (guard)
            guard->recordStaging(outcome);
        if (outcome.failure) {
            // The sheet shows the failure itself; once it has closed, the main window does.
            if (!guard)
                state->setErrorMessage(*outcome.failure);
            // A failed run ends here, without toast, change of selection or close request, so an
            // open sheet stays open with its staged entries marked.
            return;
        }
        // With the model alive the toast gives the totals of the batch's recorded runs, otherwise
        // those of this run alone. If a first run staged 10 items before failing and a second
        // staged 5, the model's toast counts 15.
        state->showToast(guard ? guard->stagingToast()
                               : stagingToastText(outcome.stagedItems, static_cast<int>(outcome.stagedEntryIds.size()),
                                                  outcome.matched, outcome.duplicates, outcome.unarchivedFileNames));
        state->setSelection(SidebarDestination(SidebarDestination::Kind::statementsToRead));
        if (onStaged)
            onStaged();
        // The pointer is looked at again because the calls just made, onStaged among them, could
        // have led to the model's deletion.
        if (guard)
            Q_EMIT guard->closeRequested();
    };
    run->tasks().run<StagingOutcome>(std::move(work), std::move(deliver));
}

void PDFStatementWorkbenchModel::setStagingProgress(quint64 generation, int completed) {
    // Progress calls are queued, so one may arrive after the run was recorded or another batch
    // begun. Such a call is dropped, as is one that changes nothing.
    if (!m_isStaging || generation != m_batchGeneration || completed == m_stagingCompletedCount)
        return;
    m_stagingCompletedCount = completed;
    Q_EMIT stagingChanged();
}

void PDFStatementWorkbenchModel::recordStaging(const StagingOutcome& outcome) {
    // A run of an earlier batch marks and counts nothing in this one.
    if (outcome.generation == m_batchGeneration) {
        // An id that no longer has an entry is passed over, though its items still count in the
        // totals below.
        for (const QString& entryId : outcome.stagedEntryIds)
            if (BatchStatementEntry* staged = mutableEntry(entryId)) {
                staged->isStaged = true;
                Q_EMIT entryChanged(entryId);
            }
        // The totals are added to, not replaced, so that a run after a failure continues the sums
        // of the one before.
        m_stagedItemCount += outcome.stagedItems;
        m_stagedStatementCount += static_cast<int>(outcome.stagedEntryIds.size());
        m_matchedCount += outcome.matched;
        m_duplicateCount += outcome.duplicates;
        m_unarchivedFileNames.insert(m_unarchivedFileNames.end(), outcome.unarchivedFileNames.begin(),
                                     outcome.unarchivedFileNames.end());
        // Assigned rather than added: this count belongs to the single run and is measured against
        // m_stagingTotalCount.
        m_stagingCompletedCount = static_cast<int>(outcome.stagedEntryIds.size());
    }
    if (outcome.failure)
        setErrorMessage(*outcome.failure);
    // Done for a failed run and for one of an earlier batch as well, so the flag raised in
    // stageAllIncludedStatements comes down either way.
    setStaging(false);
    Q_EMIT batchViewChanged();
}

QString PDFStatementWorkbenchModel::stagingToast() const {
    return stagingToastText(m_stagedItemCount, m_stagedStatementCount, m_matchedCount, m_duplicateCount,
                            m_unarchivedFileNames);
}

// Works from its arguments alone, so the delivery can build the text without a model. The staged
// part is always there and the others only when they have something to say: 3 matched, 0
// duplicates and no file names give two parts, the second being "3 matched".
QString PDFStatementWorkbenchModel::stagingToastText(int stagedItems, int statements, int matched, int duplicates,
                                                     const std::vector<QString>& unarchivedFileNames) {
    QStringList parts;
    parts << QStringLiteral("Staged %1 from %2")
                 .arg(countedNoun(stagedItems, "item"), countedNoun(statements, "statement"));
    if (matched > 0)
        parts << QStringLiteral("%1 matched").arg(matched);
    if (duplicates > 0)
        parts << QStringLiteral("%1 skipped").arg(countedNoun(duplicates, "duplicate"));
    if (!unarchivedFileNames.empty()) {
        QStringList names(unarchivedFileNames.begin(), unarchivedFileNames.end());
        parts << QStringLiteral("Could not archive ") + names.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" • "));
}

// MARK: Profiles

void PDFStatementWorkbenchModel::beginSaveProfile() {
    const BatchStatementEntry* active = activeEntry();
    // Without an active entry or a detected institution the suggested name is empty, and
    // canSaveProfile refuses it until something is typed.
    const std::optional<QString> institution = active ? active->extracted.detectedInstitution : std::nullopt;
    setProfileNameToSave(institution && !institution->isEmpty()
                             ? *institution + QLatin1Char(' ') + ledra::displayName(m_accountStyle)
                             : QString());
    setShowingSaveProfilePopover(true);
}

bool PDFStatementWorkbenchModel::canSaveProfile() const { return !m_profileNameToSave.trimmed().isEmpty(); }

// Returns a request only when saving would overwrite a profile other than the selected one; an
// empty result means that no question is needed.
std::optional<ConfirmationRequest> PDFStatementWorkbenchModel::profileReplaceConfirmation() const {
    // The import service stores the name trimmed and replaces a profile of exactly that name.
    const QString name = m_profileNameToSave.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    for (const ledra::PDFStatementProfile& stored : m_savedProfiles) {
        if (stored.name != name)
            continue;
        // Saving under the selected profile's own name updates that profile, so nothing is asked.
        if (m_selectedProfileId && stored.id == *m_selectedProfileId)
            return std::nullopt;
        return ConfirmationRequest{
            QStringLiteral("Replace Profile?"),
            QStringLiteral("A PDF profile named “%1” already exists. Saving replaces its settings with the current "
                           "ones.")
                .arg(stored.name),
            QStringLiteral("Replace")};
    }
    return std::nullopt;
}

// Returns false and changes nothing when the name is blank, no vault is there or a replacement has
// not been confirmed. The caller can get the question from profileReplaceConfirmation and call
// again with true.
bool PDFStatementWorkbenchModel::saveProfile(bool replaceConfirmed) {
    if (!canSaveProfile() || !m_vault)
        return false;
    if (profileReplaceConfirmation() && !replaceConfirmed)
        return false;
    const BatchStatementEntry* active = activeEntry();
    ledra::PDFStatementProfile profile;
    profile.id = newEntityId();
    profile.name = m_profileNameToSave;
    profile.institutionKeyword =
        active && active->extracted.detectedInstitution ? *active->extracted.detectedInstitution : QString();
    profile.accountStyle = m_accountStyle;
    profile.invertSigns = m_invertAllSigns;
    profile.hasRunningBalanceColumn = m_hasRunningBalanceCol;
    profile.defaultAccountId = m_selectedAccountId;
    profile.createdAt = QDateTime::currentDateTimeUtc();

    bool saved = false;
    try {
        // Id and name are read from the profile the service returns, not from the draft: the name
        // comes back trimmed, and a profile of that name may have been replaced.
        const ledra::PDFStatementProfile stored = m_vault->imports().savePDFProfile(profile);
        // The list is read again before the selection is set, so that the chosen id can be found
        // in it.
        reloadProfiles();
        // The stored profile holds the settings in force, so choosing it changes none of them and
        // the rows the user corrected stay as they are.
        setSelectedProfileIdQuietly(stored.id);
        m_state.showToast(QStringLiteral("Saved PDF profile “%1”").arg(stored.name));
        saved = true;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
    }
    // The popover closes after a failure too; the reason stays in the error message.
    setShowingSaveProfilePopover(false);
    return saved;
}

void PDFStatementWorkbenchModel::deleteProfile(const QString& profileId) {
    if (!m_vault)
        return;
    try {
        m_vault->imports().deletePDFProfile(profileId);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        // After a failed delete the selection and the list stay as they were.
        return;
    }
    // The selection is cleared before the list is read again, so it does not name a profile that
    // has left it. With nothing selected the comparison is false.
    if (m_selectedProfileId == profileId)
        setSelectedProfileIdQuietly(std::nullopt);
    reloadProfiles();
}

void PDFStatementWorkbenchModel::reloadProfiles() {
    // Stays empty without a vault or after a failed fetch, which then empties the saved list too.
    std::vector<ledra::PDFStatementProfile> profiles;
    if (m_vault) {
        try {
            profiles = m_vault->imports().fetchPDFProfiles();
        } catch (const std::exception& error) {
            // The picker then offers no profile; the line says why.
            setErrorMessage(errorDescription(error));
        }
    }
    // An unchanged list sends no signal.
    if (profiles == m_savedProfiles)
        return;
    m_savedProfiles = std::move(profiles);
    Q_EMIT savedProfilesChanged();
}

} // namespace quillfen
