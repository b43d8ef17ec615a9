#pragma once

#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVWords.h"
#include "Models/Values/MoneyAmount.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// What the cells of each column hold, read once over the first rows, and the columns the cells
// make the date, the amounts and the payee where the header does not say.
namespace ledra::CSVParser {

// The guesses look at the first rows only, so a long file is suggested for as fast as a short one.
inline constexpr std::size_t kSampleRows = 400;

// What the first rows of one column hold, gathered in the one pass over them.
struct ColumnProfile {
    std::size_t filled = 0;
    // Cells without a digit: words, dashes.
    std::size_t words = 0;
    // Per format of dateFormats(), the cells it reads.
    std::vector<std::size_t> dateReads;
    // Cells read as amounts with a decimal point and with a decimal comma.
    std::size_t pointNumbers = 0;
    std::size_t commaNumbers = 0;
    // Cells whose last separator, followed by one or two digits, is a point or a comma.
    std::size_t pointVotes = 0;
    std::size_t commaVotes = 0;
    std::size_t negatives = 0;
    std::size_t integers = 0;
    // Whole numbers that step by one from row to row, as a count of the rows does.
    bool counts = true;
    bool onlyIndicators = true;
    // Characters of all filled cells together, for the average length of a text.
    std::size_t textLength = 0;
    // Cells written like an account number: an IBAN, or a long run of letters and digits.
    std::size_t accountNumbers = 0;
    // Times of day ("02:15:09"), and codes: references, masked card numbers, bank codes.
    std::size_t times = 0;
    std::size_t codes = 0;
    // Cells of marks alone ("*"): a flag, never a payee.
    std::size_t marks = 0;
    QSet<QString> distinct;
    // One per sampled row, empty where the cell is.
    std::vector<std::optional<MoneyAmount>> pointValues;
    std::vector<std::optional<MoneyAmount>> commaValues;
};

struct FileProfile {
    std::vector<ColumnProfile> columns;
    std::size_t rows = 0;
    bool decimalComma = false;
    // One per sampled row: whether a cell of it reads as a date. Only such rows are lines; a totals
    // row without a date fills money out and money in on one row.
    std::vector<bool> dated;
};

// The profile of the rows' columns; with a header row its first row is left out, and so are the
// header written again, the balance lines and a summary's totals of money out and in (with the
// figures below their words).
[[nodiscard]] FileProfile profileOf(const std::vector<QStringList>& rows, bool hasHeaderRow);

// What the cells say where the header does not: which columns hold the date, the amount (or a
// debit and a credit) and the payee.
class ContentGuess {
public:
    ContentGuess(const std::vector<QStringList>& rows, bool hasHeaderRow);

    // A count of the rows (1, 2, 3… one a line, either way): no date, no amount, no payee. The first
    // column from two lines, any other from three.
    [[nodiscard]] bool isRowNumber(std::size_t c) const {
        if (m_hasHeader && headerIs(m_headers, qsizetype(c), CSVWords::kRowNumberHeaders))
            return true;
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return column.filled >= (c == 0 ? 2U : 3U) && column.integers == column.filled && column.counts;
    }

    // Three or more filled cells, all the same text.
    [[nodiscard]] bool isConstant(std::size_t c) const {
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return column.filled >= 3 && column.distinct.size() == 1;
    }

    // Most cells are account numbers.
    [[nodiscard]] bool isAccountNumber(std::size_t c) const {
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return column.filled > 0 && 2 * column.accountNumbers > column.filled;
    }

    // Every cell with a digit reads in one format, and at least half the rows have one.
    [[nodiscard]] bool isDate(std::size_t c) const {
        const ColumnProfile& column = m_profile.columns[c];
        if (isRowNumber(c) || column.filled == 0)
            return false;
        return std::any_of(column.dateReads.begin(), column.dateReads.end(), [&](std::size_t read) {
            return read > 0 && read + column.words == column.filled && 2 * read >= column.filled;
        });
    }

    // The booking date: the first date column the header does not call a value date.
    [[nodiscard]] std::optional<std::int64_t> date() const {
        std::optional<std::int64_t> valueDate;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            if (!isDate(c))
                continue;
            if (!(m_hasHeader && headerIs(m_headers, qsizetype(c), CSVWords::kValueDateHeaders)))
                return std::int64_t(c);
            if (!valueDate)
                valueDate = std::int64_t(c);
        }
        return valueDate;
    }

    // The columns of money alone, taken ones aside, and whether they are written with a decimal comma.
    struct MoneyColumns {
        std::vector<std::size_t> columns;
        bool decimalComma = false;
    };
    [[nodiscard]] MoneyColumns moneyColumns(const std::vector<std::optional<std::int64_t>>& taken) const;

    // Each column filled (with a non-zero value) somewhere, never both on one dated row: money out and in.
    [[nodiscard]] bool filledApart(std::size_t a, std::size_t b, bool decimalComma) const;

    // Columns of two marks, each a letter or a short word without digits ("D"/"K", "Dr"/"Cr", "Χ"/"Π",
    // "+"/"-"), taken ones aside: what may give an unsigned amount its sign.
    [[nodiscard]] std::vector<std::size_t> markColumns(const std::vector<std::optional<std::int64_t>>& taken) const;

    struct Amounts {
        std::optional<std::int64_t> amount, debit, credit;
    };

    // The money columns: two never filled on one row are money out and money in (which is which
    // the running balance settles, else the signs written, else out first); else the signed column
    // that is no running balance; else the first unsigned one. Columns of whole numbers are passed
    // over where others hold cents (a receipt number beside the amount).
    [[nodiscard]] Amounts amounts(const std::vector<std::optional<std::int64_t>>& taken) const;

    // Text columns other than those taken, best payee first: a column of one text throughout comes
    // last, and so does one of free text with digits in most cells where a column of names varies on
    // most lines (a message beside a name; beside the card holder's name it is the merchant); then
    // the most distinct values, the more varied for their count (a kind of line repeats), the fewer
    // cells with digits, the longer texts, left to right. Times of day, account numbers, codes and
    // references are no text columns.
    [[nodiscard]] std::vector<std::size_t> textColumns(const std::vector<std::optional<std::int64_t>>& taken) const;

    // Of text columns ranked as textColumns ranks them, the first after the payee (the first) whose
    // texts are longer on average and vary on most lines: the memo.
    [[nodiscard]] std::optional<std::int64_t> memoBeside(const std::vector<std::size_t>& texts) const;

    // Whether the column's cells are mostly free text with digits: the memo beside a name.
    [[nodiscard]] bool isFreeText(std::size_t c) const;

    // Whether some cell of the column is written with a minus sign: a signed amount.
    [[nodiscard]] bool hasNegatives(std::size_t c) const {
        return c < m_profile.columns.size() && m_profile.columns[c].negatives > 0;
    }

private:
    static bool isTaken(std::size_t c, const std::vector<std::optional<std::int64_t>>& taken) {
        return std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == std::int64_t(c); });
    }

    [[nodiscard]] const std::vector<std::optional<MoneyAmount>>& valuesOf(std::size_t c, bool comma) const {
        return comma ? m_profile.columns[c].commaValues : m_profile.columns[c].pointValues;
    }

    FileProfile m_profile;
    bool m_hasHeader = false;
    Headers m_headers;
};
} // namespace ledra::CSVParser
