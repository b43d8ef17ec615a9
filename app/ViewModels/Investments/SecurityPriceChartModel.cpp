/*
 * Works out what a security's price chart displays from prices and trades already in memory.
 * setData sorts the prices once, and the window methods rely on that order. filteredPrices cuts
 * them to the chosen range; the read-out, change, high, low, trade marks and plot bounds all build
 * on that window, which is worked out again on each call. The static functions word the change,
 * the download range and the messages about loaded prices.
 */
#include "ViewModels/Investments/SecurityPriceChartModel.h"

#include "Models/Values/DoubleMoney.h"
#include "ViewModels/Investments/PortfolioKPI.h"

#include <algorithm>

namespace quillfen {

void SecurityPriceChartModel::setData(std::vector<ledra::SecurityPrice> prices,
                                      const std::vector<ledra::InvestmentTransaction>& trades,
                                      const QString& securityId) {
    // Prices of the same date keep the order they were given in, so the last of them counts as the
    // newest.
    std::stable_sort(prices.begin(), prices.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    allPrices = std::move(prices);
    securityTrades.clear();
    // The trades stay in the caller's order, and one without a security id is dropped.
    for (const auto& trade : trades)
        if (trade.securityId && *trade.securityId == securityId)
            securityTrades.push_back(trade);
}

std::vector<ledra::SecurityPrice> SecurityPriceChartModel::filteredPrices() const {
    // front() on an empty vector is undefined, so the earliest date is read only when there are
    // prices.
    const std::optional<ledra::LocalDate> earliest =
        allPrices.empty() ? std::nullopt : std::optional<ledra::LocalDate>(allPrices.front().date);
    const ledra::LocalDate first = chartStartDate(range, earliest, today);
    std::vector<ledra::SecurityPrice> kept;
    for (const auto& price : allPrices)
        if (!(price.date < first))
            kept.push_back(price);
    // Because of this fallback the result is empty only when no prices are loaded at all. A
    // security last priced before the window shows its whole history.
    return kept.empty() ? allPrices : kept;
}

std::optional<ledra::SecurityPrice> SecurityPriceChartModel::displayedPrice(std::optional<size_t> hoveredIndex) const {
    const auto prices = filteredPrices();
    if (prices.empty())
        return std::nullopt;
    // The index counts within the filtered window, not allPrices. One that is past the end, as
    // after a switch to a shorter range, falls back to the newest price.
    if (hoveredIndex && *hoveredIndex < prices.size())
        return prices[*hoveredIndex];
    return prices.back();
}

std::optional<SecurityPriceChartModel::Change>
SecurityPriceChartModel::periodChange(std::optional<size_t> hoveredIndex) const {
    const auto prices = filteredPrices();
    const auto shown = displayedPrice(hoveredIndex);
    // The window's first price is the divisor below, so a price of zero gives no change.
    if (prices.empty() || !shown || prices.front().price.isZero())
        return std::nullopt;
    try {
        // From 100.00 to 102.50 the amount is 2.50 and the percentage 2.5 / 100 * 100 = 2.5.
        const ledra::MoneyAmount amount = shown->price - prices.front().price;
        const double percent =
            ledra::DoubleMoney::units(amount) / ledra::DoubleMoney::units(prices.front().price) * 100;
        return Change{amount, percent};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<ledra::MoneyAmount> SecurityPriceChartModel::periodHigh() const {
    const auto prices = filteredPrices();
    if (prices.empty())
        return std::nullopt;
    return std::max_element(prices.begin(), prices.end(),
                            [](const auto& a, const auto& b) { return a.price < b.price; })
        ->price;
}

std::optional<ledra::MoneyAmount> SecurityPriceChartModel::periodLow() const {
    const auto prices = filteredPrices();
    if (prices.empty())
        return std::nullopt;
    return std::min_element(prices.begin(), prices.end(),
                            [](const auto& a, const auto& b) { return a.price < b.price; })
        ->price;
}

std::vector<ledra::InvestmentTransaction> SecurityPriceChartModel::filteredTrades() const {
    const auto prices = filteredPrices();
    std::vector<ledra::InvestmentTransaction> kept;
    if (prices.empty())
        return kept;
    for (const auto& trade : securityTrades) {
        const bool marked = trade.action == ledra::InvestmentAction::buy ||
                            trade.action == ledra::InvestmentAction::sell ||
                            trade.action == ledra::InvestmentAction::addShares;
        // The limit is the first price shown, not the range's first day: if the window opens on
        // the 1st but its first price is from the 4th, a trade on the 2nd is left out.
        if (marked && !(trade.date < prices.front().date))
            kept.push_back(trade);
    }
    return kept;
}

SecurityPriceChartModel::Bounds SecurityPriceChartModel::bounds() const {
    const double low = periodLow() ? ledra::DoubleMoney::units(*periodLow()) : 0;
    const double high = periodHigh() ? ledra::DoubleMoney::units(*periodHigh()) : 0;
    Bounds result;
    // The average cost is pulled into the plot even when it lies outside the prices. Low 100, high
    // 110 and average 90 give 90 * 0.96 = 86.4 and 110 * 1.04 = 114.4.
    if (holding) {
        const double average = ledra::DoubleMoney::units(holding->averageCostPerShare());
        result.lower = std::min(low, average) * 0.96;
        result.upper = std::max(high, average) * 1.04;
    } else {
        result.lower = low * 0.96;
        result.upper = high * 1.04;
    }
    // Keeps the axis at least 1 unit tall. A single price of 10 gives 9.6 to 10.4, widened to
    // 10.6; no prices and no holding give 0 to 1.
    if (result.upper < result.lower + 1)
        result.upper = result.lower + 1;
    return result;
}

QString SecurityPriceChartModel::changeText(const Change& change, const QString& currencyCode) {
    return change.amount.formatted(currencyCode, true) + QStringLiteral(" (") + signedPercentText(change.percent) +
           u')';
}

QString SecurityPriceChartModel::downloadRangeText(ChartTimeRange range) {
    switch (range) {
    case ChartTimeRange::oneMonth:
        return QStringLiteral("1mo");
    case ChartTimeRange::threeMonths:
        return QStringLiteral("3mo");
    case ChartTimeRange::sixMonths:
        return QStringLiteral("6mo");
    case ChartTimeRange::oneYear:
        return QStringLiteral("1y");
    case ChartTimeRange::all:
        // The download for the full range is limited to five years, although the chart itself
        // shows every stored price.
        return QStringLiteral("5y");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("3mo");
}

QString SecurityPriceChartModel::loadedToast(int count, const QString& symbol) {
    return QStringLiteral("Loaded ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" historical price point for ")
                       : QStringLiteral(" historical price points for ")) +
           symbol;
}

QString SecurityPriceChartModel::noFeedToast(const QString& symbol) {
    return QStringLiteral("No online quote feed found for ") + symbol +
           QStringLiteral(" (manual prices still supported)");
}

} // namespace quillfen
