/*
 * Normalises, stores and prints a stock purchase plan and works out how much cash it can take in a
 * year. make is where entered values are trimmed and brought into range; rows and JSON objects are
 * read back through readFields without that step. The calculations therefore cannot count on
 * make's ranges. writeFields and readFields serve both storage forms, so a field has to appear in
 * both to survive a round trip.
 */
#include "Models/Equity/ESPPPlan.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"
#include "Models/Records/RecordSupport.h"

#include <algorithm>
#include <cmath>

namespace ledra {

namespace {

using C = ESPPPlan::Columns;

// Works with any writer whose put accepts the field types, optional ones included, so the row and
// the JSON object get the same keys.
template <typename Writer> void writeFields(const ESPPPlan& r, Writer& out) {
    out.put(C::id, r.id);
    out.put(C::name, r.name);
    out.put(C::employerName, r.employerName);
    out.put(C::symbol, r.symbol);
    out.put(C::securityId, r.securityId);
    out.put(C::destinationAccountId, r.destinationAccountId);
    out.put(C::discountPct, r.discountPct);
    out.put(C::hasLookback, r.hasLookback);
    out.put(C::offeringPeriodMonths, r.offeringPeriodMonths);
    out.put(C::currentOfferingStart, r.currentOfferingStart);
    out.put(C::currentOfferingFMV, r.currentOfferingFMV);
    out.put(C::nextPurchaseDate, r.nextPurchaseDate);
    out.put(C::contributionPerPaycheck, r.contributionPerPaycheck);
    out.put(C::paychecksPerYear, r.paychecksPerYear);
    out.put(C::accumulatedCash, r.accumulatedCash);
    out.put(C::annualFMVLimit, r.annualFMVLimit);
    out.put(C::isActive, r.isActive);
    out.put(C::notes, r.notes);
    out.put(C::createdAt, r.createdAt);
    out.put(C::updatedAt, r.updatedAt);
}

// Designated initialisers must follow the declaration order of the struct, and the reads run in
// that order. Which calls are optional here must agree with the optional members of ESPPPlan.
template <typename Reader> ESPPPlan readFields(Reader& in) {
    return ESPPPlan{
        .id = in.text(C::id),
        .name = in.text(C::name),
        .employerName = in.text(C::employerName),
        .symbol = in.text(C::symbol),
        .securityId = in.optionalText(C::securityId),
        .destinationAccountId = in.optionalText(C::destinationAccountId),
        .discountPct = in.real(C::discountPct),
        .hasLookback = in.boolean(C::hasLookback),
        .offeringPeriodMonths = in.integer(C::offeringPeriodMonths),
        .currentOfferingStart = in.date(C::currentOfferingStart),
        .currentOfferingFMV = in.optionalMoney(C::currentOfferingFMV),
        .nextPurchaseDate = in.date(C::nextPurchaseDate),
        .contributionPerPaycheck = in.money(C::contributionPerPaycheck),
        .paychecksPerYear = in.integer(C::paychecksPerYear),
        .accumulatedCash = in.money(C::accumulatedCash),
        .annualFMVLimit = in.money(C::annualFMVLimit),
        .isActive = in.boolean(C::isActive),
        .notes = in.optionalText(C::notes),
        .createdAt = in.timestamp(C::createdAt),
        .updatedAt = in.timestamp(C::updatedAt),
    };
}

} // namespace

// Takes raw input and returns a plan with its ranges enforced. Nothing is rejected: values out of
// range are moved to the nearest bound or replaced, so a caller that wants to warn the user must
// compare before calling.
ESPPPlan ESPPPlan::make(QString id, QString name, QString employerName, QString symbol,
                        std::optional<QString> securityId, std::optional<QString> destinationAccountId,
                        double discountPct, bool hasLookback, std::int64_t offeringPeriodMonths,
                        LocalDate currentOfferingStart, std::optional<MoneyAmount> currentOfferingFMV,
                        std::optional<LocalDate> nextPurchaseDate, MoneyAmount contributionPerPaycheck,
                        std::int64_t paychecksPerYear, MoneyAmount accumulatedCash, MoneyAmount annualFMVLimit,
                        bool isActive, std::optional<QString> notes, QDateTime createdAt, QDateTime updatedAt) {
    // A requested period beyond the stored maximum still moves the first purchase by what was asked.
    const LocalDate purchase = nextPurchaseDate.value_or(
        currentOfferingStart.addingMonthsClamped(std::max<std::int64_t>(offeringPeriodMonths, 1)));
    // purchase was worked out from the unclamped period. A period of 36 puts the purchase three
    // years after the start while 27 is stored, and a period of 0 moves it one month and stores 1.
    // A limit of zero or less becomes the statutory one instead of its magnitude, so -5 does not
    // turn into 5. The symbol " abc " is kept as "ABC".
    return ESPPPlan{.id = std::move(id),
                    .name = name.trimmed(),
                    .employerName = employerName.trimmed(),
                    .symbol = symbol.trimmed().toUpper(),
                    .securityId = std::move(securityId),
                    .destinationAccountId = std::move(destinationAccountId),
                    .discountPct = clampedPercent(discountPct, 0, 50),
                    .hasLookback = hasLookback,
                    .offeringPeriodMonths = std::clamp<std::int64_t>(offeringPeriodMonths, 1, 27),
                    .currentOfferingStart = currentOfferingStart,
                    .currentOfferingFMV = magnitudeOf(currentOfferingFMV),
                    .nextPurchaseDate = purchase,
                    .contributionPerPaycheck = contributionPerPaycheck.magnitude(),
                    .paychecksPerYear = std::clamp<std::int64_t>(paychecksPerYear, 1, 52),
                    .accumulatedCash = accumulatedCash.magnitude(),
                    .annualFMVLimit = annualFMVLimit.rawValue() < 1 ? kIrsAnnualFMVLimit : annualFMVLimit,
                    .isActive = isActive,
                    .notes = nilIfBlank(notes),
                    .createdAt = std::move(createdAt),
                    .updatedAt = std::move(updatedAt)};
}

double ESPPPlan::discountFactor() const { return std::max(1.0 - discountPct / 100.0, 0.01); }

MoneyAmount ESPPPlan::maxSafeAnnualCashContribution() const {
    // If the factor cannot be turned into a decimal, 1 is used, and the result is then the limit
    // itself, as with no discount.
    const Decimal factor = Decimal::fromDouble(discountFactor()).value_or(Decimal(1));
    // With a limit of 25,000.00 and a factor of 0.85 this gives 21,250.00, the cash that buys
    // shares worth 25,000.00 at a 15 percent discount. The four decimal places match the raw unit,
    // since 250,000,000 raw counts stand for 25,000.00.
    return MoneyAmount::decimal(annualFMVLimit.decimalValue().multiplied(factor, 4, RoundingMode::halfEven));
}

SqlRow ESPPPlan::toRow() const {
    RecordRowWriter out;
    writeFields(*this, out);
    return out.row();
}

ESPPPlan ESPPPlan::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored ESPP plan could not be read.");
    // Reader is deduced as a const type here, so the reader methods used in readFields must be
    // const for rows.
    return readFields(in);
}

QJsonObject ESPPPlan::toJson() const {
    RecordJsonWriter out;
    writeFields(*this, out);
    return out.object();
}

std::optional<ESPPPlan> ESPPPlan::fromJson(const QJsonObject& object) {
    // Left non-const because it is asked through ok() whether the reads succeeded.
    RecordJsonReader in(object);
    ESPPPlan record = readFields(in);
    // One unreadable field discards the whole plan; the record built above is not handed out in
    // part.
    if (!in.ok())
        return std::nullopt;
    return record;
}

// Lists the fields by hand instead of going through writeFields, so a new field must be added here
// as well to show up in the output.
void PrintTo(const ESPPPlan& r, std::ostream* out) {
    RecordPrinter(out, "ESPPPlan")
        .field("id", r.id)
        .field("name", r.name)
        .field("employerName", r.employerName)
        .field("symbol", r.symbol)
        .field("securityId", r.securityId)
        .field("destinationAccountId", r.destinationAccountId)
        .field("discountPct", r.discountPct)
        .field("hasLookback", r.hasLookback)
        .field("offeringPeriodMonths", r.offeringPeriodMonths)
        .field("currentOfferingStart", r.currentOfferingStart)
        .field("currentOfferingFMV", r.currentOfferingFMV)
        .field("nextPurchaseDate", r.nextPurchaseDate)
        .field("contributionPerPaycheck", r.contributionPerPaycheck)
        .field("paychecksPerYear", r.paychecksPerYear)
        .field("accumulatedCash", r.accumulatedCash)
        .field("annualFMVLimit", r.annualFMVLimit)
        .field("isActive", r.isActive)
        .field("notes", r.notes)
        .field("createdAt", r.createdAt)
        .field("updatedAt", r.updatedAt);
}

} // namespace ledra
