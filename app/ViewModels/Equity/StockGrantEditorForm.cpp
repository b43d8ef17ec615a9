/*
 * Holds the logic behind a stock grant form: it fills the fields for a new or stored grant, words
 * the labels and schedule preview, and turns the typed texts back into a record to store. Numbers
 * stay as text until a reader parses them, so preview, checks and saving each read the same fields
 * again. saveRequest runs fieldProblem first and yields nothing when a field is refused or the
 * total is not above zero. When an edited grant's schedule is regenerated, preview and saving both
 * go through regeneratedKeepingVested, which keeps vested tranches and spreads the remaining
 * shares over later dates.
 */
#include "ViewModels/Equity/StockGrantEditorForm.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Equity/StockGrantService.h"
#include "ViewModels/Common/DecimalNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillfen {

namespace {

bool usesCliff(ledra::VestingSchedulePreset preset) {
    return preset == ledra::VestingSchedulePreset::cliff1YrThenQuarterly ||
           preset == ledra::VestingSchedulePreset::cliff1YrThenMonthly;
}

// Empty text counts as blank too, since all_of holds for an empty range. Only spaces and tabs are
// looked for.
bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// Shares the remaining count out over the tranches in proportion to the shares the generator gave
// them: each gets what the running total has earned by its end less what the ones before took, in
// whole shares when the count is whole; the last takes the rest, so the sum is exact.
void shareOut(std::vector<ledra::VestingTranche>& tranches, ledra::ShareQuantity remaining) {
    // The sums are 128 bits wide because units * weightSoFar multiplies two raw share counts, and
    // that product can exceed 64 bits.
    __int128 weightTotal = 0;
    for (const auto& tranche : tranches)
        weightTotal += tranche.shares.rawValue();
    // For a whole count the arithmetic runs in whole shares, otherwise in the smallest raw step.
    // Ten shares over three equal weights give running totals of 3 and 6, so the tranches get 3, 3
    // and the remaining 4.
    const std::int64_t unit =
        remaining.rawValue() % ledra::ShareQuantity::kScale == 0 ? ledra::ShareQuantity::kScale : 1;
    const __int128 units = remaining.rawValue() / unit;
    __int128 earnedBefore = 0;
    __int128 weightSoFar = 0;
    std::int64_t given = 0;
    for (size_t index = 0; index < tranches.size(); ++index) {
        std::int64_t shares = 0;
        // With no positive weight to divide by, the earlier tranches get zero and the last one
        // takes everything. This test also keeps the division below from dividing by zero.
        if (index + 1 == tranches.size() || weightTotal <= 0) {
            shares = index + 1 == tranches.size() ? remaining.rawValue() - given : 0;
        } else {
            weightSoFar += tranches[index].shares.rawValue();
            // The running total is rounded down, not each tranche's own share, so rounding losses
            // don't pile up: a fraction dropped here is picked up by a later tranche.
            const __int128 earned = units * weightSoFar / weightTotal;
            shares = static_cast<std::int64_t>((earned - earnedBefore) * unit);
            earnedBefore = earned;
        }
        given += shares;
        tranches[index].shares = ledra::ShareQuantity::fromRaw(shares);
    }
}

} // namespace

// to_chars writes the shortest text that reads back as the same double, whatever the locale. A
// whole 22 comes out as "22" and gains ".0"; text in exponent form is returned untouched, without
// passing through numberFieldText.
QString withholdingPercentText(double percent) {
    if (!std::isfinite(percent))
        return QStringLiteral("22.0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text.contains(u'e') ? text : numberFieldText(text);
}

// Blank text means the default rate, while text that does not read gives none, so callers can tell
// the two apart.
std::optional<double> readWithholdingPercent(const QString& text) {
    if (text.trimmed().isEmpty())
        return kDefaultWithholdingPct;
    return readTypedRate(text);
}

// The first account in the list is preselected; without accounts the destination keeps its initial
// value.
StockGrantEditorForm StockGrantEditorForm::forNewGrant(const std::vector<ledra::AccountSummary>& accounts,
                                                       const ledra::LocalDate& today) {
    StockGrantEditorForm form;
    form.grantDate = today;
    if (!accounts.empty())
        form.destinationAccountId = accounts.front().account.id;
    return form;
}

// Besides filling the fields, this keeps the whole grant and its tranches. saveRequest later takes
// from them what the form does not edit, such as the id, security id and creation time, and
// regeneration takes the vested tranches.
StockGrantEditorForm StockGrantEditorForm::forEditing(const ledra::StockGrantSummary& summary) {
    const ledra::StockGrant& grant = summary.grant;
    StockGrantEditorForm form;
    form.name = grant.name;
    form.employerName = grant.employerName;
    form.awardType = grant.awardType;
    form.symbol = grant.symbol;
    form.isPrivateCompany = grant.isPrivateCompany;
    form.manualPriceText = grant.manualSharePrice ? fieldText(*grant.manualSharePrice) : QString();
    form.strikePriceText = grant.strikePrice.isZero() ? QStringLiteral("0") : fieldText(grant.strikePrice);
    form.grantDate = grant.grantDate;
    form.totalSharesText = fieldText(grant.totalShares);
    form.vestingMonths = grant.vestingMonths;
    form.cliffMonths = grant.cliffMonths;
    form.schedulePreset = grant.schedulePreset;
    form.withholdingPctText = withholdingPercentText(grant.defaultWithholdingPct);
    form.filed83b = grant.filed83bElection;
    form.destinationAccountId = grant.destinationAccountId;
    form.notes = grant.notes.value_or(QString());
    form.existing = grant;
    form.existingTranches = summary.tranches;
    return form;
}

QString StockGrantEditorForm::title() const {
    return isEditing() ? QStringLiteral("Edit Stock Grant") : QStringLiteral("Add Employer Stock Grant");
}

QString StockGrantEditorForm::primaryLabel() const {
    return isEditing() ? QStringLiteral("Save Changes") : QStringLiteral("Create Grant");
}

QString StockGrantEditorForm::manualPriceLabel() const {
    return isPrivateCompany ? QStringLiteral("Current 409A / Preferred Share Price ($)")
                            : QStringLiteral("Optional Manual Price Override ($)");
}

bool StockGrantEditorForm::showsStrikePrice() const { return ledra::usesStrikePrice(awardType); }

bool StockGrantEditorForm::showsFiled83b() const {
    return isPrivateCompany || awardType == ledra::StockAwardType::restrictedStock ||
           awardType == ledra::StockAwardType::iso;
}

bool StockGrantEditorForm::showsCliff() const { return usesCliff(schedulePreset); }

QString StockGrantEditorForm::durationLabel() const {
    return QStringLiteral("Duration: ") + QString::number(vestingMonths) + QStringLiteral(" mo");
}

// A cliff below one month is shown as 12, the same substitution saveRequest makes when it stores a
// cliff preset.
QString StockGrantEditorForm::cliffLabel() const {
    return QStringLiteral("Cliff Period: ") + countedNoun(cliffMonths < 1 ? 12 : cliffMonths, QStringLiteral("month"));
}

// The upper end follows the vesting length up to 36 but stays at 3 or more, so the range is not
// inverted: 48 months give 3 to 36, 24 give 3 to 24, and 2 give 3 to 3.
std::pair<int, int> StockGrantEditorForm::cliffRange() const {
    const auto upper = std::max<std::int64_t>(3, std::min<std::int64_t>(vestingMonths, 36));
    return {3, static_cast<int>(upper)};
}

std::vector<ledra::VestingTranche> StockGrantEditorForm::previewTranches() const {
    // A total that does not read is previewed as zero shares, so the preview can run while the
    // user is still typing.
    const auto total = readTypedShares(totalSharesText).value_or(ledra::ShareQuantity::zero());
    // An edited grant's regenerate keeps its recorded vests, and the preview shows what will be stored.
    if (existing)
        return regeneratedKeepingVested(existingTranches, existing->id, total, grantDate, vestingMonths, cliffMonths,
                                        schedulePreset);
    return ledra::StockGrantService::generateTranches(QStringLiteral("preview"), total, grantDate, vestingMonths,
                                                      cliffMonths, schedulePreset, true);
}

// Editing without regeneration shows no line, because the stored tranches stay as they are. The
// empty check must come before front() and back() are used.
std::optional<QString> StockGrantEditorForm::previewLine() const {
    if (isEditing() && !regenerateSchedule)
        return std::nullopt;
    const auto tranches = previewTranches();
    if (tranches.empty())
        return std::nullopt;
    const auto& first = tranches.front();
    const auto& last = tranches.back();
    return QStringLiteral("Preview: ") + countedNoun(static_cast<qint64>(tranches.size()), QStringLiteral("tranche")) +
           QStringLiteral(" \u2014 first vest ") + first.vestDate.formattedShort() + QStringLiteral(" (") +
           first.shares.formattedWithUnit() + QStringLiteral("), final vest ") + last.vestDate.formattedShort() +
           QStringLiteral(" (") + last.shares.formattedWithUnit() + QStringLiteral(").");
}

bool StockGrantEditorForm::canSave() const {
    if (isBlank(name))
        return false;
    const auto total = readTypedShares(totalSharesText);
    return total && total->isPositive();
}

// Returns only the first problem, in the order price, strike price, withholding. The strike text
// is checked only while its field is shown, so leftover text in a hidden field cannot block
// saving.
std::optional<QString> StockGrantEditorForm::fieldProblem() const {
    // Worded as the other sheets word a refused field; the field itself shows why in red.
    const auto named = [](const QString& what, const QString& problem) -> std::optional<QString> {
        if (problem.isEmpty())
            return std::nullopt;
        return QStringLiteral("Please enter a valid ") + what + QStringLiteral(".");
    };
    if (auto problem = named(isPrivateCompany ? QStringLiteral("share price") : QStringLiteral("manual price"),
                             typedAmountProblem(manualPriceText)))
        return problem;
    if (showsStrikePrice())
        if (auto problem = named(QStringLiteral("strike price"), typedAmountProblem(strikePriceText)))
            return problem;
    return named(QStringLiteral("tax withholding"), typedRateProblem(withholdingPctText));
}

std::optional<StockGrantEditorForm::SaveRequest>
StockGrantEditorForm::saveRequest(const ledra::LocalDate& today, const QDateTime& now, const QString& newId) const {
    if (fieldProblem())
        return std::nullopt;
    // Without a regenerate the stored total stands: the tranches it was cut into are kept.
    const auto typedTotal = readTypedShares(totalSharesText);
    // The typed total must read and be above zero even when the stored total is used below.
    if (!typedTotal || !typedTotal->isPositive())
        return std::nullopt;
    // existing is dereferenced here without a check, so totalIsEditable() may be false only while
    // a grant is being edited.
    const ledra::ShareQuantity total = totalIsEditable() ? *typedTotal : existing->totalShares;

    std::optional<ledra::MoneyAmount> manualPrice;
    // The sign is dropped: a typed -5 is stored as 5. Text that gives no amount leaves the manual
    // price unset.
    if (const auto parsed = readTypedAmount(manualPriceText))
        manualPrice = parsed->magnitude();
    std::optional<ledra::LocalDate> manualPriceDate;
    if (manualPrice) {
        // The price date moves to today only when the price changes or had no date. Saving again
        // at an unchanged 12.50 keeps the old date; changing it to 13 sets today's.
        const bool unchanged = existing && existing->manualSharePrice == manualPrice && existing->manualPriceDate;
        manualPriceDate = unchanged ? existing->manualPriceDate : std::optional<ledra::LocalDate>(today);
    } else if (existing) {
        manualPriceDate = existing->manualPriceDate;
    }
    ledra::MoneyAmount strike =
        readTypedAmount(strikePriceText).value_or(ledra::MoneyAmount::zero()).magnitude();
    // Clears a strike typed before the award type was switched to one without a strike price.
    if (!ledra::usesStrikePrice(awardType))
        strike = ledra::MoneyAmount::zero();
    const QString id = existing ? existing->id : newId;
    // canSave refuses a blank name, but this method does not rely on that: a blank name becomes
    // the upper-cased symbol followed by the award type's short label.
    const QString storedName =
        isBlank(name) ? symbol.toUpper() + QLatin1Char(' ') + ledra::shortLabel(awardType) : name;
    // Presets without a cliff store 0, whatever cliffMonths still holds from an earlier choice.
    const std::int64_t cliff = usesCliff(schedulePreset) ? (cliffMonths >= 1 ? cliffMonths : 12) : 0;

    SaveRequest request;
    request.grant = ledra::StockGrant::make(
        id, storedName, employerName, awardType, symbol, existing ? existing->securityId : std::nullopt,
        isPrivateCompany, manualPrice, manualPriceDate, strike, grantDate, total, vestingMonths, cliff, schedulePreset,
        readWithholdingPercent(withholdingPctText).value_or(kDefaultWithholdingPct), filed83b, destinationAccountId,
        notes.isEmpty() ? std::nullopt : std::optional<QString>(notes), existing ? existing->createdAt : now, now);
    // The record trims the name and upper-cases the symbol; the message keeps them as typed.
    if (!existing) {
        request.tranches = ledra::StockGrantService::generateTranches(id, total, grantDate, vestingMonths, cliff,
                                                                      schedulePreset, true);
        request.message = QStringLiteral("Added ") + storedName + QStringLiteral(" (") + symbol + QStringLiteral(")");
    } else {
        // Without regeneration tranches is not assigned, and only the grant's own fields change.
        if (regenerateSchedule)
            request.tranches =
                regeneratedKeepingVested(existingTranches, id, total, grantDate, vestingMonths, cliff, schedulePreset);
        request.message = QStringLiteral("Updated ") + storedName;
    }
    return request;
}

// Vested tranches are copied unchanged and the rest of the stored ones are dropped. A fresh
// schedule supplies the later dates, and its share counts serve only as weights for dividing what
// is left.
std::vector<ledra::VestingTranche>
StockGrantEditorForm::regeneratedKeepingVested(const std::vector<ledra::VestingTranche>& stored, const QString& grantId,
                                               ledra::ShareQuantity totalShares, const ledra::LocalDate& grantDate,
                                               std::int64_t vestingMonths, std::int64_t cliffMonths,
                                               ledra::VestingSchedulePreset preset) {
    std::vector<ledra::VestingTranche> result;
    ledra::ShareQuantity vestedShares;
    std::optional<ledra::LocalDate> lastVested;
    for (const auto& tranche : stored)
        if (tranche.status == ledra::VestingTrancheStatus::vested) {
            result.push_back(tranche);
            vestedShares += tranche.shares;
            // The latest date is found by comparison, so the stored tranches need not be in date
            // order.
            if (!lastVested || *lastVested < tranche.vestDate)
                lastVested = tranche.vestDate;
        }
    const ledra::ShareQuantity total = totalShares.magnitude();
    auto schedule =
        ledra::StockGrantService::generateTranches(grantId, total, grantDate, vestingMonths, cliffMonths, preset, true);
    if (!lastVested)
        return schedule;
    // Once the vested shares reach or exceed the total, nothing is left to schedule and only the
    // vested tranches are returned. This also keeps the subtraction below above zero.
    if (!(vestedShares < total))
        return result;
    const ledra::ShareQuantity remaining = total - vestedShares;
    std::vector<ledra::VestingTranche> later;
    // Dates on or before the last vest are dropped and their shares move to the later ones. With
    // 400 in total, 150 vested and two later tranches of 100 each, the remaining 250 become 125
    // and 125.
    for (auto& tranche : schedule)
        if (*lastVested < tranche.vestDate)
            later.push_back(std::move(tranche));
    // An empty later means nothing was moved out of schedule, so its last tranche is still intact
    // to copy.
    if (later.empty()) {
        // Every date of the new schedule is already past the vests: the rest vests at its end.
        ledra::VestingTranche rest = schedule.empty()
                                         ? ledra::VestingTranche::make(ledra::newRecordId(), grantId, 1, grantDate,
                                                                       remaining, ledra::VestingTrancheStatus::unvested,
                                                                       std::nullopt, {}, {}, std::nullopt, std::nullopt)
                                         : schedule.back();
        // Keeps the remainder from vesting before the latest recorded vest.
        rest.vestDate = std::max(rest.vestDate, *lastVested);
        rest.shares = remaining;
        later.push_back(std::move(rest));
    } else {
        shareOut(later, remaining);
    }
    // Vested tranches come first and the new ones follow, none dated before the last vest.
    for (auto& tranche : later)
        result.push_back(std::move(tranche));
    return result;
}

} // namespace quillfen
