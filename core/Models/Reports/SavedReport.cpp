/*
 * Builds saved reports and carries them to and from database rows. The account choice travels as
 * JSON text: make encodes a set into it, the row functions pass that text through unchanged, and
 * decodedAccountIds turns it back into a set when asked. Enums are stored by case name and read
 * back with their parsers.
 */
#include "Models/Reports/SavedReport.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ledra {

namespace {

using C = SavedReport::Columns;

} // namespace

SavedReport SavedReport::make(QString id, QString name, ReportType reportType, ReportDatePreset datePreset,
                              const std::optional<QSet<QString>>& accountIds, bool onlyReconciled,
                              QDateTime createdAt) {
    std::optional<QString> json;
    // An empty set is stored like an absent one, so "every account" has a single form.
    if (accountIds && !accountIds->isEmpty()) {
        QStringList sorted(accountIds->begin(), accountIds->end());
        // QSet iterates in no fixed order. Sorting gives equal sets the same text, which matters
        // because operator== compares the JSON and not the set: {b, a} and {a, b} both become
        // ["a","b"].
        std::sort(sorted.begin(), sorted.end());
        json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact));
    }
    return SavedReport{.id = std::move(id),
                       .name = std::move(name),
                       .reportType = reportType,
                       .datePreset = datePreset,
                       .accountIdsJson = std::move(json),
                       .onlyReconciled = onlyReconciled,
                       .createdAt = std::move(createdAt)};
}

std::optional<QSet<QString>> SavedReport::decodedAccountIds() const {
    if (!accountIdsJson)
        return std::nullopt;
    // Text that fails to parse yields a null document, which the array check below turns away.
    const QJsonDocument document = QJsonDocument::fromJson(accountIdsJson->toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QSet<QString> ids;
    for (const QJsonValue& value : document.array()) {
        // One element that is not a string discards the whole list, so a partly readable choice is
        // never returned as a smaller one.
        if (!value.isString())
            return std::nullopt;
        ids.insert(value.toString());
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

SqlRow SavedReport::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::name, name);
    out.put(C::reportType, caseName(reportType));
    out.put(C::datePreset, caseName(datePreset));
    out.put(C::accountIdsJson, accountIdsJson);
    out.put(C::onlyReconciled, onlyReconciled);
    out.put(C::createdAt, createdAt);
    return out.row();
}

// The JSON is not checked here, so a row with malformed account text still loads and
// decodedAccountIds then gives none.
SavedReport SavedReport::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored saved report could not be read.");
    return SavedReport{.id = in.text(C::id),
                       .name = in.text(C::name),
                       .reportType = in.enumeration(C::reportType, &parseReportType),
                       .datePreset = in.enumeration(C::datePreset, &parseReportDatePreset),
                       .accountIdsJson = in.optionalText(C::accountIdsJson),
                       .onlyReconciled = in.boolean(C::onlyReconciled),
                       .createdAt = in.timestamp(C::createdAt)};
}

void PrintTo(const SavedReport& r, std::ostream* out) {
    RecordPrinter(out, "SavedReport")
        .field("id", r.id)
        .field("name", r.name)
        .custom("reportType", [&](std::ostream* o) { PrintTo(r.reportType, o); })
        .custom("datePreset", [&](std::ostream* o) { PrintTo(r.datePreset, o); })
        .field("accountIdsJson", r.accountIdsJson)
        .field("onlyReconciled", r.onlyReconciled)
        .field("createdAt", r.createdAt);
}

} // namespace ledra
