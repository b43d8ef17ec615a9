#pragma once

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Values/LocalDate.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ledra::CSVParser {

// Reads delimited bank and card exports under a CSVImportTemplate, the saved mapping of columns
// to fields. Pure functions: the grid splitter and the date reader are also the building blocks
// of the other tabular readers.
//
// The reading runs in steps, each in its own file: the grid (CSVGrid), the cell grammar
// (CSVMoneyCell, CSVDateCell, CSVCellKinds, and CSVStatementPeriod for the dates the rest of the
// file tells how to read), the words known in each language (CSVWords, matched by
// CSVHeaderWords), the layout guess (CSVLayoutGuess: the words and what the columns hold,
// CSVColumnContent, propose a reading under the header row the rules place; CSVCandidateReadings
// scores it and the other readings the cells allow, of the money columns and under the other rows
// that may be the header, against the figures the file gives, CSVRunningBalance and CSVStatedFigures,
// and chooses), and the reading of rows into lines (CSVRowReader).

// The most fields a row of a delimited file may have: bank exports have a few dozen columns, so a
// longer row is no statement line. It is kept in the grid as a row without fields (rows are
// never empty otherwise), so the rows after it keep their numbers, and parse() leaves it out with
// a warning; its fields are never held.
inline constexpr qsizetype kMaxFieldsPerRow = 1000;

// Splits text into rows of fields. Double quotes quote (a doubled one inside quotes is one
// quote character) and may open in the middle of a field; each field is trimmed of spaces and
// tabs; rows whose fields are all empty are dropped; rows keep their own lengths, but a row of
// more than kMaxFieldsPerRow fields is given as a row without any. An unterminated quote runs to
// the end of the text. Never fails.
[[nodiscard]] std::vector<QStringList> parseGrid(QStringView text, QChar delimiter);

// The delimiter of a delimited text: comma, semicolon, tab or pipe, whichever splits most of the
// first lines (quoted text left out) into the same number of fields; `fallback` when none of them
// occurs there. One pass over at most the first 20 lines.
[[nodiscard]] QChar detectDelimiter(QStringView text, QChar fallback = QChar(u','));

// A template guessed from the file's rows. Rows of account facts before the header are skipped
// (skipRows), as CSVLayoutGuess's rowsBeforeHeader finds them: the header is the row above the
// first line (a row with a date and money, an opening balance dated above the header aside) whose
// cells are not of the lines' kinds, with the row under it that continues it (the units, the parts
// of a heading written over two columns), and never a row after the lines. The first row left is a header unless one of its cells reads as a date in an
// offered format. Header words (CSVWords: English, German, French, Dutch, Spanish, Italian,
// Portuguese, Polish, Latvian, Chinese, Japanese, Korean, Turkish) are matched as whole words, exact names
// first, a booking date before a value date; where they name no column, and in a file without a
// header row, the cells decide, looking at the first few hundred rows once (balance lines aside):
// the date is the first column whose cells all read as dates in one format; the amount two money
// columns never both filled on one row, money out and money in (which is which the running balance
// settles, else the minus signs written, else out first), else the signed money column that is no
// running balance (nor a column headed as one), else the first unsigned one, columns of whole
// numbers passed over where others hold cents; the payee the text column whose values vary most
// (times of day, account numbers, codes and references are none; a column of one text throughout,
// and free text with digits in most cells, only when no other; on a tie the more varied for their
// count, the fewer digits, the longer texts), and a longer text varying on most lines beside it the
// memo; a column of IBANs or other long runs of letters and digits is no check number; the sign
// column as signIndicatorColumn finds it (-1 for none), the fee column as feeColumnOf finds it (-1
// for none); without a header row a second description before the amount is the memo, and a column
// of recurring names after it the category. A count of the rows is neither date nor amount.
// Nothing found leaves date, payee and amount in the first three columns. The date format is the
// one that reads every row's date (see suggestDateFormat); where the rest of the file tells how to
// read them (CSVStatementPeriod's datesInContext: days and months under the stated period, years of
// the Republic of China around the day of `createdAt`, today when it is invalid), the guess reads
// them as the dates they stand for and names their form ("dd/MM", "MM/dd", "yyy/MM/dd"). That reading
// proposed, the file's own figures choose among the readings of its money columns (chooseReading): a
// running balance beside the lines under any header, the balances and totals it states, the balance
// and turnover rows inside its table; where they confirm none of those under the rules' header row,
// the readings under the few other rows that may be the header are scored too (chooseHeaderRow). The id and creation time are the caller's, so the guess stays a
// pure function.
[[nodiscard]] CSVImportTemplate suggestTemplate(const std::vector<QStringList>& rows, const QString& name,
                                                const QString& delimiter, const QString& id,
                                                const QDateTime& createdAt);

// The date formats a template may name, in the order they are offered: "auto" (ISO when the
// first part has four digits, else month, day, year), "MM/dd/yyyy", "dd/MM/yyyy" (both with "/",
// "-" or "." between the parts), "yyyy-MM-dd", "yyyyMMdd", "dd-MMM-yyyy" ("23-Jan-15",
// "23 Jan 2015"), "MMM d, yyyy" ("Jan 23, 2015"), and the forms that take only a two-digit year,
// which means 20yy: "MM/dd/yy" ("2/20/19"), "dd/MM/yy" ("20.02.19"), "yy-MM-dd" ("15-01-23", dashes only) and
// "dd-MMM-yy" ("23-Jan-15"). "dd-MM-yyyy", an older name of the day-first reading, is still read.
// These are the formats a cell is read in by itself; yearContextFormats() are the others a template
// may name.
[[nodiscard]] QStringList dateFormats();

// The date formats the rest of the file tells how to read (CSVStatementPeriod finds them): "dd/MM"
// and "MM/dd", a day and a month whose year is the one of the period the account facts state
// ("03/06" under "01/06/2024 - 30/06/2024"), and "yyy/MM/dd", a year of the Republic of China era,
// 1911 below the common era's ("113/06/03" is 3 June 2024).
[[nodiscard]] QStringList yearContextFormats();

struct DateFormatSuggestion {
    // The first format that reads the date of every row, else the one that reads most; the
    // two-digit-year forms are tried first. Cells without a digit ("pending") are passed over, and
    // only the first few hundred rows are looked at.
    QString format;
    // Another format that also reads every row but gives some row another date: the file alone
    // cannot tell day from month. Of the two, the one that keeps the rows' days in order is the
    // format, and with full stops between the parts the day-first one.
    std::optional<QString> alternative;
    bool operator==(const DateFormatSuggestion&) const = default;
};
[[nodiscard]] DateFormatSuggestion suggestDateFormat(const std::vector<QStringList>& rows, std::int64_t dateColumn,
                                                     bool hasHeaderRow, std::int64_t skipRows = 0);

// A date cell in one of dateFormats() or yearContextFormats(); any time after a space or "T" is
// ignored for the numeric formats, and so is the apostrophe a spreadsheet writes before text
// ("'03/06/2024"). Outside the two-digit-year forms, two-digit years below 70 are 20xx, others
// 19xx. A year of 2400 to 2700 is of the Buddhist era, as Thai exports count them, and 543 is
// taken off ("03/06/2567" is 3 June 2024). "yyy/MM/dd" reads only a three-digit year first, and
// adds 1911. "dd/MM" and "MM/dd" read a day and a month once the reader has given them their year
// (CSVStatementPeriod writes them as ISO dates), and a date with its year as "dd/MM/yyyy" and
// "MM/dd/yyyy" do; a day and a month alone are no date here. A day past its month's end, or a year
// outside 1900 to 2200 (StatementText::isStatementDate), is no date.
[[nodiscard]] std::optional<LocalDate> parseDate(QStringView text, QStringView format);

// Whether the file writes amounts with a decimal comma ("1.234,56", "100,00"), decided from the
// amount, debit and credit cells of every data row: some cell must show it and none the decimal
// point. So too, full stops grouping whole amounts, as đồng and other currencies without decimals
// are written ("4.500.000", "45.000", "1.264"): no cell shows a decimal mark, every one with a full
// stop has three digits after each, and some has two of them or the running balance follows the
// amounts read whole (and not read with a decimal point).
[[nodiscard]] bool usesDecimalComma(const std::vector<QStringList>& rows, const CSVImportTemplate& csvTemplate);
// Whether usesDecimalComma holds for the second reason alone: the amounts are whole, grouped by full
// stops, and no cell shows a decimal comma.
[[nodiscard]] bool writesWholeAmountsGroupedByFullStops(const std::vector<QStringList>& rows,
                                                        const CSVImportTemplate& csvTemplate);

// With a single amount column, the column that says debit or credit for each row ("DR"/"CR",
// "D"/"C", "D"/"K" (the Baltic banks' debets, kredīts), "S"/"H" (Soll, Haben), "Debit"/"Credit" in any
// letter case): amounts take their sign
// from it. The template's signColumn when it has one (-1: none); else a column mapped to no other field but
// the category, holding only such words (the header written again aside), whose header names it
// ("Type", "DR/CR", "Credit/Debit Indicator") or, whatever its header, that shows both signs.
// None otherwise.
[[nodiscard]] std::optional<std::int64_t> signIndicatorColumn(const std::vector<QStringList>& rows,
                                                              const CSVImportTemplate& csvTemplate);

// The column of a fee charged beside each line's amount: the template's feeColumn when it has one
// (-1: none); else, with a header row, a column read for no field and headed as a fee ("Fee",
// "Gebühr", "Frais"), unless the amount column is headed as net of fees ("Net") or the file's
// running balance moves by the amounts alone on the lines with a fee. None otherwise.
[[nodiscard]] std::optional<std::int64_t> feeColumnOf(const std::vector<QStringList>& rows,
                                                      const CSVImportTemplate& csvTemplate);

// The currencies of a column headed as the lines' currency ("Currency", "Währung"), upper case, in
// the order they first occur; empty without such a column.
[[nodiscard]] QStringList currenciesOf(const std::vector<QStringList>& rows, const CSVImportTemplate& csvTemplate);

// Reads the file's bytes, decoded by StatementText::decode, under the template. Amounts and balances
// are money cells as CSVMoneyCell's readAmount reads them (a currency before or after the figure,
// "Dr"/"Cr" after it, grouping by spaces or apostrophes), the decimal comma decided for the whole
// file; a debit/credit indicator column is recognised from the file itself. Where the payee column
// names the account holder (a name of the preamble, or one standing on every line in it or in
// another name column), the other name column's text is the line's payee.
// The template's skipRows rows come before the header (or the first line); under "dd/MM" or
// "MM/dd", the period they state gives each day and month its year (addPeriodYears). A row without
// a readable date or amount, or with more than kMaxFieldsPerRow fields, is left out with a warning
// naming its row number. Rows marked as not booked yet in place of the date ("Pending", "Vorgemerkt", "En
// attente", or any word on a row whose running balance is that of the line before or after it:
// "PEND") or in a column read for no field ("Umsatz vorgemerkt" beside "gebucht"), or as never
// booked there ("Reverted", "Declined", "storniert", "annulé"), rows giving the opening or closing
// balance ("Anfangssaldo", "Closing balance", "Solde final", "Saldo anterior", "S A L D O"…) and rows
// repeating the header are left out too, each kind counted in one warning before the others; the
// closing balance becomes the statement's balance, as of its date. The header's second row, the foot
// of a page before the header written again, and a row without a date above or below the lines that
// gives the balance their running balance starts from or ends with are left out without a word. A first or last line in words
// the reader does not know is a balance line too where the arithmetic says so to the cent: the
// first line's amount and every line between (two at least) come to the last line's (both go), or the line's
// amount is the running balance beside it and the balance does not move from the next line (a
// closing line). A fee column (feeColumnOf) is taken off each line's amount. In a file whose lines
// are in several currencies, the lines in a currency other than `accountCurrency` are left out,
// counted per currency (none given: every line stays). A line without a payee is called by its
// memo, else by its type ("General Currency Conversion"), else "CSV Transaction". A
// file without any row, or one that is plainly no statement (a single line or a single column
// without any readable row, and no header naming a date), throws LedraError::importParsingFailed,
// as does a file larger than StatementText::kMaxStatementFileBytes.
[[nodiscard]] ParsedStatement parse(QByteArrayView bytes, const CSVImportTemplate& csvTemplate,
                                    const QString& accountCurrency = QString());

// A reading and how far the file's running balance confirms it.
struct CheckedStatement {
    ParsedStatement statement;
    // The lines whose running balance (a column headed as one, read for no field) does not follow
    // from the line before by their amounts, oldest or newest line first, with or against their
    // signs: columns mapped wrongly. 0 without such a column.
    std::size_t linesOffBalance = 0;
    // The figure the file states (CSVStatedFigures) that the lines' amounts do not come to, with or
    // against their signs: the opening balance moved by them is not the closing one, or they do not
    // add up to the totals of money out and in. Columns mapped wrongly, or lines left out. Never in
    // a file of several currencies.
    enum class Figure { none, closingBalance, totals };
    Figure figureOff = Figure::none;
};
// parse(), checked against the running balance and the figures the file states.
[[nodiscard]] CheckedStatement parseChecked(QByteArrayView bytes, const CSVImportTemplate& csvTemplate,
                                            const QString& accountCurrency = QString());

} // namespace ledra::CSVParser
