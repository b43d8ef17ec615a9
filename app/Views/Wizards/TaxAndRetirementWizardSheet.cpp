/*
 * Interviews the user about tax and retirement over four pages that all edit one draft in memory,
 * previews the outcome, and writes to the vault only on saving. The draft is loaded once at
 * construction, and each page is rebuilt from it when its step opens, so answers live in the draft
 * and not in the widgets. An edit goes into the draft and then through draftChanged, which
 * restarts a short delay before a background simulation is requested. Finished simulations are
 * kept together with the input they were run for, and the preview looks them up by the current
 * draft. Widget pointers held as members are valid only for the page on screen and are null
 * otherwise, which is how the refresh methods know whether there is anything to redraw.
 */
#include "Views/Wizards/TaxAndRetirementWizardSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Loans/LoanArithmetic.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Planners/RetirementPlannerEngine.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Services/Wizards/GuidedWizardService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Wizards/WizardNumberText.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Wizards/WizardFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::TaxFilingStatus;
using ledra::TaxRetirementInterviewDraft;

namespace {

// Edits come a keystroke at a time; the preview waits for a pause this long before it reruns.
constexpr int kReadinessDelayMs = 150;
// Planner inputs whose previews are kept while the sheet is open.
constexpr std::size_t kKnownReadinessLimit = 16;

QString usd(MoneyAmount amount) { return amount.formatted(QStringLiteral("USD"), false, false); }

// printf-style figures, independent of the user's locale.
QString cFormatted(const char* format, double value) {
    // snprintf never writes past the buffer; a text longer than 63 characters would be cut, which
    // the short percentages formatted here stay well below.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// Hands back two things: the page as the result and its layout through the reference. The page has
// no parent yet; it gets its place when rebuildStep passes it to the frame.
QWidget* stepPage(QVBoxLayout*& layout) {
    auto* page = new QWidget;
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    return page;
}

QGridLayout* groupGrid(QGroupBox* box, int horizontalSpacing) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(horizontalSpacing);
    grid->setVerticalSpacing(12);
    // Three columns of fields at their own width; what is left over stays on the right.
    grid->setColumnStretch(3, 1);
    return grid;
}

// Leaves the range and the value to the caller, who sets both with loadStepper. Without that the
// box keeps Qt's default range of 0 to 99, too short for a life expectancy of up to 105.
QSpinBox* makeStepper(const QString& prefix, const char* objectName, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setPrefix(prefix);
    box->setSingleStep(1);
    // Ages and counts read as plain digits.
    box->setGroupSeparatorShown(false);
    return box;
}

// Puts a caption above the field and moves the field into the new cell. The field can therefore be
// created without a parent, as the filing status picker and the state rate field are.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(makeCaption(caption, QString(), cell));
    field->setParent(cell);
    layout->addWidget(field);
    return cell;
}

// The row has no parent until the caller adds it to a page's layout with addLayout.
QHBoxLayout* metricRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    return row;
}

} // namespace

// The order of the body matters: loadDraft writes to the frame's error line and may stop the delay
// timer through requestReadiness, so both must exist before it runs. setStep comes last because
// the page it builds depends on whether a draft was loaded.
TaxAndRetirementWizardSheet::TaxAndRetirementWizardSheet(AppState& state, ledra::LedraVault& vault,
                                                         std::function<void()> onApplied, QWidget* parent,
                                                         BackgroundTasks::Executor executor)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_onApplied(std::move(onApplied)),
      m_tasks(*this, std::move(executor)) {
    setObjectName(QStringLiteral("taxRetirementInterviewSheet"));
    setWindowTitle(QStringLiteral("Tax & Retirement Baseline Interview"));
    setFixedSize(kSize);
    m_frame = new WizardFrame(
        QStringLiteral("Tax & Retirement Baseline Interview"),
        QStringLiteral("Walk through your filing status, workplace savings, and retirement lifestyle to configure "
                       "both Tax Hub and Planners & Calculators together."),
        {QStringLiteral("Household & Tax"), QStringLiteral("Savings & Caps"), QStringLiteral("Spending & SS"),
         QStringLiteral("Readiness Preview")},
        this);
    // The frame reports a step as a plain index, so the order of the four titles above has to
    // match the order of the Step values.
    connect(m_frame, &WizardFrame::stepRequested, this, [this](int step) { setStep(static_cast<Step>(step)); });

    m_readinessDelay = new QTimer(this);
    m_readinessDelay->setObjectName(QStringLiteral("readinessDelay"));
    // Single shot, so one pause in typing leads to one request; each further edit starts the wait
    // again.
    m_readinessDelay->setSingleShot(true);
    m_readinessDelay->setInterval(kReadinessDelayMs);
    connect(m_readinessDelay, &QTimer::timeout, this, &TaxAndRetirementWizardSheet::requestReadiness);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    loadDraft();
    setStep(Step::profile);
}

// Leaves exactly one of m_draft and m_loadError set when building the draft succeeds or throws a
// std::exception. Serves both the first load and the retry button.
void TaxAndRetirementWizardSheet::loadDraft() {
    try {
        m_draft = m_vault.wizards().buildTaxRetirementInterviewDraft(ledra::LocalDate::today().year);
        m_loadError.reset();
    } catch (const std::exception& error) {
        m_draft.reset();
        m_loadError = errorDescription(error);
    }
    // Passed on after success too, when it is empty, so that the sentence of an earlier failure
    // does not stay on the line.
    m_frame->setErrorMessage(m_loadError);
    // The first simulation starts while the user is still on the opening page, so its result may
    // be ready before the preview step is reached.
    if (m_draft)
        requestReadiness();
}

// Also used to show the first page. The page is built anew even if the step is the current one, so
// it picks up whatever the draft says now, such as a cap room that depends on the age and filing
// status chosen on another page.
void TaxAndRetirementWizardSheet::setStep(Step step) {
    m_step = step;
    m_frame->setCurrentStep(static_cast<int>(step));
    rebuildStep();
    rebuildFooter();
}

void TaxAndRetirementWizardSheet::rebuildStep() {
    // Cleared before the new page is built, because the builders set the pointers their page
    // needs. Clearing them later would lose those, and not clearing them would leave pointers to
    // widgets of the page being replaced.
    m_currentAge = m_retirementAge = m_lifeExpectancy = nullptr;
    m_capRoom = m_nestEgg = m_success = m_fundsLast = m_fireTarget = nullptr;
    m_projecting = nullptr;
    QWidget* content = nullptr;
    // This test is what allows the four step builders to dereference m_draft without checking it;
    // they must not be called from anywhere that has not made sure of a draft.
    if (!m_draft)
        content = buildLoadingState();
    else if (m_step == Step::profile)
        content = buildProfileStep();
    else if (m_step == Step::contributions)
        content = buildContributionsStep();
    else if (m_step == Step::lifestyleAndSS)
        content = buildLifestyleStep();
    else
        content = buildReadinessStep();
    m_frame->setStepContent(content);
}

// The footer is the same on every step, so the baseline can be saved from any page and not just
// the last.
void TaxAndRetirementWizardSheet::rebuildFooter() {
    // "&" would mark a keyboard mnemonic in a button's text.
    m_frame->setFooter({{QStringLiteral("Cancel"), QStringLiteral("cancelButton"), [this] { reject(); }}},
                       {QStringLiteral("Save Tax && Retirement Baseline"), QStringLiteral("saveBaselineButton"),
                        [this] { commitInterview(); }});
}

void TaxAndRetirementWizardSheet::commitInterview() {
    // The save button is there even when no draft could be loaded; pressing it then does nothing.
    if (!m_draft)
        return;
    try {
        m_vault.wizards().applyTaxRetirementInterview(*m_draft);
    } catch (const std::exception& error) {
        // The sheet stays open with the draft untouched, so the user can change an answer or save
        // again.
        m_frame->setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Saved Tax & Retirement baseline"), false);
    // Runs after the write has succeeded but before the sheet is accepted, so the callback must
    // expect the sheet to be still open.
    if (m_onApplied)
        m_onApplied();
    accept();
}

// MARK: Readiness

MoneyAmount TaxAndRetirementWizardSheet::capRoom(const TaxRetirementInterviewDraft& draft) {
    const bool joint = draft.filingStatus == TaxFilingStatus::marriedFilingJointly;
    // The last argument is already true at exactly 50. The limits are those of the draft's tax
    // year, which was fixed when the draft was loaded.
    const ledra::TaxContributionLimits limits = ledra::TaxIntelligenceService::contributionLimits(
        draft.taxYear, draft.filingStatus, joint, false, draft.currentAge >= 50);
    // A joint return is measured against the household limit, any other status against that of one
    // earner.
    const MoneyAmount limit = joint ? limits.max401kHousehold : limits.max401kPerEarner;
    // Only the employee's own 401(k) amount is subtracted, not the employer match. With a limit of
    // 20,000, a contribution of 15,000 leaves 5,000, while one of 23,000 gives -3,000 and is shown
    // as zero.
    return std::max(ledra::LoanArithmetic::saturatingDifference(limit, draft.annual401kContribution),
                    MoneyAmount::zero());
}

SummaryPill::Tint TaxAndRetirementWizardSheet::successTint(double successRatePct) {
    // Both bounds are inclusive and tested on the unrounded rate: 85 is green, 84.6 and 70 are
    // orange, 69.9 is red.
    if (successRatePct >= 85)
        return SummaryPill::Tint::green;
    if (successRatePct >= 70)
        return SummaryPill::Tint::orange;
    return SummaryPill::Tint::red;
}

// Finds the finished analysis that belongs to the draft as it stands, or null if there is none
// yet. The pointer leads into m_known, so use it at once and do not hold it across a change to
// that list.
const ledra::AdvancedRetirementAnalysis* TaxAndRetirementWizardSheet::readiness() const {
    if (!m_draft)
        return nullptr;
    const ledra::AdvancedRetirementPlanInput input = m_draft->toAdvancedRetirementInput();
    // The year is part of the key because the projection starts in it; a result from December is
    // not reused in January.
    const std::int64_t year = ledra::LocalDate::today().year;
    for (const KnownReadiness& known : m_known)
        if (known.startYear == year && known.input == input)
            return &known.analysis;
    return nullptr;
}

// Every field calls this after it has written to the draft. The cap room is simple arithmetic and
// is redrawn at once if its tile is on screen; the simulation waits for the delay.
void TaxAndRetirementWizardSheet::draftChanged() {
    if (m_capRoom && m_draft)
        m_capRoom->setValue(usd(capRoom(*m_draft)), SummaryPill::Tint::accent);
    m_readinessDelay->start();
}

void TaxAndRetirementWizardSheet::requestReadiness() {
    // This can also be called directly, from loadDraft; stopping the timer keeps a pending timeout
    // from asking a second time.
    m_readinessDelay->stop();
    if (!m_draft)
        return;
    // Answers that were already simulated are shown from the list without a new run.
    if (readiness()) {
        showReadiness();
        return;
    }
    const ledra::AdvancedRetirementPlanInput input = m_draft->toAdvancedRetirementInput();
    const std::int64_t year = ledra::LocalDate::today().year;
    // Numbers the runs so that only the latest one redraws. If run 1 is for retiring at 60 and run
    // 2 for 61, run 1 finishing late is stored but leaves the tiles alone.
    const std::uint64_t generation = ++m_readinessGeneration;
    ++m_readinessRuns;
    // The work gets its own copies of the input and the year and does not capture the sheet, so
    // the user can go on editing the draft while it runs.
    m_tasks.run<ledra::AdvancedRetirementAnalysis>(
        [input, year] { return ledra::RetirementPlannerEngine::runAnalysis(input, year, kReadinessTrials); },
        [this, input, year, generation](BackgroundResult<ledra::AdvancedRetirementAnalysis> result) {
            // A run without a value adds nothing to the list, so the next request for the same
            // answers starts a new run.
            if (!result.value)
                return;
            // Kept whatever the draft now says: going back to these answers shows it at once.
            m_known.push_back(KnownReadiness{input, year, std::move(*result.value)});
            // Results stand in order of arrival, so the seventeenth pushes out the first. The one
            // just added is last and is still there for the lookup in showReadiness.
            if (m_known.size() > kKnownReadinessLimit)
                m_known.erase(m_known.begin());
            // showReadiness takes the figures from the lookup and not from this result, so what is
            // drawn always matches the current draft.
            if (generation == m_readinessGeneration)
                showReadiness();
        });
}

void TaxAndRetirementWizardSheet::showReadiness() {
    // The four tiles are created together on the preview page and cleared together in rebuildStep,
    // so testing one stands for all. On other pages a finished run ends here and only its stored
    // result remains.
    if (!m_nestEgg)
        return;
    const ledra::AdvancedRetirementAnalysis* analysis = readiness();
    // The note is visible exactly as long as the current answers have no result.
    if (m_projecting)
        m_projecting->setVisible(analysis == nullptr);
    // The dots replace any earlier figures, so numbers that belong to other answers do not stay
    // under the changed ones.
    if (!analysis) {
        for (SummaryPill* tile : {m_nestEgg, m_success, m_fundsLast, m_fireTarget})
            tile->setValue(QStringLiteral("\u2026"), SummaryPill::Tint::primary);
        return;
    }
    const double rate = analysis->monteCarlo.successRatePct;
    m_nestEgg->setValue(usd(analysis->nestEggAtRetirementReal), SummaryPill::Tint::primary);
    // The text is rounded to a whole percent, so 87.4 reads "87%", while the tint is chosen from
    // the exact rate.
    m_success->setValue(cFormatted("%.0f%%", rate), successTint(rate));
    m_fundsLast->setValue(QStringLiteral("Age ") + QString::number(analysis->fundsLastThroughAge),
                          analysis->isOnTrack ? SummaryPill::Tint::green : SummaryPill::Tint::red);
    m_fireTarget->setValue(usd(analysis->fireTargetNumberReal), SummaryPill::Tint::accent);
}

// MARK: Field helpers

QWidget* TaxAndRetirementWizardSheet::moneyField(const QString& label, MoneyAmount& amount, const char* objectName,
                                                 QWidget* parent) {
    // The field is given a reference to the amount, so callers must pass a member of m_draft and
    // not a local copy. That reference outlasts the page: the draft is replaced only by loadDraft,
    // which runs in the constructor and from the retry page, where no money field exists.
    QLineEdit* field = makeWizardMoneyField(amount, QStringLiteral("0"), nullptr, [this] { draftChanged(); });
    field->setObjectName(QString::fromLatin1(objectName));
    field->setFixedWidth(200);
    return captioned(label, field, parent);
}

SummaryPill* TaxAndRetirementWizardSheet::metric(const QString& title, const char* objectName, QWidget* parent) {
    auto* tile = new SummaryPill(title, parent);
    tile->setObjectName(QString::fromLatin1(objectName));
    return tile;
}

void TaxAndRetirementWizardSheet::loadProfileSteppers() {
    // Only m_currentAge is tested, so all three steppers must have been created before the first
    // call.
    if (!m_currentAge || !m_draft)
        return;
    loadStepper(m_currentAge, 18, 85, m_draft->currentAge);
    // The lower bound follows the current age once that passes 39: at 30 it is 40, at 50 it is 51.
    // The highest current age of 85 gives 86, still below the upper bound of 90.
    loadStepper(m_retirementAge, std::max(40, m_draft->currentAge + 1), 90, m_draft->retirementAge);
    // The same pattern one age further: retiring at 65 gives a lower bound of 70, retiring at 72
    // gives 73, and retiring at 90 gives 91, within the limit of 105.
    loadStepper(m_lifeExpectancy, std::max(70, m_draft->retirementAge + 1), 105, m_draft->lifeExpectancy);
}

// MARK: Steps

QWidget* TaxAndRetirementWizardSheet::buildLoadingState() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    if (m_loadError) {
        // The draft could not be built: its sentence stands on the error line, and it can be
        // asked for again.
        auto* retry = new QPushButton(QStringLiteral("Try Again"), page);
        retry->setObjectName(QStringLiteral("tryAgainButton"));
        // In a dialog Qt makes push buttons auto-default, which would let Enter press this one.
        retry->setAutoDefault(false);
        // The step is not changed, so a successful retry opens the page the user was on. The
        // footer does not depend on the draft and needs no rebuild.
        connect(retry, &QPushButton::clicked, this, [this] {
            loadDraft();
            rebuildStep();
        });
        layout->addWidget(retry, 0, Qt::AlignCenter);
    } else {
        auto* progress = new QProgressBar(page);
        // An empty range makes Qt show a busy indicator instead of a percentage.
        progress->setRange(0, 0);
        progress->setMaximumWidth(240);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        auto* label = new QLabel(QStringLiteral("Reading your vault baseline\u2026"), page);
        label->setObjectName(QStringLiteral("loadingLabel"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    layout->addStretch();
    return page;
}

QWidget* TaxAndRetirementWizardSheet::buildProfileStep() {
    TaxRetirementInterviewDraft& draft = *m_draft;
    QVBoxLayout* layout = nullptr;
    QWidget* page = stepPage(layout);
    layout->addWidget(makeWizardHeading(QStringLiteral("Who are we planning for?"), page));

    auto* timeline = new QGroupBox(QStringLiteral("Age && Retirement Timeline"), page);
    QGridLayout* ages = groupGrid(timeline, 18);
    m_currentAge = makeStepper(QStringLiteral("Current Age: "), "currentAgeStepper", timeline);
    m_retirementAge = makeStepper(QStringLiteral("Target Retire Age: "), "retirementAgeStepper", timeline);
    m_lifeExpectancy = makeStepper(QStringLiteral("Life Expectancy: "), "lifeExpectancyStepper", timeline);
    // Done before the signals are connected, so that filling in the stored ages does not count as
    // an edit and start the delay.
    loadProfileSteppers();
    // Each age bounds the next one's range; a range never moves a value the user did not touch.
    connect(m_currentAge, &QSpinBox::valueChanged, this, [this](int value) {
        m_draft->currentAge = value;
        // The new age moves the lower bound of the next stepper, so the ranges are set again right
        // after the draft has changed.
        loadProfileSteppers();
        draftChanged();
    });
    connect(m_retirementAge, &QSpinBox::valueChanged, this, [this](int value) {
        m_draft->retirementAge = value;
        loadProfileSteppers();
        draftChanged();
    });
    // No ranges are reloaded here, because no other stepper is bounded by the life expectancy.
    connect(m_lifeExpectancy, &QSpinBox::valueChanged, this, [this](int value) {
        m_draft->lifeExpectancy = value;
        draftChanged();
    });
    ages->addWidget(m_currentAge, 0, 0);
    ages->addWidget(m_retirementAge, 0, 1);
    ages->addWidget(m_lifeExpectancy, 0, 2);
    layout->addWidget(timeline);

    auto* taxBox = new QGroupBox(
        QStringLiteral("Tax Filing Profile (") + QString::number(draft.taxYear) + QStringLiteral(")"), page);
    QGridLayout* tax = groupGrid(taxBox, 18);
    auto* status = new QComboBox;
    status->setObjectName(QStringLiteral("filingStatusPicker"));
    status->setAccessibleName(QStringLiteral("Filing Status"));
    // Each entry carries its enum value as data, and both the selection and the handler go by that
    // data, so the order of the list and the wording do not matter.
    for (const TaxFilingStatus value : ledra::allTaxFilingStatuses())
        status->addItem(ledra::displayName(value), static_cast<int>(value));
    status->setCurrentIndex(status->findData(static_cast<int>(draft.filingStatus)));
    // activated is emitted for a choice by the user only, not for setCurrentIndex in code.
    connect(status, &QComboBox::activated, this, [this, status](int index) {
        m_draft->filingStatus = static_cast<TaxFilingStatus>(status->itemData(index).toInt());
        draftChanged();
    });
    tax->addWidget(captioned(QStringLiteral("Filing Status"), status, taxBox), 0, 0);

    QSpinBox* dependents = makeStepper(QStringLiteral("Dependents: "), "dependentsStepper", taxBox);
    loadStepper(dependents, 0, 12, draft.dependentsCount);
    connect(dependents, &QSpinBox::valueChanged, this, [this](int value) {
        m_draft->dependentsCount = value;
        draftChanged();
    });
    // Aligned to the bottom so that the stepper, which has no caption above it, lines up with the
    // captioned fields beside it.
    tax->addWidget(dependents, 0, 1, Qt::AlignBottom);

    auto* rate = new QLineEdit(wizardNumberText(draft.stateTaxRatePct));
    rate->setObjectName(QStringLiteral("stateTaxRateField"));
    rate->setPlaceholderText(numberFieldText(QStringLiteral("4.95")));
    markUnreadableNumbers(rate, NumberField::number);
    rate->setAlignment(Qt::AlignRight);
    rate->setFixedWidth(160);
    // Text that cannot be read as a number leaves the draft at its last readable rate and starts
    // no preview. textEdited is not emitted by setText, so rewriting the field below does not come
    // back here.
    connect(rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<double> parsed = parseWizardNumber(text)) {
            m_draft->stateTaxRatePct = *parsed;
            draftChanged();
        }
    });
    // On leaving the field its text is written anew from the draft. If the draft holds 4.95 and
    // the user leaves unreadable text behind, the field goes back to 4.95.
    connect(rate, &QLineEdit::editingFinished, rate,
            [this, rate] { rate->setText(wizardNumberText(m_draft->stateTaxRatePct)); });
    tax->addWidget(captioned(QStringLiteral("State Income Tax Rate (%)"), rate, taxBox), 0, 2);
    layout->addWidget(taxBox);
    layout->addStretch();
    return page;
}

QWidget* TaxAndRetirementWizardSheet::buildContributionsStep() {
    TaxRetirementInterviewDraft& draft = *m_draft;
    QVBoxLayout* layout = nullptr;
    QWidget* page = stepPage(layout);
    layout->addWidget(makeWizardHeading(QStringLiteral("How much are you saving each year across tax buckets?"), page));
    QLabel* hint = makeCaption(QStringLiteral("Your live investment balances were auto-loaded from your vault below. "
                                              "Enter your annual contributions and employer match."),
                               QStringLiteral("contributionsHint"), page);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // The first three tiles show balances that no field on this page changes, so they are filled
    // once and not remembered. The cap room depends on the 401(k) field below, so its tile is kept
    // in m_capRoom for draftChanged.
    QHBoxLayout* tiles = metricRow();
    SummaryPill* deferred = metric(QStringLiteral("Current Tax-Deferred"), "taxDeferredTile", page);
    deferred->setValue(usd(draft.taxDeferredBalance), SummaryPill::Tint::blue);
    SummaryPill* roth = metric(QStringLiteral("Current Roth / HSA"), "rothTile", page);
    roth->setValue(usd(draft.rothTaxFreeBalance), SummaryPill::Tint::green);
    SummaryPill* taxable = metric(QStringLiteral("Current Taxable"), "taxableTile", page);
    taxable->setValue(usd(draft.taxableBrokerageBalance), SummaryPill::Tint::purple);
    m_capRoom = metric(QStringLiteral("401(k) Cap Room (") + QString::number(draft.taxYear) + QStringLiteral(")"),
                       "capRoomTile", page);
    m_capRoom->setValue(usd(capRoom(draft)), SummaryPill::Tint::accent);
    for (SummaryPill* tile : {deferred, roth, taxable, m_capRoom})
        tiles->addWidget(tile, 1);
    layout->addLayout(tiles);

    auto* box = new QGroupBox(QStringLiteral("Annual Workplace && IRA Contributions ($/year)"), page);
    QGridLayout* grid = groupGrid(box, 16);
    grid->addWidget(moneyField(QStringLiteral("Annual Pre-Tax 401(k) / 403(b)"), draft.annual401kContribution,
                               "annual401kField", box),
                    0, 0);
    grid->addWidget(
        moneyField(QStringLiteral("Annual Employer Match"), draft.annualEmployerMatch, "employerMatchField", box), 0,
        1);
    grid->addWidget(moneyField(QStringLiteral("Annual HSA Contribution"), draft.annualHSAContribution, "hsaField", box),
                    0, 2);
    grid->addWidget(moneyField(QStringLiteral("Annual Roth IRA / Backdoor Roth"), draft.annualRothIRAContribution,
                               "rothIRAField", box),
                    1, 0);
    grid->addWidget(moneyField(QStringLiteral("Est. Household Gross Income"), draft.estimatedAnnualGrossIncome,
                               "grossIncomeField", box),
                    1, 1);
    layout->addWidget(box);
    layout->addStretch();
    return page;
}

QWidget* TaxAndRetirementWizardSheet::buildLifestyleStep() {
    TaxRetirementInterviewDraft& draft = *m_draft;
    QVBoxLayout* layout = nullptr;
    QWidget* page = stepPage(layout);
    layout->addWidget(makeWizardHeading(QStringLiteral("What does your target retirement lifestyle look like?"), page));

    auto* spending = new QGroupBox(QStringLiteral("Monthly Retirement Spending && Mortgage Payoff"), page);
    QGridLayout* spendingGrid = groupGrid(spending, 16);
    spendingGrid->addWidget(moneyField(QStringLiteral("Target After-Tax Spending ($/month today)"),
                                       draft.monthlyRetirementSpendingTodayDollars, "spendingField", spending),
                            0, 0);
    spendingGrid->addWidget(moneyField(QStringLiteral("Annual Mortgage P&I Drop ($/yr)"), draft.annualMortgagePIExpense,
                                       "mortgagePIField", spending),
                            0, 1);
    auto* payoff = new QCheckBox(QStringLiteral("Model Mortgage Payoff Drop"), spending);
    payoff->setObjectName(QStringLiteral("mortgagePayoffCheck"));
    // Set before the handler is connected; otherwise opening the page would replace a payoff age
    // already in the draft with the default from the handler.
    payoff->setChecked(draft.mortgagePayoffAge.has_value());
    connect(payoff, &QCheckBox::toggled, this, [this](bool on) {
        // An empty age means no payoff is modelled. Switching on takes the current age plus 15, so
        // 45 gives 60; the age is worked out at that moment and does not follow later changes of
        // the current age.
        m_draft->mortgagePayoffAge = on ? std::optional<int>(m_draft->currentAge + 15) : std::nullopt;
        draftChanged();
    });
    spendingGrid->addWidget(payoff, 0, 2, Qt::AlignBottom);
    layout->addWidget(spending);

    auto* social =
        new QGroupBox(QStringLiteral("Social Security Estimates (Monthly at Full Retirement Age 67, Today's $)"), page);
    QGridLayout* socialGrid = groupGrid(social, 16);
    // Makes a claim age stepper bound to one age of the draft. The helper's own captures are used
    // only during this call, but the handler inside keeps a reference to the age, so it must be
    // given a member of m_draft.
    const auto claimStepper = [&](const QString& prefix, const char* name, int& age) {
        QSpinBox* stepper = makeStepper(prefix, name, social);
        // 62 and 70 are the earliest age for claiming Social Security retirement benefits and the
        // age after which waiting no longer raises them. Loaded before connecting, so the stored
        // age is not reported as an edit.
        loadStepper(stepper, 62, 70, age);
        connect(stepper, &QSpinBox::valueChanged, this, [this, &age](int value) {
            age = value;
            draftChanged();
        });
        return stepper;
    };
    socialGrid->addWidget(moneyField(QStringLiteral("Your Benefit at Age 67 ($/mo)"),
                                     draft.primarySocialSecurityMonthlyAt67, "primaryBenefitField", social),
                          0, 0);
    socialGrid->addWidget(
        claimStepper(QStringLiteral("Your Claim Age: "), "primaryClaimAgeStepper", draft.primaryClaimAge), 0, 1,
        Qt::AlignBottom);
    socialGrid->addWidget(moneyField(QStringLiteral("Spouse Benefit at Age 67 ($/mo, optional)"),
                                     draft.spouseSocialSecurityMonthlyAt67, "spouseBenefitField", social),
                          1, 0);
    socialGrid->addWidget(
        claimStepper(QStringLiteral("Spouse Claim Age: "), "spouseClaimAgeStepper", draft.spouseClaimAge), 1, 1,
        Qt::AlignBottom);
    auto* conversions = new QCheckBox(QStringLiteral("Model Roth Conversion Ladder"), social);
    conversions->setObjectName(QStringLiteral("rothConversionCheck"));
    conversions->setChecked(draft.enableRothConversions);
    connect(conversions, &QCheckBox::toggled, this, [this](bool on) {
        m_draft->enableRothConversions = on;
        draftChanged();
    });
    socialGrid->addWidget(conversions, 1, 2, Qt::AlignBottom);
    layout->addWidget(social);
    layout->addStretch();
    return page;
}

QWidget* TaxAndRetirementWizardSheet::buildReadinessStep() {
    const TaxRetirementInterviewDraft& draft = *m_draft;
    QVBoxLayout* layout = nullptr;
    QWidget* page = stepPage(layout);
    layout->addWidget(
        makeWizardHeading(QStringLiteral("Your Live Retirement & Tax Readiness Snapshot"), page, 1.5, QFont::Bold));
    // The number of trials is plain text here, while requestReadiness passes kReadinessTrials;
    // change the two together.
    auto* intro = new QLabel(QStringLiteral("Here's how your answers project out over your lifetime (500-trial Monte "
                                            "Carlo + IRS tax-bucketed drawdown):"),
                             page);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    intro->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(intro);

    QHBoxLayout* tiles = metricRow();
    // The age in the title is fixed when the page is built. That is enough because the retirement
    // age can only be edited on the first page, and coming back rebuilds this one.
    m_nestEgg = metric(QStringLiteral("Nest Egg at Age ") + QString::number(draft.retirementAge), "nestEggTile", page);
    m_success = metric(QStringLiteral("Monte Carlo Success"), "successTile", page);
    m_fundsLast = metric(QStringLiteral("Funds Last Through"), "fundsLastTile", page);
    m_fireTarget = metric(QStringLiteral("FIRE Target (25\u00d7)"), "fireTargetTile", page);
    for (SummaryPill* tile : {m_nestEgg, m_success, m_fundsLast, m_fireTarget})
        tiles->addWidget(tile, 1);
    layout->addLayout(tiles);
    m_projecting = makeCaption(QStringLiteral("Projecting your answers\u2026"), QStringLiteral("projectingNote"), page);
    layout->addWidget(m_projecting);

    auto* box = new QGroupBox(QStringLiteral("What Saving Will Update"), page);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(8, 8, 8, 8);
    lines->setSpacing(8);
    // Adds one ticked line to the box. It captures the builder's locals by reference, so it must
    // not be stored or called after the builder returns.
    const auto line = [&](const QString& text, const char* name) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* mark = new QLabel(QStringLiteral("\u2714"), box);
        mark->setStyleSheet(QStringLiteral("color: rgb(36, 138, 61);"));
        auto* label = new QLabel(text, box);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        lines->addLayout(row);
    };
    // The summary lines are put together once from the draft, which no field on this page can
    // change. A state rate of 4.95 reads "4.95%".
    line(QStringLiteral("Updates ") + QString::number(draft.taxYear) + QStringLiteral(" Tax Hub profile (") +
             ledra::displayName(draft.filingStatus) + QStringLiteral(", ") +
             cFormatted("%.2f%%", draft.stateTaxRatePct) + QStringLiteral(" state rate, pre-tax 401k/HSA baseline)"),
         "profileSummaryLine");
    line(QStringLiteral("Saves full Tax-Bucketed Retirement Plan (Age ") + QString::number(draft.currentAge) +
             QStringLiteral(" \u2192 Retire ") + QString::number(draft.retirementAge) +
             QStringLiteral(", Social Security claiming age ") + QString::number(draft.primaryClaimAge) +
             QStringLiteral(")"),
         "planSummaryLine");
    layout->addWidget(box);
    layout->addStretch();
    // Must come after the tiles and the note exist. It fills them from a stored result or shows
    // the dots; it starts no run itself, since the load or the last edit has already asked for
    // one, and that run redraws the tiles when it finishes.
    showReadiness();
    return page;
}

} // namespace quillfen
