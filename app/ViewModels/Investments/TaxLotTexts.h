#pragma once

#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "ViewModels/Investments/PortfolioKPI.h"

#include <QString>

#include <optional>

namespace quillfen::TaxLotTexts {

enum class BadgeColour { green, orange, purple, teal };
struct Badge {
    QString text;
    BadgeColour colour = BadgeColour::orange;
    bool operator==(const Badge&) const = default;
};

[[nodiscard]] QString openLotsHeading(int count);
[[nodiscard]] QString realizedHeading(int count);
// The engine's term: long once the first anniversary has passed.
[[nodiscard]] Badge termBadge(ledra::HoldingTerm term);
// None for a lot not bought through an ESPP.
[[nodiscard]] std::optional<Badge> lotESPPBadge(const ledra::OpenTaxLot& lot);
[[nodiscard]] std::optional<Badge> saleESPPBadge(const ledra::RealizedGainEvent& sale);
// "Saved $12.00" under an ESPP lot's basis, when it saved anything.
[[nodiscard]] std::optional<QString> lotSavingsLine(const ledra::OpenTaxLot& lot);
// "Basis $100.00", or for an adjusted ESPP sale "Adj Basis $120.00 (+$20.00 W-2)".
[[nodiscard]] QString saleBasisLine(const ledra::RealizedGainEvent& sale);
// Proceeds less the basis with its ESPP adjustment.
[[nodiscard]] ledra::MoneyAmount displayedGain(const ledra::RealizedGainEvent& sale);

} // namespace quillfen::TaxLotTexts
