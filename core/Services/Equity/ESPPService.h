#pragma once

#include "Models/Equity/ESPPPlan.h"
#include "Models/Equity/ESPPPortfolioSummary.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {

class Connection;
class DbWriter;
class InvestmentService;

// The user's employee stock purchase plans: paycheck contributions collected toward the next
// purchase, purchases stored as ESPP buys with the offering date and fair market values the tax
// lots need, and the plans' summary. Each write is one transaction (all or nothing). Validation
// failures are LedraError::invalidInvestmentTransaction with one sentence; database errors pass
// through; money and share arithmetic is checked (std::overflow_error, the write rolled back).
class ESPPService {
public:
    ESPPService(DbWriter& writer, InvestmentService& investments);

    // Stored as the plan record's rules leave it (discount 0 to 50, period 1 to 27 months, 1 to 52
    // paychecks, amounts made non-negative, a limit of zero or below the statutory one), the symbol
    // trimmed and upper-cased ("ESPP stock symbol cannot be empty."), a blank name "<SYMBOL> ESPP",
    // the security found by symbol or created when asked. A discount that is not a finite number is
    // refused.
    ESPPPlan savePlan(const ESPPPlan& plan, bool autoCreatePublicSecurity);
    // Its purchases stay, without a plan id.
    void deletePlan(const QString& id);
    // Active plans first, then by next purchase date, then id.
    [[nodiscard]] std::vector<ESPPPlan> fetchPlans();
    // Adds the amount's magnitude (else one paycheck's contribution) to the cash collected.
    ESPPPlan logPaycheckContribution(const QString& planId, const std::optional<MoneyAmount>& amount);
    // Stores the purchase as an ESPP buy (a blank memo generated), the purchase-date FMV as the
    // security's "espp" price of the day, the cash left (rolled over, else what the purchase did not
    // use) and, when asked, moves the plan to its next offering period.
    InvestmentTransaction recordPurchase(const QString& planId, const LocalDate& purchaseDate, ShareQuantity shares,
                                         MoneyAmount pricePaidPerShare, MoneyAmount purchaseDateFMV,
                                         const std::optional<LocalDate>& offeringDate,
                                         const std::optional<MoneyAmount>& offeringDateFMV, const QString& accountId,
                                         bool advanceOfferingPeriod,
                                         const std::optional<MoneyAmount>& rolloverCashRemaining,
                                         const std::optional<QString>& memo);

    // What the summary is computed from besides the portfolio snapshot, read in one read.
    struct SummaryRows {
        std::vector<ESPPPlan> plans{};                 // the order of fetchPlans()
        QHash<QString, MoneyAmount> latestPrice{};     // newest on or before the day, by security id
        std::vector<InvestmentTransaction> esppBuys{}; // newest first
    };
    [[nodiscard]] static SummaryRows loadSummaryRows(Connection& connection, const LocalDate& asOf);
    // The summary as a pure function of the rows and the snapshot.
    [[nodiscard]] static ESPPPortfolioSummary buildSummary(const SummaryRows& rows, const PortfolioSnapshot& snapshot,
                                                           const LocalDate& asOf);
    // Every plan projected as of the day, with the portfolio's ESPP lots and sales (two reads).
    [[nodiscard]] ESPPPortfolioSummary fetchSummary(const LocalDate& asOf);

private:
    DbWriter& m_writer;
    InvestmentService& m_investments;
};

} // namespace ledra
