#pragma once

#include "ImportExport/CSVHeaderWords.h"
#include "ImportExport/CSVWords.h"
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
    QSet<QString> distinct;
    // One per sampled row, empty where the cell is.
    std::vector<std::optional<MoneyAmount>> pointValues;
    std::vector<std::optional<MoneyAmount>> commaValues;
};

struct FileProfile {
    std::vector<ColumnProfile> columns;
    std::size_t rows = 0;
    bool decimalComma = false;
};

// The profile of the rows' columns; with a header row its first row is left out, and so is the
// header written again.
[[nodiscard]] FileProfile profileOf(const std::vector<QStringList>& rows, bool hasHeaderRow);

// What the cells say where the header does not: which columns hold the date, the amount (or a
// debit and a credit) and the payee.
class ContentGuess {
public:
    ContentGuess(const std::vector<QStringList>& rows, bool hasHeaderRow);

    [[nodiscard]] bool isRowNumber(std::size_t c) const {
        if (m_hasHeader && headerIs(m_headers, qsizetype(c), CSVWords::kRowNumberHeaders))
            return true;
        if (c >= m_profile.columns.size())
            return false;
        const ColumnProfile& column = m_profile.columns[c];
        return c == 0 && column.filled >= 2 && column.integers == column.filled && column.counts;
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

    struct Amounts {
        std::optional<std::int64_t> amount, debit, credit;
    };

    // The signed column that is no running balance; else two unsigned columns never filled on one
    // row, a debit and a credit; else the first unsigned one.
    [[nodiscard]] Amounts amounts(const std::vector<std::optional<std::int64_t>>& taken) const {
        std::vector<std::size_t> candidates;
        std::size_t pointVotes = 0;
        std::size_t commaVotes = 0;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            const ColumnProfile& column = m_profile.columns[c];
            if (column.filled == 0 || column.words > 0 || isRowNumber(c) || isDate(c) || isTaken(c, taken) ||
                (m_hasHeader && headerIs(m_headers, qsizetype(c), CSVWords::kBalanceHeaders)))
                continue;
            if (column.pointNumbers == column.filled || column.commaNumbers == column.filled) {
                candidates.push_back(c);
                pointVotes += column.pointVotes;
                commaVotes += column.commaVotes;
            }
        }
        const bool comma = commaVotes > 0 && pointVotes == 0;
        const auto valuesOf = [&](std::size_t c) -> const std::vector<std::optional<MoneyAmount>>& {
            return comma ? m_profile.columns[c].commaValues : m_profile.columns[c].pointValues;
        };
        std::erase_if(candidates, [&](std::size_t c) {
            const ColumnProfile& column = m_profile.columns[c];
            return (comma ? column.commaNumbers : column.pointNumbers) != column.filled;
        });
        std::vector<std::size_t> amounts;
        for (const std::size_t b : candidates)
            if (std::none_of(candidates.begin(), candidates.end(),
                             [&](std::size_t a) { return a != b && isBalance(valuesOf(b), valuesOf(a)); }))
                amounts.push_back(b);

        Amounts found;
        for (const std::size_t c : amounts)
            if (m_profile.columns[c].negatives > 0) {
                found.amount = std::int64_t(c);
                return found;
            }
        for (std::size_t i = 0; i < amounts.size(); ++i)
            for (std::size_t j = i + 1; j < amounts.size(); ++j)
                if (neverBothFilled(valuesOf(amounts[i]), valuesOf(amounts[j]))) {
                    found.debit = std::int64_t(amounts[i]);
                    found.credit = std::int64_t(amounts[j]);
                    return found;
                }
        if (!amounts.empty())
            found.amount = std::int64_t(amounts.front());
        return found;
    }

    // Text columns other than those taken, most distinct values first, then the longer texts, then
    // left to right; a column of one text throughout comes last.
    [[nodiscard]] std::vector<std::size_t> textColumns(const std::vector<std::optional<std::int64_t>>& taken) const {
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
            const ColumnProfile& column = m_profile.columns[c];
            if (column.filled == 0 || column.onlyIndicators || isTaken(c, taken) || isRowNumber(c) || isDate(c) ||
                column.pointNumbers == column.filled || column.commaNumbers == column.filled)
                continue;
            columns.push_back(c);
        }
        std::stable_sort(columns.begin(), columns.end(), [&](std::size_t a, std::size_t b) {
            const ColumnProfile& x = m_profile.columns[a];
            const ColumnProfile& y = m_profile.columns[b];
            if (isConstant(a) != isConstant(b))
                return isConstant(b);
            if (x.distinct.size() != y.distinct.size())
                return x.distinct.size() > y.distinct.size();
            // Average lengths compared without division: x.length / x.filled > y.length / y.filled.
            return x.textLength * y.filled > y.textLength * x.filled;
        });
        return columns;
    }

private:
    static bool isTaken(std::size_t c, const std::vector<std::optional<std::int64_t>>& taken) {
        return std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return t && *t == std::int64_t(c); });
    }

    // Whether each value of `balance` follows from the one before by the amount of the later row
    // (oldest line first) or of the earlier one (newest first), by magnitude, on nine pairs of ten.
    static bool isBalance(const std::vector<std::optional<MoneyAmount>>& balance,
                          const std::vector<std::optional<MoneyAmount>>& amount) {
        std::size_t pairs = 0;
        std::size_t forward = 0;
        std::size_t backward = 0;
        std::optional<std::size_t> previous;
        const auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
        for (std::size_t i = 0; i < balance.size() && i < amount.size(); ++i) {
            if (!balance[i])
                continue;
            if (previous) {
                const __int128 step = magnitude(__int128(balance[i]->rawValue()) - balance[*previous]->rawValue());
                ++pairs;
                if (amount[i] && magnitude(amount[i]->rawValue()) == step)
                    ++forward;
                if (amount[*previous] && magnitude(amount[*previous]->rawValue()) == step)
                    ++backward;
            }
            previous = i;
        }
        return pairs >= 2 && 10 * std::max(forward, backward) >= 9 * pairs;
    }

    // Each filled (with a non-zero value) somewhere, never both on one row.
    static bool neverBothFilled(const std::vector<std::optional<MoneyAmount>>& a,
                                const std::vector<std::optional<MoneyAmount>>& b) {
        bool anyA = false;
        bool anyB = false;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const bool inA = a[i] && !a[i]->isZero();
            const bool inB = b[i] && !b[i]->isZero();
            if (inA && inB)
                return false;
            anyA = anyA || inA;
            anyB = anyB || inB;
        }
        return anyA && anyB;
    }

    FileProfile m_profile;
    bool m_hasHeader = false;
    Headers m_headers;
};
} // namespace ledra::CSVParser
