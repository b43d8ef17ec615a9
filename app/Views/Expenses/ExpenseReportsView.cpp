/*
 * Draws the expense screen from the snapshot held by ExpenseState: a header, four total tiles, a
 * list of reports and a detail pane. The constructor builds the lasting widgets first, then
 * connects redraw to the snapshot's change signal and draws once. m_selection decides which row is
 * marked and which detail is shown; a click in the list reaches it through listSelectionChanged,
 * other code through setSelection. Changes are made in window-modal sheets or through the vault's
 * expense service, and a changed snapshot brings the tiles, list and detail up to date.
 */
#include "Views/Expenses/ExpenseReportsView.h"

#include "App/AppState.h"
#include "App/Expenses/ExpenseState.h"
#include "App/ExportFilePanel.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/ExternalOpener.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Expenses/ExpenseReportEditorSheet.h"
#include "Views/Expenses/MatchReimbursementDepositSheet.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Common/WriteControls.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Every list row stores its RowKind under the first role, and rows built by addRow store a report
// id under the second. The click and context menu handlers read these instead of relying on row
// positions.
constexpr int kKindRole = Qt::UserRole;
constexpr int kReportIdRole = Qt::UserRole + 1;
// headerRow is 0, which is also what toInt gives for absent data, so a row without a kind would be
// treated as a header and ignored.
enum RowKind { headerRow = 0, inboxRow = 1, reportRow = 2, emptyRow = 3 };

// Fills in each unset function with the real dialog or opener and leaves those supplied by the
// caller alone. The constructor passes its environment through here, so the rest of the class can
// call these functions without checking for an empty one.
ExpenseReportsView::Environment withDefaults(ExpenseReportsView::Environment env) {
    if (!env.savePanel)
        env.savePanel = [](QWidget* parent, const QString& title, const QString& proposed) {
            return ExportFilePanel::chooseLocation(parent, title, proposed);
        };
    if (!env.openPanel)
        env.openPanel = [](QWidget* parent, const QString& title) -> std::optional<QString> {
            const QString path = QFileDialog::getOpenFileName(
                parent, title, QString(),
                QStringLiteral("PDF or image (*.pdf *.PDF *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.heic *.HEIC "
                               "*.heif *.tif *.tiff *.gif *.bmp *.webp)"));
            // A cancelled file dialog returns an empty path, which becomes nullopt so that the
            // caller can tell it from a choice.
            return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        };
    if (!env.confirm)
        env.confirm = confirmInMessageBox;
    if (!env.openDocument)
        env.openDocument = [](const QString& path) { return ExternalOpener().openDocument(path); };
    return env;
}

QLabel* styledLabel(const QString& text, const QString& objectName, double sizeDelta = 0, bool bold = false) {
    QLabel* label = makePlainLabel(text, objectName);
    expenses::setPointSizeDelta(*label, sizeDelta, bold);
    return label;
}

} // namespace

// The order matters: redraw writes to the tiles, the list and the detail pane without null checks,
// so all of them must exist before the first call and before the change signal is connected.
ExpenseReportsView::ExpenseReportsView(AppState& state, ledra::LedraVault& vault, Environment environment,
                                       QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault), m_env(withDefaults(std::move(environment))),
      m_currencies(vault) {
    setObjectName(QStringLiteral("expenseReportsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(*layout);
    layout->addWidget(makeDivider(this));
    buildStrip(*layout);
    layout->addWidget(makeDivider(this));

    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("expenseSidebarList"));
    // The fixed width is also what rebuildList measures the wrapped text for an empty list
    // against, so that text fits even before the view is first shown.
    m_list->setFixedWidth(220);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    panes->addWidget(m_list);
    auto* vertical = new QFrame;
    vertical->setFrameShape(QFrame::VLine);
    vertical->setFrameShadow(QFrame::Sunken);
    panes->addWidget(vertical);
    m_detail = new QScrollArea;
    m_detail->setObjectName(QStringLiteral("expenseDetailPane"));
    m_detail->setWidgetResizable(true);
    m_detail->setFrameShape(QFrame::NoFrame);
    panes->addWidget(m_detail, 1);
    layout->addLayout(panes, 1);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &ExpenseReportsView::listSelectionChanged);
    // A second handler for the same signal, without the m_fillingList check: tints must follow the
    // marked row whoever changed it, while listSelectionChanged reacts to the user alone.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { expenses::refreshRowTints(*m_list); });
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = m_list->itemAt(at);
        if (!item || item->data(kKindRole).toInt() != reportRow)
            return;
        const QString id = item->data(kReportIdRole).toString();
        // The loop holds on to the temporary snapshot, since binding to a member of a temporary
        // keeps the whole object alive. The report is looked up again by id, so a row whose report
        // is gone from the snapshot opens no menu.
        for (const ledra::ExpenseReportSummary& summary : snapshot().reports)
            if (summary.report.id == id) {
                QMenu* menu = makeReportRowMenu(summary, this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                // popup returns at once, so the menu outlives this handler and frees itself on
                // closing. The position arrives in viewport coordinates and has to be mapped to
                // the screen.
                menu->popup(m_list->viewport()->mapToGlobal(at));
                return;
            }
    });
    connect(&m_state.feature<ExpenseState>(), &ExpenseState::expenseSnapshotChanged, this, &ExpenseReportsView::redraw);
    redraw();
}

ExpenseReportsView::~ExpenseReportsView() = default;

// Returns an empty snapshot while the state holds none, so drawing code needs no separate case for
// data that has not arrived.
ledra::ExpenseDashboardSnapshot ExpenseReportsView::snapshot() const {
    return m_state.feature<ExpenseState>().expenseSnapshot().value_or(ledra::ExpenseDashboardSnapshot::empty());
}

// Gives nullopt for no selection, for the inbox, for an absent snapshot and for a selected id that
// is no longer among the reports. Callers therefore can't take nullopt to mean that m_selection is
// empty.
std::optional<ledra::ExpenseReportSummary> ExpenseReportsView::selectedSummary() const {
    if (!m_selection || m_selection->kind != ExpenseSidebarSelection::Kind::report)
        return std::nullopt;
    const auto& snap = m_state.feature<ExpenseState>().expenseSnapshot();
    if (!snap)
        return std::nullopt;
    for (const ledra::ExpenseReportSummary& summary : snap->reports)
        if (summary.report.id == m_selection->reportId)
            return summary;
    return std::nullopt;
}

// m_selection is set before the rebuilds because both read it: the list to mark its row, the pane
// to choose its content. An equal selection returns early and costs no rebuild. The id need not be
// in the snapshot yet; the next redraw will then find it.
void ExpenseReportsView::setSelection(std::optional<ExpenseSidebarSelection> selection) {
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    rebuildList(snapshot());
    rebuildDetail();
}

// Keeps a selection that still leads somewhere and otherwise picks a starting point. With no
// unassigned items and three reports the first report opens; with two unassigned items, or with no
// reports at all, the inbox does.
void ExpenseReportsView::comeOnView() {
    if (m_selection && m_selection->kind == ExpenseSidebarSelection::Kind::unassigned)
        return;
    if (selectedSummary())
        return;
    const ledra::ExpenseDashboardSnapshot snap = snapshot();
    if (snap.unassignedItems.empty() && !snap.reports.empty())
        setSelection(ExpenseSidebarSelection::report(snap.reports.front().report.id));
    else
        setSelection(ExpenseSidebarSelection::unassigned());
}

void ExpenseReportsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They leave the selection alone; a show from within the application runs the choice
    // above.
    if (!event->spontaneous())
        comeOnView();
}

// One snapshot is taken for the tiles and the list so that their totals agree. rebuildDetail looks
// up its own data, since it is also called when just the selection changes.
void ExpenseReportsView::redraw() {
    const ledra::ExpenseDashboardSnapshot snap = snapshot();
    refreshStrip(snap);
    rebuildList(snap);
    rebuildDetail();
}

void ExpenseReportsView::buildHeader(QVBoxLayout& layout) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("expenseHeaderBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styledLabel(QStringLiteral("Expense Reports"), QStringLiteral("screenTitle"), 5, true));
    QLabel* description = styledLabel(QStringLiteral("Track reimbursable work purchases, split mixed orders, audit "
                                                     "receipts, and match employer payouts."),
                                      QStringLiteral("screenDescription"), -1);
    expenses::setTextColor(*description, expenses::secondary(*this));
    // Wraps in a narrow window, so the button keeps its size and the line shows whole.
    description->setWordWrap(true);
    titles->addWidget(description);
    row->addLayout(titles, 1);
    m_exportProgress = new QProgressBar;
    m_exportProgress->setObjectName(QStringLiteral("pdfExportProgress"));
    m_exportProgress->setFormat(QStringLiteral("Exporting PDF\u2026 %p%"));
    m_exportProgress->setFixedWidth(200);
    m_exportProgress->hide();
    row->addWidget(m_exportProgress);
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), QStringLiteral("New Expense Report"));
    button->setObjectName(QStringLiteral("newReportButton"));
    // Marks the button as one that writes to the vault, using the application state; do the same
    // for further buttons of that kind.
    markWritesVault(m_state, button);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, &ExpenseReportsView::presentNewReportSheet);
    row->addWidget(button);
    layout.addWidget(bar);
}

void ExpenseReportsView::buildStrip(QVBoxLayout& layout) {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("expenseSummaryStrip"));
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(16, 10, 16, 10);
    // The titles and subtitles here and the values and tints in refreshStrip are parallel arrays
    // of four, matched by index. Moving a tile means moving its entry in all of them, and the
    // index 1 test below as well.
    const QString titles[] = {QStringLiteral("Pending Reimbursement"), QStringLiteral("Unassigned Items"),
                              QStringLiteral("Submitted Awaiting Pay"), QStringLiteral("Reimbursed YTD")};
    const QString subtitles[] = {QStringLiteral("All unpaid reports + unassigned"), QString(),
                                 QStringLiteral("Submitted or partially paid"),
                                 QStringLiteral("Matched deposits this year")};
    for (int i = 0; i < 4; ++i) {
        QFrame* tile = HomeModuleCard::makeFrame(QStringLiteral("expenseTile%1").arg(i + 1));
        auto* body = new QVBoxLayout(tile);
        body->setContentsMargins(10, 10, 10, 10);
        body->setSpacing(3);
        QLabel* title = styledLabel(titles[i], QStringLiteral("tileTitle"), -1);
        expenses::setTextColor(*title, expenses::secondary(*this));
        m_tileValues[i] = styledLabel(QString(), QStringLiteral("tileValue"), 3, true);
        m_tileValues[i]->setMinimumWidth(0);
        // With the Ignored policy the width of the amount has no say in the layout, so a long
        // figure can't push its tile wider than its share of the row.
        m_tileValues[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel* subtitle = styledLabel(subtitles[i], QStringLiteral("tileSubtitle"), -2);
        expenses::setTextColor(*subtitle, expenses::secondary(*this));
        // The second subtitle is empty in the table because it holds a live count; its label is
        // kept so that refreshStrip can write it.
        if (i == 1)
            m_unassignedSubtitle = subtitle;
        body->addWidget(title);
        body->addWidget(m_tileValues[i]);
        body->addWidget(subtitle);
        grid->addWidget(tile, 0, i);
        grid->setColumnStretch(i, 1);
    }
    layout.addWidget(strip);
}

void ExpenseReportsView::refreshStrip(const ledra::ExpenseDashboardSnapshot& snap) {
    const ledra::MoneyAmount values[] = {snap.totalPendingReimbursement, snap.totalUnassignedAmount,
                                         snap.totalSubmittedAwaitingPayment, snap.totalReimbursedYTD};
    // The first two tints depend on the data: orange for a pending total above a default amount,
    // teal when unassigned items exist, plain or secondary text otherwise. The last two are fixed.
    const QColor tints[] = {snap.totalPendingReimbursement > ledra::MoneyAmount()
                                ? expenses::orange()
                                : palette().color(QPalette::WindowText),
                            snap.unassignedItems.empty() ? expenses::secondary(*this) : expenses::teal(),
                            expenses::blue(), expenses::green()};
    for (int i = 0; i < 4; ++i) {
        m_tileValues[i]->setText(expenses::usd(values[i]));
        expenses::setTextColor(*m_tileValues[i], tints[i]);
    }
    m_unassignedSubtitle->setText(
        expenses::countText(static_cast<qsizetype>(snap.unassignedItems.size()), QStringLiteral("item")) +
        QStringLiteral(" awaiting report"));
}

// Throws away all rows and builds them anew from the snapshot, then marks the one that matches
// m_selection. Item pointers kept from before a call are invalid afterwards.
void ExpenseReportsView::rebuildList(const ledra::ExpenseDashboardSnapshot& snap) {
    // Clearing the list and marking a row both emit selection signals. While this flag is set
    // listSelectionChanged ignores them; otherwise clearing would be taken for the user dropping
    // the selection and would overwrite m_selection. A new early return in this method would have
    // to reset the flag.
    m_fillingList = true;
    m_list->clear();
    auto addHeader = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, m_list);
        // Without item flags a header can be neither selected nor clicked into focus, so it
        // doesn't become the selection.
        item->setFlags(Qt::NoItemFlags);
        item->setData(kKindRole, headerRow);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    };
    auto addRow = [this](QWidget* row, int kind, const QString& reportId) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(kKindRole, kind);
        item->setData(kReportIdRole, reportId);
        expenses::setRowWidget(*m_list, *item, row);
        return item;
    };

    addHeader(QStringLiteral("Inbox"));
    {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("inboxRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 3, 6, 3);
        line->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(styledLabel(QStringLiteral("Unassigned Items"), QStringLiteral("rowTitle")));
        QLabel* count = styledLabel(
            expenses::countText(static_cast<qsizetype>(snap.unassignedItems.size()), QStringLiteral("item")),
            QStringLiteral("rowSubtitle"), -2);
        expenses::setTextColor(*count, expenses::secondary(*this));
        texts->addWidget(count);
        line->addLayout(texts, 1);
        QLabel* amount = styledLabel(expenses::usd(snap.totalUnassignedAmount), QStringLiteral("rowAmount"), 0, true);
        expenses::setTextColor(*amount, snap.unassignedItems.empty() ? expenses::secondary(*this) : expenses::teal());
        line->addWidget(amount);
        // The inbox row has no report, hence the empty id; the handlers go by the row kind before
        // they use an id.
        QListWidgetItem* item = addRow(row, inboxRow, QString());
        if (m_selection && m_selection->kind == ExpenseSidebarSelection::Kind::unassigned)
            item->setSelected(true);
    }

    addHeader(QStringLiteral("Reports (") + QString::number(snap.reports.size()) + QStringLiteral(")"));
    if (snap.reports.empty()) {
        // Wrapped within the pane's width rather than cut off or widening the list.
        QLabel* text = styledLabel(QStringLiteral("No expense reports yet. Click New Expense Report to create one."),
                                   QStringLiteral("emptyReportsText"), -1);
        text->setWordWrap(true);
        text->setContentsMargins(6, 4, 6, 4);
        expenses::setTextColor(*text, expenses::secondary(*this));
        auto* item = new QListWidgetItem(m_list);
        item->setFlags(Qt::NoItemFlags);
        item->setData(kKindRole, emptyRow);
        // An item does not take its height from the widget placed on it, so the wrapped height is
        // worked out here. The list is 220 wide and frameless, so the text is measured at 220. The
        // margins are set earlier because they count towards that height.
        const int width = m_list->width() - 2 * m_list->frameWidth();
        item->setSizeHint(QSize(width, text->heightForWidth(width)));
        m_list->setItemWidget(item, text);
    }
    for (const ledra::ExpenseReportSummary& summary : snap.reports) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("reportRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 3, 6, 3);
        line->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A long title gives way to the amounts beside it, shortened with the whole of it kept.
        auto* title = new NameLabel(summary.report.title);
        title->setObjectName(QStringLiteral("rowTitle"));
        title->setMinimumWidth(0);
        // The title gives up its own width claim here, which leaves the amounts column the room it
        // needs within the fixed list width.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(title);
        auto* sub = new QHBoxLayout;
        sub->setSpacing(4);
        QLabel* status = styledLabel(expenses::statusText(summary.report.status), QStringLiteral("rowStatus"), -2);
        expenses::setTextColor(*status, expenses::statusColor(summary.report.status, *this));
        QLabel* count =
            styledLabel(QStringLiteral("\u2022 ") + expenses::countText(summary.itemCount(), QStringLiteral("item")),
                        QStringLiteral("rowSubtitle"), -2);
        expenses::setTextColor(*count, expenses::secondary(*this));
        sub->addWidget(status);
        sub->addWidget(count);
        sub->addStretch();
        texts->addLayout(sub);
        line->addLayout(texts, 1);
        auto* amounts = new QVBoxLayout;
        amounts->setSpacing(1);
        QLabel* total = styledLabel(expenses::usd(summary.totalExpenses), QStringLiteral("rowAmount"), 0, true);
        total->setAlignment(Qt::AlignRight);
        amounts->addWidget(total);
        // The due line appears for partly paid reports. With 500 in total, 200 reimbursed and 300
        // outstanding it shows 300 due; with nothing reimbursed the total above already says it,
        // and with nothing outstanding there is nothing to show.
        if (summary.outstandingAmount > ledra::MoneyAmount() && summary.totalReimbursed > ledra::MoneyAmount()) {
            QLabel* due = styledLabel(expenses::usd(summary.outstandingAmount) + QStringLiteral(" due"),
                                      QStringLiteral("rowDue"), -2);
            due->setAlignment(Qt::AlignRight);
            expenses::setTextColor(*due, expenses::orange());
            amounts->addWidget(due);
        }
        line->addLayout(amounts);
        QListWidgetItem* item = addRow(row, reportRow, summary.report.id);
        // Compares whole selections, kind and id together, so an inbox selection can't match a
        // report row.
        if (m_selection && *m_selection == ExpenseSidebarSelection::report(summary.report.id))
            item->setSelected(true);
    }
    m_fillingList = false;
    // Tints are applied once more at the end, when every row and its widget is in place.
    expenses::refreshRowTints(*m_list);
}

// Turns the marked row into m_selection and redraws the detail alone. The list is left standing,
// because rebuilding it would delete its items in the middle of their own selection signal. When
// no row is marked the selection becomes empty, and the pane falls back to the unassigned items.
void ExpenseReportsView::listSelectionChanged() {
    if (m_fillingList)
        return;
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    std::optional<ExpenseSidebarSelection> selection;
    if (!chosen.isEmpty()) {
        const QListWidgetItem* item = chosen.front();
        if (item->data(kKindRole).toInt() == inboxRow)
            selection = ExpenseSidebarSelection::unassigned();
        else if (item->data(kKindRole).toInt() == reportRow)
            selection = ExpenseSidebarSelection::report(item->data(kReportIdRole).toString());
    }
    if (selection == m_selection)
        return;
    m_selection = selection;
    rebuildDetail();
}

void ExpenseReportsView::rebuildDetail() {
    const std::optional<ledra::ExpenseReportSummary> summary = selectedSummary();
    // The inbox view also serves as the fallback when the selected report can't be found.
    // m_selection is left unchanged in that case, so the report shows again once a snapshot
    // contains it.
    QWidget* content = summary ? reportDetailView(*summary) : unassignedDetailView(snapshot());
    // The old pane may hold the button whose click led here: it goes once that click is over.
    if (QWidget* old = m_detail->takeWidget())
        old->deleteLater();
    // setWidget deletes a widget that is still installed at once, so the old pane has to be taken
    // out before this call for its delayed deletion to work.
    m_detail->setWidget(content);
}

// Opens a sheet without blocking and lets it delete itself on closing. onClosed runs after both
// accepting and cancelling, and is called unchecked, so it must not be empty. Using this view as
// the connection's context drops the callback if the view is destroyed first.
void ExpenseReportsView::presentSheet(QDialog* sheet, std::function<void()> onClosed) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [onClosed = std::move(onClosed)](int) { onClosed(); });
    m_sheet = sheet;
    sheet->open();
}

void ExpenseReportsView::presentNewReportSheet() {
    m_showingNewReportSheet = true;
    // The save callback runs before the sheet closes, so the new report is already selected when
    // the finished handler clears the flag.
    auto* sheet = new ExpenseReportEditorSheet(
        m_vault, std::nullopt,
        [this](const ledra::ExpenseReport& stored) {
            setSelection(ExpenseSidebarSelection::report(stored.id));
            m_state.showToast(QStringLiteral("Created expense report ") + expenses::quoted(stored.title), false);
        },
        this);
    presentSheet(sheet, [this] { m_showingNewReportSheet = false; });
}

// The member holds a copy of the report for as long as the sheet is open. Saving leaves the
// selection as it was, since the id does not change.
void ExpenseReportsView::presentEditReport(const ledra::ExpenseReport& report) {
    m_editingReport = report;
    auto* sheet = new ExpenseReportEditorSheet(
        m_vault, report,
        [this](const ledra::ExpenseReport& stored) {
            m_state.showToast(QStringLiteral("Updated ") + expenses::quoted(stored.title), false);
        },
        this);
    presentSheet(sheet, [this] { m_editingReport.reset(); });
}

void ExpenseReportsView::presentAddExpenses(const ledra::ExpenseReport& report) {
    m_addingExpensesForReport = report;
    auto* sheet = new AddExpenseCandidatesSheet(
        m_vault, report,
        [this, title = report.title](int count) {
            m_state.showToast(QStringLiteral("Added ") + expenses::countText(count, QStringLiteral("expense item")) +
                                  QStringLiteral(" to ") + expenses::quoted(title),
                              false);
        },
        this);
    presentSheet(sheet, [this] { m_addingExpensesForReport.reset(); });
}

// Takes the whole summary rather than the report alone and, like the other sheets, keeps it in a
// member until the sheet has finished, whether or not a deposit was matched.
void ExpenseReportsView::presentMatchReimbursement(const ledra::ExpenseReportSummary& summary) {
    m_matchingReimbursementForSummary = summary;
    auto* sheet = new MatchReimbursementDepositSheet(
        m_vault, summary,
        [this, title = summary.report.title](const ledra::MoneyAmount& amount) {
            m_state.showToast(QStringLiteral("Matched ") + expenses::usd(amount) +
                                  QStringLiteral(" reimbursement to ") + expenses::quoted(title),
                              false);
        },
        this);
    presentSheet(sheet, [this] { m_matchingReimbursementForSummary.reset(); });
}

void ExpenseReportsView::requestDelete(const ledra::ExpenseReport& report) {
    m_reportPendingDeletion = report;
    // confirm returns the answer directly, so the code below runs after the question has been
    // settled. The pending member names the report in the meantime.
    const bool confirmed = m_env.confirm(
        this, ConfirmationRequest{QStringLiteral("Delete Expense Report?"),
                                  QStringLiteral("Transactions inside this report will stay marked as Reimbursable and "
                                                 "move back to Unassigned."),
                                  QStringLiteral("Delete Report")});
    // Takes the copy out and empties the member in one step, so nothing stays pending after a
    // refusal or a failed deletion. The deletion works on this copy and not on the caller's
    // reference.
    const std::optional<ledra::ExpenseReport> pending = std::exchange(m_reportPendingDeletion, std::nullopt);
    if (confirmed && pending)
        deleteReport(*pending);
}

// Deletes without asking; the question belongs to requestDelete. If the service throws, the
// message goes to the application state and the selection stays, with no toast.
void ExpenseReportsView::deleteReport(const ledra::ExpenseReport& report) {
    try {
        m_vault.expenses().deleteReport(report.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // A deleted report can't stay selected, so the inbox takes its place. If another report is
    // selected, deleting this one leaves that selection alone.
    if (m_selection && *m_selection == ExpenseSidebarSelection::report(report.id))
        setSelection(ExpenseSidebarSelection::unassigned());
    m_reportPendingDeletion.reset();
    m_state.showToast(QStringLiteral("Deleted expense report ") + expenses::quoted(report.title), false);
}

// The actions capture copies of the report or summary, because the menu outlives the snapshot it
// was built from. A change made while the menu is open therefore doesn't reach the chosen action,
// which works with the data from when the menu was made. The parent owns the menu unless it is
// deleted earlier.
QMenu* ExpenseReportsView::makeReportRowMenu(const ledra::ExpenseReportSummary& summary, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("reportRowMenu"));
    connect(menu->addAction(QStringLiteral("Edit Report\u2026")), &QAction::triggered, this,
            [this, report = summary.report] { presentEditReport(report); });
    connect(menu->addAction(QStringLiteral("Export PDF Packet\u2026")), &QAction::triggered, this,
            [this, summary] { exportPDFPacket(summary, true); });
    connect(menu->addAction(QStringLiteral("Export CSV\u2026")), &QAction::triggered, this,
            [this, summary] { exportCSV(summary); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Delete Report\u2026")), &QAction::triggered, this,
            [this, report = summary.report] { requestDelete(report); });
    return menu;
}

} // namespace quillfen
