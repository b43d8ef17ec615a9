/*
 * Builds the tax hub page: a header with the year picker, action buttons, section tabs and badges,
 * above one content area for the chosen section. Choices in the header go to the view model, and
 * its changed signal runs redraw, which refreshes the header and replaces the content. The
 * overview and forms tabs are rebuilt on every redraw, while the optimizer is created once and
 * moved between parents so that its input survives. The sections open dialogs and change records
 * through the callbacks in m_actions, and the sheets opened by present report their results back
 * to the model.
 */
#include "Views/Tax/TaxHubView.h"

#include "App/AppState.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "ViewModels/Tax/TaxHubTexts.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Tax/TaxAllYearsOverview.h"
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"
#include "Views/Tax/TaxFormManualEditorSheet.h"
#include "Views/Tax/TaxFormWorkbenchSheet.h"
#include "Views/Tax/TaxFormsVaultTab.h"
#include "Views/Tax/TaxHubCards.h"
#include "Views/Tax/TaxHubOptimizerView.h"
#include "Views/Tax/TaxSingleYearOverview.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;

namespace {

// The scroll area becomes the owner of content, so deleting the returned widget deletes both. With
// the bar shown permanently, the width left for the content does not change when its height starts
// to need scrolling.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* scroller = new QScrollArea(parent);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setWidget(content);
    return scroller;
}

// The object name serves as the id selector in the style sheet, so the background and padding
// apply to this label alone. The text starts empty and is set by the caller or by redrawHeader.
QLabel* badge(const QString& objectName, const QColor& tint, int alphaPercent, QWidget* parent) {
    QLabel* label = styledLabel(QString(), tint, QFont::DemiBold, -1, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("QLabel#%1 { background: rgba(%2,%3,%4,%5); border-radius: 9px; "
                                        "padding: 3px 8px; }")
                             .arg(objectName)
                             .arg(tint.red())
                             .arg(tint.green())
                             .arg(tint.blue())
                             .arg(255 * alphaPercent / 100));
    return label;
}

} // namespace

// The order counts here: the callbacks, the header widgets and m_contentHost must all exist before
// the first redraw, which dereferences the header widgets and passes m_actions to the section it
// builds.
TaxHubView::TaxHubView(AppState& state, ledra::LedraVault& vault, QWidget* parent,
                       std::function<ledra::LocalDate()> today)
    : QWidget(parent), m_state(state), m_vault(vault),
      m_model(new TaxHubViewModel(state, vault, std::move(today), this)) {
    setObjectName(QStringLiteral("taxHubView"));
    m_actions.openWorkbench = [this] { openWorkbench(); };
    // Lets the sections mark their own controls as writing to the vault in the same way as the
    // header buttons.
    m_actions.writes = [this](QWidget& control) { markWritesVault(m_state, &control); };
    m_actions.openNewManualForm = [this] { openManualEditor(std::nullopt); };
    m_actions.editForm = [this](const ledra::TaxFormRecord& form) { openManualEditor(form); };
    m_actions.confirmDelete = [this](const ledra::TaxFormRecord& form) { confirmDelete(form); };
    m_actions.editBrackets = [this](const ledra::TaxBracketSchedule& schedule) { openBracketEditor(schedule); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader(column);
    column->addWidget(makeDivider(this));
    m_contentHost = new QVBoxLayout;
    m_contentHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_contentHost, 1);
    // Connected before the first redraw below; from then on the page follows the model and the
    // handlers need not refresh any widgets themselves.
    connect(m_model, &TaxHubViewModel::changed, this, &TaxHubView::redraw);
    redraw();
}

// A sheet that is still open goes away with the hub, because its callbacks capture this.
TaxHubView::~TaxHubView() {
    if (m_sheet)
        m_sheet->deleteLater();
}

// Creates the header widgets once. Whatever depends on the model, such as the picker's entries,
// the current tab and the filing status text, is left for redrawHeader.
void TaxHubView::buildHeader(QVBoxLayout* column) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("taxHubHeader"));
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(18, 12, 18, 12);
    rows->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = styledLabel(QStringLiteral("Tax Intelligence Hub"), primary(*this), QFont::DemiBold, 5, header);
    title->setObjectName(QStringLiteral("taxHubTitle"));
    QLabel* subtitle = styledLabel(QStringLiteral("Archive W-2, 1099, 1098 & 1040 forms locally, visualize federal "
                                                  "tax brackets, track income-to-tax ratios, and optimize "
                                                  "deductions."),
                                   secondary(*this), QFont::Normal, -1, header);
    // On a narrow window the subtitle wraps and the year and the buttons beside it wrap onto a
    // second row, so none is cut or covers another.
    subtitle->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    first->addLayout(titles, 1);
    first->addSpacing(8);
    auto* actions = new QWidget(header);
    actions->setObjectName(QStringLiteral("taxHubActions"));
    auto* actionFlow = new FlowLayout(actions, 12, 8);
    first->addWidget(actions, 0, Qt::AlignTop);

    m_yearPicker = new QComboBox(header);
    m_yearPicker->setObjectName(QStringLiteral("taxYearPicker"));
    m_yearPicker->setAccessibleName(QStringLiteral("Tax Year"));
    m_yearPicker->setFixedWidth(140);
    // The redraw refills this picker.
    whenChosen(m_yearPicker, this, [this](const QVariant& year) {
        // The "All Years" entry is added without data, so it arrives as an invalid variant and
        // becomes nullopt; the year entries carry their number.
        m_model->setSelectedYear(year.isValid() ? std::optional<std::int64_t>(year.toLongLong()) : std::nullopt);
    });
    actionFlow->addWidget(m_yearPicker);

    const QStyle& style = *this->style();
    auto* import = new QPushButton(symbolIcon(QStringLiteral("doc.viewfinder"), style),
                                   QStringLiteral("Import Forms (PDF / Photo)…"), header);
    import->setObjectName(QStringLiteral("importFormsButton"));
    import->setDefault(true);
    connect(import, &QPushButton::clicked, this, &TaxHubView::openWorkbench);
    auto* interview =
        new QPushButton(symbolIcon(QStringLiteral("wand.and.stars"), style), QStringLiteral("Interview"), header);
    interview->setObjectName(QStringLiteral("interviewButton"));
    interview->setToolTip(QStringLiteral("Run Guided Tax & Retirement Baseline Interview"));
    // This goes through the application state and not through present, so m_sheet does not track
    // it and an open sheet is not closed by it.
    connect(interview, &QPushButton::clicked, this, [this] { m_state.requestSheet(AppSheet::taxRetirementWizard); });
    auto* manual = new QPushButton(symbolIcon(QStringLiteral("plus"), style), QStringLiteral("Add Manual"), header);
    manual->setObjectName(QStringLiteral("addManualButton"));
    connect(manual, &QPushButton::clicked, this, [this] { openManualEditor(std::nullopt); });
    for (QPushButton* button : {import, interview, manual}) {
        markWritesVault(m_state, button);
        // A fixed policy keeps the buttons at their preferred size, so on a narrow window they
        // move to the next row and are not squeezed.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        actionFlow->addWidget(button);
    }
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    m_tabs = new QTabBar(header);
    m_tabs->setObjectName(QStringLiteral("taxHubTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Section"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setMaximumWidth(460);
    // The order must match the numeric values of TaxHubTab, since a tab's index is cast straight
    // to the enum here and back to an index in redrawHeader.
    for (const TaxHubTab tab : {TaxHubTab::overview, TaxHubTab::formsVault, TaxHubTab::optimizer})
        m_tabs->addTab(plainMenuText(rawText(tab)));
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // m_syncing is set while redrawHeader moves the tab itself, so that move is not written
        // back to the model. An index of -1 means that no tab is current.
        if (!m_syncing && index >= 0)
            m_model->setSelectedTab(static_cast<TaxHubTab>(index));
    });
    second->addWidget(m_tabs);
    second->addStretch(1);
    m_statusBadge = badge(QStringLiteral("filingStatusBadge"), accent(*this), 14, header);
    m_customBadge = badge(QStringLiteral("customBracketsBadge"), purple(), 15, header);
    m_customBadge->setText(QStringLiteral("Custom Brackets"));
    second->addWidget(m_statusBadge);
    second->addSpacing(8);
    second->addWidget(m_customBadge);
    rows->addLayout(second);
    m_borrowedLine = makeBorrowedTablesLine(header);
    rows->addWidget(m_borrowedLine);
    m_stateRateLine = makeStateRateLine(header);
    rows->addWidget(m_stateRateLine);
    column->addWidget(header);
}

// Refills the picker from the snapshot on each call, so its entries and the selection follow the
// model and nothing is remembered from the previous fill.
void TaxHubView::redrawHeader() {
    m_syncing = true;
    m_yearPicker->clear();
    m_yearPicker->addItem(QStringLiteral("All Years"));
    // The separator takes an index of its own: "All Years" is 0, the separator 1 and the years
    // start at 2. With 2025 and 2024 listed, choosing 2024 gives index 3.
    m_yearPicker->insertSeparator(1);
    for (const std::int64_t year : m_model->snapshot().availableYears)
        m_yearPicker->addItem(taxtexts::year(year) + QStringLiteral(" Tax Year"), QVariant::fromValue<qint64>(year));
    const auto selected = m_model->selectedYear();
    int index = 0;
    if (selected) {
        // The lookup uses the same qint64 variant type that the entries were stored with, and
        // yields -1 when the year is not among them.
        index = m_yearPicker->findData(QVariant::fromValue<qint64>(*selected));
        if (index < 0) {
            // A chosen year the snapshot does not list still shows as chosen.
            m_yearPicker->addItem(taxtexts::year(*selected) + QStringLiteral(" Tax Year"),
                                  QVariant::fromValue<qint64>(*selected));
            // The entry just added is the last one: with two listed years it lands at index 4,
            // which is the count of 5 less one.
            index = m_yearPicker->count() - 1;
        }
    }
    m_yearPicker->setCurrentIndex(index);
    m_tabs->setCurrentIndex(static_cast<int>(m_model->selectedTab()));
    m_syncing = false;

    // The badges and both note lines read this one summary, so they describe the same year.
    const auto summary = m_model->activeSummary();
    m_statusBadge->setText(ledra::displayName(summary.profile.filingStatus));
    m_customBadge->setVisible(summary.schedule.isCustom);
    showBorrowedTables(*m_borrowedLine, summary.taxYear, summary.schedule);
    showStateRate(*m_stateRateLine, summary);
}

// Retires the old content before building the new section, so the optimizer is already detached
// when makeOptimizerColumn needs it again.
void TaxHubView::redraw() {
    redrawHeader();
    // The old content may be the sender of the change (a ledger row, a year chip): it goes once
    // control is back in the event loop.
    if (m_content) {
        // Deleting the old column would delete its children too. Moving the optimizer to the hub
        // first keeps it alive, hidden, while another tab is shown or until the new column takes
        // it.
        if (m_optimizer && m_optimizer->parent() == m_content) {
            m_optimizer->hide();
            m_optimizer->setParent(this);
        }
        // Deletion is deferred, so the old widget stays in the layout for a moment; hidden, it
        // takes no space beside the new content.
        m_content->hide();
        m_content->deleteLater();
    }
    QWidget* content = nullptr;
    switch (m_model->selectedTab()) {
    case TaxHubTab::overview:
        // Without a selected year the overview covers all years; with one it shows that year
        // alone.
        if (m_model->selectedYear())
            content = scrolling(new TaxSingleYearOverview(*m_model, m_actions), this);
        else
            content = scrolling(new TaxAllYearsOverview(*m_model, m_actions), this);
        break;
    case TaxHubTab::formsVault:
        content = new TaxFormsVaultTab(*m_model, m_actions, this);
        break;
    case TaxHubTab::optimizer:
        content = makeOptimizerColumn();
        break;
    }
    m_content = content;
    m_contentHost->addWidget(content);
}

// Wraps the lasting optimizer in a fresh column, with a banner on top when no single year is
// selected. The column is thrown away at the next redraw, the optimizer is not.
QWidget* TaxHubView::makeOptimizerColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("optimizerColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::int64_t year = m_model->effectiveSingleYear();
    if (!m_model->selectedYear()) {
        QFrame* banner = makeBanner(QStringLiteral("allYearsOptimizerBanner"), blue(), 8, 0, column);
        // Squares the corners by editing the banner's style text. This depends on makeBanner
        // writing exactly "border-radius: 12px"; with other wording the replacement does nothing
        // and the corners stay round.
        banner->setStyleSheet(
            banner->styleSheet().replace(QStringLiteral("border-radius: 12px"), QStringLiteral("border-radius: 0px")));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(18, 8, 18, 8);
        row->setSpacing(10);
        auto* icon = new QLabel(banner);
        icon->setPixmap(symbolIcon(QStringLiteral("info.circle.fill"), *style()).pixmap(16, 16));
        row->addWidget(icon);
        QLabel* text = styledLabel(QStringLiteral("Showing Optimization Calculator for ") + taxtexts::year(year) +
                                       QStringLiteral(" Tax Year (pick any specific year above to compare its "
                                                      "brackets & limits)."),
                                   primary(*column), QFont::Normal, -1, banner);
        text->setObjectName(QStringLiteral("optimizerBannerText"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        const std::int64_t other = m_model->otherYear();
        auto* switchTo = new QPushButton(taxtexts::switchYearText(other, m_model->summaryFor(other).schedule), banner);
        switchTo->setObjectName(QStringLiteral("switchYearButton"));
        // The year is captured by value, so a click selects the year named on the button.
        connect(switchTo, &QPushButton::clicked, this, [this, other] { m_model->setSelectedYear(other); });
        row->addWidget(switchTo);
        layout->addWidget(banner);
        layout->addWidget(makeDivider(column));
    }
    // The optimizer keeps what is typed and slid across redraws: it is moved, not rebuilt.
    if (!m_optimizer) {
        m_optimizer = new TaxHubOptimizerView(
            m_state, m_vault, [this](const ledra::TaxBracketSchedule& schedule) { openBracketEditor(schedule); },
            [this](const ledra::TaxPackageImportResult& result) { m_model->taxPackageInstalled(result); }, this);
    }
    const auto summary = m_model->activeSummary();
    // setSummary refills the fields, so it is called only when the summary differs. A redraw with
    // an unchanged summary leaves unsaved typing alone.
    if (!(m_optimizer->model().summary() == summary))
        m_optimizer->setSummary(summary);
    m_optimizer->setParent(column);
    layout->addWidget(m_optimizer, 1);
    // Qt hides a widget when its parent changes, so it has to be shown again after setParent.
    m_optimizer->show();
    return column;
}

// Keeps one sheet at a time: a sheet already open is closed as rejected before the new one takes
// its place. The sheet must be created with new, since it deletes itself on closing. open returns
// at once, so results arrive through the callbacks given to the sheet and not from this call.
void TaxHubView::present(QDialog* sheet) {
    if (m_sheet)
        m_sheet->done(QDialog::Rejected);
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void TaxHubView::openWorkbench() {
    present(new TaxFormWorkbenchSheet(
        m_state, m_vault, m_model->newFormYear(),
        [this](const std::vector<std::int64_t>& years) { m_model->workbenchImported(years); }, this, m_chooseFiles));
}

// An existing record is edited under its own tax year and reported as an update; with nullopt the
// sheet starts from the model's year for new forms and the result is reported as a new form.
void TaxHubView::openManualEditor(const std::optional<ledra::TaxFormRecord>& existing) {
    if (existing) {
        present(new TaxFormManualEditorSheet(
            m_vault, existing->taxYear, existing,
            [this](const ledra::TaxFormRecord& saved) { m_model->formUpdated(saved); }, this));
        return;
    }
    present(new TaxFormManualEditorSheet(
        m_vault, m_model->newFormYear(), std::nullopt,
        [this](const ledra::TaxFormRecord& saved) { m_model->newFormSaved(saved); }, this));
}

void TaxHubView::openBracketEditor(const ledra::TaxBracketSchedule& schedule) {
    present(new TaxBracketScheduleEditorSheet(
        m_vault, schedule, [this](const QString& message) { m_model->bracketScheduleSaved(message); }, this));
}

void TaxHubView::confirmDelete(const ledra::TaxFormRecord& form) {
    const ConfirmationRequest request{
        QStringLiteral("Delete Tax Form Record?"),
        QStringLiteral("This removes the tax form record from your Tax Hub calculations."),
        QStringLiteral("Delete Form")};
    // The record is deleted only if the confirmation returns true; otherwise nothing changes.
    if (m_confirm(this, request))
        m_model->deleteForm(form);
}

} // namespace quillfen
