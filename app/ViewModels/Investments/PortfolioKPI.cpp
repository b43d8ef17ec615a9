/*
 * Turns a portfolio snapshot into the four headline cards: total value, unrealized gain, realized
 * gains and return. Each card gets a title, a value, a detail line and a tint, with all amounts
 * formatted as US dollars. The selected account and the account list serve only the interest note
 * behind the cash figure. Arithmetic that throws is caught on the spot, so one bad sum doesn't
 * cost the user the other cards.
 */
#include "ViewModels/Investments/PortfolioKPI.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");

QString usd(const ledra::MoneyAmount& amount, bool withSign = false) { return amount.formatted(kUSD, withSign); }

// Returns an empty text whenever there is no positive cash or no usable rate, so the caller can
// append the result unconditionally.
QString interestSuffix(const ledra::PortfolioSnapshot& snapshot,
                       const std::optional<ledra::AccountSummary>& selectedAccount,
                       const std::vector<ledra::AccountSummary>& investmentAccounts) {
    const ledra::MoneyAmount cash = snapshot.totalCashBalance;
    if (!(cash > ledra::MoneyAmount::zero()))
        return {};
    if (selectedAccount) {
        const auto rate = selectedAccount->account.interestRate;
        if (!rate || !(*rate > 0))
            return {};
        // The rate is a percentage, hence the factor 0.01: 10,000 in cash at 4.5 gives 10,000 ×
        // 4.5 × 0.01 = 450 a year. The product is computed in decimals so that money doesn't pass
        // through a double.
        const auto rateDecimal = ledra::Decimal::fromDouble(*rate);
        const auto hundredth = ledra::Decimal::parse(u"0.01");
        if (!rateDecimal || !hundredth)
            return {};
        ledra::MoneyAmount yearly;
        try {
            yearly = ledra::MoneyAmount::decimal(cash.decimalValue() * *rateDecimal * *hundredth);
        } catch (const std::exception&) {
            // The note is optional, so a failed calculation just leaves it out.
            return {};
        }
        return QStringLiteral(" (") + shownDecimal(*rate, 2) + QStringLiteral("% APY \u2248 ") +
               usd(yearly) + QStringLiteral("/yr)");
    }
    // With no account selected, a rate is shown only if exactly one account has a positive one.
    // Two accounts at the same rate still count as two and give no note. No yearly sum is given
    // here, as the cash total may include accounts that earn nothing.
    std::vector<double> rates;
    for (const auto& summary : investmentAccounts)
        if (summary.account.interestRate && *summary.account.interestRate > 0)
            rates.push_back(*summary.account.interestRate);
    if (rates.size() != 1)
        return {};
    return QStringLiteral(" (") + shownDecimal(rates.front(), 2) + QStringLiteral("% Cash APY)");
}

} // namespace

QString signedPercentText(double percent) {
    QString text = shownDecimal(percent, 2);
    // The sign is judged from the finished text rather than the number, so anything printed
    // without a minus, zero included, gets a plus.
    if (!text.startsWith(u'-'))
        text.prepend(u'+');
    return text + u'%';
}

// Zero counts as a gain and is green.
GainTint gainTint(const ledra::MoneyAmount& gain) { return gain.isNegative() ? GainTint::red : GainTint::green; }

std::array<PortfolioKPI, 4> portfolioKPIs(const ledra::PortfolioSnapshot& snapshot,
                                          const std::optional<ledra::AccountSummary>& selectedAccount,
                                          const std::vector<ledra::AccountSummary>& investmentAccounts) {
    std::array<PortfolioKPI, 4> cards;
    cards[0] = {QStringLiteral("Total Portfolio Value"), usd(snapshot.totalPortfolioValue),
                QStringLiteral("Holdings ") + usd(snapshot.totalMarketValue) + QStringLiteral(" \u2022 Cash ") +
                    usd(snapshot.totalCashBalance) + interestSuffix(snapshot, selectedAccount, investmentAccounts),
                GainTint::primary};
    cards[1] = {QStringLiteral("Unrealized Gain / Loss"), usd(snapshot.totalUnrealizedGain, true),
                signedPercentText(snapshot.totalUnrealizedGainPercent) + QStringLiteral(" on ") +
                    usd(snapshot.totalCostBasis) + QStringLiteral(" basis"),
                gainTint(snapshot.totalUnrealizedGain)};
    ledra::MoneyAmount realized;
    try {
        realized = snapshot.shortTermRealizedGain + snapshot.longTermRealizedGain;
    } catch (const std::exception&) {
        // Only the headline falls back to zero; the detail line still prints the short-term and
        // long-term figures separately.
        realized = ledra::MoneyAmount::zero();
    }
    // Unlike the unrealized card, a gain or zero keeps the primary tint here and only a loss is
    // colored.
    cards[2] = {QStringLiteral("Realized Gains (ST / LT)"), usd(realized, true),
                QStringLiteral("ST ") + usd(snapshot.shortTermRealizedGain) + QStringLiteral(" \u2022 LT ") +
                    usd(snapshot.longTermRealizedGain),
                realized.isNegative() ? GainTint::red : GainTint::primary};
    const QString incomeLine = QStringLiteral("Income received: ") + usd(snapshot.totalIncome);
    if (snapshot.annualizedReturnXIRR) {
        const double xirr = *snapshot.annualizedReturnXIRR;
        cards[3] = {QStringLiteral("Annualized Return (XIRR)"), signedPercentText(xirr), incomeLine,
                    xirr < 0 ? GainTint::red : GainTint::green};
    } else {
        // Without an annualized figure the card falls back to the cumulative return, which may be
        // missing too; it then shows a dash with the green tint.
        const auto& total = snapshot.totalReturnPercent;
        // A year or more of history without a computable XIRR is no longer "< 1 yr".
        const QString title =
            snapshot.historySpanDays >= 365 ? QStringLiteral("Total Return") : QStringLiteral("Total Return (< 1 yr)");
        // A history of 200 days reads "Cumulative (200d — annualizes at 1 yr)"; below one day
        // there is no span to name, so the income line takes its place.
        cards[3] = {title, total ? signedPercentText(*total) : QStringLiteral("\u2014"),
                    snapshot.historySpanDays >= 1
                        ? QStringLiteral("Cumulative (") + QString::number(snapshot.historySpanDays) +
                              QStringLiteral("d \u2014 annualizes at 1 yr)")
                        : incomeLine,
                    total && *total < 0 ? GainTint::red : GainTint::green};
    }
    return cards;
}

} // namespace quillfen
