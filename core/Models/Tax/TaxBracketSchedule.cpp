#include "Models/Tax/TaxBracketSchedule.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ledra {

namespace {

using C = TaxBracketSchedule::Columns;

} // namespace

TaxBracketSchedule TaxBracketSchedule::make(const std::optional<QString>& id, std::int64_t taxYear,
                                            TaxFilingStatus filingStatus, MoneyAmount standardDeduction,
                                            MoneyAmount saltCap, const std::vector<TaxBracketTier>& brackets,
                                            const std::vector<TaxBracketTier>& capitalGainsBrackets, bool isCustom,
                                            const QDateTime& updatedAt) {
    return TaxBracketSchedule{
        .id = id.value_or(scheduleId(taxYear, filingStatus)),
        .taxYear = taxYear,
        .filingStatus = filingStatus,
        .standardDeduction = standardDeduction,
        .saltCap = saltCap,
        .bracketsJSON = encodeTiers(brackets),
        .capitalGainsBracketsJSON = encodeTiers(capitalGainsBrackets),
        .isCustom = isCustom,
        .updatedAt = updatedAt,
    };
}

QString TaxBracketSchedule::scheduleId(std::int64_t year, TaxFilingStatus status) {
    return QString::number(year) + QLatin1Char('_') + caseName(status);
}

QString TaxBracketSchedule::encodeTiers(const std::vector<TaxBracketTier>& tiers) {
    QJsonArray array;
    for (const TaxBracketTier& tier : tiers)
        array.append(tier.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<TaxBracketTier> TaxBracketSchedule::decodeTiers(const QString& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    std::vector<TaxBracketTier> tiers;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return {};
        std::optional<TaxBracketTier> tier = TaxBracketTier::fromJson(element.toObject());
        if (!tier)
            return {};
        tiers.push_back(*tier);
    }
    return tiers;
}

SqlRow TaxBracketSchedule::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::taxYear, taxYear);
    out.put(C::filingStatus, caseName(filingStatus));
    out.put(C::standardDeduction, standardDeduction);
    out.put(C::saltCap, saltCap);
    out.put(C::bracketsJSON, bracketsJSON);
    out.put(C::capitalGainsBracketsJSON, capitalGainsBracketsJSON);
    out.put(C::isCustom, isCustom);
    out.put(C::updatedAt, updatedAt);
    return out.row();
}

TaxBracketSchedule TaxBracketSchedule::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored tax bracket schedule could not be read.");
    return TaxBracketSchedule{
        .id = in.text(C::id),
        .taxYear = in.integer(C::taxYear),
        .filingStatus = in.enumeration(C::filingStatus, &parseTaxFilingStatus),
        .standardDeduction = in.money(C::standardDeduction),
        .saltCap = in.money(C::saltCap),
        .bracketsJSON = in.text(C::bracketsJSON),
        .capitalGainsBracketsJSON = in.text(C::capitalGainsBracketsJSON),
        .isCustom = in.boolean(C::isCustom),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

void PrintTo(const TaxBracketSchedule& s, std::ostream* out) {
    RecordPrinter(out, "TaxBracketSchedule")
        .field("id", s.id)
        .field("taxYear", s.taxYear)
        .custom("filingStatus", [&](std::ostream* o) { PrintTo(s.filingStatus, o); })
        .field("standardDeduction", s.standardDeduction)
        .field("saltCap", s.saltCap)
        .field("bracketsJSON", s.bracketsJSON)
        .field("capitalGainsBracketsJSON", s.capitalGainsBracketsJSON)
        .field("isCustom", s.isCustom)
        .field("updatedAt", s.updatedAt);
}

} // namespace ledra
