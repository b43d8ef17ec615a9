/*
 * Turns a tax-table package into JSON and back. Reading starts in fromJson, which passes each
 * value through small helpers that check one thing and throw Malformed at the first mismatch;
 * fromJson catches that and returns no package and a reason. Writing mirrors the same layout, so a
 * key renamed or added on one side needs the same change on the other. Reading checks the shape of
 * the data and not its sense: the schema version, the rates and the order of brackets are handed
 * on as they stand.
 */
#include "Models/Tax/TaxTableUpdatePackage.h"

#include "Models/Records/RecordPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <set>

namespace ledra {

namespace {

// Thrown inside the reader only, with the sentence fromJson hands back.
struct Malformed {
    QString reason;
};

// Never returns, which lets each helper test for the bad case and then carry on with a value known
// to be good. Called with `missing "title"`, it gives: The data couldn't be read because it isn't
// in the correct format (missing "title").
[[noreturn]] void malformed(const QString& what) {
    throw Malformed{QStringLiteral("The data couldn't be read because it isn't in the correct format (") + what +
                    QStringLiteral(").")};
}

// Only an absent key counts as missing. An explicit JSON null is a value and gets past this test,
// then fails in the type check that follows, so a null title is reported as not being text.
QJsonValue required(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        malformed(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
    return value;
}

double number(const QJsonValue& value, const char* key) {
    if (!value.isDouble())
        malformed(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return value.toDouble();
}

// Judges the value, not its spelling: 2024 and 2024.0 both read as 2024, while 2024.5 fails.
std::int64_t wholeNumber(const QJsonValue& value, const char* key) {
    const double d = number(value, key);
    // A whole number of at most 2^53 in magnitude reads exactly; anything else is not one.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        malformed(QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
    // The range test has to come first, because casting a double that does not fit the integer
    // type is undefined behaviour in C++.
    return static_cast<std::int64_t>(d);
}

// An empty string is still text and passes.
QString text(const QJsonValue& value, const char* key) {
    if (!value.isString())
        malformed(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
    return value.toString();
}

// An absent key and an explicit null both mean none. A value of another type still fails the whole
// file, so notes given as a number are an error and are not dropped.
std::optional<QString> optionalText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return text(value, key);
}

// `what` is a phrase such as "a bracket", not a key, so the message shows it without quotes.
QJsonObject objectOf(const QJsonValue& value, const char* what) {
    if (!value.isObject())
        malformed(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
    return value.toObject();
}

// An empty list passes, so a package without schedules or a schedule without brackets can be read.
QJsonArray arrayOf(const QJsonValue& value, const char* key) {
    if (!value.isArray())
        malformed(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    return value.toArray();
}

// Keeps the brackets in file order. A list with rate 10 up to 11000 followed by rate 12 without a
// bound gives two tiers, the second with no upperBound, which marks the open top.
std::vector<TaxTablePackageTier> readTiers(const QJsonValue& value, const char* key) {
    std::vector<TaxTablePackageTier> tiers;
    for (const QJsonValue& element : arrayOf(value, key)) {
        const QJsonObject object = objectOf(element, "a bracket");
        TaxTablePackageTier tier{.ratePct = number(required(object, "ratePct"), "ratePct")};
        const QJsonValue bound = object.value(QStringLiteral("upperBound"));
        // A null bound is treated like an absent one; number() would refuse it.
        if (!bound.isUndefined() && !bound.isNull())
            tier.upperBound = number(bound, "upperBound");
        tiers.push_back(tier);
    }
    return tiers;
}

TaxTablePackageSchedule readSchedule(const QJsonValue& value) {
    const QJsonObject object = objectOf(value, "a schedule");
    const QString status = text(required(object, "filingStatus"), "filingStatus");
    // Must accept the names that caseName() writes in toJson(), or a package written here could
    // not be read back.
    const std::optional<TaxFilingStatus> filingStatus = parseTaxFilingStatus(status);
    if (!filingStatus)
        malformed(QStringLiteral("unknown filing status"));
    // Braced initialisers run in the order written, so the first bad field from the top sets the
    // message. The filing status was checked earlier and is reported ahead of a bad year.
    return TaxTablePackageSchedule{
        .taxYear = wholeNumber(required(object, "taxYear"), "taxYear"),
        .filingStatus = *filingStatus,
        .standardDeduction = number(required(object, "standardDeduction"), "standardDeduction"),
        .saltCap = number(required(object, "saltCap"), "saltCap"),
        .ordinaryBrackets = readTiers(required(object, "ordinaryBrackets"), "ordinaryBrackets"),
        .capitalGainsBrackets = readTiers(required(object, "capitalGainsBrackets"), "capitalGainsBrackets"),
    };
}

// Counterpart of readTiers: the open top bracket gets no upperBound key, which reads back as none.
QJsonArray tiersJson(const std::vector<TaxTablePackageTier>& tiers) {
    QJsonArray array;
    for (const TaxTablePackageTier& tier : tiers) {
        QJsonObject object{{QStringLiteral("ratePct"), tier.ratePct}};
        if (tier.upperBound)
            object.insert(QStringLiteral("upperBound"), *tier.upperBound);
        array.append(object);
    }
    return array;
}

} // namespace

// The set both removes repeats and sorts. Schedules for 2025, 2024 and 2025 give 2024, 2025; no
// schedules give an empty list.
std::vector<std::int64_t> TaxTableUpdatePackage::coveredYears() const {
    std::set<std::int64_t> years;
    for (const TaxTablePackageSchedule& schedule : schedules)
        years.insert(schedule.taxYear);
    return {years.begin(), years.end()};
}

QByteArray TaxTableUpdatePackage::toJson() const {
    // QJsonObject keeps its keys sorted, which is the order the format asks for.
    QJsonArray scheduleArray;
    for (const TaxTablePackageSchedule& s : schedules) {
        // The year is cast to qint64 because std::int64_t is a different type on some platforms,
        // and QJsonValue's number constructors would then be ambiguous.
        scheduleArray.append(QJsonObject{
            {QStringLiteral("taxYear"), static_cast<qint64>(s.taxYear)},
            {QStringLiteral("filingStatus"), caseName(s.filingStatus)},
            {QStringLiteral("standardDeduction"), s.standardDeduction},
            {QStringLiteral("saltCap"), s.saltCap},
            {QStringLiteral("ordinaryBrackets"), tiersJson(s.ordinaryBrackets)},
            {QStringLiteral("capitalGainsBrackets"), tiersJson(s.capitalGainsBrackets)},
        });
    }
    QJsonObject object{
        {QStringLiteral("schemaVersion"), static_cast<qint64>(schemaVersion)},
        {QStringLiteral("title"), title},
        {QStringLiteral("publishedDate"), publishedDate},
        {QStringLiteral("schedules"), scheduleArray},
    };
    // No key is written for none, but a present empty string is written and reads back as an empty
    // string, so the two stay distinct.
    if (sourceReference)
        object.insert(QStringLiteral("sourceReference"), *sourceReference);
    if (notes)
        object.insert(QStringLiteral("notes"), *notes);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<TaxTableUpdatePackage> TaxTableUpdatePackage::fromJson(const QByteArray& bytes, QString* error) {
    try {
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            malformed(QStringLiteral("not JSON"));
        // Valid JSON may also have a list at the top level, which is refused here.
        if (!document.isObject())
            malformed(QStringLiteral("the package is not an object"));
        const QJsonObject object = document.object();
        TaxTableUpdatePackage package{
            .schemaVersion = wholeNumber(required(object, "schemaVersion"), "schemaVersion"),
            .title = text(required(object, "title"), "title"),
            .publishedDate = text(required(object, "publishedDate"), "publishedDate"),
            .sourceReference = optionalText(object, "sourceReference"),
            .notes = optionalText(object, "notes"),
        };
        // The package is local until it is returned, so a bad schedule late in the list discards
        // those already read, and the caller gets all of them or nothing.
        for (const QJsonValue& schedule : arrayOf(required(object, "schedules"), "schedules"))
            package.schedules.push_back(readSchedule(schedule));
        return package;
    } catch (const Malformed& failure) {
        // `error` may be null when the caller does not want the reason. It is written only on
        // failure, so success must be judged by the returned optional and not by this string.
        if (error)
            *error = failure.reason;
        return std::nullopt;
    }
}

void PrintTo(const TaxTablePackageTier& t, std::ostream* out) {
    RecordPrinter(out, "TaxTablePackageTier").field("ratePct", t.ratePct).field("upperBound", t.upperBound);
}

void PrintTo(const TaxTablePackageSchedule& s, std::ostream* out) {
    RecordPrinter(out, "TaxTablePackageSchedule")
        .field("taxYear", s.taxYear)
        .custom("filingStatus", [&](std::ostream* o) { PrintTo(s.filingStatus, o); })
        .field("standardDeduction", s.standardDeduction)
        .field("saltCap", s.saltCap)
        .list("ordinaryBrackets", s.ordinaryBrackets)
        .list("capitalGainsBrackets", s.capitalGainsBrackets);
}

void PrintTo(const TaxTableUpdatePackage& p, std::ostream* out) {
    RecordPrinter(out, "TaxTableUpdatePackage")
        .field("schemaVersion", p.schemaVersion)
        .field("title", p.title)
        .field("publishedDate", p.publishedDate)
        .field("sourceReference", p.sourceReference)
        .field("notes", p.notes)
        .list("schedules", p.schedules);
}

// The covered years are left out. A title of "Tables" with 5 schedules prints as
// TaxPackageImportResult{"Tables", 5}.
void PrintTo(const TaxPackageImportResult& r, std::ostream* out) {
    *out << "TaxPackageImportResult{\"" << r.packageTitle.toStdString() << "\", " << r.installedScheduleCount << '}';
}

} // namespace ledra
