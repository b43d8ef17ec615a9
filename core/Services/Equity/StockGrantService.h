#pragma once

#include "Models/Equity/StockGrant.h"
#include "Models/Equity/StockGrantPortfolioSummary.h"
#include "Models/Equity/VestingSchedulePreset.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;
class InvestmentService;
class TaxIntelligenceService;

// The user's equity awards: grants with their vesting tranches, the vests recorded with the shares
// withheld for tax and the net shares deposited into a brokerage account, and the valued summary
// of every grant. Each write is one transaction of the writer (all or nothing). Validation
// failures are LedraError::invalidInvestmentTransaction with one sentence; database errors pass
// through; share and money arithmetic is checked (std::overflow_error, the write rolled back).
class StockGrantService {
public:
    // What-if prices per share, keyed by grant id.
    using PriceOverrides = QHash<QString, MoneyAmount>;
    // The day the observed summary is valued as of, asked again at each delivery.
    using TodayProvider = std::function<LocalDate()>;

    // The longest schedule the generator builds: more vesting months count as this many.
    static constexpr std::int64_t kMaximumVestingMonths = 1200;

    StockGrantService(DbWriter& writer, InvestmentService& investments, TaxIntelligenceService& taxHub,
                      TodayProvider today = &LocalDate::today);

    // The preset's schedule of the grant's shares (the magnitude of the total), in vest order. With
    // whole shares preferred and a whole total, tranche k gets the whole shares earned by its end
    // less those earned by the end of the one before, the last the rest; otherwise each tranche its
    // proportional count of raw units, the last the rest. The tranches always sum to the total.
    [[nodiscard]] static std::vector<VestingTranche>
    generateTranches(const QString& grantId, ShareQuantity totalShares, const LocalDate& grantDate,
                     std::int64_t vestingMonths, std::int64_t cliffMonths, VestingSchedulePreset preset,
                     bool preferWholeShares);
    // The same day `months` months later, lowered to the length of the month reached.
    [[nodiscard]] static LocalDate addMonths(std::int64_t months, const LocalDate& date);

    // The symbol trimmed and upper-cased ("Stock symbol cannot be empty."), a blank name made from
    // the symbol and the award type ("ACME RSU Grant"); a public grant's security found by symbol or
    // created when asked. Given tranches replace the stored ones in date order and re-total the
    // grant; without them a grant that has none gets the preset's schedule. A withholding that is
    // not a finite number is refused.
    StockGrant saveGrant(const StockGrant& grant, const std::optional<std::vector<VestingTranche>>& tranches,
                         bool autoCreatePublicSecurity);
    // Its tranches go with it; the transactions of earlier vests stay.
    void deleteGrant(const QString& id);
    // Stores the price's magnitude; a price above zero also becomes the security's price of the day
    // ("409a" for a private company, else "manual").
    StockGrant updateManualSharePrice(const QString& grantId, MoneyAmount price, const LocalDate& asOf);
    // Upserts the tranche, then renumbers and re-totals its grant. Returns the tranche as passed in.
    VestingTranche saveTranche(const VestingTranche& tranche);
    void deleteTranche(const QString& id);
    // Marks the tranche vested with the shares withheld (at most the tranche) and, when asked and
    // the account exists, deposits the net shares as an addShares transaction at the FMV (options:
    // at least the strike price). A second recording replaces the first deposit.
    VestingTranche recordVestingEvent(const QString& trancheId, const std::optional<LocalDate>& vestDate,
                                      MoneyAmount fmvPrice, ShareQuantity sharesWithheld,
                                      const std::optional<QString>& destinationAccountId, bool depositToBrokerage,
                                      const std::optional<QString>& notes);
    // Deletes the deposit and returns the tranche to unvested; the vest date, notes and price stay.
    VestingTranche undoVestingEvent(const QString& trancheId);

    // The rows the summary is computed from: the five bulk reads.
    struct SummaryRows {
        std::vector<StockGrant> grants{};            // grant date, then name, then id
        std::vector<VestingTranche> tranches{};      // vest date, then number, then id
        QHash<QString, QString> accountNames{};      // by account id
        std::vector<Security> securities{};          // creation time, then id
        QHash<QString, SecurityPrice> latestPrice{}; // newest on or before the day, by security id
    };
    [[nodiscard]] static SummaryRows loadSummaryRows(Connection& connection, const LocalDate& asOf);
    // The summary as a pure function of the loaded rows (taken by value: its grants and tranches move into it).
    [[nodiscard]] static StockGrantPortfolioSummary buildSummary(SummaryRows rows,
                                                                 const PriceOverrides& whatIfPriceOverrides,
                                                                 std::optional<double> detectedMarginalRatePct,
                                                                 const LocalDate& asOf);

    // Every grant valued as of the day. With the tax check, the marginal rate of the tax hub's
    // latest year (none when the snapshot fails) drives the withholding-gap warning.
    [[nodiscard]] StockGrantPortfolioSummary fetchSummary(const PriceOverrides& whatIfPriceOverrides,
                                                          bool includeTaxBracketCheck, const LocalDate& asOf);
    // The summary as of `today` (asked at each delivery) without a marginal rate, delivered again
    // after every commit to a table it reads.
    [[nodiscard]] ObservationToken observeSummary(const PriceOverrides& whatIfPriceOverrides, QObject* context,
                                                  std::function<void(const StockGrantPortfolioSummary&)> onValue,
                                                  std::function<void(const QString&)> onError);

private:
    DbWriter& m_writer;
    InvestmentService& m_investments;
    TaxIntelligenceService& m_taxHub;
    TodayProvider m_today;
};

} // namespace ledra
