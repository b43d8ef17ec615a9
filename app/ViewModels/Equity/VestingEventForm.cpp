/*
 * Fills the vest form from a grant and a tranche, then derives the preview, the confirmation and
 * the call arguments from its current fields, caching nothing. fmvPrice and withheldShares read
 * the typed text, and the net, basis and value figures build on them. Unreadable text counts as
 * zero in those numbers, so withheldProblem is what tells a bad share count from a blank one, and
 * the withheld and net previews ask it first.
 */
#include "ViewModels/Equity/VestingEventForm.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Equity/StockAwardType.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");

// Multiplying a large typed price by the shares can overflow; the preview then shows a dash and
// the exception does not reach the caller.
QString valueText(ledra::ShareQuantity shares, ledra::MoneyAmount price) {
    try {
        return shares.marketValue(price).formatted(kUSD);
    } catch (const std::overflow_error&) {
        return QStringLiteral("\u2014");
    }
}

} // namespace

ledra::ShareQuantity defaultWithheldShares(double withholdingPct, ledra::ShareQuantity shares) {
    // The raw value counts hundred-millionths of a share. For 22% of 12.5 shares, 0.22 ×
    // 1,250,000,000 / 100,000,000 is 2.75, which rounds to 3. The range check must come before the
    // cast to an integer, which is undefined for NaN or a value too large.
    const double whole = std::round(withholdingPct / 100.0 * static_cast<double>(shares.rawValue()) / 100'000'000.0);
    // A count past the share type's range is no usable default.
    if (!std::isfinite(whole) || std::fabs(whole) > 9.0e10)
        return ledra::ShareQuantity::zero();
    return ledra::ShareQuantity::wholeShares(static_cast<std::int64_t>(whole));
}

VestingEventForm VestingEventForm::load(const ledra::StockGrantSummary& grant, const ledra::VestingTranche& tranche,
                                        const std::vector<ledra::AccountSummary>& accounts) {
    VestingEventForm form;
    form.grant = grant;
    form.tranche = tranche;
    form.vestDate = tranche.vestDate;
    // Without a positive price the field stays blank, so canRecord() is false until one is typed.
    if (grant.currentSharePrice.isPositive())
        form.fmvPriceText = fieldText(grant.currentSharePrice);
    form.sharesWithheldText =
        fieldText(defaultWithheldShares(grant.grant.defaultWithholdingPct, tranche.shares));
    const auto offered = [&](const QString& id) {
        return std::any_of(accounts.begin(), accounts.end(),
                           [&](const ledra::AccountSummary& summary) { return summary.account.id == id; });
    };
    if (grant.grant.destinationAccountId && offered(*grant.grant.destinationAccountId))
        form.destinationAccountId = *grant.grant.destinationAccountId;
    else if (!accounts.empty())
        form.destinationAccountId = accounts.front().account.id;
    // This must follow the choice of account, because it reads the chosen id. A private company's
    // grant starts with the deposit off but keeps the account filled in.
    form.depositToBrokerage = !form.destinationAccountId.isEmpty() && !grant.grant.isPrivateCompany;
    return form;
}

QString VestingEventForm::title() const {
    return QStringLiteral("Record Vesting \u2014 Tranche #") + QString::number(tranche.trancheNumber);
}

QString VestingEventForm::subtitle() const {
    return grant.grant.name + QStringLiteral(" (") + grant.grant.symbol + QStringLiteral(") \u2022 ") +
           tranche.shares.formattedWithUnit();
}

ledra::MoneyAmount VestingEventForm::fmvPrice() const {
    // A typed minus sign is ignored, and blank or unreadable text becomes zero, which canRecord()
    // refuses.
    return readTypedAmount(fmvPriceText).value_or(ledra::MoneyAmount::zero()).magnitude();
}

ledra::ShareQuantity VestingEventForm::withheldShares() const {
    const auto typed = readTypedShares(sharesWithheldText).value_or(ledra::ShareQuantity::zero());
    // Typing 40 against a tranche of 25 withholds 25 and leaves a net of zero.
    return std::min(typed.magnitude(), tranche.shares.magnitude());
}

ledra::ShareQuantity VestingEventForm::netShares() const {
    const ledra::ShareQuantity net = tranche.shares - withheldShares();
    return net.isNegative() ? ledra::ShareQuantity::zero() : net;
}

ledra::MoneyAmount VestingEventForm::basisPrice() const {
    const ledra::MoneyAmount fmv = fmvPrice();
    if (ledra::usesStrikePrice(grant.grant.awardType))
        return std::max(fmv, grant.grant.strikePrice.magnitude());
    return fmv;
}

QString VestingEventForm::grossValueText() const { return valueText(tranche.shares, fmvPrice()); }

std::optional<QString> VestingEventForm::withheldProblem() const {
    // Both readers must accept the text, since it may pass as a number and still not read as a
    // share count. Blank text passes and counts as zero.
    if (typedNumberProblem(sharesWithheldText).isEmpty() &&
        (sharesWithheldText.trimmed().isEmpty() || readTypedShares(sharesWithheldText)))
        return std::nullopt;
    return QStringLiteral("Please enter a valid number of withheld shares.");
}

QString VestingEventForm::withheldValueText() const {
    if (withheldProblem())
        return QStringLiteral("\u2014");
    return valueText(withheldShares(), fmvPrice());
}

QString VestingEventForm::netLine() const {
    if (withheldProblem())
        return QStringLiteral("\u2014");
    return netShares().formattedWithUnit() + QStringLiteral(" @ ") + basisPrice().formatted(kUSD, false, true) +
           QStringLiteral(" basis");
}

std::optional<QString> VestingEventForm::destinationForCall() const {
    if (!depositToBrokerage)
        return std::nullopt;
    // An empty id is passed on as it is; depositsForCall() is what turns the deposit off in that
    // case.
    return destinationAccountId;
}

std::optional<QString> VestingEventForm::notesForCall() const {
    // Only truly empty notes become none; notes made of spaces are passed on as typed.
    if (notes.isEmpty())
        return std::nullopt;
    return notes;
}

QString VestingEventForm::message() const {
    return QStringLiteral("Recorded vest of ") + netShares().formattedWithUnit() + QStringLiteral(" net ") +
           grant.grant.symbol;
}

} // namespace quillfen
