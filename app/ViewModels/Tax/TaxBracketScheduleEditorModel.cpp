/*
 * Turns a stored bracket schedule into editable texts and back. The constructor fills the texts
 * from the schedule, build() checks and reads them without changing the model, and save() hands a
 * built schedule to the tax service. restoreDefault() bypasses the texts and asks the service to
 * reset the schedule's year and filing status. When a save or reset fails, the sentence goes into
 * m_error and the typed texts stay as they are, so the user can correct them and try again.
 */
#include "ViewModels/Tax/TaxBracketScheduleEditorModel.h"

#include "Models/Tax/TaxFilingStatus.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QDateTime>

#include <charconv>

namespace quillfen {

using ledra::MoneyAmount;

// A tier without an upper bound becomes a top row with an empty bound text; build() turns it back
// into a tier without a bound.
TaxBracketScheduleEditorModel::TaxBracketScheduleEditorModel(ledra::TaxBracketSchedule schedule)
    : m_schedule(std::move(schedule)) {
    standardDeductionText = fieldText(m_schedule.standardDeduction);
    saltCapText = fieldText(m_schedule.saltCap);
    for (const auto& tier : m_schedule.decodedBrackets())
        rows.push_back({rateText(tier.ratePct), tier.upperBound ? fieldText(*tier.upperBound) : QString(),
                        !tier.upperBound.has_value()});
}

QString TaxBracketScheduleEditorModel::title() const {
    return QStringLiteral("Edit ") + QString::number(m_schedule.taxYear) + QStringLiteral(" Tax Brackets — ") +
           ledra::displayName(m_schedule.filingStatus);
}

QString TaxBracketScheduleEditorModel::rateText(double ratePct) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ratePct);
    if (result.ec != std::errc())
        return QString();
    // std::to_chars writes no terminating null, so the length comes from the end pointer: 12.5
    // gives four characters.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

TaxBracketScheduleEditorModel::Built TaxBracketScheduleEditorModel::build() const {
    const auto deduction = readTypedAmount(standardDeductionText);
    const auto cap = readTypedAmount(saltCapText);
    if (!deduction || !cap)
        return {std::nullopt, QStringLiteral("Please enter valid dollar amounts for Standard Deduction and SALT Cap.")};
    std::vector<ledra::TaxBracketTier> tiers;
    std::optional<MoneyAmount> previousBound;
    for (const Row& row : rows) {
        // "nan", "inf" and hexadecimal are not percentages.
        const auto rate = readDecimalNumber(row.rateText);
        if (!rate || *rate < 0 || *rate > 90)
            return {std::nullopt, QStringLiteral("Each bracket rate must be a valid percentage (0–90).")};
        // The bound text of a top row is not read, so leftover text there cannot cause a refusal.
        if (row.isTopBracket) {
            tiers.push_back({*rate, std::nullopt});
            continue;
        }
        const auto bound = readTypedAmount(row.upperBoundText);
        // The sign is dropped before the test: an amount of -11000 counts as 11000, while zero is
        // refused.
        if (!bound || !bound->magnitude().isPositive())
            return {std::nullopt, QStringLiteral("Each non-top bracket needs a positive upper taxable income bound.")};
        const MoneyAmount upper = bound->magnitude();
        // An equal bound is refused too, as it would leave an empty bracket: after 11000, another
        // 11000 fails and 11000.01 passes.
        if (previousBound && upper <= *previousBound)
            return {std::nullopt, QStringLiteral("Each bracket's upper bound must be above the one before it.")};
        previousBound = upper;
        tiers.push_back({*rate, upper});
    }
    // Year, filing status and capital gains brackets are not edited here and come from the
    // schedule the editor was opened with.
    return {ledra::TaxBracketSchedule::make(
                std::nullopt, m_schedule.taxYear, m_schedule.filingStatus, deduction->magnitude(), cap->magnitude(),
                tiers, m_schedule.decodedCapitalGainsBrackets(), true, QDateTime::currentDateTimeUtc()),
            std::nullopt};
}

std::optional<QString> TaxBracketScheduleEditorModel::save(ledra::TaxIntelligenceService& service) {
    Built built = build();
    if (!built.schedule) {
        m_error = built.error;
        return std::nullopt;
    }
    // The tax package error carries its own sentence, so it is caught ahead of the general
    // handler.
    try {
        (void)service.saveBracketSchedule(*built.schedule);
    } catch (const ledra::TaxIntelligenceService::TaxPackageError& error) {
        m_error = error.errorDescription();
        return std::nullopt;
    } catch (const std::exception& error) {
        m_error = errorDescription(error);
        return std::nullopt;
    }
    return QStringLiteral("Saved custom ") + QString::number(m_schedule.taxYear) + u' ' +
           ledra::shortName(m_schedule.filingStatus) + QStringLiteral(" tax brackets");
}

std::optional<QString> TaxBracketScheduleEditorModel::restoreDefault(ledra::TaxIntelligenceService& service) {
    try {
        // The rows and m_schedule are not reloaded, so this model still holds the earlier texts
        // afterwards.
        service.resetBracketScheduleToDefault(m_schedule.taxYear, m_schedule.filingStatus);
    } catch (const std::exception& error) {
        m_error = errorDescription(error);
        return std::nullopt;
    }
    return QStringLiteral("Restored IRS default brackets for ") + QString::number(m_schedule.taxYear);
}

} // namespace quillfen
