#pragma once

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "ImportExport/Statements/StatementText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace ledra::fixtures {

// A bank's export with the words of its header row, and of the header written again further down,
// replaced by words no reader knows ("Qa", "Qb"…): decoded as the import sheet decodes it and written
// out again as UTF-8, every cell that holds a delimiter, a quote or a line break quoted. None for a
// file without a header row, which has no words to replace.
inline std::optional<QByteArray> withInventedHeaderWords(const QByteArray& bytes, QChar fallbackDelimiter = u',') {
    const QString text = StatementText::decode(bytes);
    const QChar delimiter = CSVParser::detectDelimiter(text, fallbackDelimiter);
    const std::vector<QStringList> rows = CSVParser::parseGrid(text, delimiter);
    const CSVImportTemplate t = CSVParser::suggestTemplate(rows, QStringLiteral("Bank"), QString(delimiter),
                                                           QStringLiteral("ID"), QDateTime());
    const std::size_t at = std::size_t(t.skipRows);
    if (!t.hasHeaderRow || at >= rows.size())
        return std::nullopt;
    QStringList invented;
    for (qsizetype c = 0; c < rows[at].size(); ++c)
        invented.append(rows[at][c].isEmpty() ? QString()
                                              : QStringLiteral("Q") + QChar(u'a' + char16_t(c % 26)) +
                                                    QString(int(c / 26), u'a'));
    QString out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (QString cell : r >= at && rows[r] == rows[at] ? invented : rows[r]) {
            if (std::any_of(cell.begin(), cell.end(), [](QChar c) { return QStringView(u",;\t|\"\n").contains(c); }))
                cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
            cells.append(cell);
        }
        out += cells.join(delimiter) + u'\n';
    }
    return out.toUtf8();
}

} // namespace ledra::fixtures
