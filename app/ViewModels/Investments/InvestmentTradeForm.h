#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Investments/CostBasisMethod.h"
#include "Models/Investments/InvestmentAction.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityType.h"
#include "Models/Ledger/AccountSummary.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quillfen {

// The form of the investment transaction sheet, without widgets: what the user typed and chose,
// which fields the action shows, the total kept in step with shares, price and commission, and
// the transaction a submit would store. Dates are whole days; "today" is given by the caller.
struct InvestmentTradeForm {
    QString accountId;
    ledra::InvestmentAction action = ledra::InvestmentAction::buy;
    std::optional<QString> securityId;
    bool creatingNewSecurity = false;
    QString newTickerSymbol;
    QString newSecurityName;
    ledra::SecurityType newSecurityType = ledra::SecurityType::stock;
    ledra::AssetClass newAssetClass = ledra::AssetClass::usEquity;
    ledra::LocalDate date;
    QString sharesText;
    QString priceText;
    QString commissionText = QStringLiteral("0.00");
    QString totalAmountText;
    ledra::CostBasisMethod costBasisMethod = ledra::CostBasisMethod::fifo;
    std::optional<QString> specificLotId;
    QString memo;
    bool isESPP = false;
    std::optional<QString> esppPlanId;
    QString esppPurchaseFMVText;
    ledra::LocalDate esppOfferingDate;
    QString esppOfferingFMVText;
    std::vector<ledra::Security> securities;
    std::optional<ledra::InvestmentTransaction> existing;

    // A new transaction: the default account (else the first investment account), the first
    // security preselected, the new-ticker fields when none is stored.
    [[nodiscard]] static InvestmentTradeForm forNew(const std::optional<QString>& defaultAccountId,
                                                    const std::vector<ledra::AccountSummary>& investmentAccounts,
                                                    std::vector<ledra::Security> securities,
                                                    const ledra::LocalDate& today);
    // An existing transaction's fields.
    [[nodiscard]] static InvestmentTradeForm forExisting(const ledra::InvestmentTransaction& transaction,
                                                         std::vector<ledra::Security> securities,
                                                         const ledra::LocalDate& today);

    // Which fields the action shows.
    [[nodiscard]] static bool isShareAction(ledra::InvestmentAction action);
    [[nodiscard]] static bool isCashAction(ledra::InvestmentAction action);
    [[nodiscard]] bool showsSecuritySection() const;
    [[nodiscard]] bool showsPricing() const; // shares, price and commission
    [[nodiscard]] bool showsTotal() const;
    [[nodiscard]] bool showsNewTickerFields() const { return creatingNewSecurity || securities.empty(); }
    [[nodiscard]] std::optional<QString> hint() const;

    // A new Interest starts on uninvested cash; other changes keep every field.
    void setAction(ledra::InvestmentAction next);
    // Rewrites the total from shares, price and commission when both shares and price read.
    void recomputeTotal();
    // The saving an ESPP buy shows: the engine's discount for the transaction the form would store.
    [[nodiscard]] ledra::MoneyAmount previewESPPDiscountSavings() const;
    [[nodiscard]] std::vector<ledra::OpenTaxLot> matchingOpenLots(const std::vector<ledra::OpenTaxLot>& lots) const;
    [[nodiscard]] static QString lotLabel(const ledra::OpenTaxLot& lot);

    // What a submit does: refuse with a sentence, or store the new security if any, then the trade.
    struct Submission {
        std::optional<ledra::Security> newSecurity; // the trade's security id is filled once it is stored
        ledra::InvestmentTransaction transaction;
    };
    [[nodiscard]] std::variant<QString, Submission> validate(const QDateTime& now) const;
    // "Recorded Buy" / "Updated Sell".
    [[nodiscard]] QString savedText() const;
};

} // namespace quillfen
