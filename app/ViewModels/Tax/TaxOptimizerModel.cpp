/*
 * Turns the typed deductions, contributions and slider positions of one tax year into an
 * optimization analysis, and writes groups of them back to that year's profile. A new summary
 * refills the text fields, lowers the sliders to the room left under the contribution limits and
 * recomputes; edits that affect the figures end in the same recomputation and in changed(). Saves
 * start from a copy of the summary's profile and leave the summary itself alone, so stored values
 * show here once setSummary() is called again. Exceptions from the tax hub and from package
 * decoding are turned into error sentences.
 */
#include "ViewModels/Tax/TaxOptimizerModel.h"

#include "App/AppState.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/Utf8FileWriter.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::TaxIntelligenceService;

namespace {

// Raw units are ten-thousandths of a dollar: a raw value of 12345000 becomes 1234.5.
double dollars(MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / 10000.0; }
// Zero becomes a blank field, and blank text counts as zero again in typedMagnitude().
QString editText(MoneyAmount amount) { return amount.isZero() ? QString() : fieldText(amount); }
// The sign is dropped, and text that gives no amount counts as zero. Code that must not mistake
// bad text for zero therefore checks it first, as recomputeAnalysis() and the saves do.
MoneyAmount typedMagnitude(const QString& text) {
    return readTypedAmount(text).value_or(MoneyAmount::zero()).magnitude();
}

} // namespace

TaxOptimizerModel::TaxOptimizerModel(AppState& state, ledra::LedraVault& vault, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault) {}

void TaxOptimizerModel::setSummary(const ledra::TaxYearComputedSummary& summary) {
    m_summary = summary;
    syncFromSummaryAndRecompute();
}

// Overwrites whatever was typed with the profile's values, while the age switch and the sliders
// carry over from the previous summary. The order matters: room depends on the already-contributed
// texts and the two-earner switch, so both are set before the sliders are clamped, and the
// analysis comes last because it reads all of them.
void TaxOptimizerModel::syncFromSummaryAndRecompute() {
    const ledra::TaxYearProfile& p = m_summary.profile;
    m_charitable = editText(p.charitableContributions);
    m_medical = editText(p.medicalExpenses);
    m_otherItemized = editText(p.otherItemizedDeductions);
    m_stateRate = shownDecimal(p.usableStateRatePct(), 2);
    // A stored 401(k) amount above zero wins; otherwise the sum found on the year's forms is
    // filled in. If that sum is then saved as the baseline, it becomes the stored amount and takes
    // precedence from then on.
    m_already[index(Plan::workplace401k)] =
        editText(p.preTaxRetirement401k.isPositive() ? p.preTaxRetirement401k : detectedPreTax());
    m_already[index(Plan::hsa)] = editText(p.preTaxHSA);
    m_already[index(Plan::ira)] = editText(p.traditionalIRA);
    m_twoEarners = p.filingStatus == ledra::TaxFilingStatus::marriedFilingJointly;
    clampSlidersToRemainingRoom();
    recomputeAnalysis();
}

bool TaxOptimizerModel::alreadyReads(Plan plan) const { return typedAmountProblem(m_already[index(plan)]).isEmpty(); }

// The fields are checked in the order listed, so only the first problem is reported. The state
// rate is left out because its text is not an input of the analysis.
std::optional<QString> TaxOptimizerModel::unreadableInput() const {
    const std::pair<const QString*, const char*> fields[] = {
        {&m_charitable, "Charitable Giving"},
        {&m_medical, "Total Medical Expenses"},
        {&m_otherItemized, "Other Itemized"},
        {&m_already[index(Plan::workplace401k)], "401(k) already contributed"},
        {&m_already[index(Plan::hsa)], "HSA already contributed"},
        {&m_already[index(Plan::ira)], "IRA already contributed"},
    };
    for (const auto& [text, name] : fields)
        if (const QString problem = typedAmountProblem(*text); !problem.isEmpty())
            return QLatin1String(name) + QStringLiteral(": ") + problem;
    return std::nullopt;
}

// Each path through here emits changed() once, so setters that call this need not signal
// themselves. Analysis and error are never both set: success clears the error, failure clears the
// analysis.
void TaxOptimizerModel::recomputeAnalysis() {
    // A field that does not read is never taken as zero: the figures wait for it.
    if (unreadableInput()) {
        m_analysis.reset();
        // An error from an earlier computation would no longer describe the present input, so it
        // goes too.
        m_analysisError.reset();
        Q_EMIT changed();
        return;
    }
    try {
        m_analysis = m_vault.taxHub().computeOptimizationAnalysis(
            m_summary.taxYear, totalExtraPreTax(), typedMagnitude(m_charitable), typedMagnitude(m_medical),
            typedMagnitude(m_otherItemized));
        m_analysisError.reset();
    } catch (const std::exception& error) {
        m_analysis.reset();
        m_analysisError = errorDescription(error);
    }
    Q_EMIT changed();
}

// Only ever lowers a slider. If room shrinks from 3000 to 1000 and grows back, a slider that stood
// at 2000 stays at 1000.
void TaxOptimizerModel::clampSlidersToRemainingRoom() {
    for (const Plan plan : kPlans)
        m_extra[index(plan)] = std::min(m_extra[index(plan)], remainingRoom(plan));
}

// Unchanged text returns early, so a widget that writes the same text back in answer to changed()
// does not start another round.
void TaxOptimizerModel::setCharitableText(const QString& text) {
    if (text == m_charitable)
        return;
    m_charitable = text;
    recomputeAnalysis();
}

void TaxOptimizerModel::setMedicalText(const QString& text) {
    if (text == m_medical)
        return;
    m_medical = text;
    recomputeAnalysis();
}

void TaxOptimizerModel::setOtherItemizedText(const QString& text) {
    if (text == m_otherItemized)
        return;
    m_otherItemized = text;
    recomputeAnalysis();
}

// The text decides how much room its plan has left, so the sliders are clamped before the analysis
// reads them.
void TaxOptimizerModel::setAlreadyText(Plan plan, const QString& text) {
    if (text == m_already[index(plan)])
        return;
    m_already[index(plan)] = text;
    clampSlidersToRemainingRoom();
    recomputeAnalysis();
}

void TaxOptimizerModel::setTwoEarnersHousehold(bool on) {
    if (on == m_twoEarners)
        return;
    m_twoEarners = on;
    clampSlidersToRemainingRoom();
    recomputeAnalysis();
}

// The age switch feeds the contribution limits; turning it off can lower a cap below a slider's
// present value, hence the clamp.
void TaxOptimizerModel::setAge50Plus(bool on) {
    if (on == m_age50Plus)
        return;
    m_age50Plus = on;
    clampSlidersToRemainingRoom();
    recomputeAnalysis();
}

// Refuses NaN and infinities and raises negatives to zero, but sets no upper bound. A value above
// the room is stored as given and is cut down in totalExtraPreTax() or at the next clamp.
void TaxOptimizerModel::setExtra(Plan plan, double value) {
    if (!std::isfinite(value))
        return;
    value = std::max(0.0, value);
    if (value == m_extra[index(plan)])
        return;
    m_extra[index(plan)] = value;
    recomputeAnalysis();
}

// With a step of 250 and a room of 1200, 875 is 3.5 steps and settles at 1000, while 1150 rounds
// up to 1250 and is cut back to 1200. A step of zero or less turns snapping off and leaves only
// the bounds.
double TaxOptimizerModel::snappedSliderValue(double value, double step, double room) {
    if (!std::isfinite(value) || !std::isfinite(room) || room <= 0)
        return 0.0;
    // Tested before rounding, since a room of 1100 would otherwise round down to 1000 and its last
    // 100 dollars could not be chosen.
    if (value >= room)
        return room;
    const double snapped = step > 0 ? step * std::round(value / step) : value;
    return std::min(room, std::max(0.0, snapped));
}

void TaxOptimizerModel::moveSlider(Plan plan, double value) {
    setExtra(plan, snappedSliderValue(value, sliderStep(plan), remainingRoom(plan)));
}

// Has no check for unchanged values, so it recomputes and emits changed() even when the sliders
// are already at zero.
void TaxOptimizerModel::resetSliders() {
    m_extra = {0.0, 0.0, 0.0};
    recomputeAnalysis();
}

// Worked out afresh on each call from the summary and the two switches, so there is no cached
// limit to invalidate. The two-earner switch is passed on as the user left it, separately from the
// joint filing flag, which comes from the profile's status.
ledra::TaxContributionLimits TaxOptimizerModel::limits() const {
    const auto status = m_summary.profile.filingStatus;
    return TaxIntelligenceService::contributionLimits(
        m_summary.taxYear, status, m_twoEarners, status == ledra::TaxFilingStatus::marriedFilingJointly, m_age50Plus);
}

MoneyAmount TaxOptimizerModel::cap(Plan plan) const {
    const auto l = limits();
    switch (plan) {
    case Plan::workplace401k:
        return l.max401kHousehold;
    case Plan::hsa:
        return l.maxHSA;
    case Plan::ira:
        return l.maxIRAHousehold;
    }
    // Reached only by a value outside the enumeration; the switch covers each named plan.
    return {};
}

double TaxOptimizerModel::alreadyDollars(Plan plan) const { return dollars(typedMagnitude(m_already[index(plan)])); }

// With a cap of 7000 and 7500 already contributed the difference is -500, which becomes 0.
// Already-contributed text that does not read counts as zero here, so the whole cap shows as room.
double TaxOptimizerModel::remainingRoom(Plan plan) const {
    return std::max(0.0, dollars(cap(plan)) - alreadyDollars(plan));
}

// The room is applied again because setExtra() stores values without an upper bound. Rounding
// happens once, on the sum: 1000.4 and 500.4 give 1501, where rounding each first would give 1500.
MoneyAmount TaxOptimizerModel::totalExtraPreTax() const {
    double total = 0;
    for (const Plan plan : kPlans)
        total += std::min(m_extra[index(plan)], remainingRoom(plan));
    return MoneyAmount::dollars(static_cast<std::int64_t>(std::round(total)));
}

MoneyAmount TaxOptimizerModel::detectedPreTax() const {
    MoneyAmount total;
    for (const auto& form : m_summary.forms)
        total += form.preTaxContributions;
    return total;
}

// The common end of the profile saves. The success toast is shown only after the hub call returns
// without throwing; on failure the error is set and the typed fields stay as they are.
bool TaxOptimizerModel::saveProfile(const ledra::TaxYearProfile& profile, const QString& toast) {
    try {
        (void)m_vault.taxHub().saveProfile(profile);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return false;
    }
    m_state.showToast(toast, false);
    return true;
}

// Only the status differs from the summary's profile, so deductions or contributions typed but not
// yet saved are not stored along with it.
bool TaxOptimizerModel::applyFilingStatus(ledra::TaxFilingStatus status) {
    ledra::TaxYearProfile profile = m_summary.profile;
    profile.filingStatus = status;
    return saveProfile(profile, QStringLiteral("Switched ") + QString::number(m_summary.taxYear) +
                                    QStringLiteral(" filing status to ") + ledra::displayName(status));
}

bool TaxOptimizerModel::refusesUnreadable(std::initializer_list<std::pair<const QString*, const char*>> fields) {
    for (const auto& [text, what] : fields) {
        // The state rate is recognised by the address of its member, not by its text. A caller
        // must pass &m_stateRate itself; a pointer to a copy would be checked as an amount.
        const bool isRate = text == &m_stateRate;
        if ((isRate ? typedRateProblem(*text) : typedAmountProblem(*text)).isEmpty())
            continue;
        m_state.setErrorMessage(QStringLiteral("Please enter a valid %1.").arg(QLatin1String(what)));
        return true;
    }
    return false;
}

// Stores the deductions and the rate only; edited contributions wait for
// saveContributedBaseline(). A rate that reads is held between 0 and 20 percent, so 25 is stored
// as 20.
bool TaxOptimizerModel::saveProfileEdits() {
    // Text that does not read is refused, never stored as zero nor silently left at the stored rate.
    if (refusesUnreadable({{&m_charitable, "charitable contributions amount"},
                           {&m_medical, "medical expenses amount"},
                           {&m_otherItemized, "other itemized deductions amount"},
                           {&m_stateRate, "state tax rate"}}))
        return false;
    ledra::TaxYearProfile profile = m_summary.profile;
    profile.charitableContributions = typedMagnitude(m_charitable);
    profile.medicalExpenses = typedMagnitude(m_medical);
    profile.otherItemizedDeductions = typedMagnitude(m_otherItemized);
    // "nan", "inf" and hexadecimal are not rates: the stored rate stays.
    if (const auto rate = readTypedRate(m_stateRate))
        profile.effectiveStateRatePct = std::clamp(*rate, 0.0, 20.0);
    return saveProfile(profile, QStringLiteral("Saved ") + QString::number(m_summary.taxYear) +
                                    QStringLiteral(" tax profile deductions & state rate"));
}

// The counterpart for the three contribution fields, leaving the deductions and the rate as the
// summary has them. A blank field is stored as zero.
bool TaxOptimizerModel::saveContributedBaseline() {
    if (refusesUnreadable({{&m_already[index(Plan::workplace401k)], "401(k) amount"},
                           {&m_already[index(Plan::hsa)], "HSA amount"},
                           {&m_already[index(Plan::ira)], "IRA amount"}}))
        return false;
    ledra::TaxYearProfile profile = m_summary.profile;
    profile.preTaxRetirement401k = typedMagnitude(m_already[index(Plan::workplace401k)]);
    profile.preTaxHSA = typedMagnitude(m_already[index(Plan::hsa)]);
    profile.traditionalIRA = typedMagnitude(m_already[index(Plan::ira)]);
    return saveProfile(profile, QStringLiteral("Saved ") + QString::number(m_summary.taxYear) +
                                    QStringLiteral(" retirement & HSA baseline"));
}

bool TaxOptimizerModel::resetBracketsToDefault() {
    // Year and filing status come from the schedule in the summary, so the reset applies to the
    // brackets that summary carries.
    const auto& schedule = m_summary.schedule;
    try {
        m_vault.taxHub().resetBracketScheduleToDefault(schedule.taxYear, schedule.filingStatus);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return false;
    }
    m_state.showToast(QStringLiteral("Restored default ") + QString::number(schedule.taxYear) +
                          QStringLiteral(" IRS brackets"),
                      false);
    return true;
}

// Only decodes: nothing is stored here, and the caller decides what to do with the package. Both
// handlers use the same opening words, but a package error supplies its own description.
std::optional<ledra::TaxTableUpdatePackage> TaxOptimizerModel::loadPackage(const QByteArray& bytes) {
    try {
        return TaxIntelligenceService::decodeUpdatePackage(bytes);
    } catch (const TaxIntelligenceService::TaxPackageError& error) {
        m_state.setErrorMessage(QStringLiteral("Could not load tax update package: ") + error.errorDescription());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(QStringLiteral("Could not load tax update package: ") + errorDescription(error));
    }
    return std::nullopt;
}

// For 2025 this gives "IRS-Tax-Tables-2025". It has no suffix, so exportPackage() adds one if the
// name is kept.
QString TaxOptimizerModel::proposedExportName(std::int64_t year) {
    return QStringLiteral("IRS-Tax-Tables-") + QString::number(year);
}

std::optional<QString> TaxOptimizerModel::exportPackage(std::int64_t year, const QString& chosenPath) {
    QString path = chosenPath;
    // Any existing suffix is kept: "tables.json" stays as it is, while "tables" becomes
    // "tables.ledratax".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ledratax");
    const QString y = QString::number(year);
    // Failure can arrive in two ways, as an exception or as the sentence returned by the file
    // writer. Both end in an error message and no path.
    try {
        const QByteArray data = m_vault.taxHub().exportUpdatePackageData(
            {year}, y + QStringLiteral(" IRS Federal Tax Table Supplement"),
            QStringLiteral("IRS Revenue Procedure (") + y + u')',
            QStringLiteral("Standalone Quillfen Tax Update Package containing Standard Deduction, SALT Cap, Ordinary "
                           "Income Brackets, and Long-Term Capital Gains Brackets for all four filing statuses."));
        // Written whole or not at all.
        if (const std::optional<QString> failure = writeWholeFile(path, data)) {
            m_state.setErrorMessage(QStringLiteral("Could not export tax package: ") + *failure);
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        m_state.setErrorMessage(QStringLiteral("Could not export tax package: ") + errorDescription(error));
        return std::nullopt;
    }
    // Names the file from the completed path, so an added suffix shows in the toast.
    m_state.showToast(QStringLiteral("Exported ") + QFileInfo(path).fileName(), false);
    return path;
}

} // namespace quillfen
