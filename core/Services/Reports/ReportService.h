#pragma once

#include "Models/Reports/LedgerReportRows.h"
#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Reports/ReportFilter.h"
#include "Models/Reports/ReportType.h"
#include "Models/Reports/SavedReport.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ledra {

struct ExpenseDashboardSnapshot;
class DbWriter;
class ExpenseReportService;
class InvestmentService;
class TaxIntelligenceService;

// The vault's reports: the ledger reports over the transactions a ReportFilter selects, net worth
// over time, and the saved report favourites. Every operation reads the vault afresh in one read
// of its own (the net-worth and tax reports ask the investment service first) and throws the
// database's errors unchanged; a sum that leaves the range of money throws std::overflow_error
// with its sentence rather than giving a wrong total.
//
// The report set is every non-void transaction dated within the range (both days included), only
// reconciled ones when asked, of the chosen accounts (none or an empty set: all), in the order of
// date, creation time and id. Transfers never count as spending or income. An entry is
// reimbursable when it is marked so or lies on an expense report; "exclude reimbursable" leaves
// such entries out and never raises a total.
class ReportService {
public:
    ReportService(DbWriter& writer, InvestmentService& investments, ExpenseReportService& expenses,
                  TaxIntelligenceService& taxHub);

    // Newest first (then by id).
    [[nodiscard]] std::vector<SavedReport> fetchSavedReports();
    // Inserts, or replaces every column of the row with that id. Returns what was stored.
    SavedReport saveReport(const SavedReport& report);
    // An unknown id deletes nothing.
    void deleteSavedReport(const QString& id);

    // Spending (negative entries, split lines in their own categories) by category, largest first.
    [[nodiscard]] std::vector<CategorySpendingRow> spendingByCategory(const ReportFilter& filter,
                                                                      const LocalDate& asOf);
    // Spending by payee (names grouped regardless of letter case and inner spacing), largest first.
    [[nodiscard]] std::vector<PayeeSpendingRow> spendingByPayee(const ReportFilter& filter, const LocalDate& asOf);
    // Income and spending of each month with counted activity, oldest first.
    [[nodiscard]] std::vector<MonthlyCashFlowRow> incomeVsSpending(const ReportFilter& filter, const LocalDate& asOf);
    // Assets, liabilities and net worth of the open accounts at month ends and at `asOf`: `months`
    // points (2 to 60), oldest first. Investment, retirement and education accounts count through
    // their portfolio value.
    [[nodiscard]] std::vector<NetWorthHistoryRow> netWorthOverTime(std::int64_t months, const LocalDate& asOf);
    // The tax-related categories' net amounts by tax line, and the capital gains realised in the
    // range (an ESPP sale's gain without its ordinary income).
    [[nodiscard]] TaxReportSummary taxSummary(const ReportFilter& filter, const LocalDate& asOf);

    // One row per tax year with income or forms, oldest first, from the tax hub's figures, with
    // the totals and the income-weighted average rates.
    [[nodiscard]] IncomeToTaxReportSummary incomeToTaxTrend();
    // Spending per top-level category and calendar year over the whole history (the filter's
    // preset plays no part), with the change between the two latest years that have spending.
    // When the latest is the year of `asOf` and `asOf` is not its last day, the change compares
    // 1 January to `asOf` with the same days of the previous year.
    [[nodiscard]] CategoryInflationSummary categoryInflation(const ReportFilter& filter, const LocalDate& asOf);
    // Adds the events sold within the summary's range, in order, and their gains by term; an ESPP
    // sale counts its capital gain without the part taxed as ordinary income.
    static void addRealizedGains(const std::vector<RealizedGainEvent>& events, TaxReportSummary& summary);

    // The expense dashboard's reimbursable lines audited as of `asOf`.
    [[nodiscard]] ReimbursableAuditSummary reimbursableAudit(const LocalDate& asOf);
    // The audit of one dashboard snapshot: each report's lines share its reimbursed ratio line by
    // line in whole cents; lines on no report count as unassigned.
    [[nodiscard]] static ReimbursableAuditSummary auditReimbursable(const ExpenseDashboardSnapshot& snapshot,
                                                                    const LocalDate& asOf);
    // The annual packet of `taxYear`: the tax hub's figures, the ledger's tax lines of the calendar
    // year (of the chosen accounts only; none or empty: all), the year's realised gains, property
    // costs and reimbursable totals (of the whole vault), and the years a packet can be made for.
    [[nodiscard]] TaxPrepPacketSummary taxPrepPacket(std::int64_t taxYear,
                                                     const std::optional<QSet<QString>>& accountIds);
    // The same with `today` standing for the current day.
    [[nodiscard]] TaxPrepPacketSummary
    taxPrepPacket(std::int64_t taxYear, const std::optional<QSet<QString>>& accountIds, const LocalDate& today);

    // The report of `type` run afresh as of today and written in its fixed CSV layout: UTF-8 text,
    // line feeds, a header line, amounts in whole cents ("-12.35"), percents with a point whatever
    // the locale ("23.46%"), texts always quoted. `taxYear` is for the packet only (none: the year
    // before this one). Throws the report's errors.
    [[nodiscard]] QString exportCSV(ReportType type, const ReportFilter& filter,
                                    std::optional<std::int64_t> taxYear = std::nullopt);
    // The same as of `asOf` instead of today.
    [[nodiscard]] QString exportCSV(ReportType type, const ReportFilter& filter, std::optional<std::int64_t> taxYear,
                                    const LocalDate& asOf);

private:
    DbWriter& m_writer;
    InvestmentService& m_investments;
    ExpenseReportService& m_expenses;
    TaxIntelligenceService& m_taxHub;
};

} // namespace ledra
