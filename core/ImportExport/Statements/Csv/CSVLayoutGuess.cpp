#include "ImportExport/Statements/Csv/CSVLayoutGuess.h"

#include "ImportExport/Statements/Csv/CSVCandidateReadings.h"
#include "ImportExport/Statements/Csv/CSVCellKinds.h"
#include "ImportExport/Statements/Csv/CSVColumnContent.h"
#include "ImportExport/Statements/Csv/CSVDateCell.h"
#include "ImportExport/Statements/Csv/CSVGrid.h"
#include "ImportExport/Statements/Csv/CSVMoneyCell.h"
#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/Csv/CSVRowReader.h"
#include "ImportExport/Statements/Csv/CSVRunningBalance.h"
#include "ImportExport/Statements/Csv/CSVStatedFigures.h"
#include "ImportExport/Statements/Csv/CSVStatementPeriod.h"
#include "ImportExport/Statements/Csv/CSVWords.h"
#include "Models/Import/ImportedTransaction.h"
#include "Persistence/LedraError.h"

#include <QTimeZone>

#include <algorithm>
#include <array>

namespace ledra::CSVParser {

using namespace CSVWords;

bool looksLikeHeader(const QStringList& row) {
    const Headers headers = headersOf(row);
    qsizetype known = 0;
    for (qsizetype c = 0; c < row.size(); ++c)
        known += !row[c].isEmpty() && isKnownHeader(headers, c) ? 1 : 0;
    return known >= 2 && 2 * known >= filledCells(row) && !rowHoldsDate(row);
}

// The rows of account facts (bank, account number, period, balance) some exports open with before
// their header: none when the first row is a header or data. The header is the first of the first
// rows that looks like one; else, after a first row of one or two cells, the first row as wide as
// the statement's rows.
namespace {

constexpr std::size_t kLookAhead = 30;
// Every row the guess reads: the account facts, the lines it samples and those it looks ahead at.
constexpr std::size_t kGuessedRows = 2 * kLookAhead + kSampleRows + 1;

// A row of the statement's lines: three cells or more, at least half as many as the widest rows
// fill (an account fact giving a date and a number is no line), a date among them and money beside it.
bool isLineRow(const QStringList& row, qsizetype widest) {
    const qsizetype filled = filledCells(row);
    if (filled < 3 || 2 * filled < widest || !rowHoldsDate(row))
        return false;
    return std::any_of(row.begin(), row.end(), [](const QString& cell) { return isMoneyCell(cell); });
}

// A row whose cells are not of the kinds the lines below it hold: no date, no money, and about as
// many cells as they fill.
bool isHeaderAbove(const QStringList& row, const QStringList& line) {
    const qsizetype filled = filledCells(row);
    const qsizetype lineCells = filledCells(line);
    if (filled < std::min<qsizetype>(3, lineCells) || 2 * filled < lineCells || rowHoldsDate(row))
        return false;
    return std::none_of(row.begin(), row.end(), [](const QString& cell) { return isMoneyCell(cell); });
}

} // namespace

std::optional<std::size_t> firstLineRow(const std::vector<QStringList>& rows) {
    if (rows.size() < 2)
        return std::nullopt;
    const std::size_t end = std::min(rows.size(), kLookAhead);
    qsizetype widest = 0;
    for (std::size_t r = 0; r < std::min(rows.size(), kLookAhead + kSampleRows); ++r)
        widest = std::max(widest, filledCells(rows[r]));
    // The first line has more lines after it, dated in the same column, or nothing: an account fact
    // giving a date and a figure above the header has not. Nor has it the header of the lines straight
    // under it, where that is not a header written above it again (two downloads joined): an opening
    // balance and its date above the table.
    const auto headsLinesBelow = [&](std::size_t r) {
        std::size_t below = r + 1;
        while (below < rows.size() && isRuleRow(rows[below]))
            ++below;
        if (below >= rows.size() || !mayHeadLines(rows[below]))
            return false;
        const std::size_t line = below + headerRowsAt(rows, below);
        if (line >= rows.size() || !isLineRow(rows[line], widest) ||
            !(looksLikeHeader(rows[below]) || isHeaderAbove(rows[below], rows[line])))
            return false;
        return std::none_of(rows.begin(), rows.begin() + std::ptrdiff_t(r),
                            [&](const QStringList& above) { return repeatsHeader(rows[below], above); });
    };
    const auto isDateCell = [](const QString& text) { return rowHoldsDate(QStringList{text}); };
    const auto dateColumnOf = [&](const QStringList& row) -> std::optional<qsizetype> {
        for (qsizetype c = 0; c < row.size(); ++c)
            if (isDateCell(row[c]))
                return c;
        return std::nullopt;
    };
    const auto startsLines = [&](std::size_t r) {
        if (!isLineRow(rows[r], widest) || headsLinesBelow(r))
            return false;
        const std::optional<qsizetype> column = dateColumnOf(rows[r]);
        if (r + 1 == rows.size())
            return true;
        for (std::size_t next = r + 1; next < std::min(rows.size(), r + 1 + kLookAhead); ++next)
            if (*column < rows[next].size() && isDateCell(rows[next][*column]))
                return true;
        return false;
    };
    for (std::size_t r = 0; r < end; ++r)
        if (startsLines(r))
            return r;
    return std::nullopt;
}

std::size_t rowsBeforeHeader(const std::vector<QStringList>& rows) {
    if (rows.size() < 2)
        return 0;
    const std::size_t end = std::min(rows.size(), kLookAhead);
    qsizetype widest = 0;
    for (std::size_t r = 0; r < std::min(rows.size(), kLookAhead + kSampleRows); ++r)
        widest = std::max(widest, filledCells(rows[r]));
    const std::optional<std::size_t> firstLine = firstLineRow(rows);
    if (firstLine) {
        // The header stands above the lines, never after them (a summary's words), and the nearest
        // row of header words wins over account facts further up. A rule of marks drawn under the
        // header ("********") is neither.
        std::size_t line = *firstLine;
        while (line > 0 && isRuleRow(rows[line - 1]))
            --line;
        if (line == 0)
            return 0;
        const QStringList& above = rows[line - 1];
        if (looksLikeHeader(above) || isHeaderAbove(above, rows[*firstLine]))
            return line - 1;
        // A header of two rows: the units, or the parts of a heading written over two columns, under it.
        if (line >= 2 && continuesHeader(above, rows[line - 2]) &&
            (looksLikeHeader(rows[line - 2]) || isHeaderAbove(rows[line - 2], rows[*firstLine])))
            return line - 2;
        for (std::size_t r = *firstLine; r-- > 0;)
            if (looksLikeHeader(rows[r]))
                return r;
        // Facts of one or two cells straight above lines without a header.
        const bool facts = std::all_of(rows.begin(), rows.begin() + std::ptrdiff_t(*firstLine),
                                       [](const QStringList& row) { return filledCells(row) <= 2; });
        return facts ? *firstLine : 0;
    }
    if (looksLikeHeader(rows.front()))
        return 0;
    for (std::size_t r = 1; r < end; ++r)
        if (looksLikeHeader(rows[r]))
            return r;
    if (filledCells(rows.front()) > 2)
        return 0;
    if (widest < 3)
        return 0;
    for (std::size_t r = 1; r < end; ++r)
        if (const qsizetype filled = filledCells(rows[r]); filled >= 3 && 2 * filled >= widest)
            return r;
    return 0;
}

bool mayHeadLines(const QStringList& row) {
    if (filledCells(row) < 2 || isRuleRow(row) || rowHoldsDate(row))
        return false;
    return std::none_of(row.begin(), row.end(), [](const QString& cell) { return isMoneyCell(cell); });
}

bool isMapped(const CSVImportTemplate& t, std::int64_t c) {
    return c == t.dateColumn || c == t.payeeColumn || c == t.memoColumn || c == t.amountColumn ||
           c == t.debitColumn || c == t.creditColumn || c == t.numberColumn || c == t.categoryColumn ||
           (t.signColumn && c == *t.signColumn) || (t.feeColumn && c == *t.feeColumn);
}

std::optional<std::int64_t> unmappedColumn(const Headers& headers, const CSVImportTemplate& t,
                                           std::span<const QStringView> synonyms) {
    for (qsizetype c = 0; c < headers.exact.size(); ++c)
        if (!isMapped(t, c) && headerIs(headers, c, synonyms))
            return c;
    return std::nullopt;
}

bool balanceMovesWithoutFees(const std::vector<QStringList>& rows, const CSVImportTemplate& t, std::int64_t feeColumn,
                             std::int64_t balanceColumn) {
    const NumberStyle style = numberStyleOf(rows, t);
    struct Step {
        std::optional<MoneyAmount> amount, fee, balance;
    };
    std::vector<Step> steps;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r) {
        const QString* fee = cell(rows[r], feeColumn);
        const QString* balance = cell(rows[r], balanceColumn);
        steps.push_back({rowAmount(rows[r], t, style), fee ? readAmount(*fee, style) : std::nullopt,
                         balance ? readAmount(*balance, style) : std::nullopt});
    }
    const auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
    std::array<std::size_t, 2> withFee{};
    std::array<std::size_t, 2> withoutFee{};
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].balance)
            continue;
        if (previous) {
            const __int128 step = magnitude(__int128(steps[i].balance->rawValue()) - steps[*previous].balance->rawValue());
            // Oldest first, the later line moved the balance; newest first, the earlier one.
            const std::array<std::size_t, 2> movers = {i, *previous};
            for (std::size_t k = 0; k < 2; ++k) {
                const Step& line = steps[movers[k]];
                if (!line.amount || !line.fee || line.fee->isZero())
                    continue;
                const __int128 amount = line.amount->rawValue();
                withoutFee[k] += magnitude(amount) == step ? 1 : 0;
                withFee[k] += magnitude(amount - line.fee->magnitude().rawValue()) == step ? 1 : 0;
            }
        }
        previous = i;
    }
    return std::max(withoutFee[0], withoutFee[1]) > std::max(withFee[0], withFee[1]);
}

DateFormatSuggestion suggestDateFormat(const std::vector<QStringList>& rows, std::int64_t dateColumn,
                                       bool hasHeaderRow, std::int64_t skipRows) {
    // Cells without a digit ("pending", the header written again) are no dates in any format, nor is
    // a page break's foot ("Page 1/2").
    std::vector<const QString*> cells;
    CSVImportTemplate rowsOf;
    rowsOf.skipRows = skipRows;
    rowsOf.hasHeaderRow = hasHeaderRow;
    const std::size_t first = firstDataRow(rows, rowsOf);
    const QStringList* header = headerRow(rows, rowsOf);
    for (std::size_t r = first; r < rows.size() && r < first + kSampleRows; ++r)
        if (const QString* text = cell(rows[r], dateColumn);
            text && hasDigit(*text) && !(header && breaksPage(rows, r, *header)))
            cells.push_back(text);

    // The two-digit-year forms first: a file that writes "20.02.19" throughout is read as that.
    const QStringList all = dateFormats();
    QStringList formats = all.mid(kFirstTwoDigitYearFormat);
    formats.append(all.first(kFirstTwoDigitYearFormat));

    const auto datesIn = [&](const QString& format) {
        std::vector<std::optional<LocalDate>> dates;
        dates.reserve(cells.size());
        for (const QString* text : cells)
            dates.push_back(parseDate(*text, format));
        return dates;
    };
    const auto readCount = [](const std::vector<std::optional<LocalDate>>& dates) {
        return std::size_t(std::count_if(dates.begin(), dates.end(), [](const auto& d) { return d.has_value(); }));
    };

    DateFormatSuggestion suggestion{QStringLiteral("auto"), std::nullopt};
    std::optional<qsizetype> chosen;
    std::vector<std::optional<LocalDate>> chosenDates;
    std::size_t bestRead = 0;
    for (qsizetype f = 0; f < formats.size(); ++f) {
        std::vector<std::optional<LocalDate>> dates = datesIn(formats[f]);
        const std::size_t read = readCount(dates);
        if (read > bestRead) {
            bestRead = read;
            chosen = f;
            chosenDates = std::move(dates);
        }
        if (read == cells.size() && !cells.empty())
            break;
    }
    if (!chosen)
        return suggestion;
    suggestion.format = formats[*chosen];
    if (bestRead != cells.size())
        return suggestion;
    for (qsizetype f = *chosen + 1; f < formats.size(); ++f) {
        const std::vector<std::optional<LocalDate>> other = datesIn(formats[f]);
        if (readCount(other) != cells.size() || other == chosenDates)
            continue;
        suggestion.alternative = formats[f];
        // A statement lists its days in order: of two readings, the one that keeps them in order
        // comes first.
        const auto inOrder = [](const std::vector<std::optional<LocalDate>>& dates) {
            return std::is_sorted(dates.begin(), dates.end()) || std::is_sorted(dates.rbegin(), dates.rend());
        };
        // Days written with full stops between the parts ("02.01.2024") are written day first.
        const bool dotted = std::all_of(cells.begin(), cells.end(), [](const QString* text) {
            return text->contains(u'.') && !text->contains(u'/');
        });
        const bool monthFirst = suggestion.format == u"MM/dd/yyyy" || suggestion.format == u"MM/dd/yy";
        const bool dayFirst = *suggestion.alternative == u"dd/MM/yyyy" || *suggestion.alternative == u"dd/MM/yy";
        if ((!inOrder(chosenDates) && inOrder(other)) || (dotted && monthFirst && dayFirst))
            std::swap(suggestion.format, *suggestion.alternative);
        break;
    }
    return suggestion;
}

namespace {

// The reading the words and the cells propose with the header at row `skip` of `allRows` (the file's
// rows, `fileRowCount` of them, their dates read as the common era's where the rest of the file says
// how), the figures choosing among the readings of its money columns, with its score. `t` holds the
// template's own fields (identifier, name, delimiter, creation time).
ScoredReading readingAt(const std::vector<QStringList>& allRows, std::size_t fileRowCount, std::size_t skip,
                        CSVImportTemplate t) {
    // The guess reads the rows from the header on, and no more of them than it looks at.
    const std::vector<QStringList> rows(allRows.begin() + std::ptrdiff_t(std::min(skip, allRows.size())),
                                        allRows.begin() + std::ptrdiff_t(std::min(allRows.size(), skip + kSampleRows + 1)));
    t.dateFormat = QStringLiteral("auto");
    t.negateAmounts = false;
    t.hasHeaderRow = true;
    t.dateColumn = 0;
    t.payeeColumn = 1;
    t.amountColumn = 2;
    if (rows.empty() || rows.front().isEmpty())
        return {t, ReadingScore{}};

    const QStringList& first = rows.front();
    const std::int64_t width = first.size();
    const std::int64_t defaultPayee = width == 1 ? 0 : 1;
    const std::int64_t defaultAmount = width < 3 ? width - 1 : 2;
    // A first row with a date in it is data: matching header names against its cells would only
    // find words of a payee.
    t.hasHeaderRow = !rowHoldsDate(first);
    // Header words win where the header has them; the cells decide the rest.
    const ContentGuess content(rows, t.hasHeaderRow);
    if (!t.hasHeaderRow) {
        t.dateColumn = content.date().value_or(0);
        const ContentGuess::Amounts amounts = content.amounts({t.dateColumn});
        t.amountColumn = amounts.amount;
        t.debitColumn = amounts.debit;
        t.creditColumn = amounts.credit;
        if (!amounts.amount && !amounts.debit)
            t.amountColumn = defaultAmount;
        const std::vector<std::size_t> texts =
            content.textColumns({t.dateColumn, t.amountColumn, t.debitColumn, t.creditColumn});
        t.payeeColumn = texts.empty() ? defaultPayee : std::int64_t(texts.front());
        // Programs that write no header put a second description before the amount, and the
        // category first after it (an account name may follow).
        const std::int64_t money = t.amountColumn ? *t.amountColumn : *t.debitColumn;
        for (std::size_t i = 1; i < texts.size() && !t.memoColumn; ++i)
            if (std::int64_t(texts[i]) < money)
                t.memoColumn = std::int64_t(texts[i]);
        for (const std::size_t c : texts)
            if (std::int64_t(c) > money && std::int64_t(c) != t.payeeColumn &&
                (!t.categoryColumn || std::int64_t(c) < *t.categoryColumn))
                t.categoryColumn = std::int64_t(c);
    } else {
        const Headers headers = headersOf(first);
        const std::optional<std::int64_t> date = dateColumnByHeader(headers);
        t.dateColumn = date ? *date : content.date().value_or(content.isRowNumber(0) && width > 1 ? 1 : 0);
        // A column of one text throughout (the account's name) is no payee while another column's
        // header names one; a loan's file paying one lender on every line keeps it.
        // Nor is a column of account numbers (a counterparty's IBAN beside its name).
        std::vector<std::optional<std::int64_t>> notPayee = {t.dateColumn};
        for (std::int64_t c = 0; c < width; ++c)
            if (content.isConstant(std::size_t(c)) || content.isAccountNumber(std::size_t(c)))
                notPayee.push_back(c);
        std::optional<std::int64_t> payee = findColumn(headers, kPayeeHeaders, notPayee);
        if (!payee)
            payee = findColumn(headers, kPayeeHeaders, {t.dateColumn});

        // A running balance is never the amount, whatever else its header says.
        // Nor is a value date ("Fecha valor"), a fee or a line's currency.
        std::vector<std::optional<std::int64_t>> named = {t.dateColumn, payee.value_or(defaultPayee)};
        for (qsizetype i = 0; i < headers.exact.size(); ++i)
            if (headerIs(headers, i, kBalanceHeaders) || headerIs(headers, i, kValueDateHeaders) ||
                headerIs(headers, i, kFeeHeaders) || headerIs(headers, i, kCurrencyHeaders))
                named.push_back(i);
        const auto exactAmount = findColumn(headers, kAmountHeaders, named, true);
        const auto debit = findColumn(headers, kDebitHeaders, named);
        const auto credit = findColumn(headers, kCreditHeaders, named);
        // "Debit Amount" and "Credit Amount" are two columns of one kind each, not one amount
        // column; a single "Debit/Credit" column is a signed amount.
        const bool separate = debit && credit && *debit != *credit;
        const auto amount = exactAmount        ? exactAmount
                            : separate         ? std::nullopt
                            : debit && credit  ? debit
                                               : findColumn(headers, kAmountHeaders, named);
        if (amount) {
            t.amountColumn = amount;
        } else if (debit || credit) {
            t.amountColumn = std::nullopt;
            t.debitColumn = debit;
            t.creditColumn = credit;
        } else {
            const ContentGuess::Amounts found = content.amounts({t.dateColumn, payee});
            t.amountColumn = found.amount;
            t.debitColumn = found.debit;
            t.creditColumn = found.credit;
            if (!found.amount && !found.debit)
                t.amountColumn = defaultAmount;
        }
        if (payee) {
            t.payeeColumn = *payee;
        } else {
            const std::vector<std::size_t> texts =
                content.textColumns({t.dateColumn, t.amountColumn, t.debitColumn, t.creditColumn});
            t.payeeColumn = texts.empty() ? defaultPayee : std::int64_t(texts.front());
            // A longer free text beside the name the cells chose is its memo.
            if (texts.size() > 1)
                t.memoColumn = content.memoBeside(texts);
        }
        if (const auto memo = findColumn(headers, kMemoHeaders, {t.dateColumn}); memo && *memo != t.payeeColumn)
            t.memoColumn = memo;
        // Account numbers (IBANs) under "Number" are no cheque numbers.
        std::vector<std::optional<std::int64_t>> notNumber = {t.dateColumn, t.payeeColumn, t.amountColumn};
        for (std::int64_t c = 0; c < width; ++c)
            if (content.isAccountNumber(std::size_t(c)))
                notNumber.push_back(c);
        t.numberColumn = findColumn(headers, kNumberHeaders, notNumber);
        t.categoryColumn = findColumn(headers, kCategoryHeaders, {t.dateColumn, t.payeeColumn, t.amountColumn});
    }
    t.dateFormat = suggestDateFormat(rows, t.dateColumn, t.hasHeaderRow).format;
    // The words and the cells propose a reading, with its sign and fee columns; the file's own figures
    // (a running balance, the balances and totals stated) choose among the readings its cells allow.
    // The balances the account facts above the header give are checked where every line is read.
    const bool allLines = skip > 0 && fileRowCount <= skip + rows.size();
    const std::vector<QStringList>& checked = allLines ? allRows : rows;
    t.skipRows = allLines ? std::int64_t(skip) : 0;
    t.signColumn = signIndicatorColumn(checked, t).value_or(-1);
    t.feeColumn = feeColumnOf(checked, t).value_or(-1);
    ScoredReading chosen = chooseReading(checked, t, content);
    CSVImportTemplate& reading = chosen.reading;
    if (reading.categoryColumn && reading.signColumn == reading.categoryColumn)
        reading.categoryColumn = std::nullopt;
    reading.skipRows = std::int64_t(skip);
    return chosen;
}

} // namespace

ScoredReading readingWithHeaderAt(const std::vector<QStringList>& rows, std::size_t headerRow) {
    return readingAt(rows, rows.size(), headerRow, CSVImportTemplate());
}

CSVImportTemplate suggestTemplate(const std::vector<QStringList>& fileRows, const QString& name, const QString& delimiter,
                                  const QString& id, const QDateTime& createdAt) {
    // Dates that need the rest of the file (a day and a month under the stated period, years of the
    // Republic of China) are guessed on as the common-era dates they stand for, and named at the end.
    const std::optional<DatesInContext> datesInFile = datesInContext(
        fileRows, createdAt.isValid() ? LocalDate::fromDate(createdAt, QTimeZone::systemTimeZone()) : LocalDate::today());
    const std::vector<QStringList> commonEraRows =
        datesInFile ? withCommonEraDates(fileRows, *datesInFile, kGuessedRows) : std::vector<QStringList>();
    const std::vector<QStringList>& allRows = datesInFile ? commonEraRows : fileRows;
    CSVImportTemplate own;
    own.id = id;
    own.name = name;
    own.delimiter = delimiter;
    own.createdAt = createdAt;
    // The rules place the header; where the figures do not confirm the reading under it, they choose
    // among the rows that may be the header.
    CSVImportTemplate t = chooseHeaderRow(allRows, rowsBeforeHeader(allRows), [&](std::size_t skip) {
        return readingAt(allRows, fileRows.size(), skip, own);
    });
    if (datesInFile && std::find(datesInFile->columns.begin(), datesInFile->columns.end(), t.dateColumn) !=
                           datesInFile->columns.end())
        t.dateFormat = datesInFile->format;
    return t;
}

Indicator SignMarks::sideOf(QStringView mark) const {
    if (byWords)
        return indicatorOf(mark);
    const QString folded = mark.trimmed().toString().toCaseFolded();
    if (folded.isEmpty())
        return Indicator::none;
    return folded == debit ? Indicator::debit : folded == credit ? Indicator::credit : Indicator::none;
}

namespace {

// A mark of a sign column: a letter, a word or a sign, no digits.
bool isMark(QStringView text) { return text.size() <= 8 && !hasDigit(text); }

// Which of two marks is money out by the running balance: the first, the second, or none where no
// column of balances tells them apart. Every column but the amount and the marks may be the balance.
std::optional<bool> firstMarkIsDebitByBalance(const std::vector<QStringList>& rows, const CSVImportTemplate& t,
                                              std::int64_t column, const QString& first, std::int64_t width) {
    const NumberStyle style = numberStyleOf(rows, t);
    const QStringList* header = headerRow(rows, t);
    const std::optional<std::int64_t> named =
        header ? unmappedColumn(headersOf(*header), t, kBalanceHeaders) : std::nullopt;
    const std::size_t from = firstDataRow(rows, t);
    const std::size_t end = std::min(rows.size(), from + kSampleRows);
    for (std::int64_t balance = 0; balance < width; ++balance) {
        if (balance == column || balance == t.amountColumn || balance == t.dateColumn || (named && balance != *named))
            continue;
        std::vector<std::optional<MoneyAmount>> asDebit;
        std::vector<std::optional<MoneyAmount>> asCredit;
        std::vector<std::optional<MoneyAmount>> asWritten;
        std::vector<std::optional<MoneyAmount>> balances;
        for (std::size_t r = from; r < end; ++r) {
            const QStringList& row = rows[r];
            const QString* date = cell(row, t.dateColumn);
            if (!date || !parseDate(*date, t.dateFormat))
                continue;
            const QString* amountText = cell(row, t.amountColumn);
            const QString* mark = cell(row, column);
            const QString* balanceText = cell(row, balance);
            const std::optional<MoneyAmount> amount = amountText ? readAmount(*amountText, style) : std::nullopt;
            const bool isFirst = mark && mark->trimmed().toCaseFolded() == first;
            asDebit.push_back(amount ? std::optional(isFirst ? amount->magnitude().negated() : amount->magnitude())
                                     : std::nullopt);
            asCredit.push_back(amount ? std::optional(isFirst ? amount->magnitude() : amount->magnitude().negated())
                                      : std::nullopt);
            asWritten.push_back(amount);
            balances.push_back(balanceText ? readAmount(*balanceText, style) : std::nullopt);
        }
        const BalanceFit debitFit = balanceFit(asDebit, balances);
        const BalanceFit creditFit = balanceFit(asCredit, balances);
        // The marks must carry the balance better than the signs the amounts are written with.
        const std::size_t written = balanceFit(asWritten, balances).withAmounts;
        const BalanceFit& better = debitFit.withAmounts > creditFit.withAmounts ? debitFit : creditFit;
        if (debitFit.withAmounts != creditFit.withAmounts && better.steps >= 2 && 2 * better.withAmounts >= better.steps &&
            better.withAmounts > written)
            return debitFit.withAmounts > creditFit.withAmounts;
    }
    return std::nullopt;
}

// Which of two marks is money out by the balances and totals the file states, where no running
// balance tells them apart: the first, the second, or none where both or neither carry them.
std::optional<bool> firstMarkIsDebitByFigures(const std::vector<QStringList>& rows, const CSVImportTemplate& t,
                                              std::int64_t column, const QString& first) {
    const StatedFigures figures = statedFigures(rows, t);
    if (!figures.carriedBy({}).has_value())
        return std::nullopt;
    const NumberStyle style = numberStyleOf(rows, t);
    const QStringList* header = headerRow(rows, t);
    std::vector<MoneyAmount> asDebit;
    std::vector<MoneyAmount> asCredit;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if ((header && repeatsHeader(row, *header)) || balanceLineOfRow(row, t) != BalanceLine::none)
            continue;
        const QString* date = cell(row, t.dateColumn);
        const QString* amountText = cell(row, t.amountColumn);
        const std::optional<MoneyAmount> amount = amountText ? readAmount(*amountText, style) : std::nullopt;
        if (!date || !amount || !parseDate(*date, t.dateFormat))
            continue;
        const QString* mark = cell(row, column);
        const bool isFirst = mark && mark->trimmed().toCaseFolded() == first;
        asDebit.push_back(isFirst ? amount->magnitude().negated() : amount->magnitude());
        asCredit.push_back(isFirst ? amount->magnitude() : amount->magnitude().negated());
    }
    const std::optional<bool> debit = figures.carriedBy(asDebit);
    const std::optional<bool> credit = figures.carriedBy(asCredit);
    if (debit == credit)
        return std::nullopt;
    return debit == true;
}

} // namespace

std::optional<SignMarks> signMarksOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (!t.amountColumn || rows.empty())
        return std::nullopt;
    // The mapping's own choice stands, none included.
    if (t.signColumn && *t.signColumn < 0)
        return std::nullopt;
    std::int64_t width = 0;
    for (const QStringList& row : rows)
        width = std::max<std::int64_t>(width, row.size());
    // A few words in a text column ("DR" as a memo, "CR" as a cheque number) are no sign: the column
    const QStringList* header = headerRow(rows, t);
    for (std::int64_t column = t.signColumn ? *t.signColumn : 0; column < width; ++column) {
        if (!t.signColumn && (column == t.amountColumn || column == t.dateColumn || column == t.payeeColumn ||
                              column == t.memoColumn || column == t.numberColumn))
            continue;
        bool named = !header;
        if (header) {
            const QString* title = cell(*header, column);
            const QString words = title ? headerWords(*title) : QString();
            named = std::any_of(std::begin(kIndicatorHeaders), std::end(kIndicatorHeaders),
                                [&](QStringView name) { return words.contains(headerWords(name)); });
        }
        // The marks written (a few at most: two, or the spellings of known words) and what the known
        // words among them say.
        QStringList marks;
        bool allMarks = true;
        bool allIndicators = true;
        bool anyWord = false;
        bool sawDebit = false;
        bool sawCredit = false;
        for (std::size_t r = firstDataRow(rows, t); r < rows.size() && allMarks; ++r) {
            // The header written again further down is no row of the statement.
            if (header && breaksPage(rows, r, *header))
                continue;
            const QString* text = cell(rows[r], column);
            if (!text || text->trimmed().isEmpty())
                continue;
            const QString mark = text->trimmed().toCaseFolded();
            if (!marks.contains(mark)) {
                if (marks.size() == 6 || !isMark(mark)) {
                    allMarks = false;
                    break;
                }
                marks.append(mark);
            }
            bool word = false;
            switch (indicatorOf(*text, &word)) {
            case Indicator::none:
                allIndicators = false;
                break;
            case Indicator::debit:
                sawDebit = true;
                break;
            case Indicator::credit:
                sawCredit = true;
                break;
            }
            anyWord = anyWord || word;
        }
        const auto chosen = [&](const QString& debit, const QString& credit) {
            return SignMarks{column, debit, credit, false};
        };
        const SignMarks byWords{column, QString(), QString(), true};
        if (allMarks && marks.size() == 2) {
            // The running balance settles which mark is money out; the words where it does not.
            std::optional<bool> firstIsDebit = firstMarkIsDebitByBalance(rows, t, column, marks[0], width);
            if (!firstIsDebit)
                firstIsDebit = firstMarkIsDebitByFigures(rows, t, column, marks[0]);
            if (firstIsDebit)
                return *firstIsDebit ? chosen(marks[0], marks[1]) : chosen(marks[1], marks[0]);
            if (marks.contains(QStringLiteral("-")) && marks.contains(QStringLiteral("+")))
                return chosen(QStringLiteral("-"), QStringLiteral("+"));
        }
        // Words of both sides ("DR", "Debit", "CR"); a column of lone "C" letters is more likely a
        // cleared flag than a sign, but a word under a header that names the column says one side.
        // The column the mapping names reads its known words, whatever else it holds.
        if (t.signColumn || (allMarks && allIndicators && ((sawDebit && sawCredit) || (named && header && anyWord))))
            return byWords;
    }
    return std::nullopt;
}

std::optional<std::int64_t> signIndicatorColumn(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (const std::optional<SignMarks> marks = signMarksOf(rows, t))
        return marks->column;
    return std::nullopt;
}

std::optional<std::int64_t> feeColumnOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    if (t.feeColumn)
        return *t.feeColumn >= 0 ? t.feeColumn : std::nullopt;
    const QStringList* header = headerRow(rows, t);
    if (!header || (!t.amountColumn && !t.debitColumn && !t.creditColumn))
        return std::nullopt;
    const Headers headers = headersOf(*header);
    const std::optional<std::int64_t> fee = unmappedColumn(headers, t, kFeeHeaders);
    // A net amount has the fee taken off already.
    if (!fee || (t.amountColumn && headerIs(headers, qsizetype(*t.amountColumn), kNetHeaders)))
        return std::nullopt;
    CSVImportTemplate withFee = t;
    withFee.feeColumn = fee;
    if (const auto balance = unmappedColumn(headers, withFee, kBalanceHeaders);
        balance && balanceMovesWithoutFees(rows, t, *fee, *balance))
        return std::nullopt;
    return fee;
}

QStringList currenciesOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t) {
    QStringList currencies;
    const QStringList* header = headerRow(rows, t);
    if (!header)
        return currencies;
    const std::optional<std::int64_t> column = unmappedColumn(headersOf(*header), t, kCurrencyHeaders);
    if (!column)
        return currencies;
    for (std::size_t r = firstDataRow(rows, t); r < rows.size(); ++r)
        if (const QString* code = cell(rows[r], column); code && !repeatsHeader(rows[r], *header)) {
            const QString text = code->trimmed().toUpper();
            if (!text.isEmpty() && !currencies.contains(text))
                currencies.append(text);
        }
    return currencies;
}
} // namespace ledra::CSVParser
