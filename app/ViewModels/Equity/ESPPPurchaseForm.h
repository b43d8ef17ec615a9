#pragma once

#include "Models/Equity/ESPPPlanSummary.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quillfen {

// The form of the ESPP purchase sheet without widgets: prefilled from the plan's projection, with
// the previews that follow every keystroke and the purchase a submit records. "today" is given.
struct ESPPPurchaseForm {
    ledra::ESPPPlanSummary planSummary;
    ledra::LocalDate purchaseDate;
    ledra::LocalDate offeringDate;
    QString sharesText;
    QString pricePaidText;
    QString purchaseFMVText;
    QString offeringFMVText;
    QString accountId;
    bool advancePeriod = true;
    QString memo;

    // The purchase day is the scheduled one unless that is still ahead (then today); the account
    // is the plan's, else the first one offered; prices and shares come from the projection when
    // they are above zero.
    [[nodiscard]] static ESPPPurchaseForm prefilled(const ledra::ESPPPlanSummary& summary,
                                                    const std::vector<ledra::AccountSummary>& accounts,
                                                    const ledra::LocalDate& today);

    // "Advance plan to next 6-month offering period"
    [[nodiscard]] QString advanceToggleText() const;
    // The shares at the price paid, when both read and the shares are above zero; else zero.
    [[nodiscard]] ledra::MoneyAmount previewCashTotal() const;
    // The shares at the FMV less the shares at the price paid, when the price is below the FMV.
    [[nodiscard]] ledra::MoneyAmount previewInstantSavings() const;
    [[nodiscard]] ledra::LocalDate previewQualifyingDate() const;

    // What the service is asked to record.
    struct Purchase {
        QString planId;
        ledra::LocalDate purchaseDate;
        ledra::ShareQuantity shares;
        ledra::MoneyAmount pricePaid;
        ledra::MoneyAmount purchaseFMV;
        ledra::LocalDate offeringDate;
        std::optional<ledra::MoneyAmount> offeringFMV;
        QString accountId;
        bool advanceOfferingPeriod = true;
        std::optional<QString> memo;
    };
    // The purchase, or the sentence of the first check that fails.
    [[nodiscard]] std::variant<QString, Purchase> purchase() const;
    // "Recorded ESPP purchase of 10 shares ACME (saved $150.00)"
    [[nodiscard]] QString confirmation(const Purchase& purchase) const;
};

} // namespace quillfen
