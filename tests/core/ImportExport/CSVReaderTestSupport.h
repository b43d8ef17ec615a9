#pragma once

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/StatementText.h"

#include <QByteArray>
#include <QDateTime>

#include <tuple>
#include <vector>

namespace ledra::testing_support {

// A bank's file read as the import sheet reads it: its delimiter detected, the mapping guessed.
inline ParsedStatement readAsBankFile(const QByteArray& bytes, CSVImportTemplate* guessed = nullptr) {
    const QString text = StatementText::decode(bytes);
    const QChar delimiter = CSVParser::detectDelimiter(text);
    const CSVImportTemplate t = CSVParser::suggestTemplate(CSVParser::parseGrid(text, delimiter), QStringLiteral("Bank"),
                                                           QString(delimiter), QStringLiteral("ID"), QDateTime());
    if (guessed)
        *guessed = t;
    return CSVParser::parse(bytes, t);
}

// The lines most made-up files of the layout tests read to, as (date, amount, payee): pay in on
// 1 March 2024, then two purchases.
inline std::vector<std::tuple<LocalDate, MoneyAmount, QString>> payAndTwoPurchases() {
    return {{LocalDate(2024, 3, 1), *MoneyAmount::parsing(u"2500.00"), QStringLiteral("Employer")},
            {LocalDate(2024, 3, 2), *MoneyAmount::parsing(u"-30.25"), QStringLiteral("Grocer")},
            {LocalDate(2024, 3, 4), *MoneyAmount::parsing(u"-4.10"), QStringLiteral("Bakery")}};
}

// Each line's date, amount and payee.
inline std::vector<std::tuple<LocalDate, MoneyAmount, QString>> linesOf(const ParsedStatement& s) {
    std::vector<std::tuple<LocalDate, MoneyAmount, QString>> lines;
    for (const ImportedTransaction& t : s.transactions)
        lines.emplace_back(t.date, t.amount, t.payee);
    return lines;
}

} // namespace ledra::testing_support
