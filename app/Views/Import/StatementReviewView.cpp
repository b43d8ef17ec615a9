/*
 * Shows a view model's pending review items as a scrolling column of cards, with a toolbar, an
 * account picker and an empty-state page in a stack. The view model holds the data: its signals
 * lead to syncCards, fillAccountPicker, updateAcceptAll or openPDFWorkbench, and user actions go
 * back to it as requests. syncCards is the one place that creates, updates, orders and removes
 * cards, keeping m_cards (by item id) and the layout in step. m_cardLimit caps how many items get
 * cards and grows through loadMoreIfScrolledDown. Observation of the queue starts and stops with
 * the show and hide events.
 */
#include "Views/Import/StatementReviewView.h"
#include "Views/Shell/MainMenus.h"

#include "App/AppState.h"
#include "ViewModels/Import/StatementReviewViewModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/PayeeRulesSheet.h"
#include "Views/Import/StatementReviewCard.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <QSet>

namespace quillfen {

namespace {

// How close to the end of the list (in pixels) the next page of cards is built.
constexpr int kLoadMoreMargin = 200;

} // namespace

// Builds the widgets first and wires the view model afterwards, because the slots use the toolbar
// actions, the picker, the card layout and the empty state without null checks. The view model is
// a child of this widget and takes over the executor.
StatementReviewView::StatementReviewView(AppState& state, ledra::LedraVault& vault, QWidget* parent,
                                         BackgroundTasks::Executor executor)
    : QWidget(parent), m_state(state), m_vault(vault),
      m_viewModel(new StatementReviewViewModel(state, vault, std::move(executor), this)) {
    setObjectName(QStringLiteral("statementReviewView"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolBar());
    layout->addWidget(makeHeader());
    layout->addWidget(makeDivider(this));

    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("reviewBody"));
    m_scrollArea = new QScrollArea;
    m_scrollArea->setObjectName(QStringLiteral("cardScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The bar is shown from the start, so the cards keep their width when the list grows past the
    // visible height.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_cardList = new QWidget;
    m_cardList->setObjectName(QStringLiteral("cardList"));
    m_cardLayout = new QVBoxLayout(m_cardList);
    m_cardLayout->setContentsMargins(16, 16, 16, 16);
    m_cardLayout->setSpacing(10);
    // This stretch stays the last item of the layout: syncCards inserts cards in front of it, so a
    // short list sits at the top instead of spreading over the height.
    m_cardLayout->addStretch();
    m_scrollArea->setWidget(m_cardList);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StatementReviewView::loadMoreIfScrolledDown);
    // The range also changes without any scrolling, when cards are added or the window is resized.
    // Without this connection a list too short to scroll would never ask for its next page.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &StatementReviewView::loadMoreIfScrolledDown);
    m_body->addWidget(m_scrollArea);
    m_body->addWidget(makeEmptyState());
    layout->addWidget(m_body, 1);

    connect(m_viewModel, &StatementReviewViewModel::reviewItemsChanged, this, &StatementReviewView::syncCards);
    connect(m_viewModel, &StatementReviewViewModel::filterAccountIdChanged, this, [this] {
        // Another account's list starts from its top again.
        m_cardLimit = kCardPageSize;
        fillAccountPicker();
        syncCards();
    });
    connect(m_viewModel, &StatementReviewViewModel::accountChoicesChanged, this,
            &StatementReviewView::fillAccountPicker);
    connect(m_viewModel, &StatementReviewViewModel::isAcceptingAllChanged, this, &StatementReviewView::updateAcceptAll);
    connect(m_viewModel, &StatementReviewViewModel::pdfWorkbenchRequested, this,
            &StatementReviewView::openPDFWorkbench);

    // The first fill is done by hand, since no signal has reached the new connections yet. It sets
    // the picker, the visible page and the Accept All state.
    fillAccountPicker();
    syncCards();
}

// The view model, the timer and the widgets placed in the layouts are deleted through Qt's
// parent-child ownership, so the destructor has nothing of its own to do.
StatementReviewView::~StatementReviewView() = default;

// Creates the toolbar along with m_acceptAllAction and m_acceptAllProgressAction, which
// updateAcceptAll later switches between. It must run before the first call of updateAcceptAll.
QWidget* StatementReviewView::makeToolBar() {
    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(QStringLiteral("reviewToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setMovable(false);
    // The expanding empty widget takes up the free width, which pushes the actions added after it
    // to the far end of the bar.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);

    QAction* autoCategorize = m_toolBar->addAction(themedIcon(QStringLiteral("tools-wizard"), QStyle::SP_MessageBoxInformation, *style()),
                                                   QStringLiteral("Auto-Categorize"));
    autoCategorize->setObjectName(QStringLiteral("autoCategorizeAction"));
    autoCategorize->setToolTip(QStringLiteral("Auto-categorize existing uncategorized register transactions"));
    connect(autoCategorize, &QAction::triggered, m_viewModel, &StatementReviewViewModel::requestAutoCategorize);

    QAction* payeeRules =
        m_toolBar->addAction(themedIcon(QStringLiteral("view-list-details"), QStyle::SP_FileDialogDetailedView, *style()),
                             QStringLiteral("Payee Rules"));
    payeeRules->setObjectName(QStringLiteral("payeeRulesAction"));
    connect(payeeRules, &QAction::triggered, this, &StatementReviewView::openPayeeRules);

    QAction* importStatement =
        m_toolBar->addAction(themedIcon(QStringLiteral("document-import"), QStyle::SP_ArrowDown, *style()),
                             QStringLiteral("Import Statement"));
    importStatement->setObjectName(QStringLiteral("importStatementAction"));
    connect(importStatement, &QAction::triggered, m_viewModel, &StatementReviewViewModel::requestImportStatement);
    for (QAction* action : {autoCategorize, payeeRules, importStatement})
        markWritesVault(m_state, action);
    // Auto-Categorize and Import Statement in the menus act for the queue's account, as these do.
    MainMenus::standFor(*autoCategorize, "autoCategorizeAction");
    MainMenus::standFor(*importStatement, "importStatementAction");

    m_acceptAllAction =
        m_toolBar->addAction(themedIcon(QStringLiteral("dialog-ok-apply"), QStyle::SP_DialogApplyButton, *style()),
                             QStringLiteral("Accept All"));
    m_acceptAllAction->setObjectName(QStringLiteral("acceptAllAction"));
    connect(m_acceptAllAction, &QAction::triggered, m_viewModel, &StatementReviewViewModel::acceptAll);
    markWritesVault(m_state, m_acceptAllAction);
    // The toolbar's commands are the screen's actions, which the window's menus offer too.
    addActions({autoCategorize, payeeRules, importStatement, m_acceptAllAction});
    // While the accept runs, a busy indicator stands where the button was.
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("acceptAllProgress"));
    // A range whose minimum and maximum are both 0 makes QProgressBar show movement instead of a
    // percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(80);
    // A widget inside a QToolBar is shown and hidden through the action that addWidget returns,
    // not through the widget itself, so the action is what is kept.
    m_acceptAllProgressAction = m_toolBar->addWidget(progress);
    m_acceptAllProgressAction->setVisible(false);
    return m_toolBar;
}

QWidget* StatementReviewView::makeHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("reviewHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = makePlainLabel(QStringLiteral("Statements to Read"), QStringLiteral("reviewTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titles->addWidget(title);
    QLabel* subtitle = makeCaption(QStringLiteral("Review downloaded bank transactions, match against existing "
                                                  "register entries, and clean up payees before posting."),
                                   QStringLiteral("reviewSubtitle"), header);
    // On a narrow window the line wraps beside the account picker.
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    m_accountPicker = new QComboBox;
    m_accountPicker->setObjectName(QStringLiteral("accountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Account"));
    m_accountPicker->setFixedWidth(210);
    // The activated signal comes only from a choice by the user. The clear and setCurrentIndex
    // calls in fillAccountPicker therefore do not come back here as filter changes.
    connect(m_accountPicker, &QComboBox::activated, this, [this](int index) {
        // An entry without an account carries an invalid QVariant, which becomes nullopt here; any
        // other entry carries the account id as a string.
        const QVariant id = m_accountPicker->itemData(index);
        m_viewModel->setFilterAccountId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    row->addWidget(m_accountPicker);
    return header;
}

// Builds the page that syncCards shows when there are no items. It also sets m_pdfButton, which
// setPDFWorkbenchFactory needs.
QWidget* StatementReviewView::makeEmptyState() {
    m_emptyState = new QWidget;
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(m_emptyState);
    layout->addStretch();
    auto* empty = new EmptyStateView;
    empty->setObjectName(QStringLiteral("allCaughtUp"));
    // The style has no tray; its downward arrow says "bring statements in" as well.
    empty->setContent(QStringLiteral("All Caught Up"), QStringLiteral("arrow.down.circle"),
                      QStringLiteral("No pending statement items to review. Import a PDF, scanned photo, OFX, QFX, "
                                     "QIF, or CSV statement from your bank to get started."));
    layout->addWidget(empty);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch();
    auto* pdf = new QPushButton(QStringLiteral("Import PDF Statement\u2026"));
    pdf->setObjectName(QStringLiteral("importPDFButton"));
    pdf->setEnabled(false);
    // The click only asks the view model. The workbench opens when pdfWorkbenchRequested arrives,
    // as that signal carries the account to preselect.
    connect(pdf, &QPushButton::clicked, m_viewModel, &StatementReviewViewModel::requestPDFWorkbench);
    m_pdfButton = pdf;
    auto* files = new QPushButton(QStringLiteral("Import OFX / QIF / CSV\u2026"));
    files->setObjectName(QStringLiteral("importFilesButton"));
    connect(files, &QPushButton::clicked, m_viewModel, &StatementReviewViewModel::requestImportStatement);
    markWritesVault(m_state, pdf);
    markWritesVault(m_state, files);
    actions->addWidget(pdf);
    actions->addWidget(files);
    actions->addStretch();
    layout->addLayout(actions);
    layout->addStretch();
    return m_emptyState;
}

// Can be called again at any time: a new factory replaces the old one, and an empty one disables
// the button again.
void StatementReviewView::setPDFWorkbenchFactory(PDFWorkbenchFactory factory) {
    m_workbenchFactory = std::move(factory);
    m_pdfButton->setEnabled(m_workbenchFactory != nullptr);
}

void StatementReviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window brought back from the task bar is no new appearance of the screen.
    if (!event->spontaneous())
        m_viewModel->startObservation();
}

void StatementReviewView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising the window also arrives as a spontaneous hide, so the queue keeps following its
    // data meanwhile. The test must match the one in showEvent, or starts and stops would no
    // longer pair up.
    if (!event->spontaneous())
        m_viewModel->stopObservation();
}

// Rebuilds the whole list from the view model and selects the entry whose account equals the
// current filter. Both sides are optionals, so an entry without an account matches when no filter
// is set.
void StatementReviewView::fillAccountPicker() {
    m_accountPicker->clear();
    // Stays -1 if no entry matches, which QComboBox takes as no selection.
    int current = -1;
    for (const ReviewAccountChoice& choice : m_viewModel->accountChoices()) {
        m_accountPicker->addItem(choice.label, choice.accountId ? QVariant(*choice.accountId) : QVariant());
        if (choice.accountId == m_viewModel->filterAccountId())
            current = m_accountPicker->count() - 1;
    }
    // An account whose items are all done has no entry any more: the picker then shows none.
    m_accountPicker->setCurrentIndex(current);
    updateAcceptAll();
}

// Walks the layout rather than m_cards, because a hash has no order. The closing stretch has no
// widget, so the cast gives null and it is skipped.
std::vector<StatementReviewCard*> StatementReviewView::cards() const {
    std::vector<StatementReviewCard*> ordered;
    for (int i = 0; i < m_cardLayout->count(); ++i)
        if (auto* card = qobject_cast<StatementReviewCard*>(m_cardLayout->itemAt(i)->widget()))
            ordered.push_back(card);
    return ordered;
}

// Brings the cards into line with the filtered items in two passes: first cards whose item is gone
// or beyond the limit are dropped, then the rest are updated, created and put in order. It can be
// run at any time and repeated; a run with nothing new only refreshes the reviews.
void StatementReviewView::syncCards() {
    const std::vector<ledra::ImportReviewItem> items = m_viewModel->filteredItems();
    // With 100 items and a limit of 40 the first 40 get cards; with 12 items all 12 do.
    const size_t built = std::min(items.size(), static_cast<size_t>(m_cardLimit));
    QSet<QString> wanted;
    for (size_t i = 0; i < built; ++i)
        wanted.insert(items[i].id());
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!wanted.contains(it.key())) {
            // Leaving the layout neither hides nor deletes a widget. Without the hide below, the
            // card would stay painted at its old place until the deferred deletion.
            m_cardLayout->removeWidget(it.value());
            // Later: the card may be the one whose signal is running.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // The cards already built follow their items at once; new ones are built a few per turn, in
    // list order, each put in its place among those already there.
    int created = 0;
    // Counts the cards placed so far, not the items. An item left for a later turn does not
    // advance it, so the cards after it close up and the missing one is inserted between them
    // later.
    int position = 0;
    for (size_t i = 0; i < built; ++i) {
        const ledra::ImportReviewItem& review = items[i];
        StatementReviewCard* card = m_cards.value(review.id(), nullptr);
        if (card) {
            // Updates do not count towards kCardsPerTurn; only new cards do.
            card->setReview(review);
        } else if (created < kCardsPerTurn) {
            card = new StatementReviewCard(m_state, *m_viewModel, review, m_cardList);
            m_cards.insert(review.id(), card);
            ++created;
        } else {
            // For 40 new items the first turn builds 6 cards and comes here 34 times, though only
            // the first call starts the timer. The page is complete after seven turns, six of 6
            // cards and one of 4.
            scheduleSync();
            continue;
        }
        // A new card is in no layout yet, so indexOf gives -1 and it is inserted. A card already
        // in its place is left alone, which spares the layout needless work.
        if (m_cardLayout->indexOf(card) != position) {
            m_cardLayout->removeWidget(card);
            m_cardLayout->insertWidget(position, card);
        }
        ++position;
    }
    m_body->setCurrentWidget(items.empty() ? m_emptyState : static_cast<QWidget*>(m_scrollArea));
    updateAcceptAll();
}

// Arranges one further run of syncCards, however often it is called before the timer fires.
void StatementReviewView::scheduleSync() {
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    // A timer rather than a queued call: queued calls posted meanwhile run back to back with the
    // ones before them, so the window would not paint or take input between two turns.
    if (!m_syncTimer) {
        m_syncTimer = new QTimer(this);
        m_syncTimer->setSingleShot(true);
        m_syncTimer->setInterval(0);
        connect(m_syncTimer, &QTimer::timeout, this, [this] {
            // Cleared before the run, as syncCards may have cards left over and must be able to
            // schedule the next turn. If it were cleared afterwards, that request would be dropped
            // and the page would stay unfinished.
            m_syncScheduled = false;
            syncCards();
        });
    }
    m_syncTimer->start();
}

// Runs on each change of the scroll bar's value or range and raises the card limit by one page
// when the end is near.
void StatementReviewView::loadMoreIfScrolledDown() {
    // The page is still being built: its end is not yet where the list ends.
    if (m_syncScheduled)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // With a maximum of 1000 nothing happens below 800. If the list does not fill the view the
    // maximum is 0, so the test passes and the next page is asked for at once.
    if (bar->value() < bar->maximum() - kLoadMoreMargin)
        return;
    // Stops when the limit already covers every pending item, or while a page asked for earlier
    // has not arrived. After a step from 40 to 80 with only 40 items delivered, 80 is more than
    // 40, so further scrolling does not raise the limit again.
    if (m_cardLimit >= m_viewModel->pendingCount() ||
        static_cast<size_t>(m_cardLimit) > m_viewModel->filteredItems().size())
        return;
    // The next page of cards comes with the next delivery, which then holds that many items.
    m_cardLimit += kCardPageSize;
    m_viewModel->setItemLimit(m_cardLimit);
}

// Shows either the Accept All button or the busy indicator, never both. It reads everything from
// the view model, so it can be called after any change.
void StatementReviewView::updateAcceptAll() {
    const bool accepting = m_viewModel->isAcceptingAll();
    m_acceptAllAction->setEnabled(m_viewModel->canAcceptAll());
    m_acceptAllAction->setVisible(!accepting);
    m_acceptAllProgressAction->setVisible(accepting);
}

bool StatementReviewView::showingPayeeRules() const { return m_payeeRulesSheet != nullptr; }

bool StatementReviewView::showingPDFWorkbench() const { return m_pdfWorkbench != nullptr; }

// Opens the sheet once; further calls do nothing while it exists. The QPointer turns null when the
// closed sheet is deleted, which allows the next opening and makes showingPayeeRules false.
void StatementReviewView::openPayeeRules() {
    if (m_payeeRulesSheet)
        return;
    m_payeeRulesSheet = new PayeeRulesSheet(m_state, m_vault, this);
    m_payeeRulesSheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and leaves the sheet modal to its window, so the event loop and the
    // queue go on.
    m_payeeRulesSheet->open();
}

// Does nothing if a workbench is already up, no factory is set, or the factory returns null.
void StatementReviewView::openPDFWorkbench(const std::optional<QString>& preselectedAccountId) {
    if (m_pdfWorkbench || !m_workbenchFactory)
        return;
    QDialog* sheet = m_workbenchFactory(m_state, m_vault, preselectedAccountId, this);
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The workbench was built on the current vault, so it is dismissed before that vault changes.
    // With the sheet as context object, the connection ends when the sheet is deleted.
    connect(&m_state, &AppState::vaultAboutToChange, sheet, [sheet] { sheet->done(QDialog::Rejected); });
    m_pdfWorkbench = sheet;
    sheet->open();
}

} // namespace quillfen
