#include "ImportExport/Statements/Csv/CSVStatedFigures.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVWords.h"

namespace ledra::CSVParser {

using namespace CSVWords;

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
    if (out && moneyOut != __int128(out->magnitude().rawValue()))
        return false;
    if (in && moneyIn != __int128(in->magnitude().rawValue()))
        return false;
    return true;
}

BalanceLine balanceLineOfRow(const QStringList& row, const CSVImportTemplate& t) {
    BalanceLine line = BalanceLine::none;
    for (qsizetype c = 0; c < row.size() && line == BalanceLine::none; ++c)
        if (c != t.dateColumn && c != t.amountColumn && c != t.debitColumn && c != t.creditColumn)
            line = balanceLineOf(row[c]);
    return line;
}

namespace {

// A figure as written: a money cell that is no date.
std::optional<MoneyAmount> figureOf(const QString& text, NumberStyle style) {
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
    for (const QString& text : row)
        rowHasFigure = rowHasFigure || figureOf(text, style).has_value();
    const QStringList* below = r + 1 < rows.size() ? &rows[r + 1] : nullptr;
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QString& text = row[c];
        if (text.isEmpty() || hasDigit(text))
            continue;
        std::optional<MoneyAmount>* slot = nullptr;
        BalanceLine line = balanceLineOf(text);
        if (line == BalanceLine::either)
            line = either;
        if (line == BalanceLine::opening)
            slot = &figures.opening;
        else if (line == BalanceLine::closing)
            slot = &figures.closing;
        else if (totals && line == BalanceLine::none) {
            const Headers words = headersOf(QStringList{text});
            slot = headerIs(words, 0, kDebitHeaders)    ? &figures.out
                   : headerIs(words, 0, kCreditHeaders) ? &figures.in
                                                        : nullptr;
        }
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
    const NumberStyle style = numberStyleOf(rows, t);
    StatedFigures figures;
    for (std::size_t r = 0; r < skippedRows(rows, t); ++r)
        figures.fillFrom(statedFiguresOf(rows, r, style, BalanceLine::none, false));
    const QStringList* header = headerRow(rows, t);
    bool lines = false;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (row.isEmpty() || (header && repeatsHeader(row, *header)) || isRuleRow(row))
            continue;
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

} // namespace ledra::CSVParser
