#include "Models/Tax/TaxBracketTier.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Tax/TaxArithmetic.h"

#include <cmath>

namespace ledra {

QString TaxBracketTier::id() const {
    return TaxArithmetic::rateText(ratePct) + QLatin1Char('_') +
           QString::number(upperBound ? upperBound->rawValue() : std::int64_t{-1});
}

QJsonObject TaxBracketTier::toJson() const {
    QJsonObject object;
    object.insert(QStringLiteral("ratePct"), ratePct);
    if (upperBound)
        object.insert(QStringLiteral("upperBound"), upperBound->toJson());
    return object;
}

std::optional<TaxBracketTier> TaxBracketTier::fromJson(const QJsonObject& object) {
    const QJsonValue rate = object.value(QStringLiteral("ratePct"));
    if (!rate.isDouble() || !std::isfinite(rate.toDouble()))
        return std::nullopt;
    TaxBracketTier tier{.ratePct = rate.toDouble()};
    const QJsonValue bound = object.value(QStringLiteral("upperBound"));
    if (bound.isUndefined() || bound.isNull())
        return tier;
    tier.upperBound = MoneyAmount::fromJson(bound);
    if (!tier.upperBound)
        return std::nullopt;
    return tier;
}

void PrintTo(const TaxBracketTier& tier, std::ostream* out) {
    RecordPrinter(out, "TaxBracketTier").field("ratePct", tier.ratePct).field("upperBound", tier.upperBound);
}

} // namespace ledra
