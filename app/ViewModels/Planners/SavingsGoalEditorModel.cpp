/*
 * Holds the editable state of one savings goal and turns it into a stored goal. The constructor
 * fills the fields from an existing goal or from starting values, and the screen then edits those
 * fields in place. Amounts stay as typed text until buildGoal reads them, while rates are numbers
 * that change through takeTypedRates or a linked account's rate. Saving checks the amount texts
 * first, builds the goal and hands it to the planning service; a failure comes back as a sentence
 * and success as none. Typed rates have to be taken before saving, because save looks only at the
 * numbers already held.
 */
#include "ViewModels/Planners/SavingsGoalEditorModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/FixedDecimalText.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include <QUuid>

#include <cmath>

namespace quillfen {

using ledra::MoneyAmount;

SavingsGoalEditorModel::SavingsGoalEditorModel(std::optional<ledra::SavingsGoal> existing,
                                               const ledra::LocalDate& today)
    : m_existing(std::move(existing)) {
    // Matters for a new goal only: an existing goal's own date replaces it below.
    m_fields.targetDate = today.addingMonthsClamped(60);
    // The name, type, rates and link of a new goal keep the defaults declared in Fields.
    if (!m_existing) {
        // The starting amounts in the display locale's form, so that they read as typed ones do.
        m_fields.targetText = fieldText(MoneyAmount::dollars(50000));
        m_fields.savedText = fieldText(MoneyAmount::dollars(5000));
        m_fields.monthlyText = fieldText(MoneyAmount::dollars(500));
        return;
    }
    // Read from the member, since the constructor's parameter has been moved from by now.
    const ledra::SavingsGoal& goal = *m_existing;
    m_fields.name = goal.name;
    m_fields.goalType = goal.goalType;
    m_fields.targetText = fieldText(goal.targetAmount);
    m_fields.savedText = fieldText(goal.currentSaved);
    m_fields.monthlyText = fieldText(goal.monthlyContribution);
    m_fields.returnRate = goal.expectedAnnualReturn;
    m_fields.inflationRate = goal.inflationRate;
    m_fields.targetDate = goal.targetDate;
    // Loading the link is not a choice of account: the stored return stays.
    m_fields.linkedAccountId = goal.linkedAccountId;
}

// The one rule for which rate an account can offer, shared by selection, button title and button
// action. No link, an account that isn't in the list, a missing rate and a rate of zero or below
// all give none. Writing the test as !(rate > 0) turns away NaN as well.
std::optional<double> SavingsGoalEditorModel::linkedRate(const std::vector<ledra::AccountSummary>& accounts) const {
    if (!m_fields.linkedAccountId)
        return std::nullopt;
    const ledra::AccountSummary* account = findAccount(accounts, *m_fields.linkedAccountId);
    if (!account || !account->account.interestRate || !(*account->account.interestRate > 0))
        return std::nullopt;
    return *account->account.interestRate;
}

void SavingsGoalEditorModel::selectAccount(const std::optional<QString>& accountId,
                                           const std::vector<ledra::AccountSummary>& accounts) {
    // Compared before the link is overwritten. Choosing the same account again therefore keeps a
    // return the user has typed since.
    const bool changed = accountId != m_fields.linkedAccountId;
    // Must come before linkedRate is asked, which looks up the account through this field.
    m_fields.linkedAccountId = accountId;
    if (!changed || !accountId)
        return;
    if (const auto rate = linkedRate(accounts))
        m_fields.returnRate = *rate;
}

std::optional<QString>
SavingsGoalEditorModel::rateButtonTitle(const std::vector<ledra::AccountSummary>& accounts) const {
    const auto rate = linkedRate(accounts);
    // The tolerance keeps the button away when the two rates differ only by rounding. With a
    // return of 6.0 and an account rate of 4.5 the gap is 1.5 and the button shows; with 4.5
    // against 4.5004 the gap is 0.0004 and it does not.
    if (!rate || !(std::abs(m_fields.returnRate - *rate) > 0.001))
        return std::nullopt;
    return QStringLiteral("Use ") + shownDecimal(*rate, 2) + QStringLiteral("% APY");
}

void SavingsGoalEditorModel::useAccountRate(const std::vector<ledra::AccountSummary>& accounts) {
    if (const auto rate = linkedRate(accounts))
        m_fields.returnRate = *rate;
}

bool SavingsGoalEditorModel::canSave() const { return !m_fields.name.trimmed().isEmpty(); }

MoneyAmount SavingsGoalEditorModel::defaultTarget() { return MoneyAmount::dollars(10000); }

namespace {

// The refusal for a field whose text does not read, worded as the other sheets word it; the field
// itself shows why in red.
std::optional<QString> fieldProblem(const QString& what, const QString& problem) {
    // Only whether there is a problem counts here; its own wording is not passed on.
    if (problem.isEmpty())
        return std::nullopt;
    return QStringLiteral("Please enter a valid ") + what + QStringLiteral(".");
}

} // namespace

// Checks in the order target, saved, monthly and stops at the first problem, so one sentence is
// returned even when several fields are wrong.
std::optional<QString> SavingsGoalEditorModel::amountProblem() const {
    if (auto problem = fieldProblem(QStringLiteral("target amount"), typedAmountProblem(m_fields.targetText)))
        return problem;
    // The saved amount is left out while a linked account's balance stands for it.
    if (!m_fields.linkedAccountId)
        if (auto problem = fieldProblem(QStringLiteral("current saved amount"), typedAmountProblem(m_fields.savedText)))
            return problem;
    return fieldProblem(QStringLiteral("monthly contribution"), typedAmountProblem(m_fields.monthlyText));
}

std::optional<QString> SavingsGoalEditorModel::takeTypedRates(const QString& returnText, const QString& inflationText) {
    if (auto problem = fieldProblem(QStringLiteral("expected annual return"), typedRateProblem(returnText)))
        return problem;
    // Both texts are checked before either rate is written. Otherwise a good return with a bad
    // inflation rate would leave the fields half changed.
    if (auto problem = fieldProblem(QStringLiteral("inflation rate"), typedRateProblem(inflationText)))
        return problem;
    if (const auto rate = readTypedRate(returnText))
        m_fields.returnRate = *rate;
    if (const auto rate = readTypedRate(inflationText))
        m_fields.inflationRate = *rate;
    return std::nullopt;
}

ledra::SavingsGoal SavingsGoalEditorModel::buildGoal(const QDateTime& now, const QString& freshId) const {
    const MoneyAmount target = readTypedAmount(m_fields.targetText).value_or(defaultTarget());
    // With a linked account amountProblem skips this text, so it may still be unreadable here; it
    // then counts as zero instead of stopping the save.
    const MoneyAmount saved = readTypedAmount(m_fields.savedText).value_or(MoneyAmount::zero());
    const MoneyAmount monthly = readTypedAmount(m_fields.monthlyText).value_or(MoneyAmount::zero());
    // The amounts go in without their sign: one read as -500 is stored as 500.
    return ledra::SavingsGoal::make(m_existing ? m_existing->id : freshId, m_fields.name, m_fields.goalType,
                                    target.magnitude(), saved.magnitude(), monthly.magnitude(), m_fields.returnRate,
                                    m_fields.inflationRate, m_fields.targetDate, m_fields.linkedAccountId, std::nullopt,
                                    m_existing ? m_existing->createdAt : now);
}

// The model itself is not changed by storing: a new goal stays new here, and each further call
// would build it with another id. The goal is built inside the try, so an exception from building
// it is reported like one from the service.
std::optional<QString> SavingsGoalEditorModel::save(ledra::PlanningService& planning, const QDateTime& now) const {
    if (auto problem = amountProblem())
        return problem;
    try {
        (void)planning.saveGoal(buildGoal(now, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    } catch (const std::exception& error) {
        return errorDescription(error);
    }
    return std::nullopt;
}

std::optional<QString> SavingsGoalEditorModel::remove(ledra::PlanningService& planning) const {
    // A goal that was never stored has nothing to delete, which counts as success.
    if (!m_existing)
        return std::nullopt;
    try {
        planning.deleteGoal(m_existing->id);
    } catch (const std::exception& error) {
        return errorDescription(error);
    }
    return std::nullopt;
}

} // namespace quillfen
