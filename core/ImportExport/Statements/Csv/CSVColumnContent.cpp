#include "ImportExport/Statements/Csv/CSVColumnContent.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVRowReader.h"
#include "ImportExport/Statements/Csv/CSVStatedFigures.h"
#include "ImportExport/Statements/StatementText.h"

#include <utility>

namespace ledra::CSVParser {

namespace {

// Whether each value of `balance` follows from the one before by the amount of the later row
// (oldest line first) or of the earlier one (newest first), by magnitude, on nine pairs of ten.
bool isBalance(const std::vector<std::optional<MoneyAmount>>& balance,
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

// Each filled (with a non-zero value) somewhere, never both on one row; only the rows `counted`
// holds true for count, where it is given.
bool neverBothFilled(const std::vector<std::optional<MoneyAmount>>& a, const std::vector<std::optional<MoneyAmount>>& b,
                     const std::vector<bool>* counted = nullptr) {
    bool anyA = false;
    bool anyB = false;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (counted && i < counted->size() && !(*counted)[i])
            continue;
        const bool inA = a[i] && !a[i]->isZero();
        const bool inB = b[i] && !b[i]->isZero();
        if (inA && inB)
            return false;
        anyA = anyA || inA;
        anyB = anyB || inB;
    }
    return anyA && anyB;
}

// Which of two columns never filled on one row is money in, by the running balance: the balance
// moves by each line's amount, oldest line first or newest first. Compared signed, so money out
// and money in are told apart; none when the balance says neither.
std::optional<bool> secondIsMoneyIn(const std::vector<std::optional<MoneyAmount>>& first,
                                    const std::vector<std::optional<MoneyAmount>>& second,
                                    const std::vector<std::optional<MoneyAmount>>& balance) {
    // The line's signed amount, were the second column money in.
    const auto signedAmount = [&](std::size_t i) -> std::optional<__int128> {
        if (i < second.size() && second[i] && !second[i]->isZero())
            return __int128(second[i]->magnitude().rawValue());
        if (i < first.size() && first[i] && !first[i]->isZero())
            return -__int128(first[i]->magnitude().rawValue());
        return std::nullopt;
    };
    std::size_t asIn = 0;
    std::size_t asOut = 0;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < balance.size(); ++i) {
        if (!balance[i])
            continue;
        if (previous) {
            const __int128 step = __int128(balance[i]->rawValue()) - balance[*previous]->rawValue();
            // Oldest first the later line moved the balance by its amount; newest first the
            // earlier line by the opposite.
            const std::optional<__int128> later = signedAmount(i);
            const std::optional<__int128> earlier = signedAmount(*previous);
            asIn += (later && *later == step ? 1 : 0) + (earlier && *earlier == -step ? 1 : 0);
            asOut += (later && -*later == step ? 1 : 0) + (earlier && -*earlier == -step ? 1 : 0);
        }
        previous = i;
    }
    if (asIn == asOut)
        return std::nullopt;
    return asIn > asOut;
}

// "02:15:09", "9:05", "14:30 Uhr": a time of day, never a payee.
bool isTimeOfDay(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 1 || colon > 2)
        return false;
    qsizetype digits = 0;
    for (const QChar c : text)
        if (c.isDigit())
            ++digits;
        else if (c != u':' && c != u' ' && c != u'.' && !c.isLetter())
            return false;
    return digits >= 3 && digits <= 9 && text.size() <= 14;
}

// A reference, a masked card number ("**** 4417", "4417 XXXX XXXX 1234") or a bank code
// ("COBADEFFXXX"): a cell that is more digits and marks than words, or a word of capitals in
// the form of a BIC.
bool isCode(QStringView text) {
    qsizetype letters = 0;
    qsizetype lower = 0;
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            ++digits;
        else if (c.isLetter()) {
            ++letters;
            lower += c.isLower() ? 1 : 0;
        }
    }
    if (digits > 0 && digits + std::count(text.begin(), text.end(), u'*') >= letters * 2 + 2)
        return true;
    // Digits and masking marks alone: "4417 XXXX XXXX 1234", "••••1234".
    const auto isMask = [](QChar c) { return c == u'X' || c == u'x' || c == u'*' || c == QChar(0x2022) || c == u'#'; };
    if (digits >= 2 && std::all_of(text.begin(), text.end(), [&](QChar c) { return c.isDigit() || c == u' ' || isMask(c); }))
        return true;
    const bool bic = (text.size() == 8 || text.size() == 11) && lower == 0 && !text.contains(u' ') &&
                     std::all_of(text.begin(), text.begin() + 6, [](QChar c) { return c >= u'A' && c <= u'Z'; }) &&
                     std::all_of(text.begin() + 6, text.end(), [](QChar c) {
                         return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
                     });
    return bic;
}

} // namespace

FileProfile profileOf(const std::vector<QStringList>& rows, bool hasHeaderRow) {
    const QStringList formats = dateFormats();
    FileProfile profile;
    std::size_t width = 0;
    const std::size_t first = hasHeaderRow && !rows.empty() ? headerRowsAt(rows, 0) : 0;
    std::size_t end = std::min(rows.size(), first + kSampleRows);
    // The rows without a date after the last line (a summary: its totals, its closing balance, in
    // words the reader may not know) tell nothing of the lines' columns.
    std::size_t lastDated = end;
    while (lastDated > first && !rowHoldsDate(rows[lastDated - 1]))
        --lastDated;
    if (lastDated > first)
        end = lastDated;
    for (std::size_t r = first; r < end; ++r)
        width = std::max<std::size_t>(width, std::size_t(rows[r].size()));
    profile.columns.resize(width);
    for (ColumnProfile& column : profile.columns)
        column.dateReads.assign(std::size_t(formats.size()), 0);

    std::vector<std::optional<std::int64_t>> lastInteger(width);
    bool figuresBelow = false;
    for (std::size_t r = first; r < end; ++r) {
        const QStringList& row = rows[r];
        if ((hasHeaderRow && breaksPage(rows, r, rows.front())) || isRuleRow(row))
            continue;
        // The lines giving the opening or closing balance, and a summary's totals of money out and in,
        // tell nothing of the columns; nor do the figures written below such words (a row without a date).
        if (std::exchange(figuresBelow, false) && !rowHoldsDate(row))
            continue;
        const bool balanceLine = std::any_of(
            row.begin(), row.end(), [](const QString& text) { return balanceLineOf(text) != BalanceLine::none; });
        const auto totals = [&] {
            const StatedFigures stated = statedFiguresOf(rows, r, NumberStyle{}, BalanceLine::none, true);
            return stated.out || stated.in;
        };
        if (balanceLine || (!rowHoldsDate(row) && totals())) {
            figuresBelow = std::none_of(row.begin(), row.end(), [](const QString& text) { return isMoneyCell(text); });
            continue;
        }
        ++profile.rows;
        bool dated = false;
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
            if (isTimeOfDay(text))
                ++column.times;
            if (isCode(text))
                ++column.codes;
            if (isMarks(text))
                ++column.marks;
            if (indicatorOf(text) == Indicator::none)
                column.onlyIndicators = false;
            if (!hasDigit(text)) {
                ++column.words;
                column.counts = false;
                column.pointValues.emplace_back();
                column.commaValues.emplace_back();
                continue;
            }
            if (text.size() <= 40)
                for (qsizetype f = 0; f < formats.size(); ++f)
                    if (parseDate(text, formats[f])) {
                        ++column.dateReads[std::size_t(f)];
                        dated = true;
                    }
            const std::optional<MoneyAmount> point = readAmount(text, NumberStyle{false});
            const std::optional<MoneyAmount> comma = readAmount(text, NumberStyle{true});
            column.pointNumbers += point ? 1 : 0;
            column.commaNumbers += comma ? 1 : 0;
            if ((point && point->rawValue() < 0) || (comma && comma->rawValue() < 0))
                ++column.negatives;
            column.pointValues.push_back(point);
            column.commaValues.push_back(comma);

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
                if (lastInteger[c] && *integer - *lastInteger[c] != 1 && *lastInteger[c] - *integer != 1)
                    column.counts = false;
                lastInteger[c] = integer;
            } else {
                column.counts = false;
            }
        }
        profile.dated.push_back(dated);
    }
    return profile;
}

ContentGuess::ContentGuess(const std::vector<QStringList>& rows, bool hasHeaderRow)
    : m_profile(profileOf(rows, hasHeaderRow)), m_hasHeader(hasHeaderRow) {
    if (hasHeaderRow)
        m_headers = headersOf(rows.front());
}

ContentGuess::MoneyColumns ContentGuess::moneyColumns(const std::vector<std::optional<std::int64_t>>& taken) const {
    MoneyColumns money;
    std::size_t pointVotes = 0;
    std::size_t commaVotes = 0;
    for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
        const ColumnProfile& column = m_profile.columns[c];
        if (column.filled == 0 || column.words > 0 || isRowNumber(c) || isDate(c) || isTaken(c, taken))
            continue;
        if (column.pointNumbers == column.filled || column.commaNumbers == column.filled) {
            money.columns.push_back(c);
            pointVotes += column.pointVotes;
            commaVotes += column.commaVotes;
        }
    }
    money.decimalComma = commaVotes > 0 && pointVotes == 0;
    // Whole amounts grouped by dots ("4.500.000"): no cell shows a decimal mark either way, and some
    // column reads only with the dots as grouping.
    if (commaVotes == 0 && pointVotes == 0)
        money.decimalComma = std::any_of(money.columns.begin(), money.columns.end(), [&](std::size_t c) {
            const ColumnProfile& column = m_profile.columns[c];
            return column.pointNumbers != column.filled;
        });
    std::erase_if(money.columns, [&](std::size_t c) {
        const ColumnProfile& column = m_profile.columns[c];
        return (money.decimalComma ? column.commaNumbers : column.pointNumbers) != column.filled;
    });
    return money;
}

bool ContentGuess::filledApart(std::size_t a, std::size_t b, bool decimalComma) const {
    return CSVParser::neverBothFilled(valuesOf(a, decimalComma), valuesOf(b, decimalComma), &m_profile.dated);
}

std::vector<std::size_t> ContentGuess::markColumns(const std::vector<std::optional<std::int64_t>>& taken) const {
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
        const ColumnProfile& column = m_profile.columns[c];
        if (column.filled < 2 || column.words != column.filled || column.distinct.size() != 2 || isTaken(c, taken))
            continue;
        if (std::all_of(column.distinct.begin(), column.distinct.end(), [](const QString& mark) { return mark.size() <= 8; }))
            columns.push_back(c);
    }
    return columns;
}

ContentGuess::Amounts ContentGuess::amounts(const std::vector<std::optional<std::int64_t>>& taken) const {
    const MoneyColumns money = moneyColumns(taken);
    std::vector<std::size_t> candidates = money.columns;
    const bool comma = money.decimalComma;
    // Every numeric column may be the running balance; only the others are amounts.
    const std::vector<std::size_t> numeric = candidates;
    std::erase_if(candidates,
                  [&](std::size_t c) { return m_hasHeader && headerIs(m_headers, qsizetype(c), CSVWords::kBalanceHeaders); });
    std::vector<std::size_t> amounts;
    for (const std::size_t b : candidates)
        if (std::none_of(candidates.begin(), candidates.end(),
                         [&](std::size_t a) { return a != b && isBalance(valuesOf(b, comma), valuesOf(a, comma)); }))
            amounts.push_back(b);
    // Whole numbers beside figures with cents are counts or receipt numbers.
    const auto hasCents = [&](std::size_t c) {
        return (comma ? m_profile.columns[c].commaVotes : m_profile.columns[c].pointVotes) > 0;
    };
    if (std::any_of(amounts.begin(), amounts.end(), hasCents))
        std::erase_if(amounts, [&](std::size_t c) { return !hasCents(c); });

    Amounts found;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        for (std::size_t j = i + 1; j < amounts.size(); ++j) {
            const auto& first = valuesOf(amounts[i], comma);
            const auto& second = valuesOf(amounts[j], comma);
            if (!neverBothFilled(first, second, &m_profile.dated))
                continue;
            std::optional<bool> secondIn;
            for (const std::size_t b : numeric) {
                if (b == amounts[i] || b == amounts[j])
                    continue;
                std::vector<std::optional<MoneyAmount>> either(first.size());
                for (std::size_t r = 0; r < first.size() && r < second.size(); ++r)
                    either[r] = first[r] && !first[r]->isZero() ? first[r] : second[r];
                if (isBalance(valuesOf(b, comma), either))
                    secondIn = secondIsMoneyIn(first, second, valuesOf(b, comma));
                if (secondIn)
                    break;
            }
            // Without a balance, a column written with minus signs is the money out.
            if (!secondIn && m_profile.columns[amounts[i]].negatives != m_profile.columns[amounts[j]].negatives)
                secondIn = m_profile.columns[amounts[i]].negatives > 0;
            const bool swap = secondIn && !*secondIn;
            found.debit = std::int64_t(swap ? amounts[j] : amounts[i]);
            found.credit = std::int64_t(swap ? amounts[i] : amounts[j]);
            return found;
        }
    for (const std::size_t c : amounts)
        if (m_profile.columns[c].negatives > 0) {
            found.amount = std::int64_t(c);
            return found;
        }
    if (!amounts.empty())
        found.amount = std::int64_t(amounts.front());
    return found;
}

std::optional<std::int64_t> ContentGuess::memoBeside(const std::vector<std::size_t>& texts) const {
    const ColumnProfile& payee = m_profile.columns[texts.front()];
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const ColumnProfile& column = m_profile.columns[texts[i]];
        if (column.textLength * payee.filled > payee.textLength * column.filled &&
            2 * std::size_t(column.distinct.size()) > column.filled && !isConstant(texts[i]))
            return std::int64_t(texts[i]);
    }
    return std::nullopt;
}

bool ContentGuess::isFreeText(std::size_t c) const {
    const ColumnProfile& column = m_profile.columns[c];
    return 2 * (column.filled - column.words) > column.filled;
}

std::vector<std::size_t> ContentGuess::textColumns(const std::vector<std::optional<std::int64_t>>& taken) const {
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < m_profile.columns.size(); ++c) {
        const ColumnProfile& column = m_profile.columns[c];
        if (column.filled == 0 || column.onlyIndicators || column.marks == column.filled || isTaken(c, taken) ||
            isRowNumber(c) || isDate(c) ||
            column.pointNumbers == column.filled || column.commaNumbers == column.filled || isAccountNumber(c) ||
            2 * column.times > column.filled || 2 * column.codes > column.filled)
            continue;
        columns.push_back(c);
    }
    // Free text stands after the names where a column of names varies on most lines (a message beside
    // the counterparty); beside a column of the card holder's names it is the merchant's.
    const bool namesVary = std::any_of(columns.begin(), columns.end(), [&](std::size_t c) {
        const ColumnProfile& column = m_profile.columns[c];
        return !isFreeText(c) && 2 * std::size_t(column.distinct.size()) > column.filled;
    });
    const auto demoted = [&](std::size_t c) { return namesVary && isFreeText(c); };
    std::stable_sort(columns.begin(), columns.end(), [&](std::size_t a, std::size_t b) {
        const ColumnProfile& x = m_profile.columns[a];
        const ColumnProfile& y = m_profile.columns[b];
        if (isConstant(a) != isConstant(b))
            return isConstant(b);
        if (demoted(a) != demoted(b))
            return demoted(b);
        if (x.distinct.size() != y.distinct.size())
            return x.distinct.size() > y.distinct.size();
        // The more varied for its count: distinct / filled compared without division.
        if (std::size_t(x.distinct.size()) * y.filled != std::size_t(y.distinct.size()) * x.filled)
            return std::size_t(x.distinct.size()) * y.filled > std::size_t(y.distinct.size()) * x.filled;
        const std::size_t xDigits = x.filled - x.words;
        const std::size_t yDigits = y.filled - y.words;
        if (xDigits * y.filled != yDigits * x.filled)
            return xDigits * y.filled < yDigits * x.filled;
        // Average lengths compared without division: x.length / x.filled > y.length / y.filled.
        return x.textLength * y.filled > y.textLength * x.filled;
    });
    return columns;
}

} // namespace ledra::CSVParser
