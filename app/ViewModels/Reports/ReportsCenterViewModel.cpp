/*
 * Holds the choices of the reports screen, runs the chosen report in the background and keeps the
 * latest result of each report type. A setter that changes a filter stores the value, emits
 * filterChanged and calls reload(), which copies the choices into a job; applyResult() then takes
 * the outcome only if no newer reload has begun. start() loads the favourites and the first
 * report. Favourites and the PDF are handled directly on the calling thread, while the CSV export
 * is a background job. Errors of a report run stay here for reportError(); those of favourites and
 * exports go to the application state.
 */
#include "ViewModels/Reports/ReportsCenterViewModel.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Models/Ledger/AccountSummary.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/Utf8FileWriter.h"
#include "Services/Reports/ReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Reports/TaxPrepPacketPDFExporter.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace quillfen {

namespace {

using ledra::ReportType;

// Works only from its arguments, so it can run off the view model's thread. The type returned for
// each case must match the one storeResult() takes out for the same case; otherwise std::get
// throws there. Not every report uses the whole filter: net worth takes a fixed number of months,
// the income-to-tax trend takes nothing, and the packet takes only the accounts and its own year.
ReportsCenterViewModel::Result runReport(ledra::ReportService& reports, ReportType type,
                                         const ledra::ReportFilter& filter, const ledra::LocalDate& asOf,
                                         std::int64_t taxYear) {
    switch (type) {
    case ReportType::spendingByCategory:
        return reports.spendingByCategory(filter, asOf);
    case ReportType::spendingByPayee:
        return reports.spendingByPayee(filter, asOf);
    case ReportType::incomeVsSpending:
        return reports.incomeVsSpending(filter, asOf);
    case ReportType::netWorthOverTime:
        return reports.netWorthOverTime(ReportsCenterViewModel::kNetWorthMonths, asOf);
    case ReportType::taxSummary:
        return reports.taxSummary(filter, asOf);
    case ReportType::incomeToTaxTrend:
        return reports.incomeToTaxTrend();
    case ReportType::reimbursableAudit:
        return reports.reimbursableAudit(asOf);
    case ReportType::categoryInflation:
        return reports.categoryInflation(filter, asOf);
    case ReportType::taxPrepPacket:
        return reports.taxPrepPacket(taxYear, filter.accountIds, asOf);
    }
    // Reached only by a value outside the cases above. storeResult() has no case for such a value
    // either, so this empty list is dropped.
    return std::vector<ledra::CategorySpendingRow>{};
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

ReportsCenterViewModel::ReportsCenterViewModel(AppState& state, ledra::LedraVault& vault,
                                               BackgroundTasks::Executor executor, Today today, QObject* parent)
    : QObject(parent), m_state(state), m_reports(vault.reports()), m_today(std::move(today)),
      m_excludeReimbursable(state.preferences().excludeReimbursableByDefault()), m_tasks(*this, std::move(executor)) {
    // The parameter named today hides the method and has been moved from by now, hence this->. The
    // year before the current one is preselected: on any day of 2027 that is 2026.
    m_selectedTaxPrepYear = this->today().year - 1;
    // Jobs work on the vault's reports, so they are shut down before the vault is replaced.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
}

// An empty m_today falls back to the system date; a supplied one lets the caller fix the day for
// all date-dependent work here.
ledra::LocalDate ReportsCenterViewModel::today() const { return m_today ? m_today() : ledra::LocalDate::today(); }

void ReportsCenterViewModel::start() {
    reloadFavorites();
    reload();
}

void ReportsCenterViewModel::setSelectedType(ReportType type) {
    // Setting the same value again must not start another run or send a signal; the other setters
    // keep the same rule.
    if (type == m_selectedType)
        return;
    m_selectedType = type;
    Q_EMIT filterChanged();
    reload();
}

void ReportsCenterViewModel::setDatePreset(ledra::ReportDatePreset preset) {
    if (preset == m_datePreset)
        return;
    m_datePreset = preset;
    Q_EMIT filterChanged();
    reload();
}

void ReportsCenterViewModel::setSelectedAccountId(const std::optional<QString>& accountId) {
    if (accountId == m_selectedAccountId)
        return;
    m_selectedAccountId = accountId;
    Q_EMIT filterChanged();
    reload();
}

void ReportsCenterViewModel::setOnlyReconciled(bool only) {
    if (only == m_onlyReconciled)
        return;
    m_onlyReconciled = only;
    Q_EMIT filterChanged();
    reload();
}

void ReportsCenterViewModel::setExcludeReimbursable(bool exclude) {
    if (exclude == m_excludeReimbursable)
        return;
    m_excludeReimbursable = exclude;
    Q_EMIT filterChanged();
    reload();
}

void ReportsCenterViewModel::setSelectedTaxPrepYear(std::int64_t year) {
    if (year == m_selectedTaxPrepYear)
        return;
    m_selectedTaxPrepYear = year;
    Q_EMIT filterChanged();
    // Only the packet depends on this year. With another report selected the year is just stored,
    // and a later switch to the packet reloads with it.
    if (m_selectedType == ReportType::taxPrepPacket)
        reload();
}

std::vector<std::int64_t> ReportsCenterViewModel::taxYearChoices() const {
    // Once a packet has been loaded, its own list of years applies. Before that, or after a failed
    // packet run has cleared it, the choices are the current year and the two before: 2027, 2026
    // and 2025 for a day in 2027.
    if (m_taxPrepPacket)
        return m_taxPrepPacket->availableYears;
    const std::int64_t year = today().year;
    return {year, year - 1, year - 2};
}

void ReportsCenterViewModel::setShortTermTaxRate(double rate) {
    if (rate == m_shortTermTaxRate)
        return;
    // The rates are not part of any report run, so a change only signals ratesChanged and the
    // loaded figures stay.
    m_shortTermTaxRate = rate;
    Q_EMIT ratesChanged();
}

void ReportsCenterViewModel::setLongTermTaxRate(double rate) {
    if (rate == m_longTermTaxRate)
        return;
    m_longTermTaxRate = rate;
    Q_EMIT ratesChanged();
}

ledra::ReportFilter ReportsCenterViewModel::currentFilter() const {
    ledra::ReportFilter filter;
    filter.preset = m_datePreset;
    if (m_selectedAccountId)
        filter.accountIds = QSet<QString>{*m_selectedAccountId};
    filter.onlyReconciled = m_onlyReconciled;
    filter.excludeReimbursable = m_excludeReimbursable;
    return filter;
}

std::optional<QString> ReportsCenterViewModel::reportError() const {
    // A failure shows only under the report type it came from, so switching to another type hides
    // it at once, before the new run has finished.
    if (m_failure && m_failure->first == m_selectedType)
        return m_failure->second;
    return std::nullopt;
}

void ReportsCenterViewModel::reload() {
    // Each reload takes a new number, which makes every earlier run stale, whatever its type. If
    // runs 5 and 6 overlap, 5 is dropped on arrival even when it finishes last.
    const std::uint64_t generation = ++m_generation;
    setLoading(true);
    const ReportType type = m_selectedType;
    // The choices are copied here, on the caller's thread, so changes made while the job runs
    // cannot mix into it. The account travels along to the completion because the selection may
    // have moved on by then.
    m_tasks.run<Result>([&reports = m_reports, type, filter = currentFilter(), asOf = today(),
                         year = m_selectedTaxPrepYear] { return runReport(reports, type, filter, asOf, year); },
                        [this, generation, type, account = m_selectedAccountId](BackgroundResult<Result> result) {
                            applyResult(generation, type, account, std::move(result));
                        });
}

void ReportsCenterViewModel::applyResult(std::uint64_t generation, ReportType type,
                                         const std::optional<QString>& accountId, BackgroundResult<Result> result) {
    // A stale result leaves the loading flag alone, since the newer run is still under way and
    // will clear it.
    if (generation != m_generation)
        return;
    // Remembers the account this packet was run with, which packetLedgerLimit() names instead of
    // the current selection.
    if (type == ReportType::taxPrepPacket)
        m_packetAccountId = accountId;
    if (result.succeeded()) {
        m_failure.reset();
        storeResult(type, std::move(result.value));
    } else {
        m_failure = std::make_pair(type, QStringLiteral("Could not run report: ") + result.errorMessage);
        // Storing nothing clears the old figures of this type, so they are not shown beside the
        // error. Results of other types stay.
        storeResult(type, std::nullopt);
    }
    // The result and any failure are in place before either signal goes out, so a listener reading
    // back sees the new state.
    setLoading(false);
    Q_EMIT resultChanged();
}

// Puts a result into the member that belongs to its type; no result empties that member. Lists
// become empty, so a failed run and a run without rows look alike there and reportError() tells
// them apart. Summaries become nullopt.
void ReportsCenterViewModel::storeResult(ReportType type, std::optional<Result> result) {
    const auto take = [&result]<typename T>(T& target) { target = result ? std::get<T>(std::move(*result)) : T{}; };
    const auto takeOptional = [&result]<typename T>(std::optional<T>& target) {
        if (result)
            target = std::get<T>(std::move(*result));
        else
            target.reset();
    };
    switch (type) {
    case ReportType::spendingByCategory:
        take(m_categoryRows);
        break;
    case ReportType::spendingByPayee:
        take(m_payeeRows);
        break;
    case ReportType::incomeVsSpending:
        take(m_monthlyRows);
        break;
    case ReportType::netWorthOverTime:
        take(m_netWorthRows);
        break;
    case ReportType::taxSummary:
        takeOptional(m_taxSummary);
        break;
    case ReportType::incomeToTaxTrend:
        takeOptional(m_incomeToTaxSummary);
        break;
    case ReportType::reimbursableAudit:
        takeOptional(m_reimbursableAudit);
        break;
    case ReportType::categoryInflation:
        takeOptional(m_categoryInflation);
        break;
    case ReportType::taxPrepPacket:
        takeOptional(m_taxPrepPacket);
        break;
    }
}

std::optional<QString> ReportsCenterViewModel::packetLedgerLimit() const {
    if (!m_packetAccountId)
        return std::nullopt;
    // The name is looked up at each call, so it follows the current account list and not the one
    // at the time of the run.
    const auto& summaries = m_state.accountSummaries();
    const auto found = std::find_if(summaries.begin(), summaries.end(), [this](const ledra::AccountSummary& summary) {
        return summary.id() == *m_packetAccountId;
    });
    // A favourite may name an account that has gone since; the packet then holds no ledger lines.
    const QString name =
        found == summaries.end() ? QStringLiteral("an account no longer in this vault") : found->account.name;
    return QStringLiteral("Ledger lines limited to ") + name;
}

void ReportsCenterViewModel::setLoading(bool loading) {
    // Overlapping reloads signal only once when loading starts and once when the last of them
    // ends.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ReportsCenterViewModel::reloadFavorites() {
    std::vector<ledra::SavedReport> reports;
    try {
        // If this throws, the list stays empty, so favourites shown until now are cleared and the
        // error is reported.
        reports = m_reports.fetchSavedReports();
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
    if (reports == m_savedReports)
        return;
    m_savedReports = std::move(reports);
    Q_EMIT savedReportsChanged();
}

QString ReportsCenterViewModel::proposedFavoriteName() const {
    return ledra::displayName(m_selectedType) + QStringLiteral(" (") + ledra::displayName(m_datePreset) + u')';
}

bool ReportsCenterViewModel::saveFavorite(const QString& name) {
    const QString trimmed = name.trimmed();
    // A name of nothing but spaces is turned down without a message; the caller sees only false.
    if (trimmed.isEmpty())
        return false;
    std::optional<QSet<QString>> accounts;
    if (m_selectedAccountId)
        accounts = QSet<QString>{*m_selectedAccountId};
    bool saved = false;
    try {
        (void)m_reports.saveReport(ledra::SavedReport::make(
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), trimmed, m_selectedType, m_datePreset,
            accounts, m_onlyReconciled, QDateTime::currentDateTimeUtc()));
        // Set only after saveReport() has returned, so an exception leaves it false and no toast
        // follows.
        saved = true;
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
    // Read back after success and failure alike, so the list shows what is stored. On success it
    // is up to date before the toast appears.
    reloadFavorites();
    if (saved)
        m_state.showToast(QStringLiteral("Saved report \"") + trimmed + u'"', false);
    return saved;
}

void ReportsCenterViewModel::deleteFavorite(const QString& id) {
    try {
        m_reports.deleteSavedReport(id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
    reloadFavorites();
}

void ReportsCenterViewModel::applySavedReport(const ledra::SavedReport& report) {
    // Stays empty when the favourite names no accounts, which clears the account selected on
    // screen.
    std::optional<QString> account;
    if (const std::optional<QSet<QString>> ids = report.decodedAccountIds()) {
        // This screen narrows to one account; of several, the first in order, so it is always the same one.
        QStringList sorted(ids->begin(), ids->end());
        sorted.sort();
        account = sorted.front();
    }
    const bool changed = report.reportType != m_selectedType || report.datePreset != m_datePreset ||
                         account != m_selectedAccountId || report.onlyReconciled != m_onlyReconciled;
    if (!changed)
        return;
    // The fields are set directly and not through the setters, which would each start a run of
    // their own: a favourite differing in all four would cause four reloads instead of one.
    m_selectedType = report.reportType;
    m_datePreset = report.datePreset;
    m_selectedAccountId = account;
    m_onlyReconciled = report.onlyReconciled;
    Q_EMIT filterChanged();
    reload();
}

QString ReportsCenterViewModel::csvPanelTitle() { return QStringLiteral("Export Report as CSV"); }

QString ReportsCenterViewModel::proposedCSVFileName() const {
    QString name = ledra::displayName(m_selectedType);
    // File names carry no spaces: a display name "A B" gives "A_B.csv".
    name.replace(u' ', u'_');
    return name + QStringLiteral(".csv");
}

void ReportsCenterViewModel::exportCSV(const QString& path) {
    // The completion captures this pointer and the file name but not the view model, and has the
    // state as its context.
    AppState* state = &m_state;
    // The outcome goes to the application state, which outlives this screen.
    m_tasks.run<bool>(
        [&reports = m_reports, type = m_selectedType, filter = currentFilter(), year = m_selectedTaxPrepYear,
         asOf = today(), path] {
            // The export runs the report again from the choices copied at the call, not from the
            // rows on screen. The writer hands back its failure as text, which is thrown so that
            // the job ends as failed and the message reaches the completion.
            if (const std::optional<QString> failure = writeUtf8File(path, reports.exportCSV(type, filter, year, asOf)))
                throw ledra::DatabaseError(0, *failure);
            return true;
        },
        [state, name = fileNameOf(path)](BackgroundResult<bool> result) {
            if (result.succeeded())
                state->showToast(QStringLiteral("Exported ") + name, false);
            else
                state->setErrorMessage(result.errorMessage);
        },
        &m_state);
}

QString ReportsCenterViewModel::pdfPanelTitle(std::int64_t taxYear) {
    return QStringLiteral("Export ") + QString::number(taxYear) + QStringLiteral(" Tax Prep Packet (PDF)");
}

QString ReportsCenterViewModel::proposedPDFFileName(std::int64_t taxYear) {
    return QStringLiteral("Tax_Prep_Packet_") + QString::number(taxYear) + QStringLiteral(".pdf");
}

void ReportsCenterViewModel::exportPDF(const ledra::TaxPrepPacketSummary& packet, const QString& path) {
    try {
        // Writes the packet it is given without running the report again, and blocks the caller
        // until the file is done. A failure returns early, so the success toast cannot follow an
        // error.
        TaxPrepPacketPDFExporter::generatePDF(packet, path, today());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Exported ") + fileNameOf(path), false);
}

void ReportsCenterViewModel::openTaxHub() {
    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::taxHub));
}

void ReportsCenterViewModel::openExpenseReports() {
    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::expenseReports));
}

} // namespace quillfen
