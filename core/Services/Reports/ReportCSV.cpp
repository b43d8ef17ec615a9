// The fixed CSV layouts of the reports.

#include "Services/Reports/ReportService.h"

#include "ImportExport/Statements/Csv/CSVTextCell.h"

#include <charconv>
#include <cstdlib>

namespace ledra {

namespace {

// Whole cents half away from zero, always two fraction digits: "12.50", "-12.35", "0.00".
QString amountField(MoneyAmount amount) {
    // The sign is taken after rounding, so a tiny negative amount that rounds to zero cents prints
    // as "0.00" without a minus.
    const std::int64_t cents = amount.centsRounded();
    // Negating in unsigned arithmetic keeps the most negative 64-bit value defined, where negating
    // it as a signed number would overflow.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    // The remainder is padded to two digits: 1205 cents split into 12 and 5, giving "12.05" rather
    // than "12.5".
    QString text = QString::number(magnitude / 100) + u'.' +
                   QStringLiteral("%1").arg(static_cast<unsigned>(magnitude % 100), 2, 10, QLatin1Char('0'));
    return cents < 0 ? u'-' + text : text;
}

// printf's "%.<places>f" whatever the user's locale, then a percent sign.
QString percentField(double percent, int places) {
    // Fixed notation of the largest double takes 309 digits before the point, so 400 characters
    // hold it with the one or two decimals asked for here. If the number still did not fit, the
    // field would read "0%".
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return QStringLiteral("0%");
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer)) + u'%';
}

// A text cell, always quoted, and guarded against being run as a formula.
QString quoted(const QString& cell) {
    // The guard comes first, on the bare text, and the quotes last: each quote inside the cell is
    // doubled, so that it doesn't end the field early, and then the whole is wrapped in a pair.
    QString text = CSVTextCell::guarded(cell);
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Year and month are padded with zeros, as in "2024-03", so the months also sort correctly as
// plain text.
QString monthField(std::int64_t year, std::int64_t month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// Collects the text of one export, starting with its header line. It neither quotes nor escapes: a
// field is written exactly as given, so free text has to pass through quoted() first, while
// numbers and dates go in bare.
class CsvText {
public:
    explicit CsvText(const char* header) : CsvText(QString::fromLatin1(header)) {}
    // The whole header goes in as a single field, so the commas inside it become the column
    // separators.
    explicit CsvText(const QString& header) { line({header}); }
    void line(std::initializer_list<QString> fields) { line(QStringList(fields)); }
    // Commas go between fields only, and an empty field still takes its place, so the columns
    // after it stay aligned.
    void line(const QStringList& fields) {
        bool first = true;
        for (const QString& field : fields) {
            if (!first)
                m_text += u',';
            first = false;
            m_text += field;
        }
        m_text += u'\n';
    }
    // Sets a second table or a closing note apart from the rows above it.
    void blankLine() { m_text += u'\n'; }
    [[nodiscard]] QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

QString ReportService::exportCSV(ReportType type, const ReportFilter& filter, std::optional<std::int64_t> taxYear) {
    return exportCSV(type, filter, taxYear, LocalDate::today());
}

// Turns the service's own report rows into text, so an export carries the figures those methods
// compute. The fields in each line must keep the order of the header above it. The filter doesn't
// reach the net worth, income-to-tax and reimbursable layouts, and `taxYear` matters to the tax
// packet only.
QString ReportService::exportCSV(ReportType type, const ReportFilter& filter, std::optional<std::int64_t> taxYear,
                                 const LocalDate& asOf) {
    switch (type) {
    case ReportType::spendingByCategory: {
        CsvText csv("Category,Transactions,Amount,Percent");
        // The rows keep the order the report gives them, largest amount first; nothing is sorted
        // again here.
        for (const CategorySpendingRow& row : spendingByCategory(filter, asOf))
            csv.line({quoted(row.categoryName), QString::number(row.transactionCount), amountField(row.amount),
                      percentField(row.percentage, 2)});
        return csv.text();
    }
    case ReportType::spendingByPayee: {
        CsvText csv("Payee,Transactions,Amount,Percent");
        for (const PayeeSpendingRow& row : spendingByPayee(filter, asOf))
            csv.line({quoted(row.payeeName), QString::number(row.transactionCount), amountField(row.amount),
                      percentField(row.percentage, 2)});
        return csv.text();
    }
    case ReportType::incomeVsSpending: {
        CsvText csv("Month,Income,Expenses,Net Cash Flow");
        for (const MonthlyCashFlowRow& row : incomeVsSpending(filter, asOf))
            csv.line({monthField(row.year, row.month), amountField(row.income), amountField(row.expenses),
                      amountField(row.net())});
        return csv.text();
    }
    case ReportType::netWorthOverTime: {
        CsvText csv("Date,Assets,Liabilities,Net Worth");
        // Twelve points: the ends of the eleven months before `asOf`, then `asOf` itself.
        for (const NetWorthHistoryRow& row : netWorthOverTime(12, asOf))
            csv.line({row.date.isoString(), amountField(row.assets), amountField(row.liabilities),
                      amountField(row.netWorth)});
        return csv.text();
    }
    case ReportType::taxSummary: {
        const TaxReportSummary summary = taxSummary(filter, asOf);
        CsvText csv("Section,Tax Line Item,Count,Amount");
        // Income and deduction lines share the columns, and the first field tells them apart. That
        // field is a fixed word without commas, so it needs no quoting.
        for (const TaxLineSummaryRow& line : summary.incomeLines)
            csv.line({QStringLiteral("Taxable Income"), quoted(line.taxLineItem),
                      QString::number(line.transactionCount), amountField(line.totalAmount)});
        for (const TaxLineSummaryRow& line : summary.deductionLines)
            csv.line({QStringLiteral("Tax Deduction"), quoted(line.taxLineItem), QString::number(line.transactionCount),
                      amountField(line.totalAmount)});
        // The summary holds gain totals by term but no counts, so these are counted from the
        // realized events that went into the totals.
        const auto countOf = [&](HoldingTerm term) {
            return QString::number(std::count_if(summary.realizedEvents.begin(), summary.realizedEvents.end(),
                                                 [&](const RealizedGainEvent& e) { return e.term == term; }));
        };
        // Both Schedule D lines are written even when nothing was sold, with a count of 0 and
        // "0.00".
        csv.line({QStringLiteral("Schedule D"), quoted(QStringLiteral("Short-Term Capital Gains")),
                  countOf(HoldingTerm::shortTerm), amountField(summary.shortTermCapitalGains)});
        csv.line({QStringLiteral("Schedule D"), quoted(QStringLiteral("Long-Term Capital Gains")),
                  countOf(HoldingTerm::longTerm), amountField(summary.longTermCapitalGains)});
        return csv.text();
    }
    case ReportType::incomeToTaxTrend: {
        CsvText csv("Tax Year,Gross Income,Federal Tax,State Tax,FICA Tax,Total Combined Tax,Retirement "
                    "Contributions,Federal Effective %,Total Income-to-Tax %,Marginal Bracket %,Forms");
        // The two ratios carry two decimals, the marginal bracket one. The rows run from the
        // oldest tax year to the latest.
        for (const IncomeToTaxYearRow& row : incomeToTaxTrend().rows)
            csv.line({QString::number(row.taxYear), amountField(row.grossIncome), amountField(row.totalFederalTax),
                      amountField(row.stateTax), amountField(row.ficaTax), amountField(row.totalCombinedTax),
                      amountField(row.retirementContributions), percentField(row.federalEffectiveRatePct, 2),
                      percentField(row.incomeToTaxRatioPct, 2), percentField(row.marginalRatePct, 1),
                      QString::number(row.formCount)});
        return csv.text();
    }
    case ReportType::categoryInflation: {
        const CategoryInflationSummary summary = categoryInflation(filter, asOf);
        // As on the screen: while the latest year is in progress its column and the previous
        // year's hold the spans compared, headed with them; the years before stay whole and say so.
        const std::optional<LocalDate> previousEnd = summary.previousComparedThrough();
        // The span from 1 January of the end's year to the end. An end of 2024-03-15 reads
        // "2024-01-01 to 2024-03-15"; an end on 1 January is that single date.
        const auto spanOf = [](const LocalDate& end) {
            const LocalDate start(end.year, 1, 1);
            return start == end ? end.isoString() : start.isoString() + QStringLiteral(" to ") + end.isoString();
        };
        // Without `previousEnd` the columns are whole years headed by the bare number. With it,
        // the latest and previous years name their spans. The dereferences rely on latestYear,
        // previousYear and comparedThrough being set whenever `previousEnd` is.
        const auto yearHeader = [&](std::int64_t year) {
            if (!previousEnd)
                return QString::number(year);
            if (year == *summary.latestYear)
                return QString::number(year) + QStringLiteral(" (") + spanOf(*summary.comparedThrough) + u')';
            if (year == *summary.previousYear)
                return QString::number(year) + QStringLiteral(" (") + spanOf(*previousEnd) + u')';
            return QString::number(year) + QStringLiteral(" (full year)");
        };
        // The number of year columns varies with the data, so the header is assembled here, in the
        // order of summary.years that the row loop below follows too.
        QString header = QStringLiteral("Category,");
        for (std::size_t i = 0; i < summary.years.size(); ++i)
            header += (i == 0 ? QString() : QStringLiteral(",")) + yearHeader(summary.years[i]);
        header += QStringLiteral(",YoY Change ($),YoY Change (%)");
        CsvText csv(header);
        for (const CategoryInflationRow& row : summary.rows) {
            QStringList fields{quoted(row.categoryName)};
            for (const std::int64_t year : summary.years) {
                // A category without spending in some year has no entry for it in the map; it gets
                // "0.00", so that the later columns don't shift left.
                const auto found = row.amountsByYear.find(year);
                MoneyAmount amount = found == row.amountsByYear.end() ? MoneyAmount::zero() : found->second;
                // amountsByYear holds whole years. While spans are compared, these two columns
                // must show the compared amounts instead, or they would contradict their headers
                // and the change columns.
                if (previousEnd && year == *summary.latestYear)
                    amount = row.latestYearAmount;
                else if (previousEnd && year == *summary.previousYear)
                    amount = row.previousYearAmount;
                fields << amountField(amount);
            }
            // A change without a percentage, where the previous amount isn't positive, leaves the
            // last field empty rather than showing 0%.
            fields << amountField(row.yoyDelta)
                   << (row.yoyPercentChange ? percentField(*row.yoyPercentChange, 1) : QString());
            csv.line(fields);
        }
        // A year in progress says which spans its changes compare, after the table.
        if (previousEnd) {
            csv.blankLine();
            csv.line({quoted(QString::number(*summary.latestYear) + QStringLiteral(" to ") +
                             summary.comparedThrough->isoString() + QStringLiteral(" against ") +
                             spanOf(*previousEnd))});
        }
        return csv.text();
    }
    case ReportType::reimbursableAudit: {
        // The audit covers all the years it finds, whatever range the filter names.
        const ReimbursableAuditSummary audit = reimbursableAudit(asOf);
        CsvText csv("Year,Total Reimbursable,Reimbursed,Submitted Pending,Unassigned / Draft,Items,Missing Receipts");
        for (const ReimbursableYearRow& row : audit.yearlyRows)
            csv.line({QString::number(row.year), amountField(row.totalReimbursable), amountField(row.reimbursedAmount),
                      amountField(row.submittedPendingAmount), amountField(row.unassignedOrDraftAmount),
                      QString::number(row.itemCount), QString::number(row.missingReceiptCount)});
        // The second table has eight columns against the seven of the first, so it gets a blank
        // line and a header of its own. Neither is written when nothing is outstanding.
        if (!audit.unreimbursedItems.empty()) {
            csv.blankLine();
            csv.line(QStringList{
                QStringLiteral("Date,Payee,Account,Report,Status,Days Outstanding,Potentially Forgotten,Amount")});
            // An item on no report has neither title nor status, and both fields then read
            // "Unassigned".
            for (const ReimbursableUnreimbursedItem& entry : audit.unreimbursedItems)
                csv.line({entry.item.date.isoString(), quoted(entry.item.payeeName), quoted(entry.item.accountName),
                          quoted(entry.reportTitle.value_or(QStringLiteral("Unassigned"))),
                          quoted(entry.reportStatus ? displayName(*entry.reportStatus) : QStringLiteral("Unassigned")),
                          QString::number(entry.daysOutstanding),
                          entry.isPotentiallyForgotten ? QStringLiteral("Yes") : QStringLiteral("No"),
                          amountField(entry.item.amount)});
        }
        return csv.text();
    }
    case ReportType::taxPrepPacket: {
        // Without a chosen year the packet is for the year before `asOf`: a date in 2025 gives
        // 2024.
        const TaxPrepPacketSummary packet = taxPrepPacket(taxYear.value_or(asOf.year - 1), filter.accountIds, asOf);
        CsvText csv("Tax Year,Section,Item,Amount");
        const QString year = QString::number(packet.taxYear);
        // Writes one row with the year repeated in front, so each row stands alone when the sheet
        // is sorted or filtered. Only the item is quoted; the section is written as it is and must
        // hold no comma or quote.
        const auto put = [&](const QString& section, const QString& item, MoneyAmount amount) {
            csv.line({year, section, quoted(item), amountField(amount)});
        };
        // A year the tax hub has no summary for leaves out this whole block, forms included; the
        // property, ledger and Schedule D rows below don't depend on it.
        if (const std::optional<TaxYearComputedSummary>& hub = packet.taxHubSummary) {
            const QString section = QStringLiteral("Tax Hub Summary");
            put(section, QStringLiteral("Gross Income"), hub->grossIncome);
            put(section, QStringLiteral("Adjusted Gross Income (AGI)"), hub->agi);
            // The label names the deduction that was applied, so it has to follow the same
            // shouldItemize choice as the amount beside it.
            put(section,
                QStringLiteral("Applied Deduction (%1)")
                    .arg(hub->itemizedBreakdown.shouldItemize ? QStringLiteral("Itemized")
                                                              : QStringLiteral("Standard")),
                hub->appliedDeduction);
            put(section, QStringLiteral("Taxable Income"), hub->taxableIncome);
            put(section, QStringLiteral("Total Federal Tax"), hub->totalFederalTax);
            put(section, QStringLiteral("Estimated / Actual State Tax"), hub->estimatedStateTax);
            put(section, QStringLiteral("FICA Taxes"), hub->ficaTaxes);
            put(section, QStringLiteral("Pre-Tax Retirement & HSA"), hub->preTaxDeductions);
            for (const TaxFormRecord& form : hub->forms)
                put(QStringLiteral("Tax Form (%1)").arg(shortLabel(form.formType)), form.issuerName, form.grossIncome);
        }
        for (const PropertyCostRecord& record : packet.propertyCostRecords)
            put(QStringLiteral("Property Cost"), displayName(record.costType), record.annualAmount);
        // These come from the categorised transactions of the year, not from the tax forms above,
        // so the same income may appear in both sections; the section names keep them apart.
        for (const TaxLineSummaryRow& line : packet.ledgerTaxSummary.incomeLines)
            put(QStringLiteral("Ledger Taxable Income"), line.taxLineItem, line.totalAmount);
        for (const TaxLineSummaryRow& line : packet.ledgerTaxSummary.deductionLines)
            put(QStringLiteral("Ledger Tax Deduction"), line.taxLineItem, line.totalAmount);
        put(QStringLiteral("Schedule D"), QStringLiteral("Short-Term Capital Gains"),
            packet.ledgerTaxSummary.shortTermCapitalGains);
        put(QStringLiteral("Schedule D"), QStringLiteral("Long-Term Capital Gains"),
            packet.ledgerTaxSummary.longTermCapitalGains);
        return csv.text();
    }
    }
    // Reached only for a value that none of the cases names; the export is then an empty string
    // without a header.
    return {};
}

} // namespace ledra
