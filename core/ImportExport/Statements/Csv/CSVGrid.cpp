/*
 * Splits delimited text into rows of trimmed fields and tells which of those rows are header, page
 * break or data. detectDelimiter picks the separator from a sample, and parseGrid walks the text
 * once, keeping track of quotes. The row tests build on each other: breaksPage and headerRowsAt
 * rely on repeatsHeader and continuesHeader, and firstDataRow adds the header's height to
 * skippedRows. Nothing is kept between calls, and the pointers that cell and headerRow return
 * point into the caller's rows, so they last only as long as those rows do.
 */
#include "ImportExport/Statements/Csv/CSVGrid.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Records/RecordSupport.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace ledra::CSVParser {

const QString* cell(const QStringList& row, std::optional<std::int64_t> column) {
    // The range is checked before the index is narrowed to qsizetype. A negative column, which a
    // mapping may hold to say "none", ends here too.
    if (!column || *column < 0 || *column >= row.size())
        return nullptr;
    return &row[qsizetype(*column)];
}

std::optional<QString> optionalCell(const QStringList& row, std::optional<std::int64_t> column) {
    const QString* text = cell(row, column);
    return text ? nilIfBlank(*text) : std::nullopt;
}

qsizetype filledCells(const QStringList& row) {
    return std::count_if(row.begin(), row.end(), [](const QString& text) { return !text.isEmpty(); });
}

// A row without fields passes as well, since all_of holds for an empty range; parseGrid leaves
// such a row where it refuses one with too many fields.
bool isRuleRow(const QStringList& row) {
    return std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.isEmpty() || isMarks(cell); });
}

bool repeatsHeader(const QStringList& row, const QStringList& header) {
    if (row.size() != header.size())
        return false;
    for (qsizetype i = 0; i < row.size(); ++i)
        if (row[i].compare(header[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

bool continuesHeader(const QStringList& row, const QStringList& header) {
    // A blank row is turned away here because the digit test at the end would accept it.
    if (filledCells(row) == 0 || repeatsHeader(row, header))
        return false;
    // Empty cells at the header's right end do not count: "Date", "Amount", "" has width 2, so
    // text in the third cell of the row below means it is no continuation.
    qsizetype width = header.size();
    while (width > 0 && header[width - 1].isEmpty())
        --width;
    // The columns numbered: at least three, each one more than the one before it.
    qsizetype numbered = 0;
    std::optional<std::int64_t> last;
    bool counts = true;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (row[c].isEmpty())
            continue;
        if (c >= width)
            return false;
        const std::optional<std::int64_t> number = StatementText::parseDatePart(row[c]);
        // Blank cells are passed over, so "1", "", "2", "3" counts three numbers in order. With
        // "1", "3", "4" the second breaks the run for good, and the digits then fail the last
        // test.
        counts = counts && number && (!last || *number - 1 == *last);
        last = number;
        ++numbered;
    }
    if (counts && numbered >= 3)
        return true;
    return std::none_of(row.begin(), row.end(), [](const QString& text) { return hasDigit(text); });
}

std::size_t headerRowsAt(const std::vector<QStringList>& rows, std::size_t at) {
    return at + 1 < rows.size() && continuesHeader(rows[at + 1], rows[at]) ? 2 : 1;
}

bool breaksPage(const std::vector<QStringList>& rows, std::size_t r, const QStringList& header) {
    if (repeatsHeader(rows[r], header))
        return true;
    if (r > 0 && repeatsHeader(rows[r - 1], header) && continuesHeader(rows[r], header))
        return true;
    constexpr std::size_t kFootRows = 3;
    const auto wordsOnly = [](const QStringList& row) {
        return !rowHoldsDate(row) &&
               std::none_of(row.begin(), row.end(), [](const QString& text) { return isMoneyCell(text); });
    };
    // The nearest repeated header decides. For r = 10 and the header again at row 12, rows 10 and
    // 11 must both be words only; a dated line or an amount between them makes row 10 an ordinary
    // row.
    for (std::size_t next = r + 1; next < rows.size() && next <= r + kFootRows; ++next)
        if (repeatsHeader(rows[next], header))
            return std::all_of(rows.begin() + std::ptrdiff_t(r), rows.begin() + std::ptrdiff_t(next), wordsOnly);
    return false;
}

std::size_t skippedRows(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // The clamp to zero comes before the cast, since a negative count turned unsigned would be
    // huge and skip the whole grid.
    return std::min(rows.size(), std::size_t(std::max<std::int64_t>(0, t.skipRows)));
}
std::size_t firstDataRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    const std::size_t skipped = skippedRows(rows, t);
    if (!t.hasHeaderRow)
        return skipped;
    // With no row left for the header the result is one more than the row count, so callers must
    // compare it with < before indexing.
    return skipped + (skipped < rows.size() ? headerRowsAt(rows, skipped) : 1);
}
const QStringList* headerRow(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    const std::size_t at = skippedRows(rows, t);
    return t.hasHeaderRow && at < rows.size() ? &rows[at] : nullptr;
}

std::vector<QStringList> parseGrid(QStringView input, QChar delimiter) {
    const QString text = StatementText::normalized(input);
    std::vector<QStringList> rows;
    QStringList row;
    // A field without quotes is a slice of the text; one with quotes is built in `quoted`.
    QString quoted;
    bool hasQuotes = false;
    bool inQuotes = false;
    // Start of the text not yet copied into a field. Each quote, delimiter and line end moves it
    // on, so quote characters themselves are never copied by the slices.
    qsizetype fieldStart = 0;
    // Past kMaxFieldsPerRow fields a row is only looked at for whether any field holds text.
    qsizetype fields = 0;
    bool filled = false;
    const QChar* const chars = text.constData();
    const qsizetype size = text.size();

    // Applied to quoted fields too, so blanks just inside the quotes are dropped like those
    // outside.
    const auto trimmed = [](QStringView field) {
        while (!field.isEmpty() && (field.front() == u' ' || field.front() == u'\t'))
            field = field.sliced(1);
        while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
            field.chop(1);
        return field.toString();
    };
    const auto endField = [&](qsizetype end) {
        if (++fields > kMaxFieldsPerRow) {
            // On the first field over the limit the cells gathered so far are reduced to one flag
            // and released; later fields only update that flag, which keeps the memory for an
            // overlong row small.
            if (fields == kMaxFieldsPerRow + 1) {
                filled = std::any_of(row.cbegin(), row.cend(), [](const QString& f) { return !f.isEmpty(); });
                row = QStringList();
            }
            const auto blank = [](QStringView field) {
                return std::all_of(field.begin(), field.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
            };
            filled = filled || !blank(quoted) || !blank(QStringView(chars + fieldStart, end - fieldStart));
            quoted.clear();
            hasQuotes = false;
        } else if (hasQuotes) {
            quoted.append(QStringView(chars + fieldStart, end - fieldStart));
            row.append(trimmed(quoted));
            quoted.clear();
            hasQuotes = false;
        } else {
            row.append(trimmed(QStringView(chars + fieldStart, end - fieldStart)));
        }
        fieldStart = end + 1;
    };
    const auto endRow = [&] {
        if (fields > kMaxFieldsPerRow) {
            if (filled)
                rows.emplace_back(); // refused: a row without fields keeps its place
        } else {
            // A row whose cells are all empty is dropped, so an index into the result is not a
            // line number of the file.
            for (const QString& f : std::as_const(row))
                if (!f.isEmpty()) {
                    // The loop must end right after the move, because f refers into the list that
                    // was just moved from.
                    rows.push_back(std::move(row));
                    break;
                }
        }
        row = QStringList();
        fields = 0;
        filled = false;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = chars[i];
        if (inQuotes) {
            if (c != u'"')
                continue;
            // The text up to the quote is kept; a doubled quote keeps one of its two.
            quoted.append(QStringView(chars + fieldStart, i - fieldStart));
            // Written as "a""b", the field becomes a"b: the first inner quote adds one quote
            // character, and the extra step past the second keeps it from closing the field.
            if (i + 1 < size && chars[i + 1] == u'"') {
                quoted.append(u'"');
                ++i;
            } else {
                inQuotes = false;
            }
            fieldStart = i + 1;
        } else if (c == u'"') {
            // A quote may open in the middle of a field: ab"c,d"e gathers ab, then c,d, then e,
            // and gives the single field abc,de.
            quoted.append(QStringView(chars + fieldStart, i - fieldStart));
            hasQuotes = true;
            inQuotes = true;
            fieldStart = i + 1;
        } else if (c == delimiter) {
            endField(i);
        } else if (c == u'\n') {
            endField(i);
            endRow();
        }
    }
    // Ends a last row that has no line break. "a," has no text left but still owes its empty
    // second field, which the row test catches; a closing quote at the very end is caught by
    // hasQuotes. An unclosed quote takes all the remaining text as one field.
    if (fieldStart < size || hasQuotes || !row.isEmpty()) {
        endField(size);
        endRow();
    }
    return rows;
}

QChar detectDelimiter(QStringView text, QChar fallback) {
    constexpr char16_t kCandidates[] = {u',', u';', u'\t', u'|'};
    constexpr int kLines = 20;
    // Per candidate, the count of each sampled line.
    std::array<std::vector<int>, 4> counts;
    std::array<int, 4> line{};
    bool inQuotes = false;
    int sampled = 0;
    const auto endLine = [&] {
        // Lines without any candidate are not sampled, so titles and blank lines do not use up the
        // 20. This also absorbs the empty line between "\r" and "\n".
        if (std::any_of(line.begin(), line.end(), [](int n) { return n > 0; })) {
            for (std::size_t k = 0; k < 4; ++k)
                counts[k].push_back(line[k]);
            ++sampled;
        }
        line = {};
    };
    for (qsizetype i = 0; i < text.size() && sampled < kLines; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            // A doubled quote flips the state twice and so leaves it as it was.
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == u'\n' || c == u'\r')) {
            endLine();
        } else if (!inQuotes) {
            for (std::size_t k = 0; k < 4; ++k)
                if (c == kCandidates[k])
                    ++line[k];
        }
    }
    endLine();

    // The candidate whose most frequent count (above zero) is shared by the most lines; a tie goes
    // to more fields, then to the order above.
    std::optional<std::size_t> best;
    int bestLines = 0;
    int bestFields = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        QHash<int, int> frequency;
        for (const int n : counts[k])
            if (n > 0)
                ++frequency[n];
        // Three lines like "x;1,50;y" give the semicolon count 2 and the comma count 1, each on
        // three lines; the tie goes to the semicolon for its higher count. Counts are distinct
        // within one hash, so its iteration order cannot change the result.
        for (auto it = frequency.cbegin(); it != frequency.cend(); ++it)
            if (it.value() > bestLines || (it.value() == bestLines && it.key() > bestFields)) {
                best = k;
                bestLines = it.value();
                bestFields = it.key();
            }
    }
    return best ? QChar(kCandidates[*best]) : fallback;
}
} // namespace ledra::CSVParser
