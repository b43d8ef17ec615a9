#pragma once

#include "Models/Equity/ESPPPlanSummary.h"
#include "Models/Equity/ESPPPortfolioSummary.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quillfen {

// The colours the ESPP dashboard gives its figures; the view maps them to the palette.
enum class ESPPTint { primary, secondary, accent, green, orange, red, blue, purple };

// A metric tile: a title, the figure in its tint and a one-line note.
struct ESPPTile {
    QString title;
    QString value;
    QString subtitle;
    ESPPTint tint = ESPPTint::primary;
    bool operator==(const ESPPTile&) const = default;
};

// What one plan card shows, every text ready to draw. Amounts are US dollars; percentages are
// printf texts written without a locale.
struct ESPPPlanCardTexts {
    QString planId;
    QString name;
    QString symbol;
    QString discountBadge;                     // "15.0% Discount"
    bool showsLookback = false;                // the "Lookback" badge
    std::vector<QString> detailPieces;         // employer, offering period, offering FMV
    std::optional<QString> paycheckButtonText; // "+$500.00 Paycheck"; none without a contribution
    QString progressText;                      // "42% • Next purchase Jun 30, 2026"
    double progressFraction = 0;               // within 0 and 1
    std::array<ESPPTile, 5> metrics{};         // market price ... lifetime saved
    ESPPTint capTint = ESPPTint::green;
    double capFraction = 0;                   // within 0 and 1
    bool capWarningSymbol = false;            // the warning triangle instead of the shield
    QString capLabel;                         // "IRS §423 Annual FMV Cap (2026)"
    QString capFigures;                       // "YTD FMV … / …  •  Max safe cash: …/yr"
    std::optional<QString> capProjectionLine; // only while projected to exceed the cap
    bool operator==(const ESPPPlanCardTexts&) const = default;
};

// One row of the open ESPP lots table.
struct ESPPLotRowTexts {
    QString symbol;
    QString headline;                     // "Bought 1/5/25 • 10 shares"
    std::vector<QString> detailPieces;    // "Paid …", "Purchase FMV …", "Offering …"
    std::optional<QString> discountSaved; // "+$150.00"; none unless above zero
    std::optional<QString> badge;         // "✓ Qualifying" or "Qualifies 1/5/27"
    bool badgeQualifying = false;
    QString marketValue;
    QString adjustedBasis; // "Adj. Basis $1,000.00"
    bool operator==(const ESPPLotRowTexts&) const = default;
};

// One row of the realised ESPP sales table.
struct ESPPSaleRowTexts {
    QString symbol;
    QString dates; // "1/5/25 → 3/1/26"
    QString badge; // "Qualifying" or "Disqualifying"
    bool qualifying = false;
    QString basisLine;
    QString ordinaryIncome; // "W-2 OI: $150.00"
    QString capitalGain;    // "Short-Term Cap Gain: +$200.00"
    bool gainIsLoss = false;
    bool operator==(const ESPPSaleRowTexts&) const = default;
};

// The texts of the ESPP dashboard, as pure functions of its summary (and of today, for the card
// that names the calendar year).
namespace espptext {

// Whole cents, "USD", no plus sign.
[[nodiscard]] QString money(ledra::MoneyAmount amount);
// Up to four fraction digits when the amount is not whole cents.
[[nodiscard]] QString moneyWithSubCents(ledra::MoneyAmount amount);

[[nodiscard]] std::array<ESPPTile, 4> kpiTiles(const ledra::ESPPPortfolioSummary& summary);
[[nodiscard]] ESPPPlanCardTexts planCard(const ledra::ESPPPlanSummary& summary, const ledra::LocalDate& today);
// "Your ESPP Plans (2)"
[[nodiscard]] QString plansHeading(size_t count);

[[nodiscard]] QString openLotsTitle(size_t count);
[[nodiscard]] QString salesTitle(size_t count);
[[nodiscard]] ESPPLotRowTexts lotRow(const ledra::OpenTaxLot& lot);
[[nodiscard]] ESPPSaleRowTexts saleRow(const ledra::RealizedGainEvent& sale);

// "Logged $500.00 paycheck → $1,500.00 accumulated"
[[nodiscard]] QString paycheckLoggedToast(ledra::MoneyAmount contribution, ledra::MoneyAmount accumulated);
// "Deleted ESPP plan “Acme ESPP”"
[[nodiscard]] QString planDeletedToast(const QString& planName);

} // namespace espptext

} // namespace quillfen
