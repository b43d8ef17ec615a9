/*
 * Creates savings goals from entered values, maps them to and from database rows, and prints them.
 * Sign and range rules are applied only in make; toRow and fromRow carry the fields as they are,
 * using the same column constants, so a goal written by one is looked up under the same names by
 * the other.
 */
#include "Models/Planners/SavingsGoal.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = SavingsGoal::Columns;

// Text, optionals and the timestamp are taken by value and moved into the goal, so a caller can
// hand over its own copies cheaply.
SavingsGoal SavingsGoal::make(QString id, QString name, SavingsGoalType goalType, MoneyAmount targetAmount,
                              MoneyAmount currentSaved, MoneyAmount monthlyContribution, double expectedAnnualReturn,
                              double inflationRate, LocalDate targetDate, std::optional<QString> linkedAccountId,
                              std::optional<QString> notes, QDateTime createdAt) {
    // The amounts lose their sign instead of being refused: a contribution of -250 becomes 250. An
    // inflation rate of -2 becomes 0, but the expected return is kept as given, so a goal may
    // assume a loss.
    return SavingsGoal{.id = std::move(id),
                       .name = std::move(name),
                       .goalType = goalType,
                       .targetAmount = targetAmount.magnitude(),
                       .currentSaved = currentSaved.magnitude(),
                       .monthlyContribution = monthlyContribution.magnitude(),
                       .expectedAnnualReturn = expectedAnnualReturn,
                       // Written so that NaN, which compares false, also becomes 0.
                       .inflationRate = inflationRate >= 0 ? inflationRate : 0.0,
                       .targetDate = targetDate,
                       .linkedAccountId = std::move(linkedAccountId),
                       .notes = std::move(notes),
                       .createdAt = std::move(createdAt)};
}

SqlRow SavingsGoal::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::name, name);
    // Stored as the case name, so renaming a case breaks the reading of existing rows unless they
    // are converted too.
    out.put(C::goalType, caseName(goalType));
    out.put(C::targetAmount, targetAmount);
    out.put(C::currentSaved, currentSaved);
    out.put(C::monthlyContribution, monthlyContribution);
    out.put(C::expectedAnnualReturn, expectedAnnualReturn);
    out.put(C::inflationRate, inflationRate);
    out.put(C::targetDate, targetDate);
    out.put(C::linkedAccountId, linkedAccountId);
    out.put(C::notes, notes);
    out.put(C::createdAt, createdAt);
    return out.row();
}

// Fills the fields directly, not through make, so its corrections are not repeated for stored
// values.
SavingsGoal SavingsGoal::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored savings goal could not be read.");
    // The initializers follow the declaration order of the struct, as C++ demands; a new field
    // needs its place here, in make, in toRow and in PrintTo.
    return SavingsGoal{.id = in.text(C::id),
                       .name = in.text(C::name),
                       .goalType = in.enumeration(C::goalType, &parseSavingsGoalType),
                       .targetAmount = in.money(C::targetAmount),
                       .currentSaved = in.money(C::currentSaved),
                       .monthlyContribution = in.money(C::monthlyContribution),
                       .expectedAnnualReturn = in.real(C::expectedAnnualReturn),
                       .inflationRate = in.real(C::inflationRate),
                       .targetDate = in.date(C::targetDate),
                       .linkedAccountId = in.optionalText(C::linkedAccountId),
                       .notes = in.optionalText(C::notes),
                       .createdAt = in.timestamp(C::createdAt)};
}

// The goal type goes through its own PrintTo by way of a callback, while the other values are
// passed to the printer directly.
void PrintTo(const SavingsGoal& g, std::ostream* out) {
    RecordPrinter(out, "SavingsGoal")
        .field("id", g.id)
        .field("name", g.name)
        .custom("goalType", [&](std::ostream* o) { PrintTo(g.goalType, o); })
        .field("targetAmount", g.targetAmount)
        .field("currentSaved", g.currentSaved)
        .field("monthlyContribution", g.monthlyContribution)
        .field("expectedAnnualReturn", g.expectedAnnualReturn)
        .field("inflationRate", g.inflationRate)
        .field("targetDate", g.targetDate)
        .field("linkedAccountId", g.linkedAccountId)
        .field("notes", g.notes)
        .field("createdAt", g.createdAt);
}

} // namespace ledra
