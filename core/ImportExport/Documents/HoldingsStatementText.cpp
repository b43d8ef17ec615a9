// HoldingsStatementParser::parsePDFText: the text of a brokerage statement, line by line.
#include "ImportExport/Documents/HoldingsStatementParser.h"

#include "Models/Records/RecordSupport.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace ledra::HoldingsStatementParser {

namespace {

// The product search tries every triple of a line's numbers; a long line of figures (a table
// flattened into one line) must not make that cubic search unbounded.
constexpr std::size_t kMaxSearchedNumbers = 24;

// Cost stays empty unless fromProduct finds a figure for it; the other three are set on each
// successful path.
struct Resolved {
    ShareQuantity shares;
    MoneyAmount price;
    MoneyAmount value;
    std::optional<MoneyAmount> cost;
};

std::optional<Resolved> fromProduct(const std::vector<NumericToken>& t) {
    const std::size_t n = std::min(t.size(), kMaxSearchedNumbers);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // A dollar figure cannot be the share count while the price has no dollar sign. In
            // "$25.00 10 $250.00" this rejects 25 shares at 10 and leaves 10 shares at 25.
            if (j == i || (t[i].hasDollar && !t[j].hasDollar))
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (k == i || k == j)
                    continue;
                // The product may miss the value by 2.5% of it, which absorbs rounded prices. The
                // divisor never goes below 0.01, so a tiny value cannot blow up the quotient.
                const double d = t[k].value > 0.01 ? t[k].value : 0.01;
                if (std::fabs(t[i].value * t[j].value - t[k].value) / d > 0.025)
                    continue;
                const auto shares = sharesFromNumber(t[i].value);
                const auto price = amountFromNumber(t[j].value);
                const auto value = amountFromNumber(t[k].value);
                if (!shares || !price || !value)
                    return std::nullopt;
                Resolved r{*shares, *price, *value, std::nullopt};
                // The cost is the first remaining number strictly between a quarter of the value
                // and four times it; for a value of 250.00 that is 62.50 to 1,000.00. This single
                // pass covers the whole line, beyond the cap on the product search.
                for (std::size_t o = 0; o < t.size(); ++o) {
                    if (o == i || o == j || o == k)
                        continue;
                    if (t[o].value > t[k].value * 0.25 && t[o].value < t[k].value * 4) {
                        r.cost = amountFromNumber(t[o].value);
                        break;
                    }
                }
                return r;
            }
        }
    }
    return std::nullopt;
}

// Falls back to the first two numbers when there are only two or when no triple multiplies out.
// The count comes first, and whether the second is value or price is decided by its size and
// dollar sign.
std::optional<Resolved> resolveSharesPriceValueCost(const std::vector<NumericToken>& t) {
    if (t.size() < 2)
        return std::nullopt;
    if (t.size() >= 3)
        if (std::optional<Resolved> r = fromProduct(t))
            return r;
    // A count that rounds to zero shares is rejected here, before the division below.
    const auto shares = sharesFromNumber(t[0].value);
    if (!shares || !shares->isPositive())
        return std::nullopt;
    // A second number above five times the count, or one with a dollar sign, is the value: "10
    // 250.00" gives 250.00 and a price of 25. Otherwise it is the price: "100 25.00" gives a value
    // of 2,500.00.
    if (5 * t[0].value < t[1].value || t[1].hasDollar) {
        const auto value = amountFromNumber(t[1].value);
        const auto price = amountFromNumber(t[1].value / t[0].value);
        if (!value || !price)
            return std::nullopt;
        return Resolved{*shares, *price, *value, std::nullopt};
    }
    const auto price = amountFromNumber(t[1].value);
    if (!price)
        return std::nullopt;
    return Resolved{*shares, *price, shares->marketValue(*price), std::nullopt};
}

bool acceptedTicker(const QString& t, qsizetype minLength, qsizetype maxLength) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{1,5}(?:\\.[A-Z])?$"));
    return t.size() >= minLength && t.size() <= maxLength && isPlausibleTicker(t, true) &&
           pattern.match(t).hasMatch() && !isCashSweepSymbol(t);
}

struct Found {
    QString ticker;
    QString name;
    QString numbersText; // the part of the line after the ticker
};

// Looks for a symbol in parentheses first and takes the text before it as the name. Failing that,
// the line is read as a tab-separated row that starts with the symbol.
std::optional<Found> tickerOf(const QString& line) {
    static const QRegularExpression parenthesised(QStringLiteral("\\(([A-Z]{1,5}(?:\\.[A-Z])?)\\)"));
    if (const QRegularExpressionMatch m = parenthesised.match(line); m.hasMatch()) {
        const QString t = m.captured(1);
        if (acceptedTicker(t, 1, 6)) {
            const QString name = line.left(m.capturedStart()).trimmed();
            return Found{t, name.isEmpty() ? t : name, line.mid(m.capturedEnd())};
        }
    }
    const QStringList cells = line.split(u'\t');
    QString t = cells.front().trimmed();
    t.remove(u'*');
    // A bare first cell is weaker evidence than parentheses, so it needs at least two letters and
    // two numbers somewhere in the line.
    if (!acceptedTicker(t, 2, 5) || t != t.toUpper() || extractAllNumbers(line).size() < 2)
        return std::nullopt;
    QString name = t;
    qsizetype firstNumberCell = 1;
    // A second cell without numbers is the name, and the figures start after it; otherwise the
    // symbol doubles as the name and the second cell is already a figure.
    if (cells.size() > 1 && extractAllNumbers(cells[1]).empty()) {
        name = cells[1].trimmed();
        firstNumberCell = 2;
    }
    return Found{t, name, cells.mid(firstNumberCell).join(u'\t')};
}

bool isCashLine(const QString& lower) {
    for (const char16_t* word : {u"cash & cash", u"core account", u"money market", u"spaxx", u"vmfxx", u"fdrxx"})
        if (lower.contains(QStringView(word)))
            return !lower.contains(u"total portfolio");
    return false;
}

bool isSkippedLine(const QString& lower) {
    for (const char16_t* start : {u"total", u"subtotal", u"account total", u"grand total"})
        if (lower.startsWith(QStringView(start)))
            return true;
    for (const char16_t* word : {u"beginning value", u"ending value", u"account summary"})
        if (lower.contains(QStringView(word)))
            return true;
    return false;
}

} // namespace

// Reads cash and positions in one pass over the trimmed, non-empty lines, then lists the holdings
// in the order their symbols first appeared.
ParsedHoldingsStatement parsePDFText(const QString& text) {
    QString normalisedText = text;
    normalisedText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    for (const QString& line : normalisedText.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.push_back(trimmed);
    }

    ParsedHoldingsStatement result{.sourceFormat = QStringLiteral("PDF")};
    QHash<QString, ParsedHoldingRow> byTicker;
    QStringList order;
    MoneyAmount cash;
    static const QRegularExpression cashAmount(QStringLiteral("-?\\$?\\d{1,3}(?:,\\d{3})*\\.\\d{2}"));

    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const QString lower = line.toLower();
        if (isCashLine(lower)) {
            // The last positive amount on a cash line counts, and across lines the largest is kept
            // rather than a sum, so a balance printed twice is not doubled.
            std::optional<MoneyAmount> last;
            auto matches = cashAmount.globalMatch(line);
            while (matches.hasNext())
                if (const auto amount = MoneyAmount::parsing(matches.next().captured(0)))
                    last = amount;
            if (last && last->isPositive() && *last > cash)
                cash = *last;
        }
        // This comes after the cash check, so a line such as "Total money market" still yields its
        // cash amount.
        if (isSkippedLine(lower))
            continue;
        const std::optional<Found> found = tickerOf(line);
        if (!found)
            continue;

        // Numbers are read after the ticker, so a number in a name ("500 Index") is never a count.
        std::vector<NumericToken> tokens = extractNumbersWithCurrencyFlag(found->numbersText);
        // A row may be broken after the name, so the next line's numbers are borrowed. That line
        // is still examined by itself in the next round.
        if (tokens.size() < 2 && index + 1 < lines.size()) {
            const auto next = extractNumbersWithCurrencyFlag(lines[index + 1]);
            tokens.insert(tokens.end(), next.begin(), next.end());
        }
        // This must run before the filter below, which would drop the negative count and let the
        // price take its place.
        if (!tokens.empty() && tokens.front().value < 0 && !tokens.front().hasDollar && !tokens.front().isPercent) {
            result.warnings.push_back(QStringLiteral("Line %1: %2 shows a negative quantity and was skipped.")
                                          .arg(index + 1)
                                          .arg(found->ticker));
            continue;
        }
        std::erase_if(tokens, [](const NumericToken& t) { return !(t.value > 0) || t.isPercent; });
        if (tokens.size() < 2)
            continue;
        const std::optional<Resolved> resolved = resolveSharesPriceValueCost(tokens);
        if (!resolved)
            continue;

        const auto [type, assetClass] = inferTypeAndClass(found->ticker, found->name);
        ParsedHoldingRow row{.id = newRecordId(),
                             .symbol = found->ticker,
                             .name = cleanSecurityName(found->name),
                             .securityType = type,
                             .assetClass = assetClass,
                             .shares = resolved->shares,
                             .marketPrice = resolved->price,
                             .marketValue = resolved->value,
                             .costBasisTotal = resolved->cost};
        const auto stored = byTicker.find(found->ticker);
        // A repeated symbol keeps the row with more shares; rows are not added up. Its place in
        // the order stays that of the first appearance.
        if (stored == byTicker.end()) {
            order.push_back(found->ticker);
            byTicker.insert(found->ticker, std::move(row));
        } else if (row.shares > stored->shares) {
            *stored = std::move(row);
        }
    }

    // The hash has no stable order, so the separate list of symbols decides it.
    for (const QString& ticker : order)
        result.holdings.push_back(byTicker.value(ticker));
    if (result.holdings.empty())
        result.warnings.push_back(QStringLiteral(
            "No ticker positions were automatically detected in this PDF. Tip: Brokerages also offer a 1-click "
            "Positions CSV download, or you can inspect Raw Extracted Text and add holdings directly below."));
    result.asOfDate = detectStatementDate(normalisedText);
    if (cash.rawValue() >= 1)
        result.detectedCashBalance = cash;
    return result;
}

} // namespace ledra::HoldingsStatementParser
