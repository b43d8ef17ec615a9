// The cash-flow forecast of the bills service: the combined balance of chosen accounts projected
// day by day from their current balances and the pending occurrences.
#include "Services/Bills/BillsService.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/NameOrder.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Ledger/AccountService.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kOutOfRange = "The amount is too large to calculate with.";

// One entry of the visible forecast: what an occurrence or an allowance does to the combined
// balance. It moves the running total and becomes an event.
struct PendingImpact {
    QString id;
    QString seriesId;
    QString title;
    QString accountName;
    MoneyAmount netAmount;
};

// A change to a single account's own balance. These changes feed the interest calculation and
// produce no events, so both sides of a transfer between chosen accounts are recorded here.
struct AccountDelta {
    QString accountId;
    MoneyAmount delta;
};

// The allowance spread over weeks: a month's amount times 12 over 52, the remainder dropped; none
// below one raw unit a week. In 128 bits, so no allowance the type can hold overflows here.
std::optional<MoneyAmount> weeklyAllowance(MoneyAmount monthly) {
    // Worked in raw units: 1000 a month gives 12000 / 52 = 230 a week, with the rest dropped. 4
    // gives 48, less than 52 and so no allowance, while 5 gives 60 / 52 = 1.
    const __int128 yearly = static_cast<__int128>(monthly.rawValue()) * 12;
    if (monthly.rawValue() < 1 || yearly < 52)
        return std::nullopt;
    // The cast back to 64 bits cannot overflow, because the weekly share is smaller than the
    // monthly amount it came from.
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(yearly / 52));
}

// A month's simple interest on `balance` at `ratePercent` a year, to whole cents (half away from
// zero); none below one cent. The rate is a double by nature, so the result is checked before it
// becomes money: a value that is not finite or leaves the range throws instead of wrapping.
std::optional<MoneyAmount> monthlyInterest(MoneyAmount balance, double ratePercent) {
    const double units = static_cast<double>(balance.rawValue()) / MoneyAmount::kScale;
    // For example 10,000.00 at 4.5 percent: 450 a year, 37.50 a month, 3750 cents.
    const double cents = std::round(((ratePercent / 100.0) * units) / 12.0 * 100.0);
    // Must come before the cast below, since converting a double outside the integer's range is
    // undefined behaviour.
    if (!std::isfinite(cents) || cents >= 9.2e14 || cents <= -9.2e14)
        throw std::overflow_error(kOutOfRange);
    // Negative results end here as well, so a debt never yields negative interest.
    if (cents < 1)
        return std::nullopt;
    return MoneyAmount::cents(static_cast<std::int64_t>(cents));
}

QString interestTitle(double ratePercent) {
    char buffer[64];
    // Two decimals are always shown, so a rate of 4.5 gives "Est. APY Interest (4.50%)"; the
    // doubled percent sign prints one.
    std::snprintf(buffer, sizeof buffer, "Est. APY Interest (%.2f%%)", ratePercent);
    return QString::fromLatin1(buffer);
}

} // namespace

// Keeps two sets of books: `running` is the combined balance with the allowance taken out, while
// `balances` follows each chosen account without it and serves as the base for interest.
// Occurrences are first sorted into day slots, then one pass over the days builds the points.
CashFlowForecast BillsService::buildCashFlowForecast(const QSet<QString>& accountIds, const LocalDate& startDate,
                                                     int horizonDays, MoneyAmount warningThreshold,
                                                     MoneyAmount optionalMonthlyAllowance,
                                                     bool includeProjectedAPYInterest) {
    return m_writer.read([&](Connection& connection) {
        // Zero or a negative horizon is raised to 1. The result always has horizon + 1 points,
        // because the start date and the end date both count.
        const int horizon = std::max(horizonDays, 1);
        const LocalDate endDate = startDate.addingDays(horizon);

        const std::vector<Account> all = AccountService::fetchAccounts(connection, true);
        QHash<QString, QString> namesById;
        std::vector<Account> chosen;
        for (const Account& account : all) {
            namesById.insert(account.id, account.name);
            if (accountIds.contains(account.id))
                chosen.push_back(account);
        }
        {
            // The name order decides the sequence of interest events on a month's last day.
            // Accounts whose names compare equal keep the order in which they were fetched.
            const NameOrder names;
            std::stable_sort(chosen.begin(), chosen.end(),
                             [&](const Account& a, const Account& b) { return names.less(a.name, b.name); });
        }

        // The threshold is only carried along in the result; nothing in this calculation compares
        // balances with it.
        CashFlowForecast forecast{.startDate = startDate, .endDate = endDate, .warningThreshold = warningThreshold};
        QHash<QString, MoneyAmount> balances;
        // Holds pointers into `chosen`, so that vector must not be sorted, extended or moved from
        // after this point.
        std::vector<const Account*> interestAccounts;
        for (const Account& account : chosen) {
            const MoneyAmount balance = AccountService::computeSummary(account, connection).currentBalance;
            balances.insert(account.id, balance);
            forecast.startingBalance += balance;
            // A rate above what the rate field takes is damage, not a rate: that account earns
            // nothing here (the vault check names it) rather than stop the whole forecast.
            if ((account.type == AccountType::checking || account.type == AccountType::savings) &&
                account.interestRate && *account.interestRate > 0 &&
                *account.interestRate <= kLargestInterestRatePercent)
                interestAccounts.push_back(&account);
        }

        // Days are indexed from the start date, 0 to the horizon.
        std::vector<LocalDate> days;
        // Translates a due date into its slot. Slot n stands for the start date plus n days in
        // `days`, `deltas` and `impacts` alike.
        QHash<LocalDate, std::size_t> dayIndex;
        days.reserve(static_cast<std::size_t>(horizon) + 1);
        for (int offset = 0; offset <= horizon; ++offset) {
            dayIndex.insert(startDate.addingDays(offset), days.size());
            days.push_back(startDate.addingDays(offset));
        }
        std::vector<std::vector<AccountDelta>> deltas(static_cast<std::size_t>(horizon) + 1);
        std::vector<std::vector<PendingImpact>> impacts(static_cast<std::size_t>(horizon) + 1);
        // The occurrences without their labels: the forecast needs only names it already has.
        const std::vector<RecurringSeries> series = activeSeries(connection);
        // The occurrences refer to their series by position, so the same unchanged `series` vector
        // must be passed here and indexed below.
        for (const PendingOccurrence& occurrence : pendingOccurrences(series, endDate, connection)) {
            // An overdue occurrence is moved to the start date: a bill due yesterday lowers the
            // balance in slot 0 instead of being lost.
            const LocalDate day = std::max(occurrence.dueDate, startDate);
            // The index lookup needs this guard, because QHash::value returns 0 for an unknown
            // date and would book a later bill on the first day.
            if (day > endDate)
                continue;
            const std::size_t index = dayIndex.value(day);
            const RecurringSeries& s = series[occurrence.seriesIndex];
            const bool sourceChosen = accountIds.contains(s.accountId);
            const bool isTransfer = s.kind == TransactionKind::transfer;
            const bool targetChosen = s.transferAccountId && accountIds.contains(*s.transferAccountId);
            if (sourceChosen)
                deltas[index].push_back(AccountDelta{s.accountId, occurrence.amount});
            // The amount is signed for the paying account, so the receiver gets the opposite:
            // -500.00 leaves checking and +500.00 reaches savings.
            if (isTransfer && targetChosen)
                deltas[index].push_back(AccountDelta{*s.transferAccountId, occurrence.amount.negated()});

            // The key uses the original due date, so the event's id does not depend on the day it
            // is shown on.
            PendingImpact impact{occurrenceKey(s.id, occurrence.originalDueDate), s.id, s.name, {}, {}};
            // A transfer between two chosen accounts leaves the combined balance unchanged, so it
            // falls through to the last branch and gives no event. If only one side is chosen, the
            // event carries that side's name and sign.
            if (sourceChosen && !(isTransfer && targetChosen)) {
                impact.accountName = namesById.value(s.accountId, QStringLiteral("Account"));
                impact.netAmount = occurrence.amount;
            } else if (isTransfer && targetChosen && !sourceChosen) {
                impact.accountName = namesById.value(*s.transferAccountId, QStringLiteral("Account"));
                impact.netAmount = occurrence.amount.negated();
            } else {
                // Also reached when none of the accounts involved is chosen. The deltas already
                // recorded for an internal transfer stay in place and still affect interest.
                continue;
            }
            impacts[index].push_back(std::move(impact));
        }

        // Zero, negative or very small allowances give no weekly amount, and the block is skipped.
        if (const std::optional<MoneyAmount> weekly = weeklyAllowance(optionalMonthlyAllowance)) {
            int week = 1;
            // The first charge falls on day 7, not on the start date. A horizon of 30 gives days
            // 7, 14, 21 and 28; one below 7 gives none.
            for (std::size_t index = 7; index <= static_cast<std::size_t>(horizon); index += 7, ++week)
                impacts[index].push_back(PendingImpact{QStringLiteral("allowance_%1").arg(week),
                                                       QStringLiteral("allowance"), QStringLiteral("Budget Allowance"),
                                                       QStringLiteral("Forecast"), weekly->negated()});
        }

        MoneyAmount running = forecast.startingBalance;
        // Starting from the opening balance means a forecast that only rises reports the start
        // date as its lowest point.
        forecast.lowestBalance = running;
        forecast.lowestBalanceDate = startDate;
        forecast.points.reserve(static_cast<std::size_t>(horizon) + 1);
        for (std::size_t index = 0; index <= static_cast<std::size_t>(horizon); ++index) {
            const LocalDate day = days[index];
            // The day's movements reach the accounts before interest is worked out, so a deposit
            // on the last day of a month already counts towards that month's interest.
            for (const AccountDelta& delta : deltas[index])
                balances[delta.accountId] += delta.delta;

            CashFlowPoint point{.date = day};
            // The texts are moved out of each impact, which is fine because a slot is visited
            // once. The running balance is noted after each event: 1000.00 followed by -145.00
            // shows 855.00.
            for (PendingImpact& impact : impacts[index]) {
                running += impact.netAmount;
                point.dailyDelta += impact.netAmount;
                point.events.push_back(CashFlowEvent{.id = std::move(impact.id),
                                                     .seriesId = std::move(impact.seriesId),
                                                     .date = day,
                                                     .title = std::move(impact.title),
                                                     .accountName = std::move(impact.accountName),
                                                     .amount = impact.netAmount,
                                                     .runningBalanceAfter = running,
                                                     .isEstimatedInterest = false});
            }
            // A day is the last of its month when the next one is the 1st, which covers all month
            // lengths and leap years. The start date is left out, so a forecast beginning on 31
            // January adds its first interest at the end of February.
            if (includeProjectedAPYInterest && index != 0 && day.addingDays(1).day == 1) {
                for (const Account* account : interestAccounts) {
                    // A reference, so the interest added below stays in the account's balance and
                    // earns interest itself the following month.
                    MoneyAmount& balance = balances[account->id];
                    if (!balance.isPositive())
                        continue;
                    const std::optional<MoneyAmount> interest = monthlyInterest(balance, *account->interestRate);
                    if (!interest)
                        continue;
                    // The account and the combined total must grow together, or later interest and
                    // the projected balance would drift apart.
                    balance += *interest;
                    running += *interest;
                    point.dailyDelta += *interest;
                    forecast.totalProjectedInterest += *interest;
                    // Account id and date together keep the id distinct for each account and month
                    // end.
                    point.events.push_back(CashFlowEvent{.id = QStringLiteral("est_apy_") + account->id + u'_' +
                                                               day.isoString(),
                                                         .seriesId = QStringLiteral("estimated_apy"),
                                                         .date = day,
                                                         .title = interestTitle(*account->interestRate),
                                                         .accountName = account->name,
                                                         .amount = *interest,
                                                         .runningBalanceAfter = running,
                                                         .isEstimatedInterest = true});
                }
            }
            // Compared once a day, after all events, so a dip that is made good on the same day
            // does not count. The strict comparison keeps the earliest date when the same low
            // returns.
            if (running < forecast.lowestBalance) {
                forecast.lowestBalance = running;
                forecast.lowestBalanceDate = day;
            }
            point.projectedBalance = running;
            // The events are copied into the overall list first, because the next line moves the
            // point away. They end up in date order in both places.
            forecast.events.insert(forecast.events.end(), point.events.begin(), point.events.end());
            forecast.points.push_back(std::move(point));
        }
        // The balance after the last day, interest and allowances included.
        forecast.endingBalance = running;
        return forecast;
    });
}

} // namespace ledra
