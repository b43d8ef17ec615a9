/*
 * Lays out the scenario lab as a header, a list of scenarios and one scrolling workspace, and
 * keeps them in step through a single model. Choosing a list row only writes the selection into
 * the model; the model's changed signal then leads to modelChanged, which either rebuilds the
 * workspace or asks the page on screen to refresh itself. Typed text takes the same road, from a
 * bound field into the model. The constructor has to create the model, the list and the workspace
 * area before it calls showWorkspace, which uses all three.
 */
#include "Views/Planners/WhatIfScenarioLabSheet.h"

#include "App/AppState.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Planners/WhatIfWidgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The selected look is fixed when the row is made, through the icon's tint and rendering mode. A
// row cannot switch state later, so updateList makes new rows whenever the selection moves.
QWidget* scenarioRow(LabScenario scenario, bool selected, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("scenarioRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(10);
    QLabel* icon = plainText(QString(), QStringLiteral("scenarioSymbol"), row);
    icon->setFixedWidth(20);
    icon->setProperty("tint", caseName(selected ? SemanticColor::accent : SemanticColor::secondary));
    // An unselected scenario borrows the icon's disabled rendering for a muted look; the row
    // widget itself is not disabled.
    icon->setPixmap(
        symbolIcon(labSymbol(scenario), *row->style()).pixmap(18, 18, selected ? QIcon::Normal : QIcon::Disabled));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainText(labTitle(scenario), QStringLiteral("scenarioTitle"), row, 0.95, QFont::Medium));
    QLabel* subtitle = plainText(labSubtitle(scenario), QStringLiteral("scenarioSubtitle"), row, 0.78);
    paintText(*subtitle, SemanticColor::secondary);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// A field that loses the focus takes what was typed into the model. A sheet taken down while
// shown (the window closing under it) would lose it only once it is no longer this sheet, so the
// field gives it up here, while the model is still whole.
WhatIfScenarioLabSheet::~WhatIfScenarioLabSheet() {
    // focusWidget() gives null when no child of the sheet has been given the focus, and then there
    // is no typed text to hand over.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

WhatIfScenarioLabSheet::WhatIfScenarioLabSheet(AppState& state, ledra::LedraVault& vault,
                                               std::optional<ledra::MoneyAmount> monthlySurplus, LabScenario selected,
                                               QWidget* parent, whatif::Today today)
    : SheetFrame(parent) {
    setObjectName(QStringLiteral("whatIfScenarioLabSheet"));
    setWindowTitle(QStringLiteral("What if\u2026? Scenario Lab"));
    setMinimumSize(820, 560);
    // A little wider than the sheet's usual 900 points: the workspaces' rows of fixed-width fields
    // need it in this platform's wider fonts.
    resize(960, 640);
    // Made before the widgets, because the list's handler and showWorkspace use m_model without a
    // null check.
    m_model = new WhatIfScenarioLabModel(state, vault, monthlySurplus, selected, std::move(today), this);
    // The lab reads the vault it was opened on; another vault closes it.
    connect(&state, &AppState::vaultAboutToChange, this, [this] { done(QDialog::Rejected); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("labHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    QLabel* sparkles = plainText(QString(), QStringLiteral("labSymbol"), header);
    sparkles->setPixmap(symbolIcon(QStringLiteral("sparkles"), *style()).pixmap(20, 20));
    titleRow->addWidget(sparkles);
    titleRow->addWidget(plainText(QStringLiteral("What if\u2026? Scenario Lab"), QStringLiteral("labTitle"), header,
                                  1.4, QFont::DemiBold));
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    QLabel* subtitle =
        plainText(QStringLiteral("Model real-life financial decisions using your actual balances, rates, "
                                 "and cash flow \u2014 nothing is posted to your ledger."),
                  QStringLiteral("labSubtitle"), header, 0.85);
    paintText(*subtitle, SemanticColor::secondary);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    // From here to the end of the constructor the name done means this button and hides
    // QDialog::done. The lambda above was written before the declaration, so it still calls the
    // dialog's method.
    auto* done = new QPushButton(QStringLiteral("Done"), header);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Return belongs to the workspace's fields, so Done is no accepting (default) button; Escape
    // closes the lab as Done does.
    headerRow->addWidget(makeSheetButtonBox(header, {{done, QDialogButtonBox::ActionRole}}), 0, Qt::AlignVCenter);
    outer->addWidget(header);
    outer->addWidget(makeDivider(this));

    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("scenarioList"));
    m_list->setFixedWidth(245);
    m_list->setFrameShape(QFrame::NoFrame);
    // The items start out empty, one for each entry of kLabScenarios and in the same order, so a
    // row number is also an index into that array. updateList puts the visible widgets on them.
    for (std::size_t i = 0; i < kLabScenarios.size(); ++i)
        m_list->addItem(new QListWidgetItem);
    // The row is -1 when the list has no current item, so it is checked before it is used as an
    // index.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(kLabScenarios.size()))
            m_model->setSelected(kLabScenarios[static_cast<std::size_t>(row)]);
    });
    main->addWidget(m_list);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    main->addWidget(rule);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("workspaceScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget takes ownership. Its layout is installed before
    // that call, as QScrollArea requires.
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("workspaceArea"));
    m_workspaceArea = new QVBoxLayout(area);
    m_workspaceArea->setContentsMargins(24, 24, 24, 24);
    m_workspaceArea->setSpacing(18);
    scroll->setWidget(area);
    main->addWidget(scroll, 1);
    outer->addLayout(main, 1);

    // Seeding comes before the connection, so changes signalled while the defaults are filled in
    // do not reach modelChanged with no page built yet. The showWorkspace call below then draws
    // the seeded state once.
    m_model->seedLiveDefaults();
    connect(m_model, &WhatIfScenarioLabModel::changed, this, &WhatIfScenarioLabSheet::modelChanged);
    showWorkspace();
}

// A rebuild discards the fields along with the caret, so it is kept for a real change of scenario.
// With lumpSum on screen and still selected, a change only calls the page's refresh; once
// apyUpgrade is selected, the two values differ and the workspace is replaced.
void WhatIfScenarioLabSheet::modelChanged() {
    if (m_pageScenario != m_model->selected()) {
        showWorkspace();
        return;
    }
    if (m_page.refresh)
        m_page.refresh();
}

void WhatIfScenarioLabSheet::showWorkspace() {
    whatifview::clear(*m_workspaceArea);
    // Recorded before the page is built, so a change signalled during the build is not taken for a
    // new scenario and does not start a second build.
    m_pageScenario = m_model->selected();
    m_page = makePage(*m_pageScenario);
    m_workspaceArea->addWidget(m_page.widget);
    // The stretch keeps a short page at the top of the area. clear() removes it with the old page,
    // so it is added again each time.
    m_workspaceArea->addStretch(1);
    if (m_page.refresh)
        m_page.refresh();
    updateList();
}

void WhatIfScenarioLabSheet::updateList() {
    // setCurrentRow below would otherwise emit currentRowChanged and write the selection back into
    // the model that is being read here.
    const QSignalBlocker quiet(m_list);
    for (std::size_t i = 0; i < kLabScenarios.size(); ++i) {
        QListWidgetItem* item = m_list->item(static_cast<int>(i));
        const bool selected = kLabScenarios[i] == m_model->selected();
        QWidget* row = scenarioRow(kLabScenarios[i], selected, m_list);
        // The item has no text of its own to measure, so it takes its height from the row widget.
        // setItemWidget then replaces the item's previous widget, which the view deletes.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        if (selected)
            m_list->setCurrentRow(static_cast<int>(i));
    }
}

// Leaving out a default label lets the compiler warn when an enumerator has no case. The return
// after the switch only serves a value outside the named ones.
WhatIfScenarioLabSheet::Page WhatIfScenarioLabSheet::makePage(LabScenario scenario) {
    switch (scenario) {
    case LabScenario::savingsWithdrawal:
        return withdrawalPage();
    case LabScenario::lumpSum:
        return lumpSumPage();
    case LabScenario::emergencyRunway:
        return runwayPage();
    case LabScenario::extraDebt:
        return extraDebtPage();
    case LabScenario::affordability:
        return affordabilityPage();
    case LabScenario::apyUpgrade:
        return apyPage();
    }
    return withdrawalPage();
}

// The workspace is returned without a parent and gets one when showWorkspace adds it to the area's
// layout. The column pointer must not be null: it receives the layout below whose heading the
// caller adds its groups.
QWidget* WhatIfScenarioLabSheet::makeWorkspace(const QString& objectName, const QString& title, const QString& subtitle,
                                               QVBoxLayout** column) {
    auto* workspace = new QWidget;
    workspace->setObjectName(objectName);
    auto* layout = new QVBoxLayout(workspace);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(plainText(title, QStringLiteral("sectionTitle"), workspace, 1.25, QFont::Bold));
    QLabel* line = plainText(subtitle, QStringLiteral("sectionSubtitle"), workspace, 0.85);
    paintText(*line, SemanticColor::secondary);
    line->setWordWrap(true);
    heading->addWidget(line);
    layout->addLayout(heading);
    *column = layout;
    return workspace;
}

QGridLayout* WhatIfScenarioLabSheet::makeGroup(const QString& title, QVBoxLayout& column, QWidget* parent,
                                               int rowSpacing) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QStringLiteral("inputsGroup"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(rowSpacing);
    // Column 2 takes the spare width, so columns 0 and 1 stay as narrow as their contents allow.
    grid->setColumnStretch(2, 1);
    column.addWidget(group);
    return grid;
}

// Ties a field to one text of the model in both directions. Typing reaches the model through
// textEdited, which setText does not emit, so syncFields can write to the field without a loop.
// The binding holds a plain pointer and must not be used after the field is gone.
QLineEdit* WhatIfScenarioLabSheet::boundField(WhatIfScenarioLabModel::Text text, const QString& objectName,
                                              const QString& placeholder, int width, QWidget* parent,
                                              Bindings& bindings) {
    QLineEdit* field = whatifview::numberField(objectName, placeholder, width, parent);
    field->setText(m_model->text(text));
    using Text = WhatIfScenarioLabModel::Text;
    // Texts not listed here are marked as amounts, so a new rate input has to be added to this
    // condition.
    const bool rate = text == Text::customAPY || text == Text::lumpDebtAPR || text == Text::lumpHYSA ||
                      text == Text::currentAPY || text == Text::targetAPY;
    markUnreadableNumbers(field, rate ? NumberField::rate : NumberField::amount);
    connect(field, &QLineEdit::textEdited, this, [this, text](const QString& typed) { m_model->setText(text, typed); });
    bindings.emplace_back(field, text);
    return field;
}

void WhatIfScenarioLabSheet::syncFields(const Bindings& bindings) const {
    for (const auto& [field, text] : bindings)
        whatifview::syncText(*field, m_model->text(text));
}

} // namespace quillfen
