#include "ImportExport/Statements/Csv/CSVCandidateReadings.h"

#include "ImportExport/Statements/Csv/CSVColumnContent.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVLayoutGuess.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVRowReader.h"
#include "ImportExport/Statements/Csv/CSVStatedFigures.h"
#include "ImportExport/Statements/Csv/CSVWords.h"
#include "Persistence/LedraError.h"

#include <algorithm>

namespace ledra::CSVParser {

using namespace CSVWords;

bool ReadingScore::confirmed() const {
    if (balance.steps > 0)
        return balance.withAmounts == balance.steps;
    return figures == true;
}

bool ReadingScore::saysMoreThan(const ReadingScore& other) const {
    const std::size_t carried = balance.withAmounts;
    const std::size_t least = balanceNamed ? 1 : 2;
    if (carried > other.balance.withAmounts)
        return carried >= least && 2 * carried >= balance.steps;
    return carried == other.balance.withAmounts && figures == true && other.figures != true;
}

namespace {

// The columns no amount is read from: the date, payee, memo, number and category, and those the
// header names for a running balance (`fees` too: a fee is charged beside an amount, never one).
std::vector<std::optional<std::int64_t>> notAmounts(const std::vector<QStringList>& rows, const CSVImportTemplate& t,
                                                    bool fees) {
    std::vector<std::optional<std::int64_t>> taken = {t.dateColumn, t.payeeColumn, t.memoColumn, t.numberColumn,
                                                      t.categoryColumn};
    if (const QStringList* header = headerRow(rows, t)) {
        const Headers headers = headersOf(*header);
        for (qsizetype c = 0; c < headers.exact.size(); ++c)
            if (headerIs(headers, c, kBalanceHeaders) || (fees && headerIs(headers, c, kFeeHeaders)))
                taken.push_back(c);
    }
    return taken;
}

// The same amounts, signs and fees read.
bool sameReading(const CSVImportTemplate& a, const CSVImportTemplate& b) {
    return a.amountColumn == b.amountColumn && a.debitColumn == b.debitColumn && a.creditColumn == b.creditColumn &&
           a.signColumn.value_or(-1) == b.signColumn.value_or(-1) && a.feeColumn.value_or(-1) == b.feeColumn.value_or(-1);
}

} // namespace

ReadingScore scoreOf(const std::vector<QStringList>& rows, const CSVImportTemplate& reading, const ContentGuess& content) {
    ReadingScore score;
    ReadLines read;
    try {
        read = readRows(rows, reading, QString());
    } catch (const LedraError&) {
        return score;
    }
    const std::vector<MoneyAmount> lineAmounts = amountsOf(read.statement.transactions);
    const std::vector<std::optional<MoneyAmount>> amounts(lineAmounts.begin(), lineAmounts.end());
    // The figures stated in words, and the balance and turnover rows the arithmetic found inside the
    // table; a line left out for want of an amount carries no figure.
    score.figures = statedFigures(rows, reading).carriedBy(lineAmounts);
    if (read.balanceRowsByArithmetic && score.figures != false)
        score.figures = true;
    if (score.figures && read.withoutAmount > 0)
        score.figures = false;

    // A line left out for want of an amount is a step the reading does not carry.
    const auto scored = [&](BalanceFit fit) {
        fit.steps += read.withoutAmount;
        return fit;
    };
    if (read.balanceColumn) {
        score.balanceColumn = read.balanceColumn;
        score.balanceNamed = true;
        if (const BalanceFit fit = balanceFit(amounts, read.balances); fit.steps > 0)
            score.balance = scored(fit);
        return score;
    }
    // No header names the balance: any money column the reading leaves free may be it.
    std::vector<std::optional<std::int64_t>> taken = notAmounts(rows, reading, false);
    for (const auto c : {reading.amountColumn, reading.debitColumn, reading.creditColumn, reading.signColumn,
                         reading.feeColumn})
        taken.push_back(c);
    const NumberStyle style = numberStyleOf(rows, reading);
    std::vector<std::optional<MoneyAmount>> balances(read.rowsOf.size());
    for (const std::size_t column : content.moneyColumns(taken).columns) {
        for (std::size_t i = 0; i < read.rowsOf.size(); ++i) {
            const QString* text = cell(rows[read.rowsOf[i]], std::int64_t(column));
            balances[i] = text ? readAmount(*text, style) : std::nullopt;
        }
        const BalanceFit fit = balanceFit(amounts, balances);
        if (fit.steps < 2 || (score.balanceColumn && fit.withAmounts <= score.balance.withAmounts))
            continue;
        score.balanceColumn = std::int64_t(column);
        score.balance = scored(fit);
    }
    return score;
}

std::vector<CSVImportTemplate> candidateReadings(const std::vector<QStringList>& rows, const CSVImportTemplate& proposed,
                                                 const ContentGuess& content) {
    const ContentGuess::MoneyColumns money = content.moneyColumns(notAmounts(rows, proposed, true));
    const std::vector<std::size_t>& columns = money.columns;
    std::vector<CSVImportTemplate> readings;
    const auto add = [&](std::optional<std::int64_t> amount, std::optional<std::int64_t> debit,
                         std::optional<std::int64_t> credit, std::int64_t sign, std::int64_t fee) {
        CSVImportTemplate r = proposed;
        r.amountColumn = amount;
        r.debitColumn = debit;
        r.creditColumn = credit;
        r.signColumn = sign;
        r.feeColumn = fee;
        if (readings.size() < kMaxCandidateReadings && !sameReading(r, proposed) &&
            std::none_of(readings.begin(), readings.end(), [&](const CSVImportTemplate& o) { return sameReading(o, r); }))
            readings.push_back(r);
    };
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = i + 1; j < columns.size(); ++j)
            if (content.filledApart(columns[i], columns[j], money.decimalComma)) {
                add(std::nullopt, std::int64_t(columns[i]), std::int64_t(columns[j]), -1, -1);
                add(std::nullopt, std::int64_t(columns[j]), std::int64_t(columns[i]), -1, -1);
            }
    for (const std::size_t c : columns)
        add(std::int64_t(c), std::nullopt, std::nullopt, -1, -1);
    // Marks beside an unsigned amount; which mark is money out the reader settles as it reads.
    std::vector<std::optional<std::int64_t>> notMarks = {proposed.dateColumn, proposed.payeeColumn, proposed.memoColumn,
                                                         proposed.numberColumn};
    for (const std::size_t c : columns)
        notMarks.push_back(std::int64_t(c));
    const std::vector<std::size_t> marks = content.markColumns(notMarks);
    for (const std::size_t c : columns)
        for (const std::size_t m : marks)
            add(std::int64_t(c), std::nullopt, std::nullopt, std::int64_t(m), -1);
    // A fee charged on top of a signed amount: any other money column, the one headed as a fee too.
    std::vector<std::size_t> fees = columns;
    if (proposed.feeColumn && *proposed.feeColumn >= 0 && !std::count(fees.begin(), fees.end(), *proposed.feeColumn))
        fees.push_back(std::size_t(*proposed.feeColumn));
    for (const std::size_t c : columns)
        if (content.hasNegatives(c))
            for (const std::size_t f : fees)
                if (f != c)
                    add(std::int64_t(c), std::nullopt, std::nullopt, -1, std::int64_t(f));
    return readings;
}

ScoredReading chooseReading(const std::vector<QStringList>& rows, const CSVImportTemplate& proposed,
                            const ContentGuess& content) {
    ScoredReading chosen{proposed, scoreOf(rows, proposed, content)};
    if (chosen.score.confirmed())
        return chosen;
    for (const CSVImportTemplate& reading : candidateReadings(rows, proposed, content)) {
        ReadingScore score = scoreOf(rows, reading, content);
        if (score.saysMoreThan(chosen.score))
            chosen = {reading, std::move(score)};
    }
    return chosen;
}

std::vector<std::size_t> candidateHeaderRows(const std::vector<QStringList>& rows, std::size_t rulesRow) {
    std::vector<std::size_t> candidates;
    const std::optional<std::size_t> firstLine = firstLineRow(rows);
    if (!firstLine)
        return candidates;
    const auto add = [&](std::size_t r) {
        if (r != rulesRow && candidates.size() < kMaxCandidateHeaderRows &&
            std::find(candidates.begin(), candidates.end(), r) == candidates.end())
            candidates.push_back(r);
    };
    // Above the first line, nearest first; a header's second row is tried with the row it continues.
    for (std::size_t r = *firstLine; r-- > 0;)
        if (mayHeadLines(rows[r]) && !(r > 0 && continuesHeader(rows[r], rows[r - 1])))
            add(r);
    // Below a first line that may be an account fact, or a page's last line: the first row that may
    // head the lines after it.
    constexpr std::size_t kLookBelow = 30;
    for (std::size_t r = *firstLine + 1; r + 1 < rows.size() && r <= *firstLine + kLookBelow; ++r) {
        const std::size_t next = r + headerRowsAt(rows, r);
        if (mayHeadLines(rows[r]) && next < rows.size() && rowHoldsDate(rows[next])) {
            add(r);
            break;
        }
    }
    return candidates;
}

CSVImportTemplate chooseHeaderRow(const std::vector<QStringList>& rows, std::size_t rulesRow,
                                  const std::function<ScoredReading(std::size_t)>& readingAt) {
    ScoredReading chosen = readingAt(rulesRow);
    if (chosen.score.confirmed())
        return chosen.reading;
    for (const std::size_t row : candidateHeaderRows(rows, rulesRow)) {
        ScoredReading other = readingAt(row);
        if (other.score.saysMoreThan(chosen.score))
            chosen = std::move(other);
    }
    return chosen.reading;
}

} // namespace ledra::CSVParser
