#pragma once

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Values/MoneyAmount.h"

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The reading of a statement's rows into its lines (parse is declared in CSVParser.h): which rows
// are lines, and which give a balance or a line not booked.
namespace ledra::CSVParser {

// The file's rows as parse() splits them under the template (refused over the size limit), its days
// and months given the year of the stated period where the date format says so (addPeriodYears).
[[nodiscard]] std::vector<QStringList> gridOf(QByteArrayView bytes, const CSVImportTemplate& t);

// What parse() reads from the rows, with the running balance beside each line (a column headed as
// one, read for no field; none where the line has none).
struct ReadLines {
    ParsedStatement statement;
    std::vector<std::optional<MoneyAmount>> balances;
    // The column of those balances; none without one.
    std::optional<std::int64_t> balanceColumn;
    // The grid row of each line.
    std::vector<std::size_t> rowsOf;
    // Rows with a date left out for want of an amount.
    std::size_t withoutAmount = 0;
    // Lines left out as the opening and closing balance (and the turnovers) because the amounts
    // carry the one to the other (see balanceRowsAmong).
    bool balanceRowsByArithmetic = false;
};
[[nodiscard]] ReadLines readRows(const std::vector<QStringList>& grid, const CSVImportTemplate& t,
                                 const QString& accountCurrency);

// The lines' amounts, in file order.
[[nodiscard]] std::vector<MoneyAmount> amountsOf(const std::vector<ImportedTransaction>& lines);

// A date cell that says the line is not booked yet, as banks write it in the languages whose
// headers are known: "Pending", "Vorgemerkt", "En attente".
[[nodiscard]] bool isPendingCell(QStringView text);

// `either` is a balance written the same at both ends ("Saldo", "Saldo do dia"): the opening one
// before the first line of the statement, the closing one after it.
enum class BalanceLine { none, opening, closing, either };

// A line the export adds for the balance at the start or the end of the period, in the languages
// whose headers are known, also with its letters spaced out.
[[nodiscard]] BalanceLine balanceLineOf(QStringView text);

// A line booked, not booked yet, or never to be booked.
enum class Booking { booked, pending, notBooked };

// A status cell that says the line is not booked yet ("Umsatz vorgemerkt", "Pending", "en
// attente"), or never will be ("Reverted", "Declined", "storniert", "annulé"), written whole.
[[nodiscard]] Booking bookingOf(QStringView text);

} // namespace ledra::CSVParser
