/*
 * Draws one scrolling page of tax-planning cards from a TaxOptimizerModel and sends the user's
 * typing, ticks, slider moves and button clicks back to that model. The frame, the input widgets
 * and empty hosts are built once; the model's changed signal then runs redraw, which copies model
 * state into the inputs and replaces the contents of the hosts. The model may have no analysis, so
 * the content builders take a null pointer and put dashes in place of figures that depend on it. A
 * flag held during the copying keeps programmatic changes to sliders and checkboxes from returning
 * to the model as user input. Package import and export start from file pickers that the caller
 * can replace.
 */
#include "Views/Tax/TaxHubOptimizerView.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Tax/TaxHubTexts.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SideBySide.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Tax/TaxHubCards.h"
#include "Views/Tax/TaxPackageImportPreviewSheet.h"
#include "Views/Common/WriteControls.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillfen {

using namespace taxcards;
using ledra::MoneyAmount;
using Plan = TaxOptimizerModel::Plan;
using taxtexts::usd;

namespace {

// The default open picker. It gives back an empty string when the user cancels, which
// openTaxPackagePanel takes as a reason to stop without a message. The filter also admits plain
// .json files, so the name says nothing about whether the contents will decode.
QString openPackageFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Tax Table Update Package (.ledratax)"),
                                        QString(), QStringLiteral("Tax Table Packages (*.ledratax *.json)"));
}

// The default save picker. The .ledratax ending is added here, so proposedName must come without
// it or the suggestion would carry it twice. As with the open picker, an empty result means the
// user cancelled.
QString savePackageFile(QWidget* parent, const QString& proposedName) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Tax Table Package Template"),
                                        proposedName + QStringLiteral(".ledratax"),
                                        QStringLiteral("Tax Table Packages (*.ledratax);;JSON (*.json)"));
}

// The parent supplies the palette for the colour as well as owning the label, so it must exist and
// cannot be null.
QLabel* headline(const QString& text, QWidget* parent) {
    return styledLabel(text, primary(*parent), QFont::DemiBold, 1, parent);
}

// Captions wrap, unlike headlines, because they hold whole sentences whose length varies with the
// year and the amounts put into them.
QLabel* caption(const QString& text, QWidget* parent) {
    QLabel* label = styledLabel(text, secondary(*parent), QFont::Normal, -1, parent);
    label->setWordWrap(true);
    return label;
}

// Empties a host and puts the widget in; the old content goes once control is back in the loop,
// since it may be the sender of the change.
void refill(QVBoxLayout* host, QWidget* content) {
    // Taking index 0 until null empties the layout whatever its length, since the later items move
    // down after each take. takeAt hands the item over to the caller, and deleting a layout item
    // does not delete the widget it wraps, so the two are disposed of separately.
    while (QLayoutItem* item = host->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // The old widget lives on until the event loop runs its deferred delete. Hiding it now
            // keeps it from being painted over the new content in the meantime.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    // Adding to an attached layout gives the parentless content its parent. The explicit show
    // matters because a child added to a parent that is already visible does not appear at that
    // moment by itself.
    host->addWidget(content);
    content->show();
    // The host can be nested inside a card's own layout, and parentWidget then yields the widget
    // that owns the outermost one. Its cached size is dropped so that the card grows or shrinks to
    // content of a different height, for example when the filing table takes the place of a single
    // dash.
    if (QWidget* card = host->parentWidget()) {
        card->layout()->invalidate();
        card->updateGeometry();
    }
}

// Makes an empty slot for refill. The layout has no parent yet, so the caller must attach it to a
// card or widget before the first refill; otherwise the content would have no parent when it is
// shown and would open as a window of its own.
QVBoxLayout* makeHost() {
    auto* host = new QVBoxLayout;
    host->setContentsMargins(0, 0, 0, 0);
    return host;
}

// Builds one line of the deduction breakdown, with the label, and an optional orange note under
// it, taking the spare width and the amount at the right. The weight also sets the emphasis:
// Normal gives a dimmed label and a normal amount, while any other weight gives a primary-coloured
// label and a bold amount, so DemiBold rows have a DemiBold label beside a Bold figure.
QWidget* amountRow(const QString& label, const QString& amount, const QColor& amountColour, int weight,
                   const std::optional<QString>& note, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->setSpacing(1);
    left->addWidget(styledLabel(label, weight == QFont::Normal ? secondary(*row) : primary(*row), weight, 0, row));
    if (note)
        left->addWidget(styledLabel(*note, orange(), QFont::Normal, -2, row));
    line->addLayout(left, 1);
    line->addWidget(styledLabel(amount, amountColour, weight == QFont::Normal ? QFont::Normal : QFont::Bold, 0, row));
    return row;
}

// The title of a plan's slider. Only the HSA title depends on the filing status: married filing
// jointly gives Family and every other status gives Self-Only, so the title has to be set again
// whenever the status changes.
QString planTitle(Plan plan, ledra::TaxFilingStatus status) {
    switch (plan) {
    case Plan::workplace401k:
        return QStringLiteral("401(k) / 403(b)");
    case Plan::hsa:
        return QStringLiteral("HSA (") +
               (status == ledra::TaxFilingStatus::marriedFilingJointly ? QStringLiteral("Family")
                                                                       : QStringLiteral("Self-Only")) +
               u')';
    case Plan::ira:
        return QStringLiteral("Traditional IRA (Deductible)");
    }
    // Reached only by a value outside the enumerators handled above. With no default case, a
    // compiler that checks switches can point out a plan added to the enum but not here.
    return {};
}

// Rounds to the nearest dollar for display, with halves going away from zero: 1234.50 becomes 1235
// and 1234.49 becomes 1234. The cents are lost, so the result suits labels and not further
// arithmetic.
MoneyAmount wholeDollars(double dollars) {
    return MoneyAmount::dollars(static_cast<std::int64_t>(std::round(dollars)));
}

} // namespace

// The model is a child of this view and is destroyed with it. The state and the vault are kept for
// later use by the buttons and the import sheet, so both must outlive the view. Either callback
// may be empty, and each is tested before it is called.
TaxHubOptimizerView::TaxHubOptimizerView(AppState& state, ledra::LedraVault& vault,
                                         std::function<void(const ledra::TaxBracketSchedule&)> onEditBrackets,
                                         std::function<void(const ledra::TaxPackageImportResult&)> onInstalled,
                                         QWidget* parent, Panels panels)
    : QWidget(parent), m_state(state), m_vault(vault), m_model(new TaxOptimizerModel(state, vault, this)),
      m_onEditBrackets(std::move(onEditBrackets)), m_onInstalled(std::move(onInstalled)), m_panels(std::move(panels)) {
    setObjectName(QStringLiteral("taxHubOptimizerView"));
    // A picker the caller left empty gets the real file dialog. After this both are set, which is
    // why the panel methods call them without a test.
    if (!m_panels.openPackage)
        m_panels.openPackage = &openPackageFile;
    if (!m_panels.savePackage)
        m_panels.savePackage = &savePackageFile;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // A permanent scroll bar keeps the width of the page steady. Cards change height as figures
    // arrive or go, and a bar that came and went would alter the width and wrap the text anew.
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Created without a parent because setWidget below makes the scroll area its owner.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);
    // The waiting text, the failure text and the cards share one column, and redraw decides which
    // of them are visible. They are siblings, so hiding the cards leaves the other two in view.
    m_calculating =
        styledLabel(QStringLiteral("Calculating optimization scenarios…"), secondary(*this), QFont::Normal, 0, page);
    m_calculating->setObjectName(QStringLiteral("calculatingText"));
    m_calculating->setAlignment(Qt::AlignHCenter);
    m_calculating->setContentsMargins(0, 60, 0, 0);
    m_failure = styledLabel(QString(), red(), QFont::Normal, -1, page);
    m_failure->setObjectName(QStringLiteral("analysisFailure"));
    m_failure->setAlignment(Qt::AlignHCenter);
    m_failure->setWordWrap(true);
    column->addWidget(m_calculating);
    column->addWidget(m_failure);
    m_cards = new QWidget(page);
    column->addWidget(m_cards);
    column->addStretch(1);
    scroller->setWidget(page);
    outer->addWidget(scroller);
    // The cards must exist before the first redraw, which writes into their inputs and hosts
    // without checking for null. The direct redraw at the end puts the view into a proper state
    // for whatever the model holds now, without waiting for its first signal.
    buildCards();
    connect(m_model, &TaxOptimizerModel::changed, this, &TaxHubOptimizerView::redraw);
    redraw();
}

// Nothing is drawn here. The new summary reaches the screen when the model emits changed and
// redraw runs.
void TaxHubOptimizerView::setSummary(const ledra::TaxYearComputedSummary& summary) { m_model->setSummary(summary); }

// Runs once, from the constructor. Widgets the user works with directly, such as fields,
// checkboxes and sliders, are made here and kept, so focus, cursor and a drag in progress survive
// a redraw. Whatever is purely derived gets a host instead and is rebuilt by refill.
void TaxHubOptimizerView::buildCards() {
    auto* column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    QFrame* filing = makeCard(QStringLiteral("filingStatusCard"), 16, 12, m_cards);
    m_filingHost = makeHost();
    // The cast relies on makeCard giving its frame a vertical layout. If the card's layout type
    // ever changed, the casts in this method would have to change with it, since static_cast
    // checks nothing at run time.
    static_cast<QVBoxLayout*>(filing->layout())->addLayout(m_filingHost);
    column->addWidget(filing);

    // Deductions: the breakdown follows the typing; the fields stay put while the user types.
    QFrame* deductions = makeCard(QStringLiteral("deductionCard"), 16, 14, m_cards);
    auto* deductionColumn = static_cast<QVBoxLayout*>(deductions->layout());
    // The header sits in its own host above the fields because its verdict and its save button are
    // rebuilt on each drawn redraw, while the fields below must not be.
    m_deductionHeaderHost = makeHost();
    deductionColumn->addLayout(m_deductionHeaderHost);
    m_breakdownHost = makeHost();
    auto* breakdown = new QWidget(deductions);
    breakdown->setLayout(m_breakdownHost);
    auto* fields = new QWidget(deductions);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(10);
    fieldColumn->addWidget(styledLabel(QStringLiteral("Editable Profile Deductions & State Rate"), secondary(*this),
                                       QFont::DemiBold, -1, fields));
    // Makes one labelled number field and ties it to a setter of the model, passed as a member
    // function pointer so that the four fields share the same code. The object name is plain
    // ASCII, hence fromLatin1. The edit is returned so that syncEditors can write to it later.
    const auto labeledField = [&](const QString& label, const char* name,
                                  void (TaxOptimizerModel::*set)(const QString&)) {
        auto* line = new QHBoxLayout;
        line->addWidget(styledLabel(label, secondary(*this), QFont::Normal, -1, fields), 1);
        auto* edit = new QLineEdit(fields);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
        markUnreadableNumbers(edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(96);
        TaxOptimizerModel* model = m_model;
        // textEdited fires for the user's typing and not for setText, so filling the field from
        // the model does not loop back and needs no m_syncing test. The model is the context
        // object, so the connection ends when the model is destroyed.
        connect(edit, &QLineEdit::textEdited, model, [model, set](const QString& text) { (model->*set)(text); });
        line->addWidget(edit);
        fieldColumn->addLayout(line);
        return edit;
    };
    m_charitable =
        labeledField(QStringLiteral("Charitable Giving ($)"), "charitableField", &TaxOptimizerModel::setCharitableText);
    m_medical =
        labeledField(QStringLiteral("Total Medical Expenses ($)"), "medicalField", &TaxOptimizerModel::setMedicalText);
    m_otherItemized = labeledField(QStringLiteral("Other Itemized ($)"), "otherItemizedField",
                                   &TaxOptimizerModel::setOtherItemizedText);
    m_stateRate = labeledField(QStringLiteral("Est. State Income Tax Rate (%)"), "stateRateField",
                               &TaxOptimizerModel::setStateRateText);
    // At least 260 wide, and as wide as its longest label beside its field needs.
    fields->setFixedWidth(std::max(260, fieldColumn->sizeHint().width()));
    // On a narrow window the fields go under the breakdown.
    deductionColumn->addWidget(new SideBySide(breakdown, fields, {.divided = true}, deductions));
    column->addWidget(deductions);

    // The simulator: its options and sliders stay put; the figures under them follow.
    QFrame* simulator = makeCard(QStringLiteral("simulatorCard"), 16, 14, m_cards);
    auto* simColumn = static_cast<QVBoxLayout*>(simulator->layout());
    auto* simHeader = new QHBoxLayout;
    auto* simTitles = new QVBoxLayout;
    simTitles->setSpacing(2);
    m_simulatorTitle = headline(QString(), simulator);
    m_simulatorCaption = caption(QString(), simulator);
    simTitles->addWidget(m_simulatorTitle);
    simTitles->addWidget(m_simulatorCaption);
    simHeader->addLayout(simTitles, 1);
    auto* reset = new QPushButton(QStringLiteral("Reset Sliders"), simulator);
    reset->setObjectName(QStringLiteral("resetSlidersButton"));
    // The button talks to the model directly and touches no slider. The sliders return to their
    // new positions when changed leads to syncEditors.
    connect(reset, &QPushButton::clicked, m_model, &TaxOptimizerModel::resetSliders);
    m_resetSliders = reset;
    auto* baseline = new QPushButton(QStringLiteral("Save Baseline"), simulator);
    baseline->setObjectName(QStringLiteral("saveBaselineButton"));
    baseline->setToolTip(
        QStringLiteral("Save your already-contributed 401(k)/HSA/IRA amounts to this tax year's profile"));
    connect(baseline, &QPushButton::clicked, m_model, &TaxOptimizerModel::saveContributedBaseline);
    markWritesVault(m_state, baseline);
    simHeader->addWidget(reset, 0, Qt::AlignTop);
    simHeader->addWidget(baseline, 0, Qt::AlignTop);
    simColumn->addLayout(simHeader);
    auto* toggles = new QWidget(simulator);
    auto* options = new QHBoxLayout(toggles);
    options->setContentsMargins(0, 0, 0, 0);
    // In a checkbox label a single ampersand marks a keyboard shortcut, so it is doubled here to
    // show one literal ampersand.
    m_twoEarners = new QCheckBox(QStringLiteral("Two-Earner Household (2× 401(k) && IRA Caps)"), simulator);
    m_twoEarners->setObjectName(QStringLiteral("twoEarnersToggle"));
    // toggled fires for changes made in code as well as for clicks, so it needs the m_syncing test
    // that the text fields do without.
    connect(m_twoEarners, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_model->setTwoEarnersHousehold(on);
    });
    m_age50 = new QCheckBox(QStringLiteral("Age 50+ Catch-Up Eligible"), simulator);
    m_age50->setObjectName(QStringLiteral("age50Toggle"));
    connect(m_age50, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_model->setAge50Plus(on);
    });
    options->addWidget(m_twoEarners);
    options->addWidget(m_age50);
    options->addStretch(1);
    m_detected = styledLabel(QString(), teal(), QFont::Medium, -2, simulator);
    m_detected->setObjectName(QStringLiteral("detectedPreTax"));
    simColumn->addWidget(new SideBySide(toggles, m_detected, {.spacing = 6, .besideAlignment = Qt::AlignVCenter}, simulator));
    auto* sliders = new QWidget(simulator);
    auto* rows = new QVBoxLayout(sliders);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    for (const Plan plan : TaxOptimizerModel::kPlans) {
        // The plan's enum value is the index into all the per-plan widget arrays, here and in
        // syncEditors. The enumerators must therefore stay within the bounds of those arrays, and
        // the same number ends the object names, so reordering the enum renames the widgets.
        const auto i = static_cast<std::size_t>(plan);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        m_sliderTitles[i] = styledLabel(QString(), primary(*this), QFont::DemiBold, 0, simulator);
        head->addWidget(m_sliderTitles[i]);
        m_capPills[i] = styledLabel(QString(), secondary(*this), QFont::Normal, -2, simulator);
        m_capPills[i]->setObjectName(QStringLiteral("capPill%1").arg(i));
        head->addWidget(m_capPills[i]);
        head->addStretch(1);
        head->addWidget(styledLabel(QStringLiteral("Already:"), secondary(*this), QFont::Normal, -2, simulator));
        m_already[i] = new QLineEdit(simulator);
        m_already[i]->setObjectName(QStringLiteral("alreadyField%1").arg(i));
        markUnreadableNumbers(m_already[i]);
        m_already[i]->setPlaceholderText(QStringLiteral("0"));
        m_already[i]->setAlignment(Qt::AlignRight);
        m_already[i]->setFixedWidth(78);
        connect(m_already[i], &QLineEdit::textEdited, this,
                [this, plan](const QString& text) { m_model->setAlreadyText(plan, text); });
        head->addWidget(m_already[i]);
        m_status[i] = styledLabel(QString(), accent(*this), QFont::Bold, -1, simulator);
        m_status[i]->setObjectName(QStringLiteral("sliderStatus%1").arg(i));
        // A fixed width keeps the controls to the left in place while the text switches between a
        // dash, an amount and Maxed Out during a drag.
        m_status[i]->setFixedWidth(90);
        m_status[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        head->addWidget(m_status[i]);
        rows->addLayout(head);
        m_sliders[i] = new QSlider(Qt::Horizontal, simulator);
        m_sliders[i]->setObjectName(QStringLiteral("slider%1").arg(i));
        // Sliders count in whole dollars. An arrow key moves by the plan's own step and a page key
        // or a click on the track by four of them, so a step of 100 would give pages of 400.
        const int step = static_cast<int>(TaxOptimizerModel::sliderStep(plan));
        m_sliders[i]->setSingleStep(step);
        m_sliders[i]->setPageStep(step * 4);
        connect(m_sliders[i], &QSlider::valueChanged, this, [this, plan](int value) {
            // Setting the range can clamp the value, and setting the value changes it; both emit
            // valueChanged from inside syncEditors. Without this test those would arrive at the
            // model as if the user had moved the slider.
            if (m_syncing)
                return;
            m_model->moveSlider(plan, static_cast<double>(value));
        });
        rows->addWidget(m_sliders[i]);
        m_room[i] = styledLabel(QString(), secondary(*this), QFont::Normal, -2, simulator);
        m_room[i]->setObjectName(QStringLiteral("remainingRoom%1").arg(i));
        rows->addWidget(m_room[i]);
    }
    m_rothNote = caption(QString(), simulator);
    m_rothNote->setObjectName(QStringLiteral("rothNote"));
    // Its two lines, whether the results stand beside the sliders or under them.
    keepWrappedLinesWhole(m_rothNote);
    rows->addWidget(m_rothNote);
    // The results are rebuilt on each drawn redraw, also during a drag. The fixed width below
    // keeps amounts of different lengths from changing the width left for the sliders.
    m_resultHost = makeHost();
    auto* results = new QWidget(simulator);
    results->setFixedWidth(250);
    results->setLayout(m_resultHost);
    // On a narrow window the results go under the sliders.
    simColumn->addWidget(new SideBySide(sliders, results, {}, simulator));
    column->addWidget(simulator);

    QFrame* brackets = makeCard(QStringLiteral("bracketsCard"), 16, 10, m_cards);
    m_bracketsHost = makeHost();
    static_cast<QVBoxLayout*>(brackets->layout())->addLayout(m_bracketsHost);
    column->addWidget(brackets);
}

// Copies the model's state into the permanent inputs, one way only. It reads the summary and the
// model's plan figures but not the analysis, so it also works while a field does not read and no
// analysis exists.
void TaxHubOptimizerView::syncEditors() {
    // Raised for the whole method so that the checkbox and slider handlers ignore the signals
    // caused here. There is no early return between this line and the reset at the end; one added
    // later must clear the flag too, or those controls would stop reaching the model.
    m_syncing = true;
    showText(m_charitable, m_model->charitableText());
    showText(m_medical, m_model->medicalText());
    showText(m_otherItemized, m_model->otherItemizedText());
    showText(m_stateRate, m_model->stateRateText());
    const auto& summary = m_model->summary();
    const bool joint = summary.profile.filingStatus == ledra::TaxFilingStatus::marriedFilingJointly;
    // The two-earner option is shown for joint filers only. Its tick still follows the model while
    // it is hidden, so it is right when the status changes back.
    m_twoEarners->setVisible(joint);
    showChecked(m_twoEarners, m_model->twoEarnersHousehold());
    showChecked(m_age50, m_model->age50Plus());
    const QString year = QString::number(summary.taxYear);
    m_simulatorTitle->setText(QStringLiteral("Pre-Tax Contribution Tax Savings Simulator (") + year +
                              QStringLiteral(" IRS Caps)"));
    m_simulatorCaption->setText(QStringLiteral("Enter or verify what you've already contributed so each slider models "
                                               "only your remaining legal ") +
                                year + QStringLiteral(" cap room for 401(k)/403(b), HSA, and Traditional IRA."));
    const MoneyAmount detected = m_model->detectedPreTax();
    m_detected->setVisible(detected.isPositive());
    m_detected->setText(QStringLiteral("Detected ") + usd(detected) + QStringLiteral(" from imported forms"));
    // The button is there only while some slider adds money, that is, while there is something to
    // reset.
    m_resetSliders->setVisible(m_model->totalExtraPreTax().isPositive());
    for (const Plan plan : TaxOptimizerModel::kPlans) {
        const auto i = static_cast<std::size_t>(plan);
        m_sliderTitles[i]->setText(planTitle(plan, summary.profile.filingStatus));
        m_capPills[i]->setText(QStringLiteral("Cap: ") + usd(m_model->cap(plan)));
        showText(m_already[i], m_model->alreadyText(plan));
        const double room = m_model->remainingRoom(plan);
        // While what is already contributed does not read, the room and the slider's figure wait.
        const bool reads = m_model->alreadyReads(plan);
        // Maxed out needs a figure that reads as well as no room left. While the text does not
        // read, the slider stays visible but disabled instead of vanishing halfway through the
        // user's typing.
        const bool maxed = reads && room <= 0;
        m_sliders[i]->setVisible(!maxed);
        m_sliders[i]->setEnabled(reads);
        m_room[i]->setVisible(!maxed);
        // The end of the track is the room itself, cents included.
        m_sliders[i]->setRange(0, static_cast<int>(std::ceil(room)));
        // The range has to be set before the value, because a slider clamps its value to the
        // current range. If the old end were 5000 and the model now held 7000 of a room of 8000,
        // setting the value first would leave the slider at 5000.
        m_sliders[i]->setValue(static_cast<int>(std::round(m_model->extra(plan))));
        m_room[i]->setText(QStringLiteral("$0 … Remaining Room: ") +
                           (reads ? usd(wholeDollars(room)) : QStringLiteral("\u2014")));
        if (!reads) {
            m_status[i]->setText(QStringLiteral("\u2014"));
            setTextColour(*m_status[i], secondary(*this));
        } else if (maxed) {
            m_status[i]->setText(QStringLiteral("Maxed Out"));
            setTextColour(*m_status[i], green());
        } else {
            // The track ends at the room rounded up, so the slider can stand slightly past the
            // true room. With a room of 1234.40 the track ends at 1235; an extra of 1235 is cut
            // back to 1234.40 here and shown as 1234 whole dollars.
            m_status[i]->setText(u'+' + usd(wholeDollars(std::min(room, m_model->extra(plan)))));
            setTextColour(*m_status[i], accent(*this));
        }
    }
    // The caps in this sentence come from the model on each call, so the note follows the limits
    // in force without any figures written into the text.
    const auto limits = m_model->limits();
    m_rothNote->setText(QStringLiteral("\u2139 Roth IRA / Roth 401(k) contributions share the same annual IRS caps (") +
                        usd(limits.maxIRAPerEarner) + QStringLiteral(" IRA / ") + usd(limits.max401kPerEarner) +
                        QStringLiteral(" 401k per earner) and are funded after-tax ($0 immediate tax deduction, "
                                       "tax-free growth & retirement withdrawals)."));
    m_syncing = false;
}

// Puts the view into one of three states. With an analysis the cards show full figures; without
// one but with an unreadable field they stay up with dashes; with neither they are hidden and the
// waiting text stands, joined by the failure text if the model reports an error.
void TaxHubOptimizerView::redraw() {
    const auto& analysis = m_model->analysis();
    // A field that does not read keeps the cards, and so the fields, in place; their figures wait.
    const bool waitsForText = !analysis && m_model->unreadableInput();
    m_calculating->setVisible(!analysis && !waitsForText);
    m_failure->setVisible(!analysis && !waitsForText && m_model->analysisError().has_value());
    m_failure->setText(m_model->analysisError().value_or(QString()));
    m_cards->setVisible(analysis.has_value() || waitsForText);
    // Leaves before touching the cards, which are hidden at this point. Their old contents stay in
    // the hosts until the next redraw that has something to show.
    if (!analysis && !waitsForText)
        return;
    syncEditors();
    // This pointer refers into the model's optional and is good for this call alone. The builders
    // turn what they need into text or copies, and no handler may capture it, since a later change
    // can replace the analysis.
    const ledra::TaxOptimizationAnalysis* figures = analysis ? &*analysis : nullptr;
    refill(m_filingHost, filingStatusContent(figures));
    refill(m_deductionHeaderHost, deductionHeader(figures ? &figures->currentSummary : nullptr));
    refill(m_breakdownHost, deductionBreakdown(figures ? &figures->currentSummary : nullptr));
    refill(m_resultHost, simulatorResults(figures));
    // The bracket card needs no analysis, because the summary carries a schedule of its own. It
    // takes the analysed summary when there is one and the model's stored summary otherwise, so it
    // never shows dashes.
    refill(m_bracketsHost, bracketsContent(figures ? figures->currentSummary : m_model->summary()));
}

// Builds the comparison table from the rows of the analysis in the order given, with the optimal
// and current flags already decided there. A null analysis gives the titles and a single dash, and
// no buttons for switching status.
QWidget* TaxHubOptimizerView::filingStatusContent(const ledra::TaxOptimizationAnalysis* analysis) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString year = QString::number(m_model->summary().taxYear);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(headline(QStringLiteral("Filing Status Optimization Comparator (") + year + u')', content));
    titles->addWidget(
        caption(QStringLiteral("Compares federal income tax across all four filing statuses using your ") + year +
                    QStringLiteral(" income and deductions. Always confirm eligibility rules for Head of "
                                   "Household or Joint filing."),
                content));
    header->addLayout(titles, 1);
    if (!analysis) {
        column->addLayout(header);
        QLabel* pending = styledLabel(QStringLiteral("\u2014"), secondary(*content), QFont::Bold, 3, content);
        pending->setObjectName(QStringLiteral("filingComparisonPending"));
        column->addWidget(pending);
        return content;
    }
    // A saving of zero or less adds no label, so the header claims a saving only when there is
    // one.
    if (analysis->maxFilingStatusSavings.isPositive()) {
        QLabel* savings = styledLabel(QStringLiteral("Potential Savings: ") + usd(analysis->maxFilingStatusSavings),
                                      green(), QFont::Bold, -1, content);
        savings->setObjectName(QStringLiteral("potentialSavings"));
        header->addWidget(savings, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    auto* table = new QGridLayout;
    table->setHorizontalSpacing(8);
    const QStringList titlesRow = {QStringLiteral("Filing Status"),  QStringLiteral("Deduction"),
                                   QStringLiteral("Taxable Income"), QStringLiteral("Federal Tax"),
                                   QStringLiteral("Eff. / Marg."),   QStringLiteral("Action")};
    for (int c = 0; c < titlesRow.size(); ++c) {
        QLabel* title = styledLabel(titlesRow[c], secondary(*content), QFont::DemiBold, -1, content);
        title->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        table->addWidget(title, 0, c);
    }
    // Row 0 holds the column titles, so the statuses start at 1.
    int r = 1;
    for (const auto& row : analysis->filingStatusComparisons) {
        // On a narrow window the badges go under the name.
        auto* badges = new QWidget(content);
        auto* badgeRow = new QHBoxLayout(badges);
        badgeRow->setContentsMargins(0, 0, 0, 0);
        badgeRow->setSpacing(6);
        // The two badges are independent. When the active status is also the cheapest, its row
        // carries both.
        if (row.isOptimal)
            badgeRow->addWidget(styledLabel(QStringLiteral("Lowest Tax"), green(), QFont::Bold, -2, badges));
        if (row.isCurrent)
            badgeRow->addWidget(styledLabel(QStringLiteral("Active"), accent(*content), QFont::DemiBold, -2, badges));
        badges->setVisible(row.isOptimal || row.isCurrent);
        auto* name = new SideBySide(styledLabel(ledra::displayName(row.filingStatus), primary(*content),
                                                row.isCurrent ? QFont::Bold : QFont::Medium, 0, content),
                                    badges, {.spacing = 6, .firstTakesRoom = false, .besideAlignment = Qt::AlignVCenter}, content);
        name->setObjectName(QStringLiteral("filingRow_") + caseName(row.filingStatus));
        table->addWidget(name, r, 0);
        auto* deduction = new QVBoxLayout;
        deduction->setSpacing(1);
        deduction->addWidget(styledLabel(usd(row.appliedDeduction), primary(*content), QFont::Normal, 0, content), 0,
                             Qt::AlignRight);
        deduction->addWidget(styledLabel(row.usedItemized ? QStringLiteral("Itemized") : QStringLiteral("Standard"),
                                         secondary(*content), QFont::Normal, -2, content),
                             0, Qt::AlignRight);
        table->addLayout(deduction, r, 1);
        table->addWidget(styledLabel(usd(row.taxableIncome), primary(*content), QFont::Normal, 0, content), r, 2,
                         Qt::AlignRight);
        auto* tax = new QVBoxLayout;
        tax->setSpacing(1);
        tax->addWidget(
            styledLabel(usd(row.federalTax), row.isOptimal ? green() : primary(*content), QFont::DemiBold, 0, content),
            0, Qt::AlignRight);
        // The line compares a row with the active status, so the active row and rows with the same
        // tax have none. A value of 1200 is shown in green after the word Save; a value of -800
        // means a higher tax and is shown in orange as a plus sign and 800.
        if (!row.isCurrent && !row.savingsVsCurrent.isZero()) {
            const bool saves = row.savingsVsCurrent.isPositive();
            QLabel* saving = styledLabel(saves ? QStringLiteral("Save ") + usd(row.savingsVsCurrent)
                                               : u'+' + usd(row.savingsVsCurrent.magnitude()),
                                         saves ? green() : orange(), QFont::Normal, -2, content);
            saving->setObjectName(QStringLiteral("savingLine"));
            tax->addWidget(saving, 0, Qt::AlignRight);
        }
        table->addLayout(tax, r, 3);
        table->addWidget(styledLabel(taxtexts::percent(row.effectiveRatePct, 1) + QStringLiteral(" / ") +
                                         taxtexts::percent(row.marginalRatePct, 0),
                                     secondary(*content), QFont::Normal, -1, content),
                         r, 4, Qt::AlignRight);
        if (row.isCurrent) {
            table->addWidget(styledLabel(QStringLiteral("Selected"), secondary(*content), QFont::Normal, -1, content),
                             r, 5, Qt::AlignRight);
        } else {
            auto* use = new QPushButton(QStringLiteral("Use Status"), content);
            use->setObjectName(QStringLiteral("useStatus_") + caseName(row.filingStatus));
            // Copied out of the row because the button is clicked long after this loop, when the
            // analysis that held the row may have been replaced. Applying a status can lead to a
            // redraw that discards this very button, which is why refill defers the deletion.
            const auto status = row.filingStatus;
            connect(use, &QPushButton::clicked, this, [this, status] { m_model->applyFilingStatus(status); });
            markWritesVault(m_state, use);
            table->addWidget(use, r, 5, Qt::AlignRight);
        }
        ++r;
    }
    table->setColumnStretch(0, 1);
    column->addLayout(table);
    return content;
}

// Builds the verdict sentence and the button that saves the typed profile. A null summary means
// that no figures could be worked out from what is typed.
QWidget* TaxHubOptimizerView::deductionHeader(const ledra::TaxYearComputedSummary* summary) {
    const auto& b = (summary ? *summary : m_model->summary()).itemizedBreakdown;
    auto* content = new QWidget;
    auto* header = new QHBoxLayout(content);
    header->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(headline(QStringLiteral("Standard vs. Itemized Deduction Analyzer"), content));
    // The missing summary is tested first, so the breakdown's figures are not quoted while a field
    // does not read; the model's message about that field takes the place of the verdict.
    // Otherwise shouldItemize chooses between the advantage of itemizing and the gap that remains
    // to it.
    const QString verdict = !summary ? m_model->unreadableInput().value_or(QString())
                            : b.shouldItemize
                                ? QStringLiteral("Itemizing saves you an extra ") + usd(b.advantageAmount) +
                                      QStringLiteral(" in taxable income deductions over the ") +
                                      usd(b.standardDeduction) + QStringLiteral(" standard deduction.")
                                : QStringLiteral("Standard Deduction (") + usd(b.standardDeduction) +
                                      QStringLiteral(") currently beats Itemized (") + usd(b.totalItemized) +
                                      QStringLiteral(") by ") + usd(b.gapToItemize) + u'.';
    QLabel* sentence = caption(verdict, content);
    sentence->setObjectName(QStringLiteral("deductionVerdict"));
    // Red marks the message about unreadable input and green a gain from itemizing. When the
    // standard deduction wins, the caption keeps its ordinary secondary colour.
    if (!summary)
        setTextColour(*sentence, red());
    else if (b.shouldItemize)
        setTextColour(*sentence, green());
    titles->addWidget(sentence);
    header->addLayout(titles, 1);
    auto* save = new QPushButton(QStringLiteral("Save Profile Settings"), content);
    save->setObjectName(QStringLiteral("saveProfileButton"));
    connect(save, &QPushButton::clicked, m_model, &TaxOptimizerModel::saveProfileEdits);
    markWritesVault(m_state, save);
    header->addWidget(save, 0, Qt::AlignTop);
    return content;
}

QWidget* TaxHubOptimizerView::deductionBreakdown(const ledra::TaxYearComputedSummary* typed) {
    // The mortgage interest, property and state taxes and the standard deduction are the stored
    // summary's; the rest follow the typed deductions.
    const ledra::TaxYearComputedSummary& summary = typed ? *typed : m_model->summary();
    const auto& b = summary.itemizedBreakdown;
    // Used for the rows that depend on the typed fields, which turn into dashes when there is no
    // fresh summary. Rows built with usd directly keep their stored amounts, so the breakdown
    // stays partly filled while the user corrects a field.
    const auto figure = [typed](MoneyAmount amount) { return typed ? usd(amount) : QStringLiteral("\u2014"); };
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QColor dim = secondary(*content);
    column->addWidget(amountRow(QStringLiteral("Mortgage Interest (Form 1098 / Vault)"), usd(b.mortgageInterest),
                                primary(*content), QFont::Normal, std::nullopt, content));
    // The note appears only when the cap really cuts the amount. With a cap of 10000 and 14000 of
    // taxes it reads Capped from 14000; with exactly 10000 of taxes the comparison is false and
    // there is no note.
    column->addWidget(
        amountRow(QStringLiteral("Property + State Taxes (SALT Cap ") + usd(b.saltCap) + u')', usd(b.cappedSALT),
                  primary(*content), QFont::Normal,
                  b.saltCap < b.rawPropertyAndStateTax
                      ? std::optional<QString>(QStringLiteral("Capped from ") + usd(b.rawPropertyAndStateTax))
                      : std::nullopt,
                  content));
    column->addWidget(amountRow(QStringLiteral("Charitable Contributions"), figure(b.charitableContributions),
                                primary(*content), QFont::Normal, std::nullopt, content));
    column->addWidget(amountRow(QStringLiteral("Deductible Medical (> 7.5% AGI)"), figure(b.deductibleMedical),
                                primary(*content), QFont::Normal, std::nullopt, content));
    column->addWidget(amountRow(QStringLiteral("Other Itemized Deductions"), figure(b.otherItemized), primary(*content),
                                QFont::Normal, std::nullopt, content));
    column->addWidget(makeDivider(content));
    // The deduction that wins carries the colour: the itemized total turns green and the standard
    // deduction dims when itemizing is better, otherwise the standard one is blue. Without fresh
    // figures no winner is claimed for itemizing, whatever the stored summary says.
    column->addWidget(amountRow(QStringLiteral("Total Itemized Deductions"), figure(b.totalItemized),
                                typed && b.shouldItemize ? green() : primary(*content), QFont::DemiBold, std::nullopt, content));
    column->addWidget(
        amountRow(QStringLiteral("Standard Deduction (") + ledra::shortName(summary.profile.filingStatus) + u')',
                  usd(b.standardDeduction), typed && b.shouldItemize ? dim : blue(), QFont::DemiBold, std::nullopt, content));
    return content;
}

// Builds the results beside the sliders. Both branches give the total the same object name, so it
// can be found by that name whether it holds an amount or a dash.
QWidget* TaxHubOptimizerView::simulatorResults(const ledra::TaxOptimizationAnalysis* analysis) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        styledLabel(QStringLiteral("Projected Tax Impact"), secondary(*content), QFont::DemiBold, -1, content));
    if (!analysis) {
        const QString dash = QStringLiteral("\u2014");
        column->addWidget(styledLabel(QStringLiteral("Additional Pre-Tax: ") + dash, secondary(*content),
                                      QFont::Normal, -1, content));
        QLabel* saved =
            styledLabel(QStringLiteral("Total Tax Saved: ") + dash, primary(*content), QFont::Bold, 3, content);
        saved->setObjectName(QStringLiteral("totalTaxSaved"));
        column->addWidget(saved);
        column->addWidget(caption(QStringLiteral("Federal Savings: ") + dash + QStringLiteral(" • Est. State Savings: ") +
                                      dash,
                                  content));
        return content;
    }
    const auto& sim = analysis->preTaxSimulation;
    column->addWidget(styledLabel(QStringLiteral("Additional Pre-Tax: ") + usd(m_model->totalExtraPreTax()),
                                  secondary(*content), QFont::Normal, -1, content));
    QLabel* saved =
        styledLabel(QStringLiteral("Total Tax Saved: ") + usd(sim.totalTaxSavings),
                    sim.totalTaxSavings.isPositive() ? green() : primary(*content), QFont::Bold, 3, content);
    saved->setObjectName(QStringLiteral("totalTaxSaved"));
    column->addWidget(saved);
    QLabel* split = caption(QStringLiteral("Federal Savings: ") + usd(sim.federalTaxSavings) +
                                QStringLiteral(" • Est. State Savings: ") + usd(sim.stateTaxSavings),
                            content);
    column->addWidget(split);
    // A drop into a lower bracket is the stronger news and takes the place of the line about the
    // current marginal rate. With no drop and no extra contribution neither line is added, since
    // there is nothing to explain yet.
    if (sim.droppedBracket) {
        column->addWidget(styledLabel(QStringLiteral("Drops marginal bracket from ") +
                                          taxtexts::percent(sim.baselineMarginalRatePct, 0) + QStringLiteral(" to ") +
                                          taxtexts::percent(sim.projectedMarginalRatePct, 0) + u'!',
                                      green(), QFont::DemiBold, -1, content));
    } else if (m_model->totalExtraPreTax().isPositive()) {
        column->addWidget(caption(QStringLiteral("Saves at your ") + taxtexts::percent(sim.baselineMarginalRatePct, 0) +
                                      QStringLiteral(" federal marginal bracket."),
                                  content));
    }
    return content;
}

// Builds the schedule's title, its actions and one cell per bracket. The year and status shown are
// the schedule's own, not the profile's, so the heading names what the brackets below were made
// for.
QWidget* TaxHubOptimizerView::bracketsContent(const ledra::TaxYearComputedSummary& summary) {
    const auto& schedule = summary.schedule;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(headline(QString::number(schedule.taxYear) + QStringLiteral(" IRS Federal Bracket Schedule (") +
                                     ledra::displayName(schedule.filingStatus) + u')',
                                 content));
    // The custom flag controls both this badge and the reset button further down, so resetting is
    // offered only when the schedule differs in kind from the built-in one.
    if (schedule.isCustom) {
        QLabel* custom = styledLabel(QStringLiteral("Custom"), purple(), QFont::Bold, -2, content);
        custom->setObjectName(QStringLiteral("customBadge"));
        titleRow->addWidget(custom);
    }
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    titles->addWidget(caption(QStringLiteral("Standard Deduction: ") + usd(schedule.standardDeduction) +
                                  QStringLiteral(" • SALT Cap: ") + usd(schedule.saltCap) +
                                  QStringLiteral(" • Future-proof: edit any year's thresholds as tax laws change."),
                              content));
    // The labels and buttons were created as children of content; installing their layout on a box
    // moves them into that box. The margins are then set to zero because a layout that belongs
    // directly to a widget takes the style's default margins, which would push the title out of
    // line with the grid.
    auto* titlesBox = new QWidget(content);
    titlesBox->setLayout(titles);
    titles->setContentsMargins(0, 0, 0, 0);
    auto* actions = new QWidget(content);
    actions->setLayout(header);
    header->setContentsMargins(0, 0, 0, 0);
    if (schedule.isCustom) {
        auto* reset = new QPushButton(QStringLiteral("Reset to IRS Default"), content);
        reset->setObjectName(QStringLiteral("resetBracketsButton"));
        connect(reset, &QPushButton::clicked, m_model, &TaxOptimizerModel::resetBracketsToDefault);
        markWritesVault(m_state, reset);
        header->addWidget(reset, 0, Qt::AlignTop);
    }
    auto* updates = new QToolButton(content);
    updates->setObjectName(QStringLiteral("taxUpdatesMenu"));
    updates->setText(QStringLiteral("Tax Updates"));
    // The button has no action of its own, so a press opens the menu at once.
    updates->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(updates);
    markWritesVault(m_state, menu->addAction(QStringLiteral("Import Tax Update Package (.ledratax)…"), this,
                                             &TaxHubOptimizerView::openTaxPackagePanel));
    // Taken by value for the export handler, which runs after the summary passed to this method
    // may be gone.
    const std::int64_t year = schedule.taxYear;
    menu->addAction(QStringLiteral("Export ") + QString::number(year) +
                        QStringLiteral(" Package Template (.ledratax)…"),
                    this, [this, year] { exportTaxPackagePanel(year); });
    updates->setMenu(menu);
    header->addWidget(updates, 0, Qt::AlignTop);
    auto* edit = new QPushButton(QStringLiteral("Edit Brackets…"), content);
    edit->setObjectName(QStringLiteral("editBracketsButton"));
    markWritesVault(m_state, edit);
    // Capturing schedule by value copies the whole object, although the name here is a reference.
    // The button can outlive the summary it was drawn from, and the editor is handed the schedule
    // the user saw at the moment of drawing.
    connect(edit, &QPushButton::clicked, this, [this, schedule] {
        if (m_onEditBrackets)
            m_onEditBrackets(schedule);
    });
    header->addWidget(edit, 0, Qt::AlignTop);
    // On a narrow window the actions go under the title.
    column->addWidget(new SideBySide(titlesBox, actions, {.spacing = 6}, content));

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const auto tiers = schedule.decodedBrackets();
    // Holds the lower edge of the next cell. Each bracket stores only its upper bound, so the
    // lower one is carried over from the bracket before, which makes the ranges right only if the
    // tiers come in ascending order.
    MoneyAmount lower;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        auto* cell = new QWidget(content);
        cell->setObjectName(QStringLiteral("tierCell"));
        auto* lines = new QVBoxLayout(cell);
        lines->setContentsMargins(8, 6, 8, 6);
        lines->setSpacing(1);
        lines->addWidget(styledLabel(taxtexts::percent(tiers[i].ratePct, 0) + QStringLiteral(" Bracket"),
                                     accent(*content), QFont::Bold, -1, cell));
        // A tier without an upper bound is the open top one. Upper bounds of 10000, 40000 and none
        // give a first range ending at 10000, then 10000 to 40000, then Over 40000.
        const QString range = tiers[i].upperBound ? usd(lower) + QStringLiteral(" – ") + usd(*tiers[i].upperBound)
                                                  : QStringLiteral("Over ") + usd(lower);
        lines->addWidget(styledLabel(range, secondary(*content), QFont::Normal, -2, cell));
        // The zero stands in after an open tier, which has no bound to pass on. It goes unused as
        // long as the open tier is the last.
        lower = tiers[i].upperBound.value_or(MoneyAmount::zero());
        // Four cells to a row: tier 3 ends row 0, tier 4 starts row 1, and tier 5 lands in row 1,
        // column 1.
        grid->addWidget(cell, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    column->addLayout(grid);
    return content;
}

// Goes from picker to file to decoded package to preview sheet, and stops at the first step that
// yields nothing. No package is installed here; that is left to the sheet, which is given the
// vault and reports back through the callback.
void TaxHubOptimizerView::openTaxPackagePanel() {
    const QString path = m_panels.openPackage(this);
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that cannot be opened is reported through the shared application state with the
    // system's own reason, since the model has not been involved yet.
    if (!file.open(QIODevice::ReadOnly)) {
        m_state.setErrorMessage(QStringLiteral("Could not load tax update package: ") + file.errorString());
        return;
    }
    // Never more than the decoder accepts, plus one byte for it to see that the file is too large.
    const QByteArray bytes = file.read(ledra::TaxIntelligenceService::kMaximumPackageBytes + 1);
    // The model decodes the bytes and returns nothing when it has no package to offer. This method
    // adds no message of its own in that case.
    const auto package = m_model->loadPackage(bytes);
    if (!package)
        return;
    // The sheet is made on the heap because open returns at once and the sheet stays up after this
    // method ends. It is a child of this view, so the callback's captured this is not left behind
    // by a sheet that outlives the view.
    auto* sheet = new TaxPackageImportPreviewSheet(
        m_vault, *package,
        [this](const ledra::TaxPackageImportResult& result) {
            if (m_onInstalled)
                m_onInstalled(result);
        },
        this);
    // Without this a closed sheet would stay in memory as a child of the view, and each further
    // import would add another.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

// The year comes from the schedule that was on screen when the menu was built, and the model turns
// it into the suggested file name. Cancelling the picker ends the export before the model is asked
// to write anything.
void TaxHubOptimizerView::exportTaxPackagePanel(std::int64_t year) {
    const QString path = m_panels.savePackage(this, TaxOptimizerModel::proposedExportName(year));
    if (path.isEmpty())
        return;
    (void)m_model->exportPackage(year, path);
}

} // namespace quillfen
