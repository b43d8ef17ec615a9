#pragma once

#include "ImportExport/Statements/Csv/CSVRunningBalance.h"
#include "Models/Import/CSVImportTemplate.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The readings of a statement's money columns that its cells allow, each scored against the file's
// own figures, and the one chosen: the step of the layout guess after the header words and the cells
// have proposed a reading.
namespace ledra::CSVParser {

class ContentGuess;

// At most so many readings are tried beside the proposed one.
inline constexpr std::size_t kMaxCandidateReadings = 32;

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

// The reading the file's figures confirm: the proposed one, unless another carries more steps of a
// running balance (at least half of them; two at least where the balance is found by its cells
// alone), or, with as many steps carried, the stated figures that the proposed one does not. So a
// reading the figures contradict is never kept while one they confirm exists, and where no figure
// decides, the words' and the cells' reading stands.
[[nodiscard]] CSVImportTemplate chooseReading(const std::vector<QStringList>& rows, const CSVImportTemplate& proposed,
                                              const ContentGuess& content);

} // namespace ledra::CSVParser
