/*
 * Words a watchlist row's price and change, the title of an empty list and the import message. The
 * change line falls back in steps, from the change between two prices, to the date of the latest
 * one, to nothing.
 */
#include "ViewModels/Investments/WatchlistTexts.h"

#include "ViewModels/Investments/PortfolioKPI.h"

namespace quillfen::WatchlistTexts {

std::optional<QString> changeLine(const ledra::WatchlistEntry& entry) {
    const QString currency = entry.security.currencyCode;
    if (entry.latestPrice && entry.previousPrice) {
        if (const auto percent = entry.changePercent()) {
            // If the subtraction throws, the empty handler lets control go on to the date line
            // below.
            try {
                const ledra::MoneyAmount change = *entry.latestPrice - *entry.previousPrice;
                return change.formatted(currency, true) + QStringLiteral(" (") + signedPercentText(*percent) + u')';
            } catch (const std::exception&) {
            }
        }
    }
    if (entry.latestPriceDate)
        return QStringLiteral("as of ") + entry.latestPriceDate->formattedShort();
    return std::nullopt;
}

QString priceText(const ledra::WatchlistEntry& entry) {
    if (!entry.latestPrice)
        return QStringLiteral("No quote");
    return entry.latestPrice->formatted(entry.security.currencyCode, false, true);
}

QString emptyTitle(const std::optional<QString>& watchlistName) {
    // Only a missing name becomes "Watchlist"; an empty name stays empty between the quotes.
    return u'"' + watchlistName.value_or(QStringLiteral("Watchlist")) + QStringLiteral("\" Is Empty");
}

QString importedToast(int count) {
    return QStringLiteral("Imported ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" price point") : QStringLiteral(" price points"));
}

} // namespace quillfen::WatchlistTexts
