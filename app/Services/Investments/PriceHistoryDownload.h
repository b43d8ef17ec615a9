#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace ledra {
class LedraVault;
struct Security;
} // namespace ledra

namespace quillfen {

// What a price history download came to: the points stored, or why it failed. A failure to store
// is the vault's and shows in "Notice"; anything else (no feed, no network, nothing returned) is
// reported as no feed for the symbol.
struct PriceHistoryDownloadOutcome {
    int storedPoints = 0;
    std::optional<QString> storageError;
};

// Downloads a security's closes for a range text ("3mo") into its stored prices and reports once
// on `context`'s thread, unless the context or the vault goes first. Without one, a download finds
// no feed.
using PriceHistoryDownload =
    std::function<void(ledra::LedraVault& vault, const ledra::Security& security, const QString& rangeText,
                       QObject* context, std::function<void(PriceHistoryDownloadOutcome)> done)>;

} // namespace quillfen
