#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

namespace ledra {

// One day's closing price of a security as a quote provider returns it.
struct FetchedQuotePoint {
    // Why a bar of the provider's reply is no price the vault can keep. A refused point carries
    // no date or price; it is counted, never stored.
    enum class Refusal {
        none,
        // Not finite, not positive, below the vault's smallest step of money or beyond its range.
        price,
        // A time that names no day of the calendar.
        time,
    };

    LocalDate date{};
    // Per share.
    MoneyAmount closePrice{};
    Refusal refusal = Refusal::none;

    friend bool operator==(const FetchedQuotePoint&, const FetchedQuotePoint&) = default;
};

} // namespace ledra
