/*
 * Keeps the tab, year and form-type choices of the tax hub and answers questions about the
 * snapshot held by TaxHubState. The setters emit changed() only on a real change, and snapshot
 * updates are forwarded through the same signal, so views need one connection. Year-based answers
 * are worked out on each call from the chosen year, the snapshot and the injected date. Results
 * coming back from other screens either move the year selection, show a toast through AppState, or
 * both.
 */
#include "ViewModels/Tax/TaxHubViewModel.h"

#include "App/AppState.h"
#include "App/Tax/TaxHubState.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace quillfen {

using ledra::TaxFormRecord;

QString rawText(TaxHubTab tab) {
    switch (tab) {
    case TaxHubTab::overview:
        return QStringLiteral("Overview & Trends");
    case TaxHubTab::formsVault:
        return QStringLiteral("Tax Forms Vault");
    case TaxHubTab::optimizer:
        return QStringLiteral("Optimizer & Brackets");
    }
    return {};
}

// Matches by comparing with rawText, so the two directions cannot drift apart. The match is exact
// and case-sensitive: after a title is changed, text kept from the old title yields no tab.
std::optional<TaxHubTab> taxHubTab(const QString& text) {
    for (const TaxHubTab tab : {TaxHubTab::overview, TaxHubTab::formsVault, TaxHubTab::optimizer})
        if (rawText(tab) == text)
            return tab;
    return std::nullopt;
}

TaxHubViewModel::TaxHubViewModel(AppState& state, ledra::LedraVault& vault, TodayProvider today, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_taxState(state.feature<TaxHubState>()),
      m_today(std::move(today)) {
    // Signal is connected to signal, so a new snapshot reaches the views as changed() without a
    // slot between. The state object is held by reference and must outlive this model.
    connect(&m_taxState, &TaxHubState::taxHubSnapshotChanged, this, &TaxHubViewModel::changed);
}

const ledra::TaxHubSnapshot& TaxHubViewModel::snapshot() const { return m_taxState.snapshotInUse(); }

void TaxHubViewModel::setSelectedTab(TaxHubTab tab) {
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

// Two empty optionals compare equal, so choosing "All Years" again emits nothing.
void TaxHubViewModel::setSelectedYear(std::optional<std::int64_t> year) {
    if (year == m_year)
        return;
    m_year = year;
    Q_EMIT changed();
}

void TaxHubViewModel::setFormTypeFilter(std::optional<ledra::TaxFormType> filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

// Falls through three sources in order of preference. Taking the last trend as the newest year
// relies on multiYearTrends being sorted by ascending year: trends for 2023, 2024 and 2025 give
// 2025.
std::int64_t TaxHubViewModel::effectiveSingleYear() const {
    if (m_year)
        return *m_year;
    const auto& shot = snapshot();
    if (!shot.multiYearTrends.empty())
        return shot.multiYearTrends.back().taxYear;
    // Years with a stored schedule are passed along so that they count as having a table, besides
    // the built-in ones.
    std::vector<std::int64_t> storedYears;
    for (const ledra::TaxBracketSchedule& schedule : shot.schedules)
        storedYears.push_back(schedule.taxYear);
    return ledra::TaxIntelligenceService::yearInForce(m_today(), storedYears);
}

// Unlike effectiveSingleYear, this ignores the trends: with data only up to 2023 and no year
// chosen, a new form is still proposed for the current filing season.
std::int64_t TaxHubViewModel::newFormYear() const {
    return m_year ? *m_year : ledra::TaxIntelligenceService::filingSeasonYear(m_today());
}

// The result always differs from the year in force. On 10 March 2026 the season is 2025: if 2024
// is in force the answer is 2025, and if 2025 is in force it is 2026. On 1 June 2026, with season
// and year in force both 2026, it is 2025.
std::int64_t TaxHubViewModel::otherYear() const {
    const ledra::LocalDate today = m_today();
    const std::int64_t season = ledra::TaxIntelligenceService::filingSeasonYear(today);
    if (effectiveSingleYear() != season)
        return season;
    return season == today.year ? today.year - 1 : today.year;
}

ledra::TaxYearComputedSummary TaxHubViewModel::activeSummary() const { return summaryFor(effectiveSingleYear()); }

ledra::TaxYearComputedSummary TaxHubViewModel::summaryFor(std::int64_t year) const {
    const auto& summaries = snapshot().summariesByYear;
    if (const auto found = summaries.find(year); found != summaries.end())
        return found->second;
    ledra::TaxYearProfile profile;
    profile.taxYear = year;
    profile.filingStatus = ledra::TaxFilingStatus::marriedFilingJointly;
    profile.effectiveStateRatePct = 4.95;
    profile.updatedAt = QDateTime::currentDateTimeUtc();
    return ledra::TaxIntelligenceService::computeYearSummary(
        year, profile, ledra::TaxIntelligenceService::builtInDefaultSchedule(year, profile.filingStatus), {},
        ledra::MoneyAmount::zero(), ledra::MoneyAmount::zero(), false, ledra::MoneyAmount::zero());
}

// Uses the chosen year itself and not effectiveSingleYear, so "All Years" lists forms of every
// year. The two filters are independent, and a form must pass both that are set.
std::vector<TaxFormRecord> TaxHubViewModel::filteredForms() const {
    std::vector<TaxFormRecord> forms;
    for (const TaxFormRecord& form : snapshot().allForms) {
        if (m_year && form.taxYear != *m_year)
            continue;
        if (m_filter && form.formType != *m_filter)
            continue;
        forms.push_back(form);
    }
    return forms;
}

// Moves to the newest imported year: 2023, 2025 and 2024 select 2025. The empty check is required,
// since max_element would return end() and dereferencing that is undefined. No toast here, because
// the workbench shows its own.
void TaxHubViewModel::workbenchImported(const std::vector<std::int64_t>& years) {
    if (!years.empty())
        setSelectedYear(*std::max_element(years.begin(), years.end()));
}

void TaxHubViewModel::newFormSaved(const TaxFormRecord& form) {
    // Selecting the form's year brings it into the list, unless the type filter excludes it.
    setSelectedYear(form.taxYear);
    // The three texts go into one arg() call, which fills the places in a single pass. With
    // chained calls, an issuer name containing "%1" or the like could itself be substituted.
    m_state.showToast(QStringLiteral("Saved %1 %2 from %3")
                          .arg(QString::number(form.taxYear), ledra::shortLabel(form.formType), form.issuerName),
                      false);
}

void TaxHubViewModel::formUpdated(const TaxFormRecord& form) {
    m_state.showToast(
        QStringLiteral("Updated %1 %2").arg(QString::number(form.taxYear), ledra::shortLabel(form.formType)), false);
}

void TaxHubViewModel::bracketScheduleSaved(const QString& message) { m_state.showToast(message, false); }

void TaxHubViewModel::taxPackageInstalled(const ledra::TaxPackageImportResult& result) {
    if (!result.coveredYears.empty())
        setSelectedYear(*std::max_element(result.coveredYears.begin(), result.coveredYears.end()));
    QStringList years;
    for (const std::int64_t year : result.coveredYears)
        years << QString::number(year);
    // The noun follows the number of schedules and not of years, as one year may have several: 2
    // schedules covering 2026 read "2 tax schedules for 2026".
    const QString noun = result.installedScheduleCount == 1 ? QStringLiteral(" tax schedule for ")
                                                            : QStringLiteral(" tax schedules for ");
    m_state.showToast(QStringLiteral("Installed ") + QString::number(result.installedScheduleCount) + noun +
                          years.join(QStringLiteral(", ")),
                      false);
}

// The toast comes after the delete, so a thrown error returns before anything is claimed. Nothing
// is emitted here: the list follows once TaxHubState reports a changed snapshot.
bool TaxHubViewModel::deleteForm(const TaxFormRecord& form) {
    try {
        m_vault.taxHub().deleteFormRecord(form.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return false;
    }
    m_state.showToast(
        QStringLiteral("Removed %1 %2").arg(QString::number(form.taxYear), ledra::shortLabel(form.formType)), false);
    return true;
}

void TaxHubViewModel::openArchivedDocument(const QString& attachmentId) {
    std::optional<ledra::DocumentAttachment> attachment;
    try {
        attachment = m_vault.attachments().fetchAttachment(attachmentId);
    } catch (const std::exception&) {
        // A read failure counts as not found: the sentence below says all the user can act on.
        attachment.reset();
    }
    // Reached both when the lookup finds nothing and when it throws, so the dereference below
    // needs this check.
    if (!attachment) {
        m_state.setErrorMessage(QStringLiteral("Could not find the archived tax document."));
        return;
    }
    m_state.openAttachmentInPreview(*attachment);
}

} // namespace quillfen
