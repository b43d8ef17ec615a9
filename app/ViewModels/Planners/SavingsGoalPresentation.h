#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Models/Planners/GoalProjection.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <optional>
#include <vector>

class QLocale;

namespace quillfen {

// What one goal card shows, worked out without widgets so it can be checked as a table.
struct GoalCardText {
    QString name{};
    // The linked account's name, with its rate when it has one; none when the goal has no link or
    // the account is not in the list.
    std::optional<QString> accountBadge{};
    // "Home Down Payment • Target Mar 7, 2031 • 6.00% return / 2.5% inflation"
    QString caption{};
    QString status{};
    // Orange on a shortfall, green otherwise.
    SemanticColor statusColor = SemanticColor::green;
    QString currentSaved{};
    QString target{};
    QString projectedReal{};
    QString projectedNominal{};
    QString neededPerMonth{};
    // 0 to 1.
    double progress = 0;
};

[[nodiscard]] GoalCardText goalCardText(const ledra::GoalProjectionSummary& summary,
                                        const std::vector<ledra::AccountSummary>& accounts);

// US dollars for the planner's figures; "—" for a figure held at either end of the money range
// (a projection that ran beyond it), which has no honest amount to show.
[[nodiscard]] QString plannerMoneyText(ledra::MoneyAmount amount);

// The first account in the list with that id.
[[nodiscard]] const ledra::AccountSummary* findAccount(const std::vector<ledra::AccountSummary>& accounts,
                                                       const QString& id);

// A percent typed in the locale's number format: trimmed; none for empty text, anything the
// locale does not read as a number, "nan", "inf" and hexadecimal forms.
[[nodiscard]] std::optional<double> readLocalePercent(const QString& text, const QLocale& locale);
// The percent as a number field shows it in the locale, without grouping.
[[nodiscard]] QString localePercentText(double value, const QLocale& locale);

} // namespace quillfen
