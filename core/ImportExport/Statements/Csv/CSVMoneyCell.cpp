#include "ImportExport/Statements/Csv/CSVMoneyCell.h"

#include "ImportExport/Statements/Csv/CSVColumnContent.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVRunningBalance.h"
#include "ImportExport/Statements/Csv/CSVWords.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <span>

namespace ledra::CSVParser {

bool isGroupingMark(QChar c) {
    return c == u'\'' || c == QChar(0x2019) || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) ||
           c == QChar(0x2009);
}

namespace {

// A minus as typeset ("−4 250,00", U+2212) or written with an en dash ("–12,50"), as well as the
// hyphen-minus.
bool isMinus(QChar c) { return c == u'-' || c == QChar(0x2212) || c == QChar(0x2013); }

bool isSign(QChar c) { return isMinus(c) || c == u'+'; }

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009); }

QStringView trimmedSpaces(QStringView text) {
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

bool isWordIn(QStringView word, std::span<const QStringView> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

// "EUR", "TL", "zł", "元": a currency's code or word.
bool isCurrencyWord(QStringView word) {
    if (word.size() == 3 && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
        return true;
    return isWordIn(word, CSVWords::kCurrencyWords);
}

bool isCurrencySymbol(QChar c) { return c.category() == QChar::Symbol_Currency; }

// The letters (and full stops) at the end of the text, where a space or a digit stands before them.
qsizetype trailingWordLength(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && (text[text.size() - 1 - n].isLetter() || text[text.size() - 1 - n] == u'.'))
        ++n;
    if (n == 0 || n == text.size())
        return n == text.size() ? 0 : n;
    const QChar before = text[text.size() - 1 - n];
    return isSpace(before) || before.isDigit() || before == u')' ? n : 0;
}

qsizetype leadingWordLength(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && (text[n].isLetter() || text[n] == u'.'))
        ++n;
    if (n == 0 || n == text.size())
        return 0;
    const QChar after = text[n];
    return isSpace(after) || after.isDigit() || after == u'-' || after == u'(' ? n : 0;
}

// The figure of a money cell with the currency and the side taken off, and the sign they wrote.
struct Figure {
    QStringView digits;
    bool negative = false;
    Indicator side = Indicator::none;
};

std::optional<Figure> figureOf(QStringView text) {
    Figure figure;
    text = trimmedSpaces(text);
    bool currency = false;
    bool sign = false;
    // "($1,412.77)": parentheses around the figure and its currency are money out.
    const bool parenthesised = text.size() > 2 && text.front() == u'(' && text.back() == u')' &&
                               (isCurrencySymbol(text[1]) || text[1].isLetter());
    if (parenthesised) {
        text = trimmedSpaces(text.sliced(1, text.size() - 2));
        figure.negative = true;
        sign = true;
    }
    // A few marks at either end, each at most once: a sign, a currency, a side.
    for (int round = 0; round < 3; ++round) {
        const qsizetype before = text.size();
        if (!text.isEmpty() && !sign && isSign(text.front()) &&
            (currency || (text.size() > 1 && !text[1].isDigit() && !isSpace(text[1]) && text[1] != u'.' &&
                          text[1] != u'(' && !isSign(text[1])))) {
            // "-€12" or "€-12": the sign goes with the figure past the currency.
            figure.negative = isMinus(text.front());
            sign = true;
            text = trimmedSpaces(text.sliced(1));
        }
        if (!currency && !text.isEmpty() && isCurrencySymbol(text.front())) {
            currency = true;
            text = trimmedSpaces(text.sliced(1));
        } else if (const qsizetype n = leadingWordLength(text); !currency && n > 0 && isCurrencyWord(text.first(n))) {
            currency = true;
            text = trimmedSpaces(text.sliced(n));
        }
        if (!text.isEmpty() && !sign && isSign(text.back()) && text.size() > 1 &&
            (text[text.size() - 2].isDigit() || isSpace(text[text.size() - 2]))) {
            figure.negative = isMinus(text.back());
            sign = true;
            text = trimmedSpaces(text.chopped(1));
        }
        if (const qsizetype n = trailingWordLength(text); n > 0) {
            const QStringView word = text.last(n);
            if (figure.side == Indicator::none && isWordIn(word, CSVWords::kDebitSuffixes)) {
                figure.side = Indicator::debit;
                text = trimmedSpaces(text.chopped(n));
            } else if (figure.side == Indicator::none && isWordIn(word, CSVWords::kCreditSuffixes)) {
                figure.side = Indicator::credit;
                text = trimmedSpaces(text.chopped(n));
            } else if (!currency && isCurrencyWord(word)) {
                currency = true;
                text = trimmedSpaces(text.chopped(n));
            }
        }
        if (!currency && !text.isEmpty() && isCurrencySymbol(text.back())) {
            currency = true;
            text = trimmedSpaces(text.chopped(1));
        }
        if (text.size() == before)
            break;
    }
    if (text.isEmpty() || (parenthesised && (text.front() == u'-' || text.front() == u'+' || text.front() == u'(')))
        return std::nullopt;
    figure.digits = text;
    return figure;
}

// The longest money cell read; a longer text is no amount and is not looked through.
constexpr qsizetype kMaxMoneyCell = 64;

// A figure as MoneyAmount reads it, held on the stack: a money cell is read for every line.
using PlainFigure = QVarLengthArray<QChar, kMaxMoneyCell + 1>;

// The figure in the form MoneyAmount reads ("-1234.56") into `out`, its groups checked; false
// where they are not groups of an amount.
bool plainFigure(QStringView digits, bool decimalComma, PlainFigure& out) {
    bool parenthesised = false;
    if (digits.startsWith(u'(') && digits.endsWith(u')')) {
        parenthesised = true;
        digits = trimmedSpaces(digits.sliced(1, digits.size() - 2));
        out.append(u'-');
    }
    if (!digits.isEmpty() && isSign(digits.front())) {
        if (parenthesised)
            return false;
        if (isMinus(digits.front()))
            out.append(u'-');
        digits = trimmedSpaces(digits.sliced(1));
    }
    const QChar decimal = decimalComma ? QChar(u',') : QChar(u'.');
    const QChar grouping = decimalComma ? QChar(u'.') : QChar(u',');
    // The runs of digits before the decimal separator, split at grouping marks: the first, the
    // last, and whether those between are all threes or all twos.
    qsizetype groups = 1;
    qsizetype firstGroup = 0;
    qsizetype group = 0;
    bool middleThrees = true;
    bool middleTwos = true;
    bool inFraction = false;
    qsizetype fraction = 0;
    qsizetype digitCount = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits[i];
        if (c >= u'0' && c <= u'9') {
            ++digitCount;
            if (inFraction)
                ++fraction;
            else
                ++group;
            out.append(c);
        } else if (c == decimal && !inFraction) {
            inFraction = true;
            out.append(u'.');
        } else if (!inFraction && (c == grouping || isGroupingMark(c)) && group > 0 && i + 1 < digits.size() &&
                   digits[i + 1].isDigit()) {
            if (groups == 1) {
                firstGroup = group;
            } else {
                middleThrees = middleThrees && group == 3;
                middleTwos = middleTwos && group == 2;
            }
            ++groups;
            group = 0;
        } else {
            return false;
        }
    }
    if (digitCount == 0 || (inFraction && fraction == 0 && group == 0))
        return false;
    if (groups > 1) {
        // Threes after a first group of one to three, or the Indian way: twos, then the last three.
        if (firstGroup > 3 || group != 3 || (!middleThrees && !(middleTwos && firstGroup <= 2)))
            return false;
    } else if (!inFraction && group > 1 && (digits.front() == u'0' || group > 12)) {
        // "0042", a sixteen-digit card number: a reference, never an amount.
        return false;
    }
    return true;
}

} // namespace

std::optional<MoneyAmount> readAmount(QStringView text, NumberStyle style) {
    if (text.size() > kMaxMoneyCell)
        return std::nullopt;
    const std::optional<Figure> figure = figureOf(text);
    if (!figure)
        return std::nullopt;
    PlainFigure plain;
    if (!plainFigure(figure->digits, style.decimalComma, plain))
        return std::nullopt;
    std::optional<MoneyAmount> amount = MoneyAmount::parsing(QStringView(plain.data(), plain.size()));
    if (!amount)
        return std::nullopt;
    if (figure->side == Indicator::debit)
        return amount->magnitude().negated();
    if (figure->side == Indicator::credit)
        return amount->magnitude();
    if (figure->negative) {
        if (amount->rawValue() == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        return amount->negated();
    }
    return amount;
}

bool isMoneyCell(QStringView text) {
    return readAmount(text, NumberStyle{false}).has_value() || readAmount(text, NumberStyle{true}).has_value();
}

std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t, NumberStyle style) {
    if (const QString* amount = cell(row, t.amountColumn))
        return readAmount(*amount, style);
    const QString* debitText = cell(row, t.debitColumn);
    const MoneyAmount debit =
        (debitText ? readAmount(*debitText, style) : std::nullopt).value_or(MoneyAmount::zero()).magnitude();
    const QString* creditText = cell(row, t.creditColumn);
    const std::optional<MoneyAmount> credit = creditText ? readAmount(*creditText, style) : std::nullopt;
    // Both magnitudes lie in [0, max], so neither difference can overflow.
    if (credit) {
        if (!debit.isZero())
            return credit->magnitude() - debit;
        if (!credit->isZero())
            return credit->magnitude();
        return std::nullopt;
    }
    if (!debit.isZero())
        return debit.negated();
    return std::nullopt;
}

Indicator indicatorOf(QStringView text, bool* isWord) {
    text = text.trimmed();
    const auto is = [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; };
    if (isWord)
        *isWord = !(is(u"D") || is(u"C") || is(u"S") || is(u"H") || is(u"K"));
    // "Af" and "Bij" are the Dutch banks' out and in, "S" and "H" (Soll, Haben) the German ones, "K"
    // the Baltic banks' credit (kredīts, kreedit) beside their "D".
    if (is(u"DR") || is(u"D") || is(u"DEBIT") || is(u"DBIT") || is(u"AF") || is(u"S") || is(u"SOLL"))
        return Indicator::debit;
    if (is(u"CR") || is(u"C") || is(u"CREDIT") || is(u"CRDT") || is(u"BIJ") || is(u"H") || is(u"HABEN") || is(u"K"))
        return Indicator::credit;
    return Indicator::none;
}

namespace {

// Whether each full stop of the figure is followed by exactly three digits, and how many there are:
// "4.500.000" and "45.000", never "12.50" or "1.234,56".
std::optional<qsizetype> dotsOfThrees(QStringView text) {
    qsizetype dots = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u',')
            return std::nullopt;
        if (text[i] != u'.')
            continue;
        qsizetype digits = 0;
        while (i + 1 + digits < text.size() && text[i + 1 + digits].isDigit())
            ++digits;
        if (digits != 3 || i == 0 || !text[i - 1].isDigit())
            return std::nullopt;
        ++dots;
    }
    return dots;
}

// Whether a running balance beside the first lines (any column the amounts are not read from)
// follows their amounts read whole, the full stops grouping, on more steps than read with a decimal
// point, and on half of them at least.
bool balanceFollowsWholeAmounts(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    const std::size_t from = firstDataRow(rows, t);
    const std::size_t end = std::min(rows.size(), from + kSampleRows);
    std::int64_t width = 0;
    std::vector<const QStringList*> lines;
    for (std::size_t r = from; r < end; ++r) {
        const QString* date = cell(rows[r], t.dateColumn);
        if (!date || !parseDate(*date, t.dateFormat))
            continue;
        lines.push_back(&rows[r]);
        width = std::max<std::int64_t>(width, rows[r].size());
    }
    std::size_t best[2] = {0, 0};
    std::size_t steps = 0;
    for (const bool whole : {false, true}) {
        const NumberStyle style{whole};
        std::vector<std::optional<MoneyAmount>> amounts;
        for (const QStringList* row : lines)
            amounts.push_back(rowAmount(*row, t, style));
        for (std::int64_t c = 0; c < width; ++c) {
            if (c == t.dateColumn || c == t.amountColumn || c == t.debitColumn || c == t.creditColumn)
                continue;
            std::vector<std::optional<MoneyAmount>> balances;
            for (const QStringList* row : lines) {
                const QString* text = cell(*row, c);
                balances.push_back(text ? readAmount(*text, style) : std::nullopt);
            }
            const BalanceFit fit = balanceFit(amounts, balances);
            if (fit.withAmounts > best[whole]) {
                best[whole] = fit.withAmounts;
                if (whole)
                    steps = fit.steps;
            }
        }
    }
    return best[1] >= 2 && best[1] > best[0] && 2 * best[1] >= steps;
}

// How the file's amounts are written: with a decimal point, with a decimal comma, or whole, grouped
// by full stops.
enum class Decimals { point, comma, wholeGroupedByFullStops };

Decimals decimalsOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // A cell votes by its last separator when one or two digits follow it; "1,234" and "1.234"
    // could be either and say nothing.
    bool comma = false;
    // Whole amounts grouped by full stops: every figure with one has three digits after each.
    bool dotted = false;
    bool dotsGroup = true;
    bool twoDots = false;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn}) {
            const QString* text = cell(rows[r], column);
            if (!text)
                continue;
            const qsizetype separator = std::max(text->lastIndexOf(u','), text->lastIndexOf(u'.'));
            if (separator < 0)
                continue;
            if (dotsGroup) {
                const std::optional<qsizetype> dots = dotsOfThrees(*text);
                dotsGroup = dots.has_value();
                dotted = dotted || dots.value_or(0) > 0;
                twoDots = twoDots || dots.value_or(0) > 1;
            }
            qsizetype digits = 0;
            for (qsizetype i = separator + 1; i < text->size() && (*text)[i].isDigit(); ++i)
                ++digits;
            const bool both = text->contains(u',') && text->contains(u'.');
            if (digits == 0 || (digits > 2 && !both))
                continue;
            if ((*text)[separator] == u'.')
                return Decimals::point;
            comma = true;
        }
    if (comma)
        return Decimals::comma;
    // "4.500.000" can only be a whole amount; "45.000" alone is one where the balance says so.
    return dotted && dotsGroup && (twoDots || balanceFollowsWholeAmounts(rows, t)) ? Decimals::wholeGroupedByFullStops
                                                                                   : Decimals::point;
}

} // namespace

bool usesDecimalComma(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return decimalsOf(rows, t) != Decimals::point;
}

bool writesWholeAmountsGroupedByFullStops(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return decimalsOf(rows, t) == Decimals::wholeGroupedByFullStops;
}

NumberStyle numberStyleOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return {usesDecimalComma(rows, t)};
}

std::optional<MoneyAmount> lessFee(MoneyAmount amount, std::optional<MoneyAmount> fee) {
    if (!fee || fee->isZero())
        return amount;
    const __int128 raw = __int128(amount.rawValue()) - __int128(fee->magnitude().rawValue());
    if (raw < std::numeric_limits<std::int64_t>::min() || raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return MoneyAmount::fromRaw(std::int64_t(raw));
}
} // namespace ledra::CSVParser
