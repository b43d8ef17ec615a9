/*
 * Turns the money cells of a CSV row into signed amounts. The number style is worked out first, by
 * scanning the data rows of the whole grid, and then handed to each read, because a single cell
 * such as "1,234" does not show which separator is the decimal one. Rows are then read one at a
 * time, and a fee can be taken off the result. Nothing is kept between calls, and an unusable cell
 * or row yields no value.
 */
#include "ImportExport/CSVMoneyCell.h"

#include "ImportExport/CSVGrid.h"
#include "ImportExport/CSVParser.h"

#include <limits>

namespace ledra::CSVParser {

bool isGroupingMark(QChar c) {
    return c == u'\'' || c == QChar(0x2019) || c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) ||
           c == QChar(0x2009);
}

QString decimalPointForm(QStringView text, bool decimalComma) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Grouping marks go wherever they stand, so "1 234,56 EUR" becomes "1234.56EUR". Without a
        // decimal comma, commas pass through: "1,234.50" is unchanged.
        if (isGroupingMark(c) || (decimalComma && c == u'.'))
            continue;
        out.append(decimalComma && c == u',' ? QChar(u'.') : c);
    }
    return out;
}

std::optional<MoneyAmount> readAmount(const QString& text, NumberStyle style) {
    if (style.decimalComma || style.groupingMarks)
        return MoneyAmount::parsing(decimalPointForm(text, style.decimalComma));
    return MoneyAmount::parsing(text);
}

std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t, NumberStyle style) {
    // An amount cell that exists settles the row even when it cannot be read; debit and credit are
    // then not consulted.
    if (const QString* amount = cell(row, t.amountColumn))
        return readAmount(*amount, style);
    const QString* debitText = cell(row, t.debitColumn);
    // A missing or unreadable debit counts as zero here, while a credit keeps that difference,
    // which decides the branches below.
    const MoneyAmount debit =
        (debitText ? readAmount(*debitText, style) : std::nullopt).value_or(MoneyAmount::zero()).magnitude();
    const QString* creditText = cell(row, t.creditColumn);
    const std::optional<MoneyAmount> credit = creditText ? readAmount(*creditText, style) : std::nullopt;
    // Both magnitudes lie in [0, max], so neither difference can overflow.
    if (credit) {
        // Credit 100.00 with debit 30.00 gives 70.00; credit 0.00 with debit 25.00 gives -25.00.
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
    // Unknown or empty text also sets this to true, so it means something only when the result is
    // not `none`.
    if (isWord)
        *isWord = !(is(u"D") || is(u"C") || is(u"S") || is(u"H"));
    // "Af" and "Bij" are the Dutch banks' out and in, "S" and "H" (Soll, Haben) the German ones.
    if (is(u"DR") || is(u"D") || is(u"DEBIT") || is(u"DBIT") || is(u"AF") || is(u"S") || is(u"SOLL"))
        return Indicator::debit;
    if (is(u"CR") || is(u"C") || is(u"CREDIT") || is(u"CRDT") || is(u"BIJ") || is(u"H") || is(u"HABEN"))
        return Indicator::credit;
    return Indicator::none;
}

bool usesDecimalComma(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // A cell votes by its last separator when one or two digits follow it; "1,234" and "1.234"
    // could be either and say nothing.
    bool comma = false;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn}) {
            const QString* text = cell(rows[r], column);
            if (!text)
                continue;
            const qsizetype separator = std::max(text->lastIndexOf(u','), text->lastIndexOf(u'.'));
            if (separator < 0)
                continue;
            qsizetype digits = 0;
            for (qsizetype i = separator + 1; i < text->size() && (*text)[i].isDigit(); ++i)
                ++digits;
            // With both separators present, the last must be the decimal one, so "1,234.567" votes
            // despite its three digits.
            const bool both = text->contains(u',') && text->contains(u'.');
            if (digits == 0 || (digits > 2 && !both))
                continue;
            // One vote for the point outweighs all comma votes, earlier or later.
            if ((*text)[separator] == u'.')
                return false;
            comma = true;
        }
    return comma;
}

bool usesGroupingMarks(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    // A mark counts only between two digits, so the space in "12 EUR" does not.
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        for (const auto column : {t.amountColumn, t.debitColumn, t.creditColumn})
            if (const QString* text = cell(rows[r], column))
                for (qsizetype i = 1; i + 1 < text->size(); ++i)
                    if (isGroupingMark((*text)[i]) && (*text)[i - 1].isDigit() && (*text)[i + 1].isDigit())
                        return true;
    return false;
}

NumberStyle numberStyleOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    return {usesDecimalComma(rows, t), usesGroupingMarks(rows, t)};
}

std::optional<MoneyAmount> lessFee(MoneyAmount amount, std::optional<MoneyAmount> fee) {
    if (!fee || fee->isZero())
        return amount;
    // The fee always lowers the amount: -5.00 with a fee of 0.30 or -0.30 gives -5.30. The 128-bit
    // difference cannot wrap, so the range check sees the true value before it is narrowed.
    const __int128 raw = __int128(amount.rawValue()) - __int128(fee->magnitude().rawValue());
    if (raw < std::numeric_limits<std::int64_t>::min() || raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return MoneyAmount::fromRaw(std::int64_t(raw));
}
} // namespace ledra::CSVParser
