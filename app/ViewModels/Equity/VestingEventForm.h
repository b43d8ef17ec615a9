#pragma once

#include "Models/Equity/StockGrantSummary.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

// The vest recorder's form for one tranche: the vest day, the fair market value and the shares
// withheld as typed, the deposit choice, and the preview and call they give. The withheld count is
// its magnitude and never more than the tranche, as the service stores it, so the preview, the
// message and the stored vest agree.
struct VestingEventForm {
    ledra::StockGrantSummary grant;
    ledra::VestingTranche tranche;

    ledra::LocalDate vestDate;
    QString fmvPriceText;
    QString sharesWithheldText = QStringLiteral("0");
    bool depositToBrokerage = true;
    QString destinationAccountId;
    QString notes;

    // Filled from the tranche and the grant: its planned day, the grant's current price, its
    // default withholding in whole shares, and its deposit account when that is one of `accounts`,
    // else the first of them.
    [[nodiscard]] static VestingEventForm load(const ledra::StockGrantSummary& grant,
                                               const ledra::VestingTranche& tranche,
                                               const std::vector<ledra::AccountSummary>& accounts);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;

    [[nodiscard]] ledra::MoneyAmount fmvPrice() const;
    [[nodiscard]] ledra::ShareQuantity withheldShares() const;
    [[nodiscard]] ledra::ShareQuantity netShares() const;
    // The net shares' cost basis per share: the FMV, for options never below the strike price.
    [[nodiscard]] ledra::MoneyAmount basisPrice() const;
    [[nodiscard]] QString grossValueText() const;
    [[nodiscard]] QString withheldValueText() const;
    [[nodiscard]] QString netLine() const;
    [[nodiscard]] bool canRecord() const { return fmvPrice().isPositive(); }
    // The sentence refusing a withheld share count that does not read in the display locale (a
    // blank one is none withheld); none when it reads. The withheld and net figures show "—" then.
    [[nodiscard]] std::optional<QString> withheldProblem() const;
    // What recordVestingEvent is called with.
    [[nodiscard]] std::optional<QString> destinationForCall() const;
    [[nodiscard]] bool depositsForCall() const { return depositToBrokerage && !destinationAccountId.isEmpty(); }
    [[nodiscard]] std::optional<QString> notesForCall() const;
    [[nodiscard]] QString message() const;
};

// The grant's default withholding of a tranche in whole shares (halves away from zero); zero when
// the percent or the count gives no usable number.
[[nodiscard]] ledra::ShareQuantity defaultWithheldShares(double withholdingPct, ledra::ShareQuantity shares);

} // namespace quillfen
