/*
 * Turns a goal projection into the texts, color and progress of its card, and converts percents
 * between numbers and locale text. goalCardText does the assembling, with findAccount resolving
 * the linked account and plannerMoneyText formatting each amount. The functions keep no state and
 * depend only on their arguments and the display locale.
 */
#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include "Models/Values/LocaleFormat.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Planners/SavingsGoalType.h"
#include "Models/Values/FixedDecimalText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillfen {

using ledra::MoneyAmount;

QString plannerMoneyText(MoneyAmount amount) {
    const std::int64_t raw = amount.rawValue();
    // Both ends of the raw range mark a figure that was held there, so they are tested before
    // formatting; otherwise the limit itself would be printed as if it were a real amount.
    if (raw == std::numeric_limits<std::int64_t>::max() || raw == std::numeric_limits<std::int64_t>::min())
        return QStringLiteral("\u2014");
    return amount.formatted(QStringLiteral("USD"), false, false);
}

// The pointer leads into the caller's vector and is valid only while that vector lives unchanged.
// Callers must check for null, since a goal can name an account that is not in the list.
const ledra::AccountSummary* findAccount(const std::vector<ledra::AccountSummary>& accounts, const QString& id) {
    for (const auto& summary : accounts)
        if (summary.account.id == id)
            return &summary;
    return nullptr;
}

GoalCardText goalCardText(const ledra::GoalProjectionSummary& summary,
                          const std::vector<ledra::AccountSummary>& accounts) {
    const ledra::SavingsGoal& goal = summary.goal;
    GoalCardText text;
    text.name = goal.name;
    if (goal.linkedAccountId)
        if (const ledra::AccountSummary* account = findAccount(accounts, *goal.linkedAccountId)) {
            // Any rate the account has is shown here, even zero, whereas the goal editor offers
            // only rates above zero.
            QString badge = account->account.name;
            if (account->account.interestRate)
                badge += QStringLiteral(" \u2022 ") + shownDecimal(*account->account.interestRate, 2) +
                         QStringLiteral("% APY");
            text.accountBadge = badge;
        }
    text.caption = ledra::displayName(goal.goalType) + QStringLiteral(" \u2022 Target ") +
                   goal.targetDate.formattedShort() + QStringLiteral(" \u2022 ") +
                   shownDecimal(goal.expectedAnnualReturn, 2) + QStringLiteral("% return / ") +
                   shownDecimal(goal.inflationRate, 1) + QStringLiteral("% inflation");
    // Zero is no shortfall, so a goal that lands exactly on its target is on track. The word
    // "Shortfall" carries the sign and the amount goes without it: -1,200 is shown as a shortfall
    // of 1,200.
    const bool shortfall = summary.surplusOrShortfallReal.isNegative();
    text.statusColor = shortfall ? SemanticColor::orange : SemanticColor::green;
    text.status = shortfall
                      ? QStringLiteral("Shortfall ") + plannerMoneyText(summary.surplusOrShortfallReal.magnitude())
                      : QStringLiteral("On Track");
    // Taken from the projection rather than from the goal's own saved amount.
    text.currentSaved = plannerMoneyText(summary.effectiveCurrentSaved);
    text.target = plannerMoneyText(goal.targetAmount);
    text.projectedReal = plannerMoneyText(summary.projectedRealAtTarget);
    text.projectedNominal = plannerMoneyText(summary.projectedNominalAtTarget);
    text.neededPerMonth = plannerMoneyText(summary.requiredMonthlyContribution);
    const double progress = summary.progressPercent / 100.0;
    // 45 percent gives 0.45 and 130 percent fills the bar at 1.0. The finite test comes first
    // because clamp would let NaN through; an infinite value gives an empty bar too.
    text.progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return text;
}

std::optional<double> readLocalePercent(const QString& text, const QLocale& locale) {
    // The same reading as every typed number: the locale's signs in their places, no words
    // ("nan", "inf"), no hexadecimal, no text written for another locale.
    const std::optional<QString> plain = ledra::LocaleFormat::plainNumberText(text, locale.name());
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString localePercentText(double value, const QLocale& locale) {
    // Works on a copy, as the caller's locale is const. Twelve significant digits hide binary
    // noise: 0.30000000000000004 shows as 0.3.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 12);
}

} // namespace quillfen
