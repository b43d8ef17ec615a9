/*
 * Words the state of the update check for a view and passes the user's choices on to AppState. It
 * keeps no copy of the result: every getter reads AppState anew, and changed() tells the view to
 * ask again. phase() picks the header, while the optional getters give a value only when the
 * outcome has the matching kind and field. Actions that finish the dialogue emit
 * dismissRequested() and leave the closing to the receiver.
 */
#include "ViewModels/Shell/UpdateCheckViewModel.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/RemoteVersionManifest.h"
#include "App/UpdateChecker.h"
#include "Models/Values/LocalDate.h"

namespace quillfen {

namespace {

// Treats an empty manifest field like an absent one, so callers have a single test for whether to
// show a line.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Both the running flag and the outcome feed phase(), so both are forwarded to the same signal.
UpdateCheckViewModel::UpdateCheckViewModel(AppState& state, QObject* parent) : QObject(parent), m_state(state) {
    connect(&m_state, &AppState::isCheckingForUpdatesChanged, this, &UpdateCheckViewModel::changed);
    connect(&m_state, &AppState::updateCheckOutcomeChanged, this, &UpdateCheckViewModel::changed);
}

// A running check wins over any outcome still held from an earlier one. Failure is what remains
// once the other kinds are ruled out, so a further kind of outcome would need its own test before
// the last line.
UpdateCheckViewModel::Phase UpdateCheckViewModel::phase() const {
    if (m_state.isCheckingForUpdates())
        return Phase::checking;
    const auto& outcome = m_state.updateCheckOutcome();
    if (!outcome)
        return Phase::nothingYet;
    if (outcome->asUpToDate())
        return Phase::upToDate;
    if (outcome->asUpdateAvailable())
        return Phase::updateAvailable;
    return Phase::failed;
}

QString UpdateCheckViewModel::headerIcon() const {
    switch (phase()) {
    case Phase::checking:
        return QStringLiteral("arrow.triangle.2.circlepath.circle.fill");
    case Phase::nothingYet:
        return QStringLiteral("arrow.down.circle");
    case Phase::upToDate:
        return QStringLiteral("checkmark.seal.fill");
    case Phase::updateAvailable:
        return QStringLiteral("arrow.down.circle.fill");
    case Phase::failed:
        return QStringLiteral("wifi.slash");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets a compiler
    // warn when a new phase has no icon.
    return {};
}

QString UpdateCheckViewModel::headerTitle() const {
    switch (phase()) {
    case Phase::checking:
        return QStringLiteral("Checking for Updates\u2026");
    case Phase::nothingYet:
        return QStringLiteral("Check for Updates");
    case Phase::upToDate:
        return QStringLiteral("Quillfen is Up to Date");
    case Phase::updateAvailable:
        return QStringLiteral("A New Version of Quillfen is Available");
    case Phase::failed:
        return QStringLiteral("Update Check Unavailable");
    }
    return {};
}

QString UpdateCheckViewModel::currentVersionLine() {
    return QStringLiteral("Current version: Quillfen ") + UpdateChecker::currentAppVersion() +
           QStringLiteral(" (Build ") + QString::number(UpdateChecker::currentBuildNumber()) + QStringLiteral(")");
}

// Shows host and path only; the scheme and any query are left out. The address is worked out from
// the current preference at each call.
QString UpdateCheckViewModel::checkingLine() const {
    const QUrl manifest = UpdateChecker::manifestUrlForHost(m_state.preferences().updateHost());
    return QStringLiteral("Checking ") + manifest.host() + manifest.path() + QStringLiteral("\u2026");
}

bool UpdateCheckViewModel::canCheckAgain() const { return !m_state.isCheckingForUpdates(); }

// The pointer belongs to the outcome held by AppState and is null for any other kind. Ask again
// after changed() instead of keeping it. Unlike phase(), it does not look at whether a check is
// running.
const UpdateCheckOutcome::UpToDate* UpdateCheckViewModel::upToDate() const {
    const auto& outcome = m_state.updateCheckOutcome();
    return outcome ? outcome->asUpToDate() : nullptr;
}

const UpdateCheckOutcome::UpdateAvailable* UpdateCheckViewModel::available() const {
    const auto& outcome = m_state.updateCheckOutcome();
    return outcome ? outcome->asUpdateAvailable() : nullptr;
}

std::optional<QString> UpdateCheckViewModel::failureMessage() const {
    const auto& outcome = m_state.updateCheckOutcome();
    const auto* failed = outcome ? outcome->asFailed() : nullptr;
    if (!failed)
        return std::nullopt;
    return failed->message;
}

// A newer tax year is reported only along with an up-to-date result. A year of 2027 puts 2027 at
// the start of the title.
std::optional<QString> UpdateCheckViewModel::taxSupplementTitle() const {
    const auto* current = upToDate();
    if (!current || !current->newerTaxYear)
        return std::nullopt;
    return QString::number(*current->newerTaxYear) + QStringLiteral(" IRS Tax Table Supplement Available");
}

// Needs the address as well as the year, so a title may come without anything to open.
std::optional<QUrl> UpdateCheckViewModel::taxTableAddress() const {
    const auto* current = upToDate();
    if (!current || !current->newerTaxYear || !current->taxTableURL)
        return std::nullopt;
    // The checker admits only https; asking again keeps any other address from reaching the
    // browser whatever produced the outcome.
    return RemoteVersionManifest::openableAddress(current->taxTableURL->toString());
}

// Version 2.1 with build 40 reads "Version 2.1 (Build 40)"; without a build the brackets are left
// out.
std::optional<QString> UpdateCheckViewModel::availableVersionTitle() const {
    const auto* update = available();
    if (!update)
        return std::nullopt;
    QString title = QStringLiteral("Version ") + update->manifest.version;
    if (update->manifest.build)
        title += QStringLiteral(" (Build ") + QString::number(*update->manifest.build) + QStringLiteral(")");
    return title;
}

// No date, or an empty one, drops the whole line, so "Released" never stands alone.
std::optional<QString> UpdateCheckViewModel::releasedLine() const {
    const auto* update = available();
    if (!update)
        return std::nullopt;
    const auto date = nonEmpty(update->manifest.releaseDate);
    if (!date)
        return std::nullopt;
    // A day the manifest writes as 2026-03-01 shows in the one short date form used everywhere;
    // any other text as it stands.
    const std::optional<ledra::LocalDate> day = ledra::LocalDate::fromIsoString(*date);
    return QStringLiteral("Released ") + (day ? day->formattedShort() : *date);
}

std::optional<QString> UpdateCheckViewModel::releaseNotes() const {
    const auto* update = available();
    return update ? nonEmpty(update->manifest.releaseNotes) : std::nullopt;
}

std::optional<QString> UpdateCheckViewModel::checksum() const {
    const auto* update = available();
    return update ? nonEmpty(update->manifest.sha256) : std::nullopt;
}

// The version is stored only while an update is on offer, but the dismissal is sent either way, so
// the button always closes.
void UpdateCheckViewModel::skipThisVersion() {
    if (const auto* update = available())
        m_state.preferences().setSkippedVersion(update->manifest.version);
    Q_EMIT dismissRequested();
}

void UpdateCheckViewModel::later() { Q_EMIT dismissRequested(); }

// When the manifest yields no usable address nothing is opened, and the dismissal still follows.
void UpdateCheckViewModel::openDownloadPage() {
    if (const auto* update = available())
        if (const auto address = update->manifest.downloadAddress())
            m_state.openWebAddress(*address);
    Q_EMIT dismissRequested();
}

void UpdateCheckViewModel::checkAgain() { m_state.checkForUpdates(true); }

void UpdateCheckViewModel::close() { Q_EMIT dismissRequested(); }

// Sends no dismissal, unlike openDownloadPage(). Going through taxTableAddress() applies its
// address check here too.
void UpdateCheckViewModel::openTaxTable() {
    if (const auto address = taxTableAddress())
        m_state.openWebAddress(*address);
}

} // namespace quillfen
