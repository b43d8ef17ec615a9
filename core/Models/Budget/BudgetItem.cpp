/*
 * Builds, stores and evaluates one budget line. make reduces the amounts to magnitudes and encodes
 * twelve seasonal values as JSON text; target later picks a month's amount by cadence and decodes
 * that text only for the seasonal one. toRow and fromRow carry the same seven columns to and from
 * a database row. fromRow does not go through make, so the decoder checks the text itself and
 * falls back to monthlyAmount.
 */
#include "Models/Budget/BudgetItem.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ledra {

using C = BudgetItem::Columns;

BudgetItem BudgetItem::make(QString id, QString budgetId, QString categoryId, BudgetCadence cadence,
                            MoneyAmount monthlyAmount, const std::optional<std::vector<MoneyAmount>>& seasonalAmounts,
                            bool rolloverEnabled) {
    std::optional<QString> json;
    // Any other length is dropped without an error. A seasonal item then has no JSON, and target
    // gives monthlyAmount for every month.
    if (seasonalAmounts && seasonalAmounts->size() == 12) {
        // QJsonValue holds integers exactly only up to 2^53; a raw count beyond (which no budget
        // reaches) is written as its decimal digits, still a JSON integer.
        QStringList digits;
        for (const MoneyAmount& amount : *seasonalAmounts)
            digits.append(QString::number(amount.magnitude().rawValue()));
        // Raw counts 100, -250 and so on become [100,250,...], the plain form that
        // decodedSeasonalAmounts can split at its commas.
        json = u'[' + digits.join(u',') + u']';
    }
    return BudgetItem{.id = std::move(id),
                      .budgetId = std::move(budgetId),
                      .categoryId = std::move(categoryId),
                      .cadence = cadence,
                      .monthlyAmount = monthlyAmount.magnitude(),
                      .seasonalAmountsJson = std::move(json),
                      .rolloverEnabled = rolloverEnabled};
}

std::array<MoneyAmount, 12> BudgetItem::decodedSeasonalAmounts() const {
    // Every failure below returns this whole array, so a result never mixes decoded months with
    // fallback ones.
    std::array<MoneyAmount, 12> fallback;
    fallback.fill(monthlyAmount);
    if (!seasonalAmountsJson)
        return fallback;
    // Trimming puts the brackets at the very ends, which the mid call below relies on when it cuts
    // off one character from each side.
    const QString text = seasonalAmountsJson->trimmed();
    if (!text.startsWith(u'[') || !text.endsWith(u']'))
        return fallback;
    // Read as text pieces, not through QJsonValue, so raw counts beyond 2^53 stay exact.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray() || document.array().size() != 12)
        return fallback;
    const QList<QStringView> pieces = QStringView(text).mid(1, text.size() - 2).split(u',');
    // A nested array or a string with a comma in it counts as one JSON element but splits into
    // several pieces, so twelve elements alone do not prove twelve pieces.
    if (pieces.size() != 12)
        return fallback;
    std::array<MoneyAmount, 12> values;
    for (int i = 0; i < 12; ++i) {
        bool ok = false;
        const qlonglong raw = pieces[i].trimmed().toLongLong(&ok);
        // Valid JSON such as 1.5, 1e3, null or a quoted number ends here, because toLongLong takes
        // only plain integers that fit 64 bits.
        if (!ok)
            return fallback;
        values[static_cast<std::size_t>(i)] = MoneyAmount::fromRaw(raw);
    }
    return values;
}

MoneyAmount BudgetItem::target(int month) const {
    switch (cadence) {
    case BudgetCadence::monthly: return monthlyAmount;
    // A yearly raw count of 1,000,000 gives 83,333 a month. Twelve of those make 999,996, so the
    // months can add up to slightly less than the yearly total.
    case BudgetCadence::annual: return MoneyAmount::fromRaw(monthlyAmount.rawValue() / 12);
    case BudgetCadence::seasonal:
        // The index must stay within 0 to 11 because operator[] checks nothing: month 0 reads
        // January and month 13 reads December.
        return decodedSeasonalAmounts()[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
    }
    // Reached only if cadence holds a value outside the three enumerators.
    return monthlyAmount;
}

SqlRow BudgetItem::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::budgetId, budgetId);
    out.put(C::categoryId, categoryId);
    out.put(C::cadence, caseName(cadence));
    out.put(C::monthlyAmount, monthlyAmount);
    out.put(C::seasonalAmountsJson, seasonalAmountsJson);
    out.put(C::rolloverEnabled, rolloverEnabled);
    return out.row();
}

BudgetItem BudgetItem::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored budget target could not be read.");
    return BudgetItem{.id = in.text(C::id),
                      .budgetId = in.text(C::budgetId),
                      .categoryId = in.text(C::categoryId),
                      .cadence = in.enumeration(C::cadence, &parseBudgetCadence),
                      .monthlyAmount = in.money(C::monthlyAmount),
                      .seasonalAmountsJson = in.optionalText(C::seasonalAmountsJson),
                      .rolloverEnabled = in.boolean(C::rolloverEnabled)};
}

void PrintTo(const BudgetItem& item, std::ostream* out) {
    RecordPrinter(out, "BudgetItem")
        .field("id", item.id)
        .field("budgetId", item.budgetId)
        .field("categoryId", item.categoryId)
        .custom("cadence", [&](std::ostream* o) { PrintTo(item.cadence, o); })
        .field("monthlyAmount", item.monthlyAmount)
        .field("seasonalAmountsJson", item.seasonalAmountsJson)
        .field("rolloverEnabled", item.rolloverEnabled);
}

} // namespace ledra
