// HoldingsStatementParser::parseCSV: brokerage positions and trade-history CSV files.
#include "ImportExport/Documents/HoldingsStatementParser.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Records/RecordSupport.h"

#include <QRegularExpression>

#include <algorithm>

namespace ledra::HoldingsStatementParser {

namespace {

// Rows from the top of the file that may hold the header; one in the sixteenth row or later is not
// found.
constexpr int kHeaderSearchRows = 15;

// The whole cell has to equal one of the words, letter case included. The words are lower-case, so
// cells must be lower-cased first; the same holds for has().
bool is(const QString& cell, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words)
        if (cell == QStringView(word))
            return true;
    return false;
}

bool has(const QString& cell, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words)
        if (cell.contains(QStringView(word)))
            return true;
    return false;
}

// Zero-based positions in the header row, used for the data rows as well. An unset one means that
// the file has no such column.
struct Columns {
    std::optional<int> symbol, name, shares, price, value, amount, date, gain, costTotal, costPerShare;
    bool dateIsSettlement = false;
};

template <typename Test> std::optional<int> firstCell(const QStringList& header, Test test) {
    for (int i = 0; i < header.size(); ++i)
        if (test(header[i]))
            return i;
    return std::nullopt;
}

Columns findColumns(const QStringList& header) {
    Columns c;
    c.symbol = firstCell(header, [](const QString& h) {
        return is(h, {u"symbol", u"ticker"}) || has(h, {u"symbol", u"ticker"}) || is(h, {u"security", u"holding"});
    });
    // Without a symbol column the description stands in for it, and extractTickerAndName() later
    // takes the ticker out of that text.
    if (!c.symbol)
        c.symbol = firstCell(header, [](const QString& h) { return has(h, {u"description"}) || h == u"name"; });
    // The column used as the symbol is not used again as the name: with the headers "description"
    // and "quantity", symbol is 0 and name stays unset.
    c.name = firstCell(header, [&](const QString& h) {
        const bool nameLike = has(h, {u"description", u"security name", u"investment name"}) || h == u"name";
        return nameLike && header.indexOf(h) != c.symbol.value_or(-1);
    });
    c.shares = firstCell(header, [](const QString& h) {
        return is(h, {u"quantity", u"shares", u"qty"}) || has(h, {u"quantity", u"shares"});
    });
    // "Price change" and "cost price" hold the word too, but are no market price.
    c.price = firstCell(header, [](const QString& h) {
        return is(h, {u"last price", u"price", u"share price", u"nav"}) ||
               (has(h, {u"price"}) && !has(h, {u"change", u"cost"}));
    });
    c.value = firstCell(header, [](const QString& h) {
        return has(h, {u"current value", u"market value"}) || is(h, {u"total value", u"value"});
    });
    c.amount = firstCell(header, [](const QString& h) { return is(h, {u"amount", u"net amount", u"total amount"}); });
    c.date = firstCell(header, [](const QString& h) {
        return has(h, {u"trade date", u"purchase date", u"acquired date", u"execution date"}) || h == u"date";
    });
    // A settlement date is only a fallback, and the flag lets parseCSV() warn about it.
    if (!c.date) {
        c.date = firstCell(header, [](const QString& h) { return has(h, {u"settlement date", u"settle date"}); });
        c.dateIsSettlement = c.date.has_value();
    }
    c.gain = firstCell(header, [](const QString& h) {
        return has(h, {u"unrealized gain", u"total gain", u"gain/loss"});
    });
    // A bare "cost basis" counts as the total. Per-share figures must stay out, since a total is
    // taken as it stands while a per-share cost is multiplied by the count.
    c.costTotal = firstCell(header, [](const QString& h) {
        return (has(h, {u"cost basis total", u"total cost"}) || h == u"cost basis") &&
               !has(h, {u"per share", u"average"});
    });
    c.costPerShare = firstCell(header, [](const QString& h) {
        return has(h, {u"average cost", u"cost basis per share", u"avg cost", u"unit cost"});
    });
    return c;
}

// Needs both an identity column and a quantity or value column, so a title line that merely
// mentions a symbol is passed over, and so is a header of "symbol", "date" and "amount" only.
bool isHeaderRow(const QStringList& cells) {
    bool identity = false;
    bool quantity = false;
    for (const QString& h : cells) {
        identity = identity || is(h, {u"symbol", u"ticker", u"security", u"holding"}) ||
                   has(h, {u"symbol", u"ticker", u"description"});
        quantity = quantity || has(h, {u"quantity", u"shares", u"current value", u"market value"}) ||
                   is(h, {u"qty", u"value"});
    }
    return identity && quantity;
}

QStringList normalised(const QStringList& row) {
    QStringList cells;
    for (const QString& cell : row)
        cells.push_back(cell.trimmed().toLower());
    return cells;
}

// Strips the trade wording around a name: "Pending purchase Example Corp executed 100%" gives
// "Example Corp". A leading "sold" or "sell" stays, because parseCSV() recognises sales by it.
QString cleanBrokerageTradeDescription(const QString& text) {
    static const QRegularExpression lead(
        QStringLiteral("(?i)^(?:pending\\s+)?(?:purchase|buy|bought|reinvestment)\\s+"));
    static const QRegularExpression tail(QStringLiteral("(?i)\\s+(?:executed\\s+100%|actual\\s+prices,\\s*remuneration|"
                                                        "per\\s+advisory\\s+agreement|ml\\s+acted\\s+as\\s+agent).*$"));
    QString cleaned = text.trimmed();
    cleaned.remove(lead);
    const QRegularExpressionMatch match = tail.match(cleaned);
    if (match.hasMatch())
        cleaned.truncate(match.capturedStart());
    return cleanSecurityName(cleaned);
}

// Tries the whole cell, a bracketed symbol, the text before a separator and the first word, in
// that order, and stops at the first plausible ticker. If there is none, the whole cell comes back
// in upper case; it fails isPlausibleTicker() under the same strictness, so the caller can drop
// it.
std::pair<QString, QString> extractTickerAndName(const QString& combined, bool strict) {
    const QString cell = combined.trimmed();
    const QString upper = cell.toUpper();
    if (isPlausibleTicker(upper, strict))
        return {upper, upper};
    // "Example Fund (exmp)" gives EXMP and "Example Fund". The brackets are removed with the
    // letters as written, since the upper-case symbol might not be found in the cell.
    static const QRegularExpression parenthesised(QStringLiteral("\\(([A-Za-z]{1,5}(?:\\.[A-Za-z])?)\\)"));
    if (const QRegularExpressionMatch m = parenthesised.match(cell); m.hasMatch()) {
        const QString symbol = m.captured(1).toUpper();
        if (isPlausibleTicker(symbol, false)) {
            QString name = cell;
            name.remove(QLatin1Char('(') + m.captured(1) + QLatin1Char(')'));
            name = cleanSecurityName(name.trimmed());
            return {symbol, name.isEmpty() ? symbol : name};
        }
    }
    static const QRegularExpression separator(QStringLiteral("\\s*[-:|\u2013\u2014]\\s*"));
    if (const QRegularExpressionMatch m = separator.match(cell); m.hasMatch()) {
        const QString symbol = cell.left(m.capturedStart()).trimmed().toUpper();
        if (isPlausibleTicker(symbol, strict)) {
            const QString name = cleanSecurityName(cell.mid(m.capturedEnd()).trimmed());
            return {symbol, name.isEmpty() ? symbol : name};
        }
    }
    // Here ":ABC Fund" still gives ABC, though the separator step found nothing before the colon.
    // The loops test for empty first, because a word made of punctuation alone is used up
    // entirely.
    const QStringList words = cell.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        QString first = words.front().toUpper();
        while (!first.isEmpty() && QStringLiteral(":,;-").contains(first.front()))
            first.remove(0, 1);
        while (!first.isEmpty() && QStringLiteral(":,;-").contains(first.back()))
            first.chop(1);
        if (isPlausibleTicker(first, strict))
            return {first, cleanSecurityName(words.mid(1).join(u' '))};
    }
    return {upper, cell};
}

// Reads only the amount at the start of a gain cell: "+$1,234.56 (12.3%)" yields 1,234.56. A minus
// is kept, as the cost worked out from the gain depends on it. A cell beginning with "--" or a
// bracket gives nothing.
std::optional<MoneyAmount> parseLeadingSignedMoney(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("--")))
        return std::nullopt;
    static const QRegularExpression leading(QStringLiteral("^([+\\-]?\\$?\\d[\\d,]*(?:\\.\\d{1,4})?)"));
    const QRegularExpressionMatch m = leading.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    return MoneyAmount::parsing(m.captured(1).remove(u'+'));
}

// Drops the sign, so "-500.00" becomes 500.00, and the caller has to detect sales and negative
// counts by other means. Zero gets through as zero.
std::optional<MoneyAmount> positiveAmount(const std::optional<QString>& cell) {
    if (!cell)
        return std::nullopt;
    const std::optional<MoneyAmount> amount = MoneyAmount::parsing(*cell);
    if (!amount)
        return std::nullopt;
    return amount->magnitude();
}

bool atLeastOneUnit(const std::optional<MoneyAmount>& amount) { return amount && amount->rawValue() >= 1; }

ParsedHoldingsStatement withWarning(const char* sentence) {
    return ParsedHoldingsStatement{.sourceFormat = QStringLiteral("CSV"), .warnings = {QString::fromUtf8(sentence)}};
}

} // namespace

// Finds the header, maps its columns, then turns each row below into cash, a holding or nothing.
// The order of the tests in the loop matters: totals and headings first, then cash, then tickers,
// because the later tests would accept text meant for the earlier ones. Trouble is reported as
// warnings in the result.
ParsedHoldingsStatement parseCSV(const QString& text) {
    const std::vector<QStringList> grid = CSVParser::parseGrid(text, u',');
    if (grid.empty())
        return withWarning("The CSV file was empty.");
    std::optional<std::size_t> headerRow;
    for (std::size_t i = 0; i < grid.size() && i < kHeaderSearchRows; ++i) {
        if (isHeaderRow(normalised(grid[i]))) {
            headerRow = i;
            break;
        }
    }
    if (!headerRow)
        return withWarning("Could not find a Symbol + Quantity/Shares header row in this CSV. You can still add "
                           "holdings manually below.");

    const Columns columns = findColumns(normalised(grid[*headerRow]));
    // A trade list is known by an amount and a date without a value column. This switches on the
    // search for sales and a total row, and lets the amount serve as cost.
    const bool tradeHistory = !columns.value && columns.amount && columns.date;
    ParsedHoldingsStatement result{.sourceFormat = tradeHistory ? QStringLiteral("Trades CSV") : QStringLiteral("CSV")};
    MoneyAmount cashBalances;
    MoneyAmount pending;
    MoneyAmount sweep;
    std::optional<MoneyAmount> totalRow;
    QStringList skipped;

    for (std::size_t r = *headerRow + 1; r < grid.size(); ++r) {
        const QStringList& row = grid[r];
        // Rows can be shorter than the header; a missing cell then reads the same as a missing
        // column.
        const auto cell = [&](const std::optional<int>& column) -> std::optional<QString> {
            if (!column || *column >= row.size())
                return std::nullopt;
            return row[*column];
        };
        const std::optional<QString> symbolCell = cell(columns.symbol);
        if (!symbolCell)
            continue;
        const QString symbolText = symbolCell->trimmed().remove(u'*');
        const QString key = symbolText.toUpper();
        const std::optional<QString> dateCell = cell(columns.date);
        // Must come before the empty-key test, since a total row may have nothing in its symbol
        // cell. The last positive total is kept; any other falls through to the tests below.
        if (tradeHistory && dateCell && dateCell->trimmed().toLower().startsWith(QStringLiteral("total"))) {
            const auto amount = cell(columns.amount) ? MoneyAmount::parsing(*cell(columns.amount)) : std::nullopt;
            if (amount && amount->isPositive()) {
                totalRow = amount;
                continue;
            }
        }
        // Headings and footers have to be dropped here: the first word of "LONG TERM" or "THE
        // DATA" would pass as a ticker further down.
        if (key.isEmpty() || key.startsWith(QStringLiteral("ACCOUNT TOTAL")) || key == QStringLiteral("TOTAL") ||
            key.startsWith(QStringLiteral("TOTAL ")) || key.startsWith(QStringLiteral("SHORT TERM")) ||
            key.startsWith(QStringLiteral("LONG TERM")) || key.startsWith(QStringLiteral("THE DATA")) ||
            key.startsWith(QStringLiteral("BALANCES")))
            continue;
        if (key.startsWith(QStringLiteral("CASH BALANCE")) || key.startsWith(QStringLiteral("PENDING"))) {
            // Parsed with its sign, unlike the values of holdings, so that a negative pending
            // amount reduces the cash.
            if (const auto value = cell(columns.value); value)
                if (const auto amount = MoneyAmount::parsing(*value))
                    (key.startsWith(u'C') ? cashBalances : pending) += *amount;
            continue;
        }

        QString description = cell(columns.name) ? cleanBrokerageTradeDescription(*cell(columns.name)) : QString();
        const auto [ticker, foundName] = extractTickerAndName(symbolText, false);
        if (description.isEmpty())
            description = foundName;
        const std::optional<MoneyAmount> value = positiveAmount(cell(columns.value));
        const std::optional<MoneyAmount> amount = positiveAmount(cell(columns.amount));
        const QString lowerDescription = description.toLower();
        // Has to precede the ticker test, because sweep funds such as SPAXX look like ordinary
        // tickers and would become holdings.
        const bool isCash = isCashSweepSymbol(ticker) || key.contains(QStringLiteral("CASH")) ||
                            has(lowerDescription, {u"money market", u"cash & cash", u"bank deposit program",
                                                   u"bank of america, na rasp"}) ||
                            lowerDescription.endsWith(QStringLiteral(" rasp"));
        if (isCash) {
            if (value && value->isPositive())
                sweep += *value;
            continue;
        }
        if (!isPlausibleTicker(ticker, false))
            continue;

        // A sale or a negative count is no position to open: say so instead of turning it positive.
        const std::optional<QString> sharesCell = cell(columns.shares);
        // An unreadable count reads as none, like an empty cell.
        const ShareQuantity typedShares =
            sharesCell ? ShareQuantity::parsing(QString(*sharesCell).remove(u',').trimmed()).value_or(ShareQuantity())
                       : ShareQuantity();
        // The amount has lost its sign by now, so the wording has to show a sale.
        const bool isSale =
            tradeHistory &&
            (lowerDescription.startsWith(QStringLiteral("sold")) ||
             lowerDescription.startsWith(QStringLiteral("sell")) ||
             (cell(columns.name) && cell(columns.name)->trimmed().toLower().startsWith(QStringLiteral("sold"))));
        if (isSale) {
            result.warnings.push_back(QStringLiteral("Row %1: the sale of %2 was skipped; only purchases are imported.")
                                          .arg(r + 1)
                                          .arg(ticker));
            continue;
        }
        // Must stop here: with -10 shares, a value of -500.00 and a price of 50.00, the fallback
        // below would work with magnitudes and produce 10 shares.
        if (typedShares.isNegative()) {
            result.warnings.push_back(
                QStringLiteral("Row %1: %2 has a negative quantity and was skipped.").arg(r + 1).arg(ticker));
            continue;
        }

        const std::optional<MoneyAmount> price = positiveAmount(cell(columns.price));
        // A missing count is derived as value divided by price, 500.00 at 25.00 being 20 shares.
        // The factor kScale keeps the fraction, and the money scale cancels out.
        ShareQuantity shares;
        if (typedShares.isPositive())
            shares = typedShares;
        else if (value && price && price->isPositive())
            shares = ShareQuantity::fromRaw(
                multiplyDivideRounded(value->rawValue(), ShareQuantity::kScale, price->rawValue()));
        // From here on the count serves as divisor and factor, so it has to be above zero.
        if (!shares.isPositive())
            continue;

        std::optional<LocalDate> acquired;
        if (dateCell) {
            static const QRegularExpression pendingPrefix(QStringLiteral("(?i)^pending\\s+"));
            acquired = CSVParser::parseDate(dateCell->trimmed().remove(pendingPrefix), u"auto");
        }

        // The cost comes from the first source that has one: total, per-share cost, value less
        // gain, then the amount of a trade. If none does, it stays unset instead of claiming zero.
        std::optional<MoneyAmount> cost;
        // Zero counts as missing, so a total of 0.00 does not hide an average cost of 10.00, which
        // for 5 shares gives 50.00.
        const auto nonZero = [&](const std::optional<int>& column) -> std::optional<MoneyAmount> {
            const auto c = cell(column);
            const auto a = c ? MoneyAmount::parsing(*c) : std::nullopt;
            if (!a || a->isZero())
                return std::nullopt;
            return a->magnitude();
        };
        if (const auto total = nonZero(columns.costTotal))
            cost = total;
        else if (const auto perShare = nonZero(columns.costPerShare))
            cost = shares.marketValue(*perShare);
        else if (atLeastOneUnit(value) && cell(columns.gain) && parseLeadingSignedMoney(*cell(columns.gain))) {
            // A value of 1,200.00 with a gain of +200.00 gives a cost of 1,000.00; with -50.00 it
            // gives 1,250.00. A gain as large as the value leaves the cost unset.
            const MoneyAmount basis = *value - *parseLeadingSignedMoney(*cell(columns.gain));
            if (basis.rawValue() >= 1)
                cost = basis;
        } else if (tradeHistory && amount && amount->rawValue() >= 1) {
            cost = amount;
        }

        // The quoted price is preferred; otherwise it is worked back from a total, 1,000.00 for 40
        // shares giving 25.00.
        std::optional<MoneyAmount> marketPrice;
        if (price && price->isPositive())
            marketPrice = price;
        else if (atLeastOneUnit(value))
            marketPrice = amountPerShare(*value, shares);
        else if (atLeastOneUnit(amount))
            marketPrice = amountPerShare(*amount, shares);
        std::optional<MoneyAmount> marketValue;
        if (value && value->isPositive())
            marketValue = value;
        else if (amount && amount->isPositive())
            marketValue = amount;
        else if (marketPrice && marketPrice->isPositive())
            marketValue = shares.marketValue(*marketPrice);

        const auto [type, assetClass] = inferTypeAndClass(ticker, description);
        // Rows are not merged: two purchases of one symbol become two holdings, each with its own
        // id, cost and date.
        result.holdings.push_back(ParsedHoldingRow{.id = newRecordId(),
                                                   .symbol = ticker,
                                                   .name = description.isEmpty() ? ticker : description,
                                                   .securityType = type,
                                                   .assetClass = assetClass,
                                                   .shares = shares,
                                                   .marketPrice = marketPrice,
                                                   .marketValue = marketValue,
                                                   .costBasisTotal = cost,
                                                   .acquiredDate = acquired});
    }

    // The floor at zero covers only balances and pending amounts, so a shortfall there does not
    // eat into the sweep: 100.00 with -300.00 pending and 500.00 in sweep funds gives 500.00, not
    // 300.00.
    const MoneyAmount cash = std::max(pending + cashBalances, MoneyAmount::zero()) + sweep;
    // Without a value column the sums above stay zero, so a trade list reports its total row here
    // if it had one.
    if (cash.rawValue() >= 1)
        result.detectedCashBalance = cash;
    else if (totalRow)
        result.detectedCashBalance = totalRow;
    if (result.holdings.empty())
        result.warnings.push_back(QStringLiteral("No stock, ETF, or mutual fund holdings were found in this CSV."));
    else if (columns.dateIsSettlement)
        result.warnings.push_back(
            QStringLiteral("This CSV only lists Settlement Date (typically T+1 after purchase). Adjust the Date above "
                           "and click Apply to All if you want exact trade execution dates."));
    // A date stated in the text wins. Failing that, the newest purchase date is used, so rows of
    // January 3 and January 5 give January 5.
    result.asOfDate = detectStatementDate(text);
    if (!result.asOfDate)
        for (const ParsedHoldingRow& holding : result.holdings)
            if (holding.acquiredDate && (!result.asOfDate || *holding.acquiredDate > *result.asOfDate))
                result.asOfDate = holding.acquiredDate;
    return result;
}

} // namespace ledra::HoldingsStatementParser
