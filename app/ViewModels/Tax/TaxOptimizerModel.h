#pragma once

#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxTableUpdatePackage.h"

#include <QObject>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The optimizer tab without its widgets: the profile deductions, state rate and contributions as
// typed, the three pre-tax sliders, and the analysis recomputed from them at every change. Saves go
// to the year's profile through the tax service and come back as a new summary, which refills
// the fields.
class TaxOptimizerModel : public QObject {
    Q_OBJECT

public:
    enum class Plan { workplace401k, hsa, ira };
    static constexpr std::array<Plan, 3> kPlans = {Plan::workplace401k, Plan::hsa, Plan::ira};

    TaxOptimizerModel(AppState& state, ledra::LedraVault& vault, QObject* parent = nullptr);

    // The year's summary from the hub: the fields are refilled from its profile and the analysis
    // recomputed.
    void setSummary(const ledra::TaxYearComputedSummary& summary);
    [[nodiscard]] const ledra::TaxYearComputedSummary& summary() const { return m_summary; }

    [[nodiscard]] const QString& charitableText() const { return m_charitable; }
    [[nodiscard]] const QString& medicalText() const { return m_medical; }
    [[nodiscard]] const QString& otherItemizedText() const { return m_otherItemized; }
    [[nodiscard]] const QString& stateRateText() const { return m_stateRate; }
    [[nodiscard]] const QString& alreadyText(Plan plan) const { return m_already[index(plan)]; }
    void setCharitableText(const QString& text);
    void setMedicalText(const QString& text);
    void setOtherItemizedText(const QString& text);
    // Recomputes nothing: the rate counts once saved.
    void setStateRateText(const QString& text) { m_stateRate = text; }
    void setAlreadyText(Plan plan, const QString& text);

    [[nodiscard]] bool twoEarnersHousehold() const { return m_twoEarners; }
    [[nodiscard]] bool age50Plus() const { return m_age50Plus; }
    void setTwoEarnersHousehold(bool on);
    void setAge50Plus(bool on);

    // Slider values in dollars.
    [[nodiscard]] double extra(Plan plan) const { return m_extra[index(plan)]; }
    void setExtra(Plan plan, double dollars);
    void resetSliders();
    [[nodiscard]] static double sliderStep(Plan plan) { return plan == Plan::hsa ? 100.0 : 250.0; }
    // Where a slider moved to `value` settles: the nearest whole step (halves away from zero),
    // never past the room; at or past the room, the room itself, so an uneven room is reachable.
    [[nodiscard]] static double snappedSliderValue(double value, double step, double room);
    // The slider moved by the user: stores its snapped value.
    void moveSlider(Plan plan, double value);

    [[nodiscard]] ledra::TaxContributionLimits limits() const;
    [[nodiscard]] ledra::MoneyAmount cap(Plan plan) const;
    [[nodiscard]] double alreadyDollars(Plan plan) const;
    // The cap less what is already contributed, never below zero.
    [[nodiscard]] double remainingRoom(Plan plan) const;
    // Each slider up to its room, added and rounded to whole dollars.
    [[nodiscard]] ledra::MoneyAmount totalExtraPreTax() const;
    // The pre-tax contributions of the year's forms.
    [[nodiscard]] ledra::MoneyAmount detectedPreTax() const;

    // Whether the plan's already-contributed text reads (or is blank).
    [[nodiscard]] bool alreadyReads(Plan plan) const;
    // The sentence naming the first deduction or already-contributed field whose text does not
    // read ("Charitable Giving: “abc” is not a number here: ..."); none when all read or are blank.
    // While there is one the analysis is none, its figures waiting for the text to read.
    [[nodiscard]] std::optional<QString> unreadableInput() const;

    // None until the first computation, after a failed one, whose sentence is then kept, and while
    // a field it depends on does not read.
    [[nodiscard]] const std::optional<ledra::TaxOptimizationAnalysis>& analysis() const { return m_analysis; }
    [[nodiscard]] const std::optional<QString>& analysisError() const { return m_analysisError; }

    // The cards' saves: each toast claims only what was stored; a failure shows in "Notice".
    bool applyFilingStatus(ledra::TaxFilingStatus status);
    bool saveProfileEdits();
    bool saveContributedBaseline();
    bool resetBracketsToDefault();

    // A package file's bytes, read as the untrusted file it is: decoded strictly, checked, and
    // either handed back for the preview or refused with "Could not load tax update package: ".
    [[nodiscard]] std::optional<ledra::TaxTableUpdatePackage> loadPackage(const QByteArray& bytes);
    // Writes the year's template package; ".ledratax" is added to a name without a suffix. Returns
    // the file written, or none after showing why it could not be.
    std::optional<QString> exportPackage(std::int64_t year, const QString& path);
    [[nodiscard]] static QString proposedExportName(std::int64_t year);

Q_SIGNALS:
    // The fields, the sliders or the analysis changed.
    void changed();

private:
    static std::size_t index(Plan plan) { return static_cast<std::size_t>(plan); }
    void syncFromSummaryAndRecompute();
    void recomputeAnalysis();
    void clampSlidersToRemainingRoom();
    bool saveProfile(const ledra::TaxYearProfile& profile, const QString& toast);
    // Sets the error naming the first field whose text does not read (the state rate read as a
    // rate, the others as amounts), and answers true; false when all of them read or are blank.
    bool refusesUnreadable(std::initializer_list<std::pair<const QString*, const char*>> fields);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::TaxYearComputedSummary m_summary;
    QString m_charitable;
    QString m_medical;
    QString m_otherItemized;
    QString m_stateRate;
    std::array<QString, 3> m_already;
    bool m_twoEarners = false;
    bool m_age50Plus = false;
    std::array<double, 3> m_extra{0.0, 0.0, 0.0};
    std::optional<ledra::TaxOptimizationAnalysis> m_analysis;
    std::optional<QString> m_analysisError;
};

} // namespace quillfen
