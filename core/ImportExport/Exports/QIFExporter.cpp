/*
 * Writes a register as QIF: one section header, then for each remaining entry a run of lines that
 * start with a one-letter code and end with "^". The format has no escaping, so free text is
 * flattened to one line before its code is put in front. An entry gets its category from one of
 * three exclusive sources, tried in the order transfer account, splits, plain label.
 */
#include "ImportExport/Exports/QIFExporter.h"

#include "ImportExport/Statements/StatementText.h"

#include <algorithm>
#include <cstdio>

namespace ledra::QIFExporter {

namespace {

// These names, lower-cased, are the sections that QIFParser accepts, so a name changed here must
// be changed there too or exported records would be ignored on import. Types without a section of
// their own share "Bank".
QString sectionName(AccountType type) {
    switch (type) {
    case AccountType::cash:
        return QStringLiteral("Cash");
    case AccountType::creditCard:
    case AccountType::lineOfCredit:
        return QStringLiteral("CCard");
    case AccountType::asset:
        return QStringLiteral("Oth A");
    case AccountType::liability:
    case AccountType::loan:
        return QStringLiteral("Oth L");
    case AccountType::checking:
    case AccountType::savings:
    case AccountType::investment:
    case AccountType::retirement:
    case AccountType::education:
        break;
    }
    return QStringLiteral("Bank");
}

// Month, day, year: the order every QIF reader accepts.
QString qifDate(const LocalDate& date) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%02lld/%02lld/%04lld", static_cast<long long>(date.month),
                  static_cast<long long>(date.day), static_cast<long long>(date.year));
    return QString::fromLatin1(buffer);
}

// The file's categories use ":" between levels where the register shows " : ".
QString qifCategory(const QString& label) {
    // Flattening comes first, so a separator that a line break had split is also found. "Auto :
    // Fuel" becomes "Auto:Fuel", which normalizeQIFCategory turns back on import.
    QString category = StatementText::singleLine(label);
    category.replace(QStringLiteral(" : "), QStringLiteral(":"));
    return category;
}

} // namespace

QString exportRegister(const Account& account, const std::vector<RegisterEntry>& entries,
                       const QHash<QString, QString>& categoryLabels) {
    std::vector<const RegisterEntry*> sorted;
    sorted.reserve(entries.size());
    for (const RegisterEntry& entry : entries)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const RegisterEntry* a, const RegisterEntry* b) {
        return a->transaction.date < b->transaction.date;
    });

    QStringList lines;
    lines.append(QStringLiteral("!Type:") + sectionName(account.type));
    for (const RegisterEntry* entry : sorted) {
        const Transaction& t = entry->transaction;
        if (t.status == TransactionStatus::voided)
            continue;
        lines.append(u'D' + qifDate(t.date));
        lines.append(u'T' + t.amount.plainEditString());
        // Trimming follows flattening, so spaces left by breaks at either end go too and a number
        // made only of breaks writes no line.
        if (const QString number = StatementText::singleLine(t.number.value_or(QString())).trimmed(); !number.isEmpty())
            lines.append(u'N' + number);
        if (!t.payeeName.isEmpty())
            lines.append(u'P' + StatementText::singleLine(t.payeeName));
        if (const QString memo = StatementText::singleLine(t.memo.value_or(QString())).trimmed(); !memo.isEmpty())
            lines.append(u'M' + memo);
        // Any other status writes no C line, which a reader takes as not cleared.
        if (t.status == TransactionStatus::cleared)
            lines.append(QStringLiteral("C*"));
        else if (t.status == TransactionStatus::reconciled)
            lines.append(QStringLiteral("CX"));

        // A transfer with a known account writes only this line, even if it also has splits. One
        // without an account name falls through to the branches below.
        if (t.kind == TransactionKind::transfer && entry->transferAccountName) {
            lines.append(QStringLiteral("L[") + StatementText::singleLine(*entry->transferAccountName) + u']');
        } else if (t.isSplit && !entry->splits.empty()) {
            for (const TransactionSplit& split : entry->splits) {
                // A split without a category and one whose id is not in the table both end at
                // cend(). Either way a bare "S" is written, so the split and its amount are kept.
                const auto label =
                    split.categoryId ? categoryLabels.constFind(*split.categoryId) : categoryLabels.cend();
                lines.append(u'S' + (label != categoryLabels.cend() ? qifCategory(*label) : QString()));
                if (const QString memo = StatementText::singleLine(split.memo.value_or(QString())).trimmed();
                    !memo.isEmpty())
                    lines.append(u'E' + memo);
                // The amount comes last because QIFParser completes a split at its "$" line, using
                // the S and E lines before it.
                lines.append(u'$' + split.amount.plainEditString());
            }
        } else if (entry->categoryLabel != u"Uncategorized") {
            // An uncategorized entry writes no L line, so the label does not come back as a real
            // category on import.
            lines.append(u'L' + qifCategory(entry->categoryLabel));
        }
        lines.append(QStringLiteral("^"));
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace ledra::QIFExporter
