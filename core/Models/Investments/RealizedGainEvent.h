#pragma once

#include "Models/Investments/HoldingTerm.h"
#include "Models/Investments/Security.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <ostream>

namespace ledra {

// One realised gain: a relieved lot of a sale ("<tx>_1", "_2", ...), an average-cost sale
// ("_avg"), a capital-gain distribution ("_cgst", "_cglt") or a return of capital beyond the
// basis ("_roc"). realizedGain is proceeds - costBasis and never adjusted for ESPP income.
struct RealizedGainEvent {
    QString id{};
    QString accountId{};
    QString accountName{};
    Security security{};
    LocalDate acquiredDate{};
    LocalDate soldDate{};
    ShareQuantity sharesSold{};
    MoneyAmount proceeds{};
    MoneyAmount costBasis{};
    MoneyAmount realizedGain{};
    HoldingTerm term = HoldingTerm::shortTerm;
    bool isESPP = false;
    bool esppIsQualifyingDisposition = false;
    MoneyAmount esppOrdinaryIncome{};
    MoneyAmount esppForm8949BasisAdjustment{};

    // costBasis + the ESPP basis adjustment.
    [[nodiscard]] MoneyAmount adjustedTaxCostBasis() const { return costBasis + esppForm8949BasisAdjustment; }
    // The capital gain once the ESPP ordinary income is taken out.
    [[nodiscard]] MoneyAmount adjustedCapitalGain() const { return proceeds - adjustedTaxCostBasis(); }

    bool operator==(const RealizedGainEvent&) const = default;
};

void PrintTo(const RealizedGainEvent& event, std::ostream* out);

} // namespace ledra
