#pragma once

#include "Models/Investments/HoldingTerm.h"
#include "Models/Investments/Security.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// The shares of one purchase, reinvestment or transfer in that are still held, as of the
// evaluation date; built by the portfolio engine, not stored.
struct OpenTaxLot {
    QString id{}; // the transaction that opened the lot
    QString accountId{};
    QString accountName{};
    Security security{};
    LocalDate acquiredDate{};
    ShareQuantity remainingShares{};
    MoneyAmount costBasis{};
    // The latest stored price, or the holding's average cost per share without one.
    MoneyAmount marketPrice{};
    MoneyAmount marketValue{};
    MoneyAmount unrealizedGain{};
    HoldingTerm holdingTerm = HoldingTerm::shortTerm;
    bool isESPP = false;
    std::optional<LocalDate> esppOfferingDate{};
    std::optional<MoneyAmount> esppOfferingFMV{};
    std::optional<MoneyAmount> esppPurchaseFMV{};
    // Discount still held: remaining shares at the purchase FMV less the basis, not below zero.
    MoneyAmount esppDiscountSavings{};
    // A sale after this date (not on it) is a qualifying disposition; none for other lots.
    std::optional<LocalDate> esppQualifyingDate{};
    bool esppIsQualifying = false;

    // costBasis / remainingShares rounded half to even; zero without shares.
    [[nodiscard]] MoneyAmount costPerShare() const;
    // For an ESPP lot with a positive purchase FMV the larger of the basis and the shares at that
    // FMV (the basis once the discount is taxed as income); the basis otherwise.
    [[nodiscard]] MoneyAmount esppAdjustedTaxBasis() const;

    bool operator==(const OpenTaxLot&) const = default;
};

// amount / shares per share, rounded half to even to ten-thousandths; zero without shares.
[[nodiscard]] MoneyAmount amountPerShare(MoneyAmount amount, ShareQuantity shares);

void PrintTo(const OpenTaxLot& lot, std::ostream* out);

} // namespace ledra
