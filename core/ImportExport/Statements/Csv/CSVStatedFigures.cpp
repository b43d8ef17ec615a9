/*
 * Reads the balances and totals a statement states beside its lines, and uses exact sums to tell
 * whether the amounts read agree with them. One half goes by words: statedFigures walks the grid,
 * lets statedFiguresOf pair labels with figures, and merges the results so that the first one
 * stated wins; carriedBy then holds the amounts against them. The other half goes by arithmetic:
 * balanceRowsAmong finds lines already read that are really balances or turnovers, and
 * isColumnTotalsRow recognises a row of column totals.
 */
#include "ImportExport/Statements/Csv/CSVStatedFigures.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVWords.h"

#include <algorithm>

namespace ledra::CSVParser {

using namespace CSVWords;

// Pointer pairs let one loop treat the four figures alike. A figure already set is kept, so the
// order in which callers merge decides which one counts.
void StatedFigures::fillFrom(const StatedFigures& other) {
    for (auto [mine, theirs] : {std::pair(&opening, &other.opening), std::pair(&closing, &other.closing),
                                std::pair(&out, &other.out), std::pair(&in, &other.in)})
        if (!*mine)
            *mine = *theirs;
}

std::optional<bool> StatedFigures::carriedBy(const std::vector<MoneyAmount>& amounts) const {
    const bool balances = opening && closing;
    if (!balances && !out && !in)
        return std::nullopt;
    // Summed in 128 bits, so that adding many raw amounts, or negating one, cannot overflow.
    __int128 sum = 0;
    __int128 moneyOut = 0;
    __int128 moneyIn = 0;
    for (const MoneyAmount& amount : amounts) {
        const __int128 value = amount.rawValue();
        sum += value;
        (value < 0 ? moneyOut : moneyIn) += value < 0 ? -value : value;
    }
    if (balances && __int128(opening->rawValue()) + sum != __int128(closing->rawValue()))
        return false;
    // The stated total may be written with or without a minus, so its magnitude is compared.
    if (out && moneyOut != __int128(out->magnitude().rawValue()))
        return false;
    if (in && moneyIn != __int128(in->magnitude().rawValue()))
        return false;
    return true;
}

BalanceLine balanceLineOfRow(const QStringList& row, const CSVImportTemplate& t) {
    BalanceLine line = BalanceLine::none;
    // The first cell that matches decides, and the cells after it are not looked at.
    for (qsizetype c = 0; c < row.size() && line == BalanceLine::none; ++c)
        if (c != t.dateColumn && c != t.amountColumn && c != t.debitColumn && c != t.creditColumn)
            line = balanceLineOf(row[c]);
    return line;
}

namespace {

// A figure as written: a money cell that is no date.
std::optional<MoneyAmount> figureOf(const QString& text, NumberStyle style) {
    // The date test is needed beside the money test because a cell such as "01.06" can look like
    // both.
    if (text.trimmed().isEmpty() || !isMoneyCell(text) || rowHoldsDate(QStringList{text}))
        return std::nullopt;
    return readAmount(text, style);
}

} // namespace

StatedFigures statedFiguresOf(const std::vector<QStringList>& rows, std::size_t r, NumberStyle style,
                              BalanceLine either, bool totals) {
    StatedFigures figures;
    const QStringList& row = rows[r];
    bool rowHasFigure = false;
    // Decided once for the row: with a figure anywhere in it, labels look to their right only, and
    // never at the row below, even if nothing stands after them.
    for (const QString& text : row)
        rowHasFigure = rowHasFigure || figureOf(text, style).has_value();
    const QStringList* below = r + 1 < rows.size() ? &rows[r + 1] : nullptr;
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QString& text = row[c];
        // A label holds no digit, which also keeps the figures themselves from being tested as
        // words.
        if (text.isEmpty() || hasDigit(text))
            continue;
        std::optional<MoneyAmount>* slot = nullptr;
        BalanceLine line = balanceLineOf(text);
        // When `either` is none, an ambiguous label becomes no balance line here and can still be
        // tested as a total below.
        if (line == BalanceLine::either)
            line = either;
        if (line == BalanceLine::opening)
            slot = &figures.opening;
        else if (line == BalanceLine::closing)
            slot = &figures.closing;
        else if (totals && line == BalanceLine::none) {
            // The label is wrapped as a header of one cell, so that the words that name a debit or
            // credit column also name a total.
            const Headers words = headersOf(QStringList{text});
            slot = headerIs(words, 0, kDebitHeaders)    ? &figures.out
                   : headerIs(words, 0, kCreditHeaders) ? &figures.in
                                                        : nullptr;
        }
        // The first label that got a figure keeps it; a label that found none leaves the slot open
        // for a later one.
        if (!slot || *slot)
            continue;
        if (rowHasFigure) {
            for (qsizetype f = c + 1; f < row.size() && !*slot; ++f)
                *slot = figureOf(row[f], style);
        } else if (below && c < below->size()) {
            *slot = figureOf((*below)[c], style);
        }
    }
    return figures;
}

StatedFigures statedFigures(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // One number style is taken for the whole file, so that facts, balance lines and summary are
    // read alike.
    const NumberStyle style = numberStyleOf(rows, t);
    StatedFigures figures;
    for (std::size_t r = 0; r < skippedRows(rows, t); ++r)
        figures.fillFrom(statedFiguresOf(rows, r, style, BalanceLine::none, false));
    const QStringList* header = headerRow(rows, t);
    // Turns true at the first dated row that is no balance line; from then on a balance named the
    // same at both ends is the closing one.
    bool lines = false;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (row.isEmpty() || (header && repeatsHeader(row, *header)) || isRuleRow(row))
            continue;
        // Tested before the date, because a balance line often has a date and would otherwise
        // count as the first line.
        if (const BalanceLine line = balanceLineOfRow(row, t); line != BalanceLine::none) {
            figures.fillFrom(
                statedFiguresOf(rows, r, style, lines ? BalanceLine::closing : BalanceLine::opening, true));
            continue;
        }
        const QString* date = cell(row, t.dateColumn);
        if (date && parseDate(*date, t.dateFormat))
            lines = true;
        else
            figures.fillFrom(statedFiguresOf(rows, r, style, BalanceLine::none, true));
    }
    return figures;
}

namespace {

// An opening balance moved by the lines between to a closing one, with one or two turnovers after
// the lines (see balanceRowsAmong).
BalanceRows withTurnovers(const std::vector<ImportedTransaction>& lines, std::optional<MoneyAmount> opening,
                          std::optional<MoneyAmount> closing) {
    const std::size_t n = lines.size();
    const std::size_t head = opening ? 0 : 1;
    // Two turnovers are tried first, so that the first of a pair is not taken for a booked line.
    // Amounts 100, -30, +50, -30, +50, 120 give head 1, tail 3 and firstTail 3: the sum is 20, 100
    // + 20 is 120, and the lines found are 5, 3, 4 and 0.
    for (const std::size_t turnovers : {std::size_t(2), std::size_t(1)}) {
        const std::size_t tail = turnovers + (closing ? 0 : 1);
        // At least one booked line must remain; this also keeps lines[head] within range for an
        // empty list.
        if (n < head + tail + 1)
            continue;
        const std::size_t firstTail = n - tail;
        __int128 sum = 0;
        __int128 out = 0;
        __int128 in = 0;
        LocalDate earliest = lines[head].date;
        LocalDate latest = lines[head].date;
        for (std::size_t i = head; i < firstTail; ++i) {
            const __int128 value = lines[i].amount.rawValue();
            sum += value;
            (value < 0 ? out : in) += value;
            earliest = std::min(earliest, lines[i].date);
            latest = std::max(latest, lines[i].date);
        }
        const __int128 start = opening ? opening->rawValue() : lines[0].amount.rawValue();
        if (!opening && lines[0].date > earliest)
            continue;
        // The closing balance: `closing`, or one of the last lines.
        for (std::size_t c = closing ? n : firstTail; c <= n; ++c) {
            // Index n stands for a closing balance that is no line, so it is tried only when
            // `closing` is given.
            if (c == n && !closing)
                break;
            const __int128 end = c < n ? __int128(lines[c].amount.rawValue()) : __int128(closing->rawValue());
            if (start + sum != end || (c < n && lines[c].date < latest))
                continue;
            bool sides[2] = {false, false};
            bool totals = true;
            for (std::size_t u = firstTail; u < n && totals; ++u) {
                if (u == c)
                    continue;
                const __int128 value = lines[u].amount.rawValue();
                const bool isOut = value < 0;
                // `out` is a negative sum, so a turnover must match in sign as well as size, and
                // each side may occur once. A zero amount counts as money in.
                totals = value == (isOut ? out : in) && !sides[isOut] && lines[u].date >= latest;
                sides[isOut] = true;
            }
            if (!totals)
                continue;
            BalanceRows found;
            if (c < n)
                found.lines.push_back(c);
            for (std::size_t u = firstTail; u < n; ++u)
                if (u != c)
                    found.lines.push_back(u);
            if (!opening)
                found.lines.push_back(0);
            // The indices are not sorted: closing line, turnovers, then opening line. Erasing them
            // one by one in this order would shift those still to come.
            found.turnovers = turnovers;
            found.carried = true;
            return found;
        }
    }
    return {};
}

} // namespace

BalanceRows balanceRowsAmong(const std::vector<ImportedTransaction>& lines,
                             const std::vector<std::optional<MoneyAmount>>& balances, std::optional<MoneyAmount> opening,
                             std::optional<MoneyAmount> closing) {
    BalanceRows found;
    if (!closing && lines.size() >= 2 && balances.size() == lines.size()) {
        // A closing line by the running balance: its amount is the balance beside it, and the
        // balance does not move from the line next to it (oldest line first, the last line;
        // newest first, the first).
        const auto statesBalance = [&](std::size_t edge, std::size_t next) {
            // A booked 120.00 would have moved the balance by 120.00; a line of 120.00 with 120.00
            // beside both it and its neighbour only states it. Zero is excluded, since a zero
            // booking moves nothing either.
            const std::optional<MoneyAmount>& balance = balances[edge];
            return balance && balances[next] && !lines[edge].amount.isZero() &&
                   lines[edge].amount.magnitude() == balance->magnitude() && *balance == *balances[next];
        };
        if (statesBalance(lines.size() - 1, lines.size() - 2))
            found.lines.push_back(lines.size() - 1);
        else if (statesBalance(0, 1))
            found.lines.push_back(0);
        // `carried` stays false, as no amounts were added up here.
        if (!found.lines.empty())
            return found;
    }
    if (!opening && !closing && lines.size() >= 4) {
        // An opening and a closing line: the first line's amount and every line between come to
        // the last line's (or, newest line first, the other way round), and the lines between
        // fall within their dates. Two lines between at least: three lines of a statement, one the
        // sum of the other two, are too often just that.
        __int128 between = 0;
        LocalDate earliest = lines[1].date;
        LocalDate latest = lines[1].date;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            between += lines[i].amount.rawValue();
            earliest = std::min(earliest, lines[i].date);
            latest = std::max(latest, lines[i].date);
        }
        const ImportedTransaction& first = lines.front();
        const ImportedTransaction& last = lines.back();
        // `between` is the same in either direction, so one sum serves both. If it is zero, both
        // ends fit the arithmetic and the dates decide; if those fit both ways too, the first line
        // is taken as the opening one.
        const auto opensAndCloses = [&](const ImportedTransaction& start, const ImportedTransaction& end) {
            return __int128(start.amount.rawValue()) + between == __int128(end.amount.rawValue()) &&
                   start.date <= earliest && end.date >= latest;
        };
        // Set ahead of both tests; if neither holds, `found` is dropped and withTurnovers builds
        // its own result.
        found.carried = true;
        if (opensAndCloses(first, last)) {
            found.lines = {lines.size() - 1, 0};
            return found;
        }
        if (opensAndCloses(last, first)) {
            found.lines = {0, lines.size() - 1};
            return found;
        }
    }
    return withTurnovers(lines, opening, closing);
}

bool isColumnTotalsRow(const QStringList& row, const std::vector<ColumnTotal>& sums, NumberStyle style) {
    bool any = false;
    for (qsizetype c = 0; c < row.size(); ++c) {
        const std::optional<MoneyAmount> figure = figureOf(row[c], style);
        // Labels, dates and blanks give no figure and do not count against the row.
        if (!figure)
            continue;
        const auto sum = std::find_if(sums.begin(), sums.end(), [&](const ColumnTotal& s) { return s.column == c; });
        // For cells -30.00 and +50.00 the magnitudes come to 80.00 and the net to 20.00; either is
        // accepted, whatever its sign. A figure in a column without a sum rejects the row.
        if (sum == sums.end() ||
            (figure->magnitude() != sum->magnitudes && (!sum->net || figure->magnitude() != sum->net->magnitude())))
            return false;
        any = true;
    }
    return any;
}

} // namespace ledra::CSVParser
