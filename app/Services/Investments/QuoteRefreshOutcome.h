#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

class QObject;

namespace quillfen {

// What an online quote refresh came to: the symbols updated and failed, or the sentence of the
// failure that stopped it.
struct QuoteRefreshOutcome {
    int updatedSymbols = 0;
    int failedSymbols = 0;
    std::optional<QString> errorMessage;
    // Those of the failed whose server did not answer in time, in symbol order.
    std::vector<QString> slowSymbols{};

    // "Updated quotes for 2 symbols (1 failed)", or the sentence for a refresh that updated nothing;
    // then "No answer in time for VTI." when servers were too slow.
    [[nodiscard]] QString toastText() const;
};

// Starts a refresh of every stored security's quotes in the vault and reports once, on `context`'s
// thread, unless the context is destroyed or the vault is replaced first. The screens pass a context
// that outlives them (the application state), so that the outcome is told after they close. The
// investments screens are given one by the application; without one a refresh updates nothing.
using QuoteRefresher =
    std::function<void(ledra::LedraVault& vault, QObject* context, std::function<void(QuoteRefreshOutcome)> done)>;

} // namespace quillfen
