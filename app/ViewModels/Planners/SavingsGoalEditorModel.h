#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Models/Planners/SavingsGoal.h"
#include "Models/Planners/SavingsGoalType.h"
#include "Models/Values/LocalDate.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {
class PlanningService;
}

namespace quillfen {

// The savings goal editor without its widgets: the fields as typed, the account-rate rule, and the
// goal that "Save Goal" stores.
class SavingsGoalEditorModel {
public:
    struct Fields {
        QString name{};
        ledra::SavingsGoalType goalType = ledra::SavingsGoalType::home;
        // A new goal starts at 50,000, 5,000 and 500 in the display locale's form.
        QString targetText{};
        QString savedText{};
        QString monthlyText{};
        double returnRate = 6.0;
        double inflationRate = 2.5;
        ledra::LocalDate targetDate{};
        std::optional<QString> linkedAccountId{};
    };

    // A new goal's target date is five years from today; an existing goal fills every field.
    SavingsGoalEditorModel(std::optional<ledra::SavingsGoal> existing, const ledra::LocalDate& today);

    [[nodiscard]] const Fields& fields() const { return m_fields; }
    [[nodiscard]] Fields& fields() { return m_fields; }
    [[nodiscard]] bool isEditing() const { return m_existing.has_value(); }
    [[nodiscard]] const std::optional<ledra::SavingsGoal>& existing() const { return m_existing; }

    // Links the account (none: the manual starting balance). Choosing an account whose interest
    // rate is above zero takes that rate as the expected return.
    void selectAccount(const std::optional<QString>& accountId, const std::vector<ledra::AccountSummary>& accounts);
    // "Use 4.50% APY" while the linked account's positive rate differs from the expected return.
    [[nodiscard]] std::optional<QString> rateButtonTitle(const std::vector<ledra::AccountSummary>& accounts) const;
    void useAccountRate(const std::vector<ledra::AccountSummary>& accounts);

    // The name must keep something after the service trims it.
    [[nodiscard]] bool canSave() const;
    // The amounts a blank field stands for, which the fields show as their placeholders.
    [[nodiscard]] static ledra::MoneyAmount defaultTarget();
    // The sentence naming the first amount field whose text is no amount in the display locale
    // ("Please enter a valid target amount."); none when every one reads or is blank.
    [[nodiscard]] std::optional<QString> amountProblem() const;
    // Takes the rates typed in the return and inflation fields: both when both read, neither (and
    // the sentence naming the field) when one of them is no rate. A blank field keeps its rate.
    [[nodiscard]] std::optional<QString> takeTypedRates(const QString& returnText, const QString& inflationText);
    // An edited goal keeps its id and its creation time; a new one gets `freshId` and `now`. A blank
    // target is the default target, a blank saved or monthly amount zero.
    [[nodiscard]] ledra::SavingsGoal buildGoal(const QDateTime& now, const QString& freshId) const;

    // The failure's sentence, or none once stored (or deleted). Amount text that does not read is
    // refused with amountProblem's sentence, and nothing is stored.
    [[nodiscard]] std::optional<QString> save(ledra::PlanningService& planning, const QDateTime& now) const;
    [[nodiscard]] std::optional<QString> remove(ledra::PlanningService& planning) const;

private:
    [[nodiscard]] std::optional<double> linkedRate(const std::vector<ledra::AccountSummary>& accounts) const;

    std::optional<ledra::SavingsGoal> m_existing;
    Fields m_fields;
};

} // namespace quillfen
