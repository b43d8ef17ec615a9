#pragma once

#include "Models/Equity/ESPPPlan.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace quillfen {

// The form of the ESPP plan editor without widgets: the texts and choices as the user left them,
// the safe-cash hint they give, and the plan a save would store. Dates are whole days; "today"
// and "now" are given by the caller.
struct ESPPPlanEditorForm {
    QString name;
    QString employerName;
    QString symbol;
    QString discountPctText = QStringLiteral("15");
    bool hasLookback = true;
    int offeringMonths = 6;
    ledra::LocalDate offeringStart;
    QString offeringFMVText;
    ledra::LocalDate nextPurchaseDate;
    QString paycheckContribText;
    int paychecksPerYear = 26;
    QString accumulatedCashText = QStringLiteral("0");
    QString annualLimitText = QStringLiteral("25000");
    QString destinationAccountId; // empty: none
    bool isActive = true;
    QString notes;
    std::optional<ledra::ESPPPlan> existing;

    // The picker's choices with their labels, in the order shown.
    [[nodiscard]] static const std::array<std::pair<int, const char*>, 4>& offeringPeriodChoices();
    [[nodiscard]] static const std::array<std::pair<int, const char*>, 4>& payFrequencyChoices();

    // A new plan starting today, its first purchase six months on (the day clamped to the month),
    // the deposit account the first one offered.
    [[nodiscard]] static ESPPPlanEditorForm forNew(const std::vector<ledra::AccountSummary>& accounts,
                                                   const ledra::LocalDate& today);
    // Every field from the stored plan, its next purchase date included: opening a plan moves none.
    [[nodiscard]] static ESPPPlanEditorForm forExisting(const ledra::ESPPPlan& plan);

    // The user chose another offering period: the next purchase becomes the offering start moved
    // by that many months.
    void chooseOfferingMonths(int months);

    // The typed discount, in the display locale and perhaps with a percent sign; none when it is
    // blank (then 15 is used) or reads as no number.
    [[nodiscard]] std::optional<double> typedDiscount() const;
    // The most cash a year buys at the typed discount without passing the typed limit (a blank
    // discount counts as 15, a blank limit as the statutory one, a negative one as its magnitude);
    // none while either reads as no number.
    [[nodiscard]] std::optional<ledra::MoneyAmount> safeCashCap() const;
    // "At 15% discount, max safe annual cash contribution is $21,250.00/yr to stay within the
    // statutory FMV cap."
    [[nodiscard]] QString hint() const;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString saveButtonTitle() const;

    // The plan to store through the plan record's rules, or the sentence that stops the save.
    [[nodiscard]] std::variant<QString, ledra::ESPPPlan> plan(const QString& newId, const QDateTime& now) const;
    // "Added ESPP plan “…”" / "Updated ESPP plan “…”" for the plan as stored.
    [[nodiscard]] QString confirmation(const ledra::ESPPPlan& stored) const;
};

// printf's "%g" without a locale: 15 gives "15", 12.5 gives "12.5".
[[nodiscard]] QString shortestPercentText(double value);

} // namespace quillfen
