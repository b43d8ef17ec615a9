/*
 * Lays the home page out in one scroll area: the greeting and its buttons, a row of tasks, the
 * strip, then two columns of equal width. The constructor builds these fixed parts once, loads the
 * figures and fills the columns. After that, a change signal from the view model or the bills
 * state empties the strip and both columns and builds every module anew through the registry. A
 * module widget therefore lasts only until the next such change, and has to read what it shows
 * from the view model or the central state.
 */
#include "Views/Shell/HomeOverviewView.h"

#include "App/AppState.h"
#include "App/Bills/BillsState.h"
#include "ViewModels/News/HomeNewsViewModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/WriteControls.h"
#include "Views/News/CustomizeHomeAndFeedsSheet.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/SheetRegistry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

namespace {

void clearColumn(QVBoxLayout& column) {
    // takeAt gives up ownership of the layout item but not of its widget, so the two are disposed
    // of separately; it returns null once the column is empty, which ends the loop.
    while (QLayoutItem* item = column.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, deleted once control is back in the event loop.
            widget->hide();
            // Deleting the widget right here could destroy a button whose click is still being
            // handled, if that click led to the rebuild.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

HomeOverviewView::HomeOverviewView(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_modules(HomeModuleRegistry::application()) {
    setObjectName(QStringLiteral("homeOverview"));
    m_viewModel = new HomeDashboardViewModel(state, this);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    m_greeting = HomeModuleCard::plainLabel(m_viewModel->greeting(), content);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    QFont greetingFont = m_greeting->font();
    greetingFont.setBold(true);
    greetingFont.setPointSizeF(greetingFont.pointSizeF() * 1.5);
    m_greeting->setFont(greetingFont);
    // A long household name wraps beside the buttons rather than push them off the screen.
    m_greeting->setWordWrap(true);
    auto* search = new QPushButton(QStringLiteral("Search\u2026"), content);
    search->setObjectName(QStringLiteral("globalSearchButton"));
    connect(search, &QPushButton::clicked, m_viewModel, &HomeDashboardViewModel::openGlobalSearch);
    connect(m_viewModel, &HomeDashboardViewModel::greetingChanged, this,
            [this] { m_greeting->setText(m_viewModel->greeting()); });

    auto* customize = new QPushButton(QStringLiteral("Customize"), content);
    customize->setObjectName(QStringLiteral("customizeHomeButton"));
    connect(customize, &QPushButton::clicked, this, &HomeOverviewView::openCustomizeSheet);
    markWritesVault(m_state, customize);

    auto* header = new QHBoxLayout;
    header->addWidget(m_greeting, 1);
    header->addWidget(customize);
    header->addWidget(search);

    // The common tasks, each offered once its sheet is part of this version; they wrap onto a
    // second row on a narrow window.
    auto* taskRow = new QWidget(content);
    taskRow->setObjectName(QStringLiteral("homeTasks"));
    auto* tasks = new FlowLayout(taskRow, 8, 8);
    auto* newTransaction = new QPushButton(QStringLiteral("New Transaction"), content);
    newTransaction->setObjectName(QStringLiteral("newTransactionTaskButton"));
    connect(newTransaction, &QPushButton::clicked, &m_state, &AppState::triggerNewTransaction);
    markWritesVault(m_state, newTransaction);
    tasks->addWidget(newTransaction);
    const SheetRegistry sheets = SheetRegistry::application();
    // The doubled ampersand in the last text shows as a single one; one alone would mark a
    // keyboard shortcut.
    const struct {
        const char* text;
        const char* name;
        AppSheet sheet;
    } sheetTasks[] = {
        {"Import Statement", "importStatementTaskButton", AppSheet::importStatement},
        {"Scan Bill", "scanBillTaskButton", AppSheet::importBill},
        {"Smart Budget Builder", "budgetBuilderTaskButton", AppSheet::budgetWizard},
        {"Tax && Retirement Interview", "interviewTaskButton", AppSheet::taxRetirementWizard},
    };
    for (const auto& task : sheetTasks) {
        // Checked once, while the page is built: a task without a registered sheet gets no button
        // at all, rather than one that does nothing.
        if (!sheets.find(task.sheet))
            continue;
        auto* button = new QPushButton(QString::fromUtf8(task.text), content);
        button->setObjectName(QString::fromLatin1(task.name));
        // Copied because the click comes long after the loop and its table are gone.
        const AppSheet sheet = task.sheet;
        connect(button, &QPushButton::clicked, this, [this, sheet] { m_state.requestSheet(sheet); });
        // Every task here makes or changes records.
        markWritesVault(m_state, button);
        tasks->addWidget(button);
    }

    m_stripColumn = new QVBoxLayout;
    m_leftColumn = new QVBoxLayout;
    m_rightColumn = new QVBoxLayout;
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // The stretch sits in this outer layout and not in m_leftColumn, since clearColumn empties
    // that one completely. It survives each rebuild and keeps a short column's modules at the top.
    // The right column is built the same way.
    auto* left = new QVBoxLayout;
    left->addLayout(m_leftColumn);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(m_rightColumn);
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 20);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addWidget(taskRow);
    layout->addLayout(m_stripColumn);
    layout->addLayout(columns, 1);

    auto* scroll = new QScrollArea(this);
    // Fits the content to the width of the viewport, which is what makes the greeting and the task
    // row wrap on a narrow window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The dashboard is built each time home is shown, so this is its reload on appearing.
    m_viewModel->reload();
    // The columns are filled once by hand, and the signals are connected only afterwards, so that
    // changes announced during the first reload do not build the modules several times over.
    rebuildModules();
    connect(m_viewModel, &HomeDashboardViewModel::modulesChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::accountsChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::storageChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::recentActivityChanged, this, &HomeOverviewView::rebuildModules);
    // The bills module and the overdue alerts follow the bills' live list.
    connect(&state.feature<BillsState>(), &BillsState::upcomingOccurrencesChanged, this,
            &HomeOverviewView::rebuildModules);
}

void HomeOverviewView::rebuildModules() {
    clearColumn(*m_stripColumn);
    clearColumn(*m_leftColumn);
    clearColumn(*m_rightColumn);
    // The order has to match the numbers that defaultColumn gives: 0 for the strip, 1 for the left
    // and 2 for the right column. Modules are appended as the stored layout lists them, so that
    // order holds within each column.
    QVBoxLayout* columns[] = {m_stripColumn, m_leftColumn, m_rightColumn};
    for (HomeModuleKey key : m_viewModel->modules()) {
        if (QWidget* module = makeModule(key)) columns[defaultColumn(key)]->addWidget(module);
    }
}

void HomeOverviewView::openCustomizeSheet() {
    ledra::LedraVault* vault = m_state.vault();
    if (!vault) return;
    auto* sheet = new CustomizeHomeAndFeedsSheet(
        *vault, CustomizeHomeAndFeedsSheet::Tab::modules,
        [viewModel = QPointer(m_viewModel)] {
            if (!viewModel) return;
            viewModel->reload();
            // The headlines' view model is looked up among the dashboard's direct children; when
            // there is none, there is nothing to fetch.
            if (auto* news = viewModel->findChild<HomeNewsViewModel*>(QString(), Qt::FindDirectChildrenOnly))
                news->fetch();
        },
        window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and no pointer to the sheet is kept, so the attribute set above is
    // what frees it.
    sheet->open();
}

QWidget* HomeOverviewView::makeModule(HomeModuleKey key) {
    const HomeModuleRegistry::Factory* make = m_modules.find(key);
    // The context is a temporary that ends with this call. A factory may keep references to the
    // state and the view model, but not to the context itself.
    return make ? (*make)(HomeModuleContext{m_state, *m_viewModel}) : nullptr;
}

} // namespace quillfen
