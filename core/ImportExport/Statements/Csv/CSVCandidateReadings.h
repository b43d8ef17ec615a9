#pragma once

#include "ImportExport/Statements/Csv/CSVRunningBalance.h"
#include "Models/Import/CSVImportTemplate.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The readings of a statement that its cells allow, each scored against the file's own figures, and
// the one chosen: the step of the layout guess after the header words and the cells have proposed a
// reading. The readings of its money columns under one header row, and the rows that may be the header.
namespace ledra::CSVParser {

class ContentGuess;

// At most so many readings are tried beside the proposed one.
inline constexpr std::size_t kMaxCandidateReadings = 32;
// At most so many rows are tried as the header beside the one the rules pick.
inline constexpr std::size_t kMaxCandidateHeaderRows = 3;

// What the file's own figures say of one reading.
struct ReadingScore {
    // The running balance the lines' amounts carry best: the column headed as one, else any money
    // column the reading takes no amount from; none where no column gives two steps.
    std::optional<std::int64_t> balanceColumn;
    BalanceFit balance;
    // Whether the amounts carry the figures the file states (the balances and totals of its account
    // facts and summary, the opening, turnover and closing rows inside its table); none where it
    // states none.
    std::optional<bool> figures;
    // Whether the column of balances stands under a header that names it.
    bool balanceNamed = false;

    // Every step of the running balance carried, or, where no balance stands beside the lines,
    // every stated figure.
    [[nodiscard]] bool confirmed() const;
    // Whether this reading says more for itself than `other`: more steps of a running balance carried
    // (half of them at least, and two where no header names the balance), or as many, and the stated
    // figures carried where `other` does not carry them.
    [[nodiscard]] bool saysMoreThan(const ReadingScore& other) const;
};

// A reading with its score.
struct ScoredReading {
    CSVImportTemplate reading;
    ReadingScore score;
};

// The reading's score on the rows (the header, and the account facts before it as the reading's
// skipRows says), the file read as parse() reads it.
[[nodiscard]] ReadingScore scoreOf(const std::vector<QStringList>& rows, const CSVImportTemplate& reading,
                                   const ContentGuess& content);

// The readings to try beside the proposed one, in the order they are tried, each with its sign and
// fee columns given (-1: none): every two money columns never filled on one line as money out and
// money in, either way; every money column as a signed amount, alone, with each column of two marks
// as its sign, and with each other money column as a fee charged on top of it. Columns named for a
// running balance, a date, the payee, the memo, a number or a category are no amounts; nor are counts
// of the rows. No more than kMaxCandidateReadings.
[[nodiscard]] std::vector<CSVImportTemplate> candidateReadings(const std::vector<QStringList>& rows,
                                                               const CSVImportTemplate& proposed,
                                                               const ContentGuess& content);

// The reading the file's figures confirm, with its score: the proposed one, unless another says more
// for itself (saysMoreThan: carries more steps of a running balance, at least half of them and two at
// least where the balance is found by its cells alone, or, with as many steps carried, the stated
// figures that the proposed one does not). So a reading the figures contradict is never kept while
// one they confirm exists, and where no figure decides, the words' and the cells' reading stands.
[[nodiscard]] ScoredReading chooseReading(const std::vector<QStringList>& rows, const CSVImportTemplate& proposed,
                                          const ContentGuess& content);

// The rows to try as the header beside `rulesRow` (rowsBeforeHeader's), nearest the first line first:
// the rows above it that may head it (mayHeadLines; a header's second row goes with the row above it),
// and, where the first line may be an account fact (an opening balance and its date above the table),
// the first row after it that may head the lines below. No more than kMaxCandidateHeaderRows, none
// without a first line.
[[nodiscard]] std::vector<std::size_t> candidateHeaderRows(const std::vector<QStringList>& rows, std::size_t rulesRow);

// The reading with its header at the row the figures confirm: the one `readingAt` proposes and chooses
// under `rulesRow` unless the figures confirm it already, else the first of those under the
// candidateHeaderRows that says more for itself than every other (saysMoreThan). The rules' row wins
// where no figure tells the rows apart, and a row whose reading the figures contradict loses to one
// they confirm.
[[nodiscard]] CSVImportTemplate chooseHeaderRow(const std::vector<QStringList>& rows, std::size_t rulesRow,
                                                const std::function<ScoredReading(std::size_t)>& readingAt);

} // namespace ledra::CSVParser
