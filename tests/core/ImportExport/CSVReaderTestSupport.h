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

// Each line's date, amount and payee.
inline std::vector<std::tuple<LocalDate, MoneyAmount, QString>> linesOf(const ParsedStatement& s) {
    std::vector<std::tuple<LocalDate, MoneyAmount, QString>> lines;
    for (const ImportedTransaction& t : s.transactions)
        lines.emplace_back(t.date, t.amount, t.payee);
    return lines;
}

} // namespace ledra::testing_support
