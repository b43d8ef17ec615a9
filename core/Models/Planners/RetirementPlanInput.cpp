/*
 * Saves the simple retirement plan as compact JSON, reads it back and prints it. Writing and
 * reading share one set of key constants, so the two directions cannot drift apart. Neither
 * direction clamps or compares the values; a separate test tells whether the rates are finite.
 */
#include "Models/Planners/RetirementPlanInput.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"

#include <QJsonDocument>

#include <cmath>

namespace ledra {

namespace {

// These strings are the stored format: changing one makes JSON written earlier unreadable, because
// fromJson requires each key. PrintTo spells its labels out itself and is not affected.
constexpr const char* kCurrentAge = "currentAge";
constexpr const char* kRetirementAge = "retirementAge";
constexpr const char* kLifeExpectancy = "lifeExpectancy";
constexpr const char* kCurrentPortfolio = "currentPortfolio";
constexpr const char* kAnnualContribution = "annualContribution";
constexpr const char* kSpending = "annualRetirementSpendingTodayDollars";
constexpr const char* kSocialSecurity = "annualSocialSecurityTodayDollars";
constexpr const char* kPreReturn = "preRetirementReturn";
constexpr const char* kPostReturn = "postRetirementReturn";
constexpr const char* kInflation = "inflationRate";

} // namespace

// toJson does not call this, so a caller that needs the plan to read back has to ask first. A
// single NaN or infinite rate is enough for false; negative rates pass.
bool RetirementPlanInput::hasFiniteRates() const {
    return std::isfinite(preRetirementReturn) && std::isfinite(postRetirementReturn) && std::isfinite(inflationRate);
}

QByteArray RetirementPlanInput::toJson() const {
    RecordJsonWriter out;
    out.put(kCurrentAge, currentAge);
    out.put(kRetirementAge, retirementAge);
    out.put(kLifeExpectancy, lifeExpectancy);
    out.put(kCurrentPortfolio, currentPortfolio);
    out.put(kAnnualContribution, annualContribution);
    out.put(kSpending, annualRetirementSpendingTodayDollars);
    out.put(kSocialSecurity, annualSocialSecurityTodayDollars);
    out.put(kPreReturn, preRetirementReturn);
    out.put(kPostReturn, postRetirementReturn);
    out.put(kInflation, inflationRate);
    return QJsonDocument(out.object()).toJson(QJsonDocument::Compact);
}

std::optional<RetirementPlanInput> RetirementPlanInput::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Covers unparsable text as well, since Qt then returns a null document, which is not an
    // object.
    if (!document.isObject())
        return std::nullopt;
    RecordJsonReader in(document.object());
    // The braces run the reads from top to bottom, and the initializers must stay in the order the
    // struct declares its fields. A failed read does not stop the ones after it.
    RetirementPlanInput input{.currentAge = in.integer(kCurrentAge),
                              .retirementAge = in.integer(kRetirementAge),
                              .lifeExpectancy = in.integer(kLifeExpectancy),
                              .currentPortfolio = in.money(kCurrentPortfolio),
                              .annualContribution = in.money(kAnnualContribution),
                              .annualRetirementSpendingTodayDollars = in.money(kSpending),
                              .annualSocialSecurityTodayDollars = in.money(kSocialSecurity),
                              .preRetirementReturn = in.real(kPreReturn),
                              .postRetirementReturn = in.real(kPostReturn),
                              .inflationRate = in.real(kInflation)};
    // The single check for all the reads, which is why it has to come after the last one. One
    // missing or mistyped key discards the whole plan.
    if (!in.ok())
        return std::nullopt;
    return input;
}

void PrintTo(const RetirementPlanInput& i, std::ostream* out) {
    RecordPrinter(out, "RetirementPlanInput")
        .field("currentAge", i.currentAge)
        .field("retirementAge", i.retirementAge)
        .field("lifeExpectancy", i.lifeExpectancy)
        .field("currentPortfolio", i.currentPortfolio)
        .field("annualContribution", i.annualContribution)
        .field("annualRetirementSpendingTodayDollars", i.annualRetirementSpendingTodayDollars)
        .field("annualSocialSecurityTodayDollars", i.annualSocialSecurityTodayDollars)
        .field("preRetirementReturn", i.preRetirementReturn)
        .field("postRetirementReturn", i.postRetirementReturn)
        .field("inflationRate", i.inflationRate);
}

} // namespace ledra
