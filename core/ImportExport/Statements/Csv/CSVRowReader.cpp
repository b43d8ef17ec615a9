#include "ImportExport/Statements/Csv/CSVRowReader.h"

#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVColumnContent.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVHeaderWords.h"
#include "ImportExport/Statements/Csv/CSVLayoutGuess.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVRunningBalance.h"
#include "ImportExport/Statements/Csv/CSVStatedFigures.h"
#include "ImportExport/Statements/Csv/CSVStatementPeriod.h"
#include "ImportExport/Statements/Csv/CSVWords.h"
#include "ImportExport/Statements/StatementText.h"
#include "Models/Import/ImportedTransaction.h"
#include "Persistence/LedraError.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace ledra::CSVParser {

using namespace CSVWords;

namespace {

// How far below a line not booked yet the reader looks for the next line's balance.
constexpr std::size_t kPendingLookAhead = 30;

// Whether a cell is `word` (any letter case), or starts with it followed by a space or a colon.
bool cellIsPhrase(QStringView text, QStringView word) {
    if (!text.startsWith(word, Qt::CaseInsensitive))
        return false;
    return text.size() == word.size() || text[word.size()] == u' ' || text[word.size()] == u':';
}

// "S A L D O" as "SALDO": a text of single letters each set apart by spaces; empty otherwise.
QString lettersSpacedOut(QStringView text) {
    QString joined;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u' ') {
            run = 0;
            continue;
        }
        if (!c.isLetter() || ++run > 1)
            return QString();
        joined.append(c);
    }
    return joined.size() >= 3 ? joined : QString();
}

QString rowsText(std::size_t count) {
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

// "1 line in EUR is", "2 lines in EUR are".
QString linesInCurrency(std::size_t count, const QString& currency, const QString& accountCurrency) {
    return count == 1 ? QStringLiteral("1 line in %1 is not in this account's currency (%2) and is not imported.")
                            .arg(currency, accountCurrency)
                      : QStringLiteral("%1 lines in %2 are not in this account's currency (%3) and are not imported.")
                            .arg(QString::number(count), currency, accountCurrency);
}

// Where a file names the ordering party and the recipient in two columns, the account holder
// stands in one of them: the other is the line's payee. The holder is a name of the payee column
// that also stands in the preamble, or that stands on every line in the one column or the other.
struct HolderColumns {
    std::int64_t other = -1;
    QString holder;
};

std::optional<HolderColumns> holderColumnsOf(const std::vector<QStringList>& grid, const CSVImportTemplate& t,
                                             const QStringList* header) {
    if (t.payeeColumn < 0)
        return std::nullopt;
    const std::size_t first = firstDataRow(grid, t);
    const std::size_t end = std::min(grid.size(), first + kSampleRows);
    QSet<QString> preamble;
    for (std::size_t r = 0; r < skippedRows(grid, t); ++r)
        for (const QString& text : grid[r])
            if (!text.trimmed().isEmpty())
                preamble.insert(text.trimmed().toCaseFolded());
    std::int64_t width = 0;
    for (std::size_t r = first; r < end; ++r)
        width = std::max<std::int64_t>(width, grid[r].size());
    const auto folded = [](const QString* text) { return text ? text->trimmed().toCaseFolded() : QString(); };
    // The other name may be the column the cells took for the memo.
    for (std::int64_t other = 0; other < width; ++other) {
        if (other == t.payeeColumn || (isMapped(t, other) && other != t.memoColumn))
            continue;
        // The names standing in the payee column or the other one on the first line are the
        // candidates; the holder is in every line that names either.
        QStringList candidates;
        bool textOnly = true;
        for (std::size_t r = first; r < end && candidates.isEmpty(); ++r) {
            if (header && repeatsHeader(grid[r], *header))
                continue;
            for (const QString& name : {folded(cell(grid[r], t.payeeColumn)), folded(cell(grid[r], other))})
                if (!name.isEmpty())
                    candidates.append(name);
        }
        for (const QString& holder : std::as_const(candidates)) {
            std::size_t lines = 0;
            std::size_t inPayee = 0;
            std::size_t inOther = 0;
            for (std::size_t r = first; r < end && textOnly; ++r) {
                if (header && repeatsHeader(grid[r], *header))
                    continue;
                const QString payee = folded(cell(grid[r], t.payeeColumn));
                const QString name = folded(cell(grid[r], other));
                if (payee.isEmpty() && name.isEmpty())
                    continue;
                textOnly = !hasDigit(name);
                ++lines;
                inPayee += payee == holder ? 1 : 0;
                inOther += name == holder ? 1 : 0;
            }
            if (!textOnly)
                break;
            const bool everyLine = inPayee + inOther == lines && inOther > 0;
            const bool named = preamble.contains(holder) && inPayee + inOther >= 2;
            if (inPayee > 0 && inPayee < lines && (everyLine || named)) {
                return HolderColumns{other, holder};
            }
        }
    }
    return std::nullopt;
}

// The amounts as their signs are written and against them: a card's figures are written as owed.
std::vector<MoneyAmount> againstSigns(const std::vector<MoneyAmount>& amounts) {
    std::vector<MoneyAmount> against;
    against.reserve(amounts.size());
    for (const MoneyAmount& amount : amounts)
        against.push_back(amount.rawValue() == std::numeric_limits<std::int64_t>::min() ? amount : amount.negated());
    return against;
}

// Whether the rows without a date after the last line (those of `undated` past `lastLineRow`) are a
// summary of the lines: the balances and totals they state (the opening balance, where they give none,
// as the account facts above the header give it) are the lines', with their signs or against them, or
// one of them gives each amount column's total.
bool summaryFollowsLines(const std::vector<QStringList>& grid, const CSVImportTemplate& t, NumberStyle style,
                         std::size_t lastLineRow, const std::vector<std::pair<std::size_t, std::size_t>>& undated,
                         const std::vector<ImportedTransaction>& lines, const std::vector<std::size_t>& lineRows) {
    StatedFigures figures;
    for (const auto& [row, warning] : undated)
        if (row > lastLineRow)
            figures.fillFrom(statedFiguresOf(grid, row, style, BalanceLine::closing, true));
    // The balance the account facts above the header open with, where the rows after the lines close.
    for (std::size_t r = 0; r < skippedRows(grid, t); ++r)
        figures.fillFrom(statedFiguresOf(grid, r, style, BalanceLine::none, false));
    const std::vector<MoneyAmount> amounts = amountsOf(lines);
    if (figures.carriedBy(amounts) == true || figures.carriedBy(againstSigns(amounts)) == true)
        return true;
    std::vector<ColumnTotal> sums;
    for (const std::optional<std::int64_t> column : {t.amountColumn, t.debitColumn, t.creditColumn}) {
        if (!column)
            continue;
        __int128 magnitudes = 0;
        __int128 net = 0;
        for (const std::size_t row : lineRows)
            if (const QString* text = cell(grid[row], column))
                if (const std::optional<MoneyAmount> value = readAmount(*text, style)) {
                    magnitudes += value->magnitude().rawValue();
                    net += value->rawValue();
                }
        const auto fits = [](__int128 v) {
            return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
        };
        if (!fits(magnitudes) || !fits(net))
            continue;
        sums.push_back({*column, MoneyAmount::fromRaw(std::int64_t(magnitudes)),
                        column == t.amountColumn ? std::optional(MoneyAmount::fromRaw(std::int64_t(net))) : std::nullopt});
    }
    return std::any_of(undated.begin(), undated.end(), [&](const auto& u) {
        return u.first > lastLineRow && isColumnTotalsRow(grid[u.first], sums, style);
    });
}

// Whether row `r`, without a date, before or after the lines, gives the balance they start from or end
// with, in words the reader may not know ("Sold iniţial", "Saldo contabilístico"): a figure of it stands
// in a column no amount is read from that runs as a balance over the two lines nearest the row (the
// amount of the later one moves it from the earlier one's figure, with the amounts' signs or against
// them), and is that column's figure before the nearest line's amount or after it.
bool givesRunningBalance(const std::vector<QStringList>& grid, const CSVImportTemplate& t, NumberStyle style,
                         std::size_t r, const std::vector<ImportedTransaction>& lines,
                         const std::vector<std::size_t>& lineRows) {
    if (lines.size() < 2 || lineRows.size() != lines.size())
        return false;
    const bool before = r < lineRows.front();
    const std::size_t nearest = before ? 0 : lines.size() - 1;
    const std::size_t next = before ? 1 : lines.size() - 2;
    const auto figure = [&](std::size_t row, std::int64_t column) -> std::optional<__int128> {
        const QString* text = cell(grid[row], column);
        const std::optional<MoneyAmount> value = text ? readAmount(*text, style) : std::nullopt;
        return value ? std::optional<__int128>(value->rawValue()) : std::nullopt;
    };
    for (std::int64_t c = 0; c < grid[r].size(); ++c) {
        if (c == t.dateColumn || c == t.amountColumn || c == t.debitColumn || c == t.creditColumn)
            continue;
        const std::optional<__int128> stated = figure(r, c);
        const std::optional<__int128> atNearest = figure(lineRows[nearest], c);
        const std::optional<__int128> atNext = figure(lineRows[next], c);
        if (!stated || !atNearest || !atNext)
            continue;
        for (const __int128 sign : {1, -1}) {
            const __int128 nearestAmount = sign * lines[nearest].amount.rawValue();
            const __int128 nextAmount = sign * lines[next].amount.rawValue();
            // Oldest line first, the lines run from the nearest to the next before them and the other
            // way after them; newest first, the other way round.
            const bool oldestFirst =
                before ? *atNearest + nextAmount == *atNext : *atNext + nearestAmount == *atNearest;
            const bool newestFirst =
                before ? *atNext + nearestAmount == *atNearest : *atNearest + nextAmount == *atNext;
            if ((oldestFirst && (before ? *stated + nearestAmount == *atNearest : *stated == *atNearest)) ||
                (newestFirst && (before ? *stated == *atNearest : *stated + nearestAmount == *atNearest)))
                return true;
        }
    }
    return false;
}

} // namespace

bool isPendingCell(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || hasDigit(text))
        return false;
    return text.startsWith(u"pending", Qt::CaseInsensitive) ||
           std::any_of(std::begin(kPendingWords), std::end(kPendingWords),
                       [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; });
}

BalanceLine balanceLineOf(QStringView text) {
    text = text.trimmed();
    // Every word above starts with one of these letters: most cells are passed over at once.
    if (text.isEmpty() || text.size() > 60 || !QStringView(u"aAbBcCeEkKnNoOpPsS").contains(text.front()))
        return BalanceLine::none;
    const QString spaced = lettersSpacedOut(text);
    const auto is = [&](QStringView word) {
        if (!spaced.isEmpty()) {
            QString unspaced = word.toString();
            unspaced.remove(u' ');
            return spaced.compare(unspaced, Qt::CaseInsensitive) == 0;
        }
        return cellIsPhrase(text, word);
    };
    for (const QStringView word : kOpeningBalanceWords)
        if (is(word))
            return BalanceLine::opening;
    for (const QStringView word : kClosingBalanceWords)
        if (is(word))
            return BalanceLine::closing;
    for (const QStringView word : kEitherBalanceWords)
        if (is(word))
            return BalanceLine::either;
    // "Saldo" alone (or "Saldo:"), never "Saldo Mobile Ltd" as a payee.
    const QStringView bare = text.endsWith(u':') ? text.chopped(1) : text;
    if (bare.compare(u"saldo", Qt::CaseInsensitive) == 0 || spaced.compare(u"saldo", Qt::CaseInsensitive) == 0)
        return BalanceLine::either;
    return BalanceLine::none;
}

Booking bookingOf(QStringView text) {
    text = text.trimmed();
    // No status is written with digits: the figures and dates beside the lines are passed over at once.
    if (text.isEmpty() || hasDigit(text))
        return Booking::booked;
    if (text.compare(u"umsatz vorgemerkt", Qt::CaseInsensitive) == 0 ||
        (isPendingCell(text) && !text.contains(u' ')) || text.compare(u"en attente", Qt::CaseInsensitive) == 0 ||
        text.compare(u"not yet booked", Qt::CaseInsensitive) == 0)
        return Booking::pending;
    if (text.isEmpty() || text.size() > 20)
        return Booking::booked;
    return std::any_of(std::begin(kNotBooked), std::end(kNotBooked),
                       [&](QStringView word) { return text.compare(word, Qt::CaseInsensitive) == 0; })
               ? Booking::notBooked
               : Booking::booked;
}

std::vector<MoneyAmount> amountsOf(const std::vector<ImportedTransaction>& lines) {
    std::vector<MoneyAmount> amounts;
    amounts.reserve(lines.size());
    for (const ImportedTransaction& line : lines)
        amounts.push_back(line.amount);
    return amounts;
}

ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& t, const QString& accountCurrency) {
    return readRows(gridOf(bytes, t), t, accountCurrency).statement;
}

CheckedStatement parseChecked(QByteArrayView bytes, const CSVImportTemplate& t, const QString& accountCurrency) {
    const std::vector<QStringList> grid = gridOf(bytes, t);
    ReadLines read = readRows(grid, t, accountCurrency);
    const std::vector<MoneyAmount> lineAmounts = amountsOf(read.statement.transactions);
    const std::vector<std::optional<MoneyAmount>> amounts(lineAmounts.begin(), lineAmounts.end());
    CheckedStatement checked{std::move(read.statement), balanceFit(amounts, read.balances).unsettled(),
                             CheckedStatement::Figure::none};
    if (currenciesOf(grid, t).size() > 1)
        return checked;
    // As for the running balance, amounts against their signs (a card's, the figures written as
    // owed) carry the figures too.
    const std::vector<MoneyAmount> against = againstSigns(lineAmounts);
    const auto off = [&](const StatedFigures& figures) {
        return figures.carriedBy(lineAmounts) == false && figures.carriedBy(against) == false;
    };
    const StatedFigures figures = statedFigures(grid, t);
    if (off({figures.opening, figures.closing, std::nullopt, std::nullopt}))
        checked.figureOff = CheckedStatement::Figure::closingBalance;
    else if (off({std::nullopt, std::nullopt, figures.out, figures.in}))
        checked.figureOff = CheckedStatement::Figure::totals;
    return checked;
}

std::vector<QStringList> gridOf(QByteArrayView bytes, const CSVImportTemplate& t) {
    StatementText::refuseOversizedFile(bytes);
    const QChar delimiter = t.delimiter.isEmpty() ? QChar(u',') : t.delimiter.front();
    std::vector<QStringList> grid = parseGrid(StatementText::decode(bytes), delimiter);
    addPeriodYears(grid, t);
    return grid;
}

ReadLines readRows(const std::vector<QStringList>& grid, const CSVImportTemplate& t, const QString& accountCurrency) {
    if (grid.empty())
        throw LedraError::importParsingFailed(QStringLiteral("CSV file is empty."));
    const NumberStyle style = numberStyleOf(grid, t);
    const std::optional<SignMarks> signMarks = signMarksOf(grid, t);
    const std::optional<std::int64_t> indicatorColumn =
        signMarks ? std::optional<std::int64_t>(signMarks->column) : std::nullopt;
    const std::optional<std::int64_t> feeColumn = feeColumnOf(grid, t);
    const QStringList* header = headerRow(grid, t);
    // The columns the reader finds by their headers beyond the mapping.
    CSVImportTemplate mapped = t;
    mapped.signColumn = indicatorColumn.value_or(-1);
    mapped.feeColumn = feeColumn.value_or(-1);
    const Headers headers = header ? headersOf(*header) : Headers();
    const std::optional<std::int64_t> balanceColumn = unmappedColumn(headers, mapped, kBalanceHeaders);
    const std::optional<std::int64_t> currencyColumn = unmappedColumn(headers, mapped, kCurrencyHeaders);
    std::optional<std::int64_t> typeColumn;
    for (qsizetype c = 0; c < headers.exact.size() && !typeColumn; ++c)
        if (headerIs(headers, c, kTypeHeaders) && c != t.dateColumn && c != t.amountColumn && c != t.debitColumn &&
            c != t.creditColumn)
            typeColumn = c;
    // The cells no field is read from, where a status ("Pending") stands.
    const auto unmapped = [&](qsizetype column) {
        const std::int64_t c = column;
        return c != t.dateColumn && c != t.payeeColumn && c != t.memoColumn && c != t.amountColumn &&
               c != t.debitColumn && c != t.creditColumn && c != t.numberColumn && c != indicatorColumn &&
               c != feeColumn;
    };
    // The row's amount with the sign its indicator letters and the mapping give it.
    const auto signedAmount = [&](const QStringList& row) {
        std::optional<MoneyAmount> amount = rowAmount(row, t, style);
        if (amount && indicatorColumn && cell(row, t.amountColumn)) {
            if (const QString* mark = cell(row, indicatorColumn)) {
                const Indicator indicator = signMarks->sideOf(*mark);
                if (indicator == Indicator::debit)
                    amount = amount->magnitude().negated();
                else if (indicator == Indicator::credit)
                    amount = amount->magnitude();
            }
        }
        if (amount && t.negateAmounts) {
            // The one amount without a positive counterpart cannot change sign.
            if (amount->rawValue() == std::numeric_limits<std::int64_t>::min())
                amount.reset();
            else
                amount = amount->negated();
        }
        return amount;
    };

    const std::optional<HolderColumns> holderColumns = holderColumnsOf(grid, t, header);

    ParsedStatement statement;
    statement.format = StatementFormat::csv;
    // Lines not booked, balance lines and headers written again are no faults of the mapping:
    // they are counted, not listed.
    std::size_t repeatedHeaders = 0;
    std::size_t undated = 0;
    std::size_t balances = 0;
    QStringList notBookedWords;
    bool undatedInDate = true;
    bool neverBooked = false;
    const auto countNotBooked = [&](const QString& word, bool inDate, Booking booking) {
        ++undated;
        undatedInDate = undatedInDate && inDate;
        neverBooked = neverBooked || booking == Booking::notBooked;
        if (notBookedWords.size() < 3 && !notBookedWords.contains(word, Qt::CaseInsensitive))
            notBookedWords.append(word);
    };
    // What the balance-line tests need of each line read, beside the line itself.
    struct LineFacts {
        std::optional<MoneyAmount> balance;
        QString currency;
        std::size_t row = 0;
    };
    std::vector<LineFacts> facts;
    std::size_t withoutAmount = 0;
    // The balances the lines in known words give.
    bool openingByWords = false;
    bool closingByWords = false;
    std::optional<MoneyAmount> openingBalance;
    std::optional<MoneyAmount> closingBalance;
    // The rows without a date, with their warning, and the last row read as a line: those after it
    // may be a summary.
    std::vector<std::pair<std::size_t, std::size_t>> undatedRows;
    std::optional<std::size_t> lastLineRow;
    const auto setClosingBalance = [&](std::optional<MoneyAmount> balance, std::optional<LocalDate> date) {
        // The balance the statement closes with is the one to check the account against.
        if (balance) {
            statement.statementBalance = balance;
            statement.statementAsOfDate = date;
        }
    };
    // A word in place of the date ("PEND") on a row that leaves the running balance as the line
    // before or after it has it: a line not booked yet.
    const auto balanceUnmoved = [&](std::size_t index) {
        const QString* text = cell(grid[index], balanceColumn);
        const std::optional<MoneyAmount> balance = text ? readAmount(*text, style) : std::nullopt;
        if (!balance)
            return false;
        if (!facts.empty() && facts.back().balance == balance)
            return true;
        for (std::size_t next = index + 1; next < std::min(grid.size(), index + 1 + kPendingLookAhead); ++next) {
            const QString* nextDate = cell(grid[next], t.dateColumn);
            if (!nextDate || !parseDate(*nextDate, t.dateFormat))
                continue;
            const QString* nextBalance = cell(grid[next], balanceColumn);
            return nextBalance && readAmount(*nextBalance, style) == balance;
        }
        return false;
    };
    for (std::size_t index = firstDataRow(grid, t); index < grid.size(); ++index) {
        const QStringList& row = grid[index];
        const std::size_t rowNumber = index + 1;
        if (row.isEmpty()) {
            statement.warnings.push_back(
                QStringLiteral("Row %1: more than %2 fields, so the row is not read.")
                    .arg(QString::number(rowNumber), QLocale(QLocale::English).toString(kMaxFieldsPerRow)));
            continue;
        }
        if (header && repeatsHeader(row, *header)) {
            ++repeatedHeaders;
            continue;
        }
        if (isRuleRow(row))
            continue;

        const QString* dateText = cell(row, t.dateColumn);
        const std::optional<LocalDate> date = dateText ? parseDate(*dateText, t.dateFormat) : std::nullopt;
        BalanceLine balanceLine = balanceLineOfRow(row, t);
        if (balanceLine == BalanceLine::either)
            balanceLine = statement.transactions.empty() ? BalanceLine::opening : BalanceLine::closing;
        if (balanceLine != BalanceLine::none) {
            ++balances;
            if (balanceLine == BalanceLine::opening && !openingByWords) {
                openingByWords = true;
                openingBalance = signedAmount(row);
            }
            if (balanceLine == BalanceLine::closing) {
                closingByWords = true;
                closingBalance = signedAmount(row);
                setClosingBalance(closingBalance, date);
            }
            continue;
        }
        // A line not booked, or never to be, is left out whatever its date cell holds.
        std::optional<std::pair<QString, Booking>> status;
        for (qsizetype c = 0; c < row.size() && !status; ++c)
            if (unmapped(c))
                if (const Booking booking = bookingOf(row[c]); booking != Booking::booked)
                    status = std::pair(row[c].trimmed(), booking);
        if (status) {
            countNotBooked(status->first, false, status->second);
            continue;
        }
        if (!date) {
            // An empty date cell is no word in place of a date.
            if (dateText && (isPendingCell(*dateText) ||
                             (!dateText->trimmed().isEmpty() && !hasDigit(*dateText) && balanceUnmoved(index)))) {
                countNotBooked(dateText->trimmed(), true, Booking::pending);
                continue;
            }
            if (header && breaksPage(grid, index, *header))
                continue;
            undatedRows.emplace_back(index, statement.warnings.size());
            statement.warnings.push_back(QStringLiteral("Row %1: could not parse date.").arg(rowNumber));
            continue;
        }
        const QString* payeeText = cell(row, t.payeeColumn);
        QString payeeField = payeeText ? payeeText->trimmed() : QString();
        if (holderColumns && payeeField.toCaseFolded() == holderColumns->holder)
            if (const std::optional<QString> other = optionalCell(row, holderColumns->other))
                payeeField = other->trimmed();
        std::optional<MoneyAmount> amount = signedAmount(row);
        if (amount && feeColumn) {
            const QString* fee = cell(row, feeColumn);
            amount = lessFee(*amount, fee ? readAmount(*fee, style) : std::nullopt);
        }
        if (!amount) {
            ++withoutAmount;
            statement.warnings.push_back(QStringLiteral("Row %1: missing or invalid amount.").arg(rowNumber));
            continue;
        }

        std::optional<QString> memo = optionalCell(row, t.memoColumn);
        // A line that names no one is called by its memo, else by its kind ("General Currency
        // Conversion").
        QString payee = !payeeField.isEmpty() ? payeeField
                        : memo                ? *memo
                                              : optionalCell(row, typeColumn).value_or(QStringLiteral("CSV Transaction"));
        statement.transactions.push_back(ImportedTransaction::make(
            *date, optionalCell(row, t.numberColumn), std::move(payee), std::move(memo), *amount, std::nullopt,
            std::nullopt, optionalCell(row, t.categoryColumn), std::nullopt, true, {}));
        const QString* balanceText = cell(row, balanceColumn);
        const QString* currencyText = cell(row, currencyColumn);
        facts.push_back({balanceText ? readAmount(*balanceText, style) : std::nullopt,
                         currencyText ? currencyText->trimmed().toUpper() : QString(), index});
        lastLineRow = index;
    }

    // A file of several currencies (a payment service's) gives the account only the lines in its own.
    std::vector<QString> currencyWarnings;
    if (!accountCurrency.isEmpty() && currencyColumn) {
        QStringList currencies;
        for (const LineFacts& line : facts)
            if (!line.currency.isEmpty() && !currencies.contains(line.currency))
                currencies.append(line.currency);
        if (currencies.size() > 1) {
            const QString own = accountCurrency.toUpper();
            std::vector<std::size_t> leftOut(std::size_t(currencies.size()), 0);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < facts.size(); ++i) {
                if (facts[i].currency.isEmpty() || facts[i].currency == own) {
                    statement.transactions[kept] = std::move(statement.transactions[i]);
                    facts[kept++] = std::move(facts[i]);
                } else {
                    ++leftOut[std::size_t(currencies.indexOf(facts[i].currency))];
                }
            }
            statement.transactions.resize(kept);
            facts.resize(kept);
            for (qsizetype c = 0; c < currencies.size(); ++c)
                if (leftOut[std::size_t(c)] > 0)
                    currencyWarnings.push_back(linesInCurrency(leftOut[std::size_t(c)], currencies[c], own));
        }
    }

    // Balance and turnover lines in words the reader does not know, where the arithmetic says so to
    // the cent.
    auto& lines = statement.transactions;
    std::size_t turnovers = 0;
    bool balanceRowsByArithmetic = false;
    {
        std::vector<std::optional<MoneyAmount>> lineBalances;
        lineBalances.reserve(facts.size());
        for (const LineFacts& line : facts)
            lineBalances.push_back(line.balance);
        BalanceRows found = balanceRowsAmong(lines, lineBalances, openingByWords ? openingBalance : std::nullopt,
                                             closingByWords ? closingBalance : std::nullopt);
        if (!found.lines.empty()) {
            // The first found is the closing line, where one of them is.
            if (!closingByWords)
                setClosingBalance(lines[found.lines.front()].amount, lines[found.lines.front()].date);
            balances += found.lines.size() - found.turnovers;
            turnovers = found.turnovers;
            balanceRowsByArithmetic = found.carried;
            std::sort(found.lines.begin(), found.lines.end(), std::greater<>());
            for (const std::size_t i : found.lines) {
                lines.erase(lines.begin() + std::ptrdiff_t(i));
                facts.erase(facts.begin() + std::ptrdiff_t(i));
            }
        }
    }

    const auto lineRowsOf = [&] {
        std::vector<std::size_t> rows;
        rows.reserve(facts.size());
        for (const LineFacts& line : facts)
            rows.push_back(line.row);
        return rows;
    };
    // A summary after the lines (its words, its figures below them, a title) is no line where the
    // figures it gives are the lines': their opening and closing balance, their totals of money out
    // and in, or each amount column's total.
    if (lastLineRow && !undatedRows.empty() && undatedRows.back().first > *lastLineRow &&
        summaryFollowsLines(grid, t, style, *lastLineRow, undatedRows, lines, lineRowsOf())) {
        while (!undatedRows.empty() && undatedRows.back().first > *lastLineRow) {
            statement.warnings.erase(statement.warnings.begin() + std::ptrdiff_t(undatedRows.back().second));
            undatedRows.pop_back();
        }
    }
    // So is a row before or after them that gives the balance they start from or end with.
    if (!facts.empty()) {
        const std::vector<std::size_t> lineRows = lineRowsOf();
        for (auto row = undatedRows.rbegin(); row != undatedRows.rend(); ++row)
            if ((row->first < lineRows.front() || row->first > lineRows.back()) &&
                givesRunningBalance(grid, t, style, row->first, lines, lineRows))
                statement.warnings.erase(statement.warnings.begin() + std::ptrdiff_t(row->second));
    }

    std::vector<QString> skipped;
    if (undated > 0) {
        // The words that stood in place of the date or in a status column.
        QStringList quoted;
        for (const QString& word : std::as_const(notBookedWords))
            quoted.append(u'"' + word + u'"');
        const QString words = quoted.join(QStringLiteral(", "));
        const QString what = neverBooked ? QStringLiteral("not booked") : QStringLiteral("not booked yet");
        skipped.push_back(undatedInDate ? QStringLiteral("Skipped %1 %2 (%3 in place of a date).")
                                              .arg(rowsText(undated), what, words)
                                        : QStringLiteral("Skipped %1 %2 (%3).").arg(rowsText(undated), what, words));
    }
    if (balances > 0)
        skipped.push_back(QStringLiteral("Skipped %1 giving the opening or closing balance.").arg(rowsText(balances)));
    if (turnovers > 0)
        skipped.push_back(QStringLiteral("Skipped %1 giving the totals of money out and in.").arg(rowsText(turnovers)));
    if (repeatedHeaders > 0)
        skipped.push_back(QStringLiteral("Skipped %1 repeating the header.").arg(rowsText(repeatedHeaders)));
    skipped.insert(skipped.end(), currencyWarnings.begin(), currencyWarnings.end());
    statement.warnings.insert(statement.warnings.begin(), skipped.begin(), skipped.end());

    // A text file that happens to be picked (one line, or one column, with nothing that reads as a
    // statement row) is not an empty statement; a header row naming a date column is one.
    if (statement.transactions.empty()) {
        const std::size_t width = std::max_element(grid.begin(), grid.end(), [](const auto& a, const auto& b) {
                                      return a.size() < b.size();
                                  })->size();
        const bool namesDate = header && findColumn(headersOf(*header), kDateHeaders).has_value();
        if ((grid.size() == 1 || width == 1) && !namesDate)
            throw LedraError::importParsingFailed(QStringLiteral(
                "This file does not look like a bank statement: it has no rows with a date and an amount."));
    }
    ReadLines read;
    read.balances.reserve(facts.size());
    read.rowsOf.reserve(facts.size());
    for (const LineFacts& line : facts) {
        read.balances.push_back(line.balance);
        read.rowsOf.push_back(line.row);
    }
    read.balanceColumn = balanceColumn;
    read.statement = std::move(statement);
    read.withoutAmount = withoutAmount;
    read.balanceRowsByArithmetic = balanceRowsByArithmetic;
    return read;
}
} // namespace ledra::CSVParser
