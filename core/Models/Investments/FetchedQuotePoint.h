#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

namespace ledra {

// One day's closing price of a security as a quote provider returns it.
struct FetchedQuotePoint {
    LocalDate date{};
    // Per share.
    MoneyAmount closePrice{};

    friend bool operator==(const FetchedQuotePoint&, const FetchedQuotePoint&) = default;
};

} // namespace ledra
