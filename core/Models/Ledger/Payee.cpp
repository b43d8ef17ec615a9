/*
 * Converts payees to and from database rows and JSON objects, and derives the key their names are
 * compared by. One writing and one reading template, both working through the Columns names, serve
 * the two formats, so a row and a JSON object carry the same fields. Here the key is computed only
 * in the full constructor; reading takes it as stored, so a payee filled field by field must have
 * normalizedName set as well.
 */
#include "Models/Ledger/Payee.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QRegularExpression>

namespace ledra {

namespace {

using C = Payee::Columns;

// A new field needs a line here, in readFields() and in PrintTo(); one forgotten here would be
// missing from rows and JSON alike.
template <typename Writer> void writeFields(const Payee& p, Writer& out) {
    out.put(C::id, p.id);
    out.put(C::name, p.name);
    out.put(C::normalizedName, p.normalizedName);
    out.put(C::defaultCategoryId, p.defaultCategoryId);
    out.put(C::defaultClassificationId, p.defaultClassificationId);
    out.put(C::defaultAmount, p.defaultAmount);
    out.put(C::defaultMemo, p.defaultMemo);
    out.put(C::lastUsedAt, p.lastUsedAt);
}

// normalizedName is read like any other text, so writing and reading back gives an equal payee
// even where the key differs from what normalize() would now return.
template <typename Reader> Payee readFields(Reader& in) {
    Payee p;
    p.id = in.text(C::id);
    p.name = in.text(C::name);
    p.normalizedName = in.text(C::normalizedName);
    p.defaultCategoryId = in.optionalText(C::defaultCategoryId);
    p.defaultClassificationId = in.optionalText(C::defaultClassificationId);
    p.defaultAmount = in.optionalMoney(C::defaultAmount);
    p.defaultMemo = in.optionalText(C::defaultMemo);
    p.lastUsedAt = in.optionalTimestamp(C::lastUsedAt);
    return p;
}

} // namespace

// Inside the initialisers `name` is the parameter, still untrimmed; normalize() trims for itself,
// so the key is the same either way.
Payee::Payee(QString id, const QString& name, std::optional<QString> defaultCategoryId,
             std::optional<QString> defaultClassificationId, std::optional<MoneyAmount> defaultAmount,
             std::optional<QString> defaultMemo, std::optional<QDateTime> lastUsedAt)
    : id(std::move(id)), name(name.trimmed()), normalizedName(normalize(name)),
      defaultCategoryId(std::move(defaultCategoryId)),
      defaultClassificationId(std::move(defaultClassificationId)), defaultAmount(defaultAmount),
      defaultMemo(std::move(defaultMemo)), lastUsedAt(std::move(lastUsedAt)) {}

QString Payee::normalize(QStringView text) {
    // Without the Unicode option \s would miss no-break and other non-ASCII spaces, and the same
    // name pasted from a statement would get a second key.
    static const QRegularExpression whiteSpaceRun(QStringLiteral("\\s+"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    // "  Corner \t Shop " is first trimmed to "Corner \t Shop", then becomes "Corner Shop" and
    // finally "corner shop".
    QString key = text.trimmed().toString();
    key.replace(whiteSpaceRun, QStringLiteral(" "));
    return key.toLower();
}

SqlRow Payee::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

Payee Payee::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored payee could not be read.");
    return readFields(in);
}

QJsonObject Payee::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<Payee> Payee::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Payee payee = readFields(in);
    // Asked only after all fields have been read, so one check covers them all and a partly read
    // payee is dropped.
    if (!in.ok()) return std::nullopt;
    return payee;
}

void PrintTo(const Payee& p, std::ostream* out) {
    RecordPrinter(out, "Payee")
        .field("id", p.id)
        .field("name", p.name)
        .field("normalizedName", p.normalizedName)
        .field("defaultCategoryId", p.defaultCategoryId)
        .field("defaultClassificationId", p.defaultClassificationId)
        .field("defaultAmount", p.defaultAmount)
        .field("defaultMemo", p.defaultMemo)
        .field("lastUsedAt", p.lastUsedAt);
}

} // namespace ledra
