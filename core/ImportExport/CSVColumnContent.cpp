/*
 * Condenses the sampled rows into one profile per column in a single pass, so that ContentGuess
 * can answer its questions without reading the cells again. Each row that is counted adds exactly
 * one entry to the pointValues and commaValues of every column, empty where nothing was read. An
 * index therefore means the same row in all columns, which the balance and the debit/credit tests
 * rely on when they compare two columns.
 */
#include "ImportExport/CSVColumnContent.h"

#include "ImportExport/CSVCellKinds.h"
#include "ImportExport/CSVGrid.h"
#include "ImportExport/CSVMoneyCell.h"
#include "ImportExport/CSVParser.h"
#include "ImportExport/StatementText.h"

namespace ledra::CSVParser {

FileProfile profileOf(const std::vector<QStringList>& rows, bool hasHeaderRow) {
    const QStringList formats = dateFormats();
    FileProfile profile;
    std::size_t width = 0;
    const std::size_t first = hasHeaderRow ? 1 : 0;
    const std::size_t end = std::min(rows.size(), first + kSampleRows);
    for (std::size_t r = first; r < end; ++r)
        width = std::max<std::size_t>(width, std::size_t(rows[r].size()));
    profile.columns.resize(width);
    for (ColumnProfile& column : profile.columns)
        column.dateReads.assign(std::size_t(formats.size()), 0);

    // Blank cells leave this untouched, so 1, blank, 2 still passes as a row count.
    std::vector<std::optional<std::int64_t>> lastInteger(width);
    for (std::size_t r = first; r < end; ++r) {
        const QStringList& row = rows[r];
        if (hasHeaderRow && repeatsHeader(row, rows.front()))
            continue;
        ++profile.rows;
        for (std::size_t c = 0; c < width; ++c) {
            ColumnProfile& column = profile.columns[c];
            const QString text = qsizetype(c) < row.size() ? row[qsizetype(c)].trimmed() : QString();
            if (text.isEmpty()) {
                column.pointValues.emplace_back();
                column.commaValues.emplace_back();
                continue;
            }
            ++column.filled;
            column.textLength += std::size_t(text.size());
            if (column.distinct.size() < qsizetype(kSampleRows))
                column.distinct.insert(text);
            if (looksLikeAccountNumber(text))
                ++column.accountNumbers;
            if (indicatorOf(text) == Indicator::none)
                column.onlyIndicators = false;
            if (!hasDigit(text)) {
                ++column.words;
                column.counts = false;
                column.pointValues.emplace_back();
                column.commaValues.emplace_back();
                continue;
            }
            // The tallies are independent: a cell that several formats can read raises each of
            // them.
            if (text.size() <= 40)
                for (qsizetype f = 0; f < formats.size(); ++f)
                    if (parseDate(text, formats[f]))
                        ++column.dateReads[std::size_t(f)];
            // Both readings are kept because amounts() settles the decimal sign only later, from
            // the votes of all candidate columns together.
            const std::optional<MoneyAmount> point = readAmount(text, NumberStyle{false});
            const std::optional<MoneyAmount> comma = readAmount(text, NumberStyle{true});
            column.pointNumbers += point ? 1 : 0;
            column.commaNumbers += comma ? 1 : 0;
            if ((point && point->rawValue() < 0) || (comma && comma->rawValue() < 0))
                ++column.negatives;
            column.pointValues.push_back(point);
            column.commaValues.push_back(comma);

            // "1.234,56" votes for the comma, its last separator, with two digits after it;
            // "1,234" has three and casts no vote, as the comma may group thousands.
            const qsizetype separator = std::max(text.lastIndexOf(u','), text.lastIndexOf(u'.'));
            if (separator >= 0) {
                qsizetype digits = 0;
                for (qsizetype i = separator + 1; i < text.size() && text[i].isDigit(); ++i)
                    ++digits;
                if (digits == 1 || digits == 2)
                    ++(text[separator] == u',' ? column.commaVotes : column.pointVotes);
            }
            const std::optional<std::int64_t> integer = StatementText::parseDatePart(text);
            if (integer && !text.startsWith(u'+')) {
                ++column.integers;
                // A step of one may go up or down, so a numbering that runs backwards counts too;
                // 1, 2, 4 does not.
                if (lastInteger[c] && *integer - *lastInteger[c] != 1 && *lastInteger[c] - *integer != 1)
                    column.counts = false;
                lastInteger[c] = integer;
            } else {
                column.counts = false;
            }
        }
    }
    return profile;
}

// With hasHeaderRow set, rows must not be empty, since the first row is read for the headers.
ContentGuess::ContentGuess(const std::vector<QStringList>& rows, bool hasHeaderRow)
    : m_profile(profileOf(rows, hasHeaderRow)), m_hasHeader(hasHeaderRow) {
    if (hasHeaderRow)
        m_headers = headersOf(rows.front());
}

} // namespace ledra::CSVParser
