#pragma once

#include "Models/Investments/WatchlistEntry.h"

#include <QString>

#include <optional>

namespace quillfen::WatchlistTexts {

// The line under a watchlist row's price: "+$1.50 (+1.52%)" against the price before it, else
// "as of <date>" for a single stored price, else nothing.
[[nodiscard]] std::optional<QString> changeLine(const ledra::WatchlistEntry& entry);
// "No quote" without a stored price.
[[nodiscard]] QString priceText(const ledra::WatchlistEntry& entry);
// "\"Core ETFs\" Is Empty", or "\"Watchlist\" Is Empty" without a list.
[[nodiscard]] QString emptyTitle(const std::optional<QString>& watchlistName);
// "Imported 1 price point", "Imported 0 price points".
[[nodiscard]] QString importedToast(int count);

} // namespace quillfen::WatchlistTexts
