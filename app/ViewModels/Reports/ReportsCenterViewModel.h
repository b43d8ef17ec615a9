#pragma once

#include "Models/Reports/LedgerReportRows.h"
#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Reports/ReportFilter.h"
#include "Models/Reports/ReportType.h"
#include "Models/Reports/SavedReport.h"
#include "Models/Values/LocalDate.h"
#include "Services/Common/BackgroundTasks.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ledra {
class LedraVault;
class ReportService;
} // namespace ledra

namespace quillfen {

class AppState;

// The state of the reports center: the report shown, its filter, the favourites and the latest
// result of each report. Each change of the report or of a filter that the report uses runs it
// again off the GUI thread; while a run is on its way `isLoading` is set, and only the newest
// run's result is taken, so a slow earlier run never replaces a later one. A report that fails
// keeps its sentence ("Could not run report: ..."), shown in place of the report.
class ReportsCenterViewModel : public QObject {
    Q_OBJECT

public:
    using Today = std::function<ledra::LocalDate()>;
    // The result of one report run, whichever report it was.
    using Result =
        std::variant<std::vector<ledra::CategorySpendingRow>, std::vector<ledra::PayeeSpendingRow>,
                     std::vector<ledra::MonthlyCashFlowRow>, std::vector<ledra::NetWorthHistoryRow>,
                     ledra::TaxReportSummary, ledra::IncomeToTaxReportSummary, ledra::ReimbursableAuditSummary,
                     ledra::CategoryInflationSummary, ledra::TaxPrepPacketSummary>;

    static constexpr std::int64_t kNetWorthMonths = 12;

    // `executor` runs the report work (tests keep it until they say); `today` gives the day the
    // reports run as of (the current day unless given).
    ReportsCenterViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor = {},
                           Today today = {}, QObject* parent = nullptr);

    // The screen is on show: reads the favourites, then runs the report.
    void start();

    [[nodiscard]] ledra::ReportType selectedType() const { return m_selectedType; }
    void setSelectedType(ledra::ReportType type);
    [[nodiscard]] ledra::ReportDatePreset datePreset() const { return m_datePreset; }
    void setDatePreset(ledra::ReportDatePreset preset);
    [[nodiscard]] const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    void setSelectedAccountId(const std::optional<QString>& accountId);
    [[nodiscard]] bool onlyReconciled() const { return m_onlyReconciled; }
    void setOnlyReconciled(bool only);
    [[nodiscard]] bool excludeReimbursable() const { return m_excludeReimbursable; }
    void setExcludeReimbursable(bool exclude);
    [[nodiscard]] std::int64_t selectedTaxPrepYear() const { return m_selectedTaxPrepYear; }
    // Runs the packet again only while it is shown.
    void setSelectedTaxPrepYear(std::int64_t year);
    // The years the tax year picker offers: the loaded packet's, else this year and the two before.
    [[nodiscard]] std::vector<std::int64_t> taxYearChoices() const;

    // The capital-gains estimator's rates, in percent; they change nothing but the estimate.
    [[nodiscard]] double shortTermTaxRate() const { return m_shortTermTaxRate; }
    void setShortTermTaxRate(double rate);
    [[nodiscard]] double longTermTaxRate() const { return m_longTermTaxRate; }
    void setLongTermTaxRate(double rate);

    [[nodiscard]] ledra::ReportFilter currentFilter() const;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // "Could not run report: " and the sentence, when the shown report's last run failed.
    [[nodiscard]] std::optional<QString> reportError() const;

    // The latest results; a report not yet run (or whose run failed) has an empty list or none.
    [[nodiscard]] const std::vector<ledra::CategorySpendingRow>& categoryRows() const { return m_categoryRows; }
    [[nodiscard]] const std::vector<ledra::PayeeSpendingRow>& payeeRows() const { return m_payeeRows; }
    [[nodiscard]] const std::vector<ledra::MonthlyCashFlowRow>& monthlyRows() const { return m_monthlyRows; }
    [[nodiscard]] const std::vector<ledra::NetWorthHistoryRow>& netWorthRows() const { return m_netWorthRows; }
    [[nodiscard]] const std::optional<ledra::TaxReportSummary>& taxSummary() const { return m_taxSummary; }
    [[nodiscard]] const std::optional<ledra::IncomeToTaxReportSummary>& incomeToTaxSummary() const {
        return m_incomeToTaxSummary;
    }
    [[nodiscard]] const std::optional<ledra::ReimbursableAuditSummary>& reimbursableAudit() const {
        return m_reimbursableAudit;
    }
    [[nodiscard]] const std::optional<ledra::CategoryInflationSummary>& categoryInflation() const {
        return m_categoryInflation;
    }
    [[nodiscard]] const std::optional<ledra::TaxPrepPacketSummary>& taxPrepPacket() const { return m_taxPrepPacket; }
    // "Ledger lines limited to Checking" when the shown packet's ledger lines come from one account
    // (the account chosen for another report narrows the packet too); none for all accounts.
    [[nodiscard]] std::optional<QString> packetLedgerLimit() const;

    // Newest first; empty when they cannot be read.
    [[nodiscard]] const std::vector<ledra::SavedReport>& savedReports() const { return m_savedReports; }
    // What the favourite prompt proposes: "Spending by Category (Year to Date)".
    [[nodiscard]] QString proposedFavoriteName() const;
    // Stores the report and its filter (not "exclude reimbursable", not the tax year) under the
    // trimmed name and says so in a toast; a blank name stores nothing. False when nothing was stored.
    bool saveFavorite(const QString& name);
    // Errors are ignored: the list is read again either way.
    void deleteFavorite(const QString& id);
    // Takes the favourite's report, range, account and "Reconciled Only", then runs it once.
    void applySavedReport(const ledra::SavedReport& report);

    // "Export Report as CSV" proposing "Income_vs._Spending.csv".
    [[nodiscard]] static QString csvPanelTitle();
    [[nodiscard]] QString proposedCSVFileName() const;
    // Runs the shown report again as CSV off the GUI thread and writes it to `path` as UTF-8,
    // replacing a file there only once all is written; the toast names the file, a failure goes to
    // the "Notice" alert.
    void exportCSV(const QString& path);
    // "Export 2025 Tax Prep Packet (PDF)" proposing "Tax_Prep_Packet_2025.pdf".
    [[nodiscard]] static QString pdfPanelTitle(std::int64_t taxYear);
    [[nodiscard]] static QString proposedPDFFileName(std::int64_t taxYear);
    void exportPDF(const ledra::TaxPrepPacketSummary& packet, const QString& path);

    // Leaving for the tax hub or the expense reports.
    void openTaxHub();
    void openExpenseReports();

Q_SIGNALS:
    // The report, a filter or the tax year changed.
    void filterChanged();
    // A run's result (or failure) arrived.
    void resultChanged();
    void isLoadingChanged();
    void ratesChanged();
    void savedReportsChanged();

private:
    void reload();
    void reloadFavorites();
    void applyResult(std::uint64_t generation, ledra::ReportType type, const std::optional<QString>& accountId,
                     BackgroundResult<Result> result);
    void storeResult(ledra::ReportType type, std::optional<Result> result);
    void setLoading(bool loading);
    [[nodiscard]] ledra::LocalDate today() const;

    AppState& m_state;
    ledra::ReportService& m_reports;
    Today m_today;

    ledra::ReportType m_selectedType = ledra::ReportType::spendingByCategory;
    ledra::ReportDatePreset m_datePreset = ledra::ReportDatePreset::ytd;
    std::optional<QString> m_selectedAccountId;
    bool m_onlyReconciled = false;
    bool m_excludeReimbursable = false;
    std::vector<ledra::SavedReport> m_savedReports;
    std::int64_t m_selectedTaxPrepYear = 0;
    double m_shortTermTaxRate = 24.0;
    double m_longTermTaxRate = 15.0;

    std::vector<ledra::CategorySpendingRow> m_categoryRows;
    std::vector<ledra::PayeeSpendingRow> m_payeeRows;
    std::vector<ledra::MonthlyCashFlowRow> m_monthlyRows;
    std::vector<ledra::NetWorthHistoryRow> m_netWorthRows;
    std::optional<ledra::TaxReportSummary> m_taxSummary;
    std::optional<ledra::IncomeToTaxReportSummary> m_incomeToTaxSummary;
    std::optional<ledra::ReimbursableAuditSummary> m_reimbursableAudit;
    std::optional<ledra::CategoryInflationSummary> m_categoryInflation;
    std::optional<ledra::TaxPrepPacketSummary> m_taxPrepPacket;
    // The account the shown packet was narrowed to.
    std::optional<QString> m_packetAccountId;
    // The failure of the last run, and of which report.
    std::optional<std::pair<ledra::ReportType, QString>> m_failure;

    bool m_isLoading = false;
    std::uint64_t m_generation = 0;
    // Last, so it is the first to go: running work ends before anything else of this object does.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
