// The right pane of the expense screen: a report's detail, the inbox, and the items table both use.
#include "Views/Expenses/ExpenseReportsView.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Expenses/ExpenseActionRow.h"
#include "Views/Expenses/ExpenseItemRow.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Common/WriteControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace quillfen {

namespace {

// The items table's columns of names (the vendor, the category and account) share what the
// dates, receipts, amounts and buttons leave, never below the least width; the rest are as wide as
// their widest cell, header and rows alike.
constexpr int kLeastNameWidth = 60;

// The size is a difference in points from the label's usual font, not an absolute size. The object
// name matters beyond styling: the items table finds the cells of a column by it.
QLabel* label(const QString& text, const QString& objectName, double sizeDelta = 0, bool bold = false) {
    QLabel* l = makePlainLabel(text, objectName);
    expenses::setPointSizeDelta(*l, sizeDelta, bold);
    return l;
}

// The widget passed in only supplies the secondary colour; it does not become the parent. Unless
// told otherwise the text is one point smaller, so callers wanting the usual size pass 0.
QLabel* dimmed(const QString& text, const QString& objectName, const QWidget& palette, double sizeDelta = -1) {
    QLabel* l = label(text, objectName, sizeDelta);
    expenses::setTextColor(*l, expenses::secondary(palette));
    return l;
}

// A name on one line that never wraps: a long payee or memo is shortened with the whole of it
// in its tool tip rather than pushing the columns out.
QLabel* oneLine(const QString& text, const QString& objectName, double sizeDelta = 0, bool bold = false) {
    auto* l = new NameLabel(text);
    l->setObjectName(objectName);
    expenses::setPointSizeDelta(*l, sizeDelta, bold);
    return l;
}

// A centred card for a list with nothing in it. The action may be null, and then no button is
// added; otherwise the layout takes the button over, so the caller connects it beforehand and does
// not delete it.
QWidget* emptyPanel(const QString& title, const QString& description, QPushButton* action, const QString& objectName,
                    const QWidget& palette) {
    QFrame* panel = HomeModuleCard::makeFrame(objectName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 24, 20, 24);
    layout->setSpacing(8);
    QLabel* heading = label(title, QStringLiteral("emptyTitle"), 2, true);
    heading->setAlignment(Qt::AlignCenter);
    QLabel* text = dimmed(description, QStringLiteral("emptyDescription"), palette, 0);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(text);
    if (action)
        layout->addWidget(action, 0, Qt::AlignHCenter);
    return panel;
}

// Hands back the same widget, so that it can be used right inside an addWidget call. The page
// builders have local variables of this name, which hide the function there.
QWidget* column(QWidget* content, int width) {
    content->setFixedWidth(width);
    return content;
}

// The cells with that name under each of the widgets, in their order.
std::vector<QWidget*> cellsNamed(const std::vector<QWidget*>& rows, const QString& objectName) {
    // The search goes through all descendants and takes the first match of each row. A row without
    // such a cell is skipped, so the result can be shorter than the rows and its positions need
    // not match theirs.
    std::vector<QWidget*> cells;
    for (const QWidget* row : rows)
        if (auto* cell = row->findChild<QWidget*>(objectName))
            cells.push_back(cell);
    return cells;
}

} // namespace

// The status colour serves twice: in full for the text and at 14 percent opacity for the fill
// behind it.
QWidget* ExpenseReportsView::statusPill(ledra::ExpenseReportStatus status) {
    QLabel* pill = label(expenses::statusText(status), QStringLiteral("statusPill"), -1, true);
    const QColor color = expenses::statusColor(status, *this);
    QColor fill = color;
    fill.setAlphaF(0.14);
    // The fill is written with its alpha in front, as HexArgb does; the plain name of a colour
    // leaves the alpha out and the pill would be solid.
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 3px 8px; }")
                            .arg(color.name(), fill.name(QColor::HexArgb)));
    // Keeps the pill at its own size, so it does not stretch with the title line.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// Builds the page from top to bottom: the header card with the totals and actions, the receipts
// banner if there are items, the items or an empty panel, and the matched deposits. The page has
// no parent yet and no member keeps its widgets; the caller places it.
QWidget* ExpenseReportsView::reportDetailView(const ledra::ExpenseReportSummary& summary) {
    const ledra::ExpenseReport& report = summary.report;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("reportDetail"));
    auto* column = new QVBoxLayout(page);
    // Narrow sides: beside the list, in the least window, the items' columns need every pixel.
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(18);

    // Header card.
    QFrame* header = HomeModuleCard::makeFrame(QStringLiteral("reportHeaderCard"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(14, 14, 14, 14);
    headerLayout->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    QLabel* title = label(report.title, QStringLiteral("reportTitle"), 5, true);
    title->setWordWrap(true);
    titleLine->addWidget(title);
    // Aligned to the top, the pill stays beside the first line of a title that wraps.
    titleLine->addWidget(statusPill(report.status), 0, Qt::AlignTop);
    titleLine->addStretch();
    identity->addLayout(titleLine);
    // Each part is optional and brings its own bullet, except the employer, which comes first. An
    // employer left empty counts as none. With no parts at all the label is still added, with
    // empty text.
    QStringList captionParts;
    if (report.employerOrClient && !report.employerOrClient->isEmpty())
        captionParts << *report.employerOrClient;
    if (report.submittedDate)
        captionParts << QStringLiteral("\u2022 Submitted ") + report.submittedDate->formattedShort();
    if (report.reimbursedDate)
        captionParts << QStringLiteral("\u2022 Reimbursed ") + report.reimbursedDate->formattedShort();
    QLabel* caption = dimmed(captionParts.join(QStringLiteral("  ")), QStringLiteral("reportCaption"), *this);
    // A long employer's name wraps beside the totals rather than widening the pane.
    caption->setWordWrap(true);
    identity->addWidget(caption);
    if (report.notes && !report.notes->isEmpty()) {
        QLabel* notes = dimmed(*report.notes, QStringLiteral("reportNotes"), *this, 0);
        notes->setWordWrap(true);
        identity->addWidget(notes);
    }
    // The title side takes all the width the totals leave, so its long texts wrap while the
    // amounts keep their room.
    top->addLayout(identity, 1);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    QLabel* total = label(expenses::usd(summary.totalExpenses), QStringLiteral("reportTotal"), 5, true);
    total->setAlignment(Qt::AlignRight);
    totals->addWidget(total);
    // The second line of the totals has two forms under one object name, and just one of them
    // exists at a time: paid and remaining amounts once something was reimbursed, the number of
    // items before that.
    if (summary.totalReimbursed > ledra::MoneyAmount()) {
        QLabel* paid = label(QStringLiteral("Reimbursed: ") + expenses::usd(summary.totalReimbursed) +
                                 QStringLiteral(" \u2022 Remaining: ") + expenses::usd(summary.outstandingAmount),
                             QStringLiteral("reportTotalsLine"), -1);
        // Green needs a remainder of exactly nothing; any other amount is orange.
        expenses::setTextColor(*paid, summary.outstandingAmount == ledra::MoneyAmount() ? expenses::green()
                                                                                        : expenses::orange());
        paid->setAlignment(Qt::AlignRight);
        totals->addWidget(paid);
    } else {
        QLabel* count =
            dimmed(expenses::countText(summary.itemCount(), QStringLiteral("expense item")),
                   QStringLiteral("reportTotalsLine"), *this);
        count->setAlignment(Qt::AlignRight);
        totals->addWidget(count);
    }
    totals->addStretch();
    top->addLayout(totals);
    headerLayout->addLayout(top);
    headerLayout->addWidget(makeDivider(header));
    headerLayout->addWidget(actionRow(summary));
    column->addWidget(header);

    // Receipts audit banner.
    if (!summary.items.empty()) {
        // One report gets one verdict: a single missing receipt turns the whole banner orange, its
        // mark and its sentence included.
        const bool missing = summary.missingReceiptCount != 0;
        auto* banner = new QFrame;
        banner->setObjectName(QStringLiteral("receiptsBanner"));
        QColor fill = missing ? expenses::orange() : expenses::green();
        fill.setAlphaF(0.10);
        // The selector names the banner itself. A plain QFrame rule would also reach the labels
        // inside, since QLabel is a QFrame, and paint the translucent fill a second time behind
        // them.
        banner->setStyleSheet(QStringLiteral("QFrame#receiptsBanner { background: %1; border-radius: 10px; }")
                                  .arg(fill.name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        QLabel* mark =
            label(missing ? QStringLiteral("\u26A0") : QStringLiteral("\u2714"), QStringLiteral("bannerMark"), 2);
        expenses::setTextColor(*mark, missing ? expenses::orange() : expenses::green());
        row->addWidget(mark);
        const qsizetype count = summary.itemCount();
        // Three sentences: receipts missing, a single item that has its receipt, and several that
        // all have theirs. In the first, the verb follows the number of items and not the number
        // of receipts: with 1 receipt among 3 items it is "have", and "has" appears only for a
        // report of one item.
        const QString text =
            missing ? QString::number(summary.receiptCount) + QStringLiteral(" of ") +
                          expenses::countText(count, QStringLiteral("item")) +
                          (count == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
                          QStringLiteral(" attached receipts (") +
                          expenses::countText(summary.missingReceiptCount, QStringLiteral("missing receipt")) +
                          QStringLiteral(").")
                    : count == 1
                    ? QStringLiteral("The one expense item has its receipt attached, ready for submission.")
                    : QStringLiteral("All ") + expenses::countText(count, QStringLiteral("expense item")) +
                          QStringLiteral(" have attached receipts ready for submission.");
        QLabel* sentence = label(text, QStringLiteral("bannerText"));
        sentence->setWordWrap(true);
        row->addWidget(sentence, 1);
        column->addWidget(banner);
    }

    // Itemized expenses.
    auto* items = new QVBoxLayout;
    items->setSpacing(8);
    items->addWidget(label(QStringLiteral("Itemized Expenses"), QStringLiteral("itemsHeading"), 1, true));
    if (!summary.items.empty()) {
        // Passing the report's id makes the table's rows offer to move items or take them out of
        // this report; the unassigned page passes none and gets the other wording and actions.
        items->addWidget(itemsTableCard(summary.items, report.id));
    } else {
        auto* add = new QPushButton(QStringLiteral("Add Expenses from Register\u2026"));
        add->setObjectName(QStringLiteral("addFromRegisterButton"));
        // The report is a reference into the summary here, but the capture copies it, so a later
        // click does not depend on the caller's summary still existing.
        connect(add, &QPushButton::clicked, this, [this, report] { presentAddExpenses(report); });
        markWritesVault(m_state, add);
        items->addWidget(emptyPanel(QStringLiteral("No Expenses Assigned Yet"),
                                    QStringLiteral("Click \u201CAdd Expenses\u2026\u201D above to pick transactions "
                                                   "from your registers, or assign items from Unassigned Items."),
                                    add, QStringLiteral("noExpensesPanel"), *this));
    }
    column->addLayout(items);
    column->addWidget(reimbursementsSection(summary));
    column->addStretch();
    return page;
}

// Lists the deposits matched to the report, with a button to match another. The section is shown
// for a report without deposits too, with an explanation in place of the rows.
QWidget* ExpenseReportsView::reimbursementsSection(const ledra::ExpenseReportSummary& summary) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("reimbursementsSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        label(QStringLiteral("Matched Employer Reimbursements"), QStringLiteral("reimbursementsHeading"), 1, true));
    heading->addStretch();
    auto* match = new QPushButton(QStringLiteral("+ Match Deposit\u2026"));
    match->setObjectName(QStringLiteral("matchDepositButton"));
    match->setFlat(true);
    // Copies the whole summary into the handler: the argument is a reference and may be gone by
    // the time of the click.
    connect(match, &QPushButton::clicked, this, [this, summary] { presentMatchReimbursement(summary); });
    markWritesVault(m_state, match);
    heading->addWidget(match);
    layout->addLayout(heading);

    QFrame* card = HomeModuleCard::makeFrame(QStringLiteral("reimbursementsCard"));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (summary.reimbursements.empty()) {
        QLabel* none = dimmed(QStringLiteral("No reimbursement deposit matched yet. Once your employer pays out this "
                                             "report, link the checking deposit here to automatically close out the "
                                             "balance."),
                              QStringLiteral("noReimbursements"), *this);
        none->setWordWrap(true);
        none->setContentsMargins(14, 14, 14, 14);
        rows->addWidget(none);
    }
    for (size_t i = 0; i < summary.reimbursements.size(); ++i) {
        const ledra::ExpenseReimbursementLink& link = summary.reimbursements[i];
        // Dividers go between rows only, so three deposits get two lines.
        if (i > 0) {
            QFrame* line = makeDivider(card);
            line->setContentsMargins(14, 0, 0, 0);
            rows->addWidget(line);
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("reimbursementRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(14, 10, 14, 10);
        h->setSpacing(12);
        // A fixed width for the date lets the payees of all rows start at the same place.
        h->addWidget(column(dimmed(link.transaction.date.formattedShort(), QStringLiteral("linkDate"), *this, 0), 76));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A deposit without a payee still gets a readable first line.
        texts->addWidget(oneLine(link.transaction.payeeName.isEmpty() ? QStringLiteral("Reimbursement Deposit")
                                                                      : link.transaction.payeeName,
                                 QStringLiteral("linkPayee")));
        QLabel* account = oneLine(link.accountName, QStringLiteral("linkAccount"), -1);
        expenses::setTextColor(*account, expenses::secondary(*this));
        texts->addWidget(account);
        h->addLayout(texts, 1);
        // This is the part of the deposit applied to the report, not the deposit's full amount,
        // shown in the currency of the account it went to.
        QLabel* amount = label(m_currencies.money(link.reimbursement.appliedAmount, link.transaction.accountId),
                               QStringLiteral("linkAmount"), 0, true);
        expenses::setTextColor(*amount, expenses::green());
        h->addWidget(amount);
        auto* unlink = new QToolButton;
        unlink->setObjectName(QStringLiteral("unlinkButton"));
        unlink->setAutoRaise(true);
        // An icon theme may lack this name or not exist at all on a platform; the style's own
        // close icon then takes its place.
        unlink->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete-remove"),
                                         style()->standardIcon(QStyle::SP_DialogCloseButton)));
        unlink->setToolTip(QStringLiteral("Unlink reimbursement deposit"));
        connect(unlink, &QToolButton::clicked, this, [this, link] { unlinkReimbursement(link); });
        h->addWidget(unlink);
        rows->addWidget(row);
    }
    layout->addWidget(card);
    return section;
}

// Fills the two groups of the row: what is done to the report's content and status at the leading
// edge, then exporting, editing and deleting at the trailing edge. The buttons offered depend on
// the report's status and on whether it has items.
QWidget* ExpenseReportsView::actionRow(const ledra::ExpenseReportSummary& summary) {
    auto* row = new ExpenseActionRow;
    row->setObjectName(QStringLiteral("reportActionRow"));
    QLayout* h = &row->primary();
    // Captures the current group by reference, so a button lands in whichever layout the pointer
    // names at the time of the call. Every button made here is also marked as one that writes to
    // the vault; a button that only reads must be made by hand.
    auto button = [&](const QString& text, const char* icon, const char* objectName) {
        auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icon)), text);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        h->addWidget(b);
        // Each of the report's own actions changes it or what it holds.
        markWritesVault(m_state, b);
        return b;
    };
    const ledra::ExpenseReport report = summary.report;
    QPushButton* add = button(QStringLiteral("Add Expenses\u2026"), "list-add", "addExpensesButton");
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this, report] { presentAddExpenses(report); });
    // Draft and submitted lead to each other, and one button at most is shown: a draft can be
    // submitted once it has items, and a submitted report can be reopened. A report in any other
    // status gets neither.
    if (report.status == ledra::ExpenseReportStatus::draft) {
        QPushButton* submit = button(QStringLiteral("Mark Submitted"), "mail-send", "markSubmittedButton");
        submit->setEnabled(!summary.items.empty());
        connect(submit, &QPushButton::clicked, this,
                [this, id = report.id] { updateReportStatus(id, ledra::ExpenseReportStatus::submitted); });
    } else if (report.status == ledra::ExpenseReportStatus::submitted) {
        QPushButton* reopen = button(QStringLiteral("Reopen Draft"), "edit-undo", "reopenDraftButton");
        connect(reopen, &QPushButton::clicked, this,
                [this, id = report.id] { updateReportStatus(id, ledra::ExpenseReportStatus::draft); });
    }
    QPushButton* match =
        button(QStringLiteral("Match Reimbursement\u2026"), "view-refresh", "matchReimbursementButton");
    connect(match, &QPushButton::clicked, this, [this, summary] { presentMatchReimbursement(summary); });
    // From here on the helper adds to the trailing group. The Edit button below relies on it, so
    // buttons of the leading group must be created above this line.
    h = &row->secondary();

    auto* exportButton = new QToolButton;
    exportButton->setObjectName(QStringLiteral("exportMenuButton"));
    exportButton->setText(QStringLiteral("Export"));
    exportButton->setIcon(QIcon::fromTheme(QStringLiteral("document-export")));
    exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A press opens the menu at once; the button has no action of its own. Exporting only reads
    // the vault, so it is not marked as writing and needs nothing but items.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setEnabled(!summary.items.empty());
    // Setting a menu on a tool button does not hand over its ownership, so the button is made its
    // parent and they are destroyed together.
    auto* menu = new QMenu(exportButton);
    menu->setObjectName(QStringLiteral("exportMenu"));
    connect(menu->addAction(QStringLiteral("Export Printable PDF Packet (with Receipts)\u2026")), &QAction::triggered,
            this, [this, summary] { exportPDFPacket(summary, true); });
    connect(menu->addAction(QStringLiteral("Export Summary PDF Only\u2026")), &QAction::triggered, this,
            [this, summary] { exportPDFPacket(summary, false); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Export Spreadsheet (CSV)\u2026")), &QAction::triggered, this,
            [this, summary] { exportCSV(summary); });
    exportButton->setMenu(menu);
    h->addWidget(exportButton);
    QPushButton* edit = button(QStringLiteral("Edit"), "document-edit", "editReportButton");
    connect(edit, &QPushButton::clicked, this, [this, report] { presentEditReport(report); });
    auto* remove = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), QString());
    remove->setObjectName(QStringLiteral("deleteReportButton"));
    remove->setToolTip(QStringLiteral("Delete Expense Report"));
    // The button is made with an icon and no text. Where the theme has no such icon it would be
    // blank, so it gets a word instead.
    if (remove->icon().isNull())
        remove->setText(QStringLiteral("Delete"));
    connect(remove, &QPushButton::clicked, this, [this, report] { requestDelete(report); });
    markWritesVault(m_state, remove);
    h->addWidget(remove);
    return row;
}

// The page offers a new report in at most one place: beside the heading when items wait but no
// report exists, or in the empty panel when there are no items. With both items and reports there
// is no such button, and the items' own menus lead to the reports.
QWidget* ExpenseReportsView::unassignedDetailView(const ledra::ExpenseDashboardSnapshot& snap) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("unassignedDetail"));
    auto* column = new QVBoxLayout(page);
    // Narrow sides, as the report's: the items' columns need the room.
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(16);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(
        label(QStringLiteral("Unassigned Reimbursable Items"), QStringLiteral("unassignedTitle"), 3, true));
    QLabel* explanation = dimmed(QStringLiteral("Flag any transaction or individual split line as Reimbursable in "
                                                "your register to collect it here before assigning it to an expense "
                                                "report."),
                                 QStringLiteral("unassignedExplanation"), *this, 0);
    explanation->setWordWrap(true);
    texts->addWidget(explanation);
    top->addLayout(texts, 1);
    if (!snap.unassignedItems.empty() && snap.reports.empty()) {
        auto* first = new QPushButton(QStringLiteral("Create First Report\u2026"));
        first->setObjectName(QStringLiteral("createFirstReportButton"));
        first->setDefault(true);
        connect(first, &QPushButton::clicked, this, &ExpenseReportsView::presentNewReportSheet);
        markWritesVault(m_state, first);
        top->addWidget(first, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (!snap.unassignedItems.empty()) {
        column->addWidget(itemsTableCard(snap.unassignedItems, std::nullopt));
    } else {
        column->addSpacing(40);
        auto* create = new QPushButton(QStringLiteral("New Expense Report"));
        create->setObjectName(QStringLiteral("emptyNewReportButton"));
        markWritesVault(m_state, create);
        connect(create, &QPushButton::clicked, this, &ExpenseReportsView::presentNewReportSheet);
        column->addWidget(emptyPanel(QStringLiteral("No Unassigned Reimbursable Items"),
                                     QStringLiteral("Right-click any transaction in a register and choose \u201CMark "
                                                    "as Reimbursable\u201D, or toggle the briefcase icon on an "
                                                    "individual split line inside mixed orders."),
                                     create, QStringLiteral("noUnassignedPanel"), *this));
    }
    column->addStretch();
    return page;
}

// Works in two passes. First the header and all rows are built, then the widths are evened out
// column by column, since the widest cell is known only when every row exists. Each row is a
// layout of its own, so nothing but these equal widths keeps the columns in line.
QWidget* ExpenseReportsView::itemsTableCard(const std::vector<ledra::ExpenseLineItem>& items,
                                            const std::optional<QString>& currentReportId) {
    QFrame* card = HomeModuleCard::makeFrame(QStringLiteral("itemsTableCard"));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto headerLabel = [&](const QString& text, const QString& objectName) {
        QLabel* title = dimmed(text, QStringLiteral("columnHeader"), *this);
        // The header's cell of the column, found by the name its rows' cells have.
        title->setProperty("column", objectName);
        return title;
    };
    // The names' titles wrap at their spaces; their columns are never narrower than a word of them.
    std::vector<std::pair<QLabel*, QString>> nameColumns;
    // Each title is paired with the object name of its cells. The order counts: the header below
    // takes the vendor's heading by index 0 and the category's by index 1.
    for (const auto& [title, cells] : {std::pair(QStringLiteral("Vendor & Description"), QStringLiteral("vendorBox")),
                                       std::pair(QStringLiteral("Category / Account"), QStringLiteral("categoryBox"))}) {
        QLabel* heading = headerLabel(title, QString());
        heading->setWordWrap(true);
        int widestWord = 0;
        // Measured in the heading's own smaller font, with 2 pixels to spare. If the widest word
        // takes 70 pixels, the column's least width is 72; if it takes 40, the general least of 60
        // holds.
        for (const QString& word : title.split(QLatin1Char(' ')))
            widestWord = std::max(widestWord, heading->fontMetrics().horizontalAdvance(word) + 2);
        heading->setMinimumWidth(std::max(kLeastNameWidth, widestWord));
        nameColumns.emplace_back(heading, cells);
    }
    QLabel* receiptHeader = headerLabel(QStringLiteral("Receipt"), QStringLiteral("receiptButton"));
    receiptHeader->setAlignment(Qt::AlignCenter);
    QLabel* amountHeader = headerLabel(QStringLiteral("Amount"), QStringLiteral("itemAmount"));
    amountHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The actions have no title, but the row needs a widget for every cell. This empty one gets
    // its width from the buttons below when the columns are lined up.
    auto* actionsHeader = new QWidget;
    actionsHeader->setProperty("column", QStringLiteral("itemActions"));
    auto* header = new ExpenseItemRow({.date = headerLabel(QStringLiteral("Date"), QStringLiteral("itemDate")),
                                       .vendor = nameColumns[0].first,
                                       .category = nameColumns[1].first,
                                       .receipt = receiptHeader,
                                       .amount = amountHeader,
                                       .actions = actionsHeader},
                                      ExpenseItemRow::Kind::header, QMargins(8, 8, 8, 8));
    header->setObjectName(QStringLiteral("itemsHeader"));
    // A child widget does not paint its background by itself; without this the role set next would
    // have no visible effect.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::AlternateBase);
    rows->addWidget(header);
    rows->addWidget(makeDivider(card));
    std::vector<QWidget*> itemRows;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            QFrame* line = makeDivider(card);
            line->setContentsMargins(12, 0, 0, 0);
            rows->addWidget(line);
        }
        // Kept in a list besides the layout, because the width passes below search the rows for
        // their cells.
        itemRows.push_back(itemRow(items[i], currentReportId));
        rows->addWidget(itemRows.back());
    }
    // Gives the names in the rows the least width of their heading, which is never below the one
    // they were built with. Beyond that the row shares out the spare width in the same proportions
    // everywhere, so equal least widths are what make the names line up.
    for (const auto& [heading, cells] : nameColumns)
        for (QWidget* cell : cellsNamed(itemRows, cells))
            cell->setMinimumWidth(heading->minimumWidth());
    // The dates, receipts, amounts and buttons line up under their header, none cut in any locale.
    for (QWidget* title : header->findChildren<QWidget*>()) {
        const QString cells = title->property("column").toString();
        // Widgets without the property give an empty string as well, so other children of the
        // header are passed over here.
        if (cells.isEmpty())
            continue;
        std::vector<QWidget*> column = cellsNamed(itemRows, cells);
        // The heading joins the cells it stands above, so a title wider than every value widens
        // the column too.
        column.push_back(title);
        lineUpWidths(column);
    }
    return card;
}

// Builds the six cells and hands them to a row that arranges them. The object names given here are
// what the table looks cells up by; a renamed cell would silently drop out of its column's
// alignment.
QWidget* ExpenseReportsView::itemRow(const ledra::ExpenseLineItem& item,
                                     const std::optional<QString>& currentReportId) {
    auto* vendor = new QVBoxLayout;
    vendor->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(5);
    // The payee takes the width it needs, down to a few letters in a narrow window; the badge follows it.
    first->addWidget(oneLine(item.payeeName, QStringLiteral("itemPayee")));
    // Marks an item that is one split line of a transaction rather than the whole of it.
    if (item.splitId) {
        first->addWidget(
            expenses::makeBadge(QStringLiteral("Split"), expenses::purple(), QStringLiteral("splitBadge")));
    }
    first->addStretch();
    vendor->addLayout(first);
    if (item.memo && !item.memo->isEmpty()) {
        QLabel* memo = oneLine(*item.memo, QStringLiteral("itemMemo"), -1);
        expenses::setTextColor(*memo, expenses::secondary(*this));
        vendor->addWidget(memo);
    }
    auto* vendorBox = new QWidget;
    vendorBox->setObjectName(QStringLiteral("vendorBox"));
    vendorBox->setLayout(vendor);
    // A widget's top layout otherwise takes the style's margins, which would set the names off
    // from their heading.
    vendor->setContentsMargins(0, 0, 0, 0);
    vendorBox->setMinimumWidth(kLeastNameWidth);

    auto* category = new QVBoxLayout;
    category->setContentsMargins(0, 0, 0, 0);
    category->setSpacing(1);
    category->addWidget(oneLine(item.categoryLabel, QStringLiteral("itemCategory")));
    QLabel* account = oneLine(item.accountName, QStringLiteral("itemAccount"), -2);
    expenses::setTextColor(*account, expenses::secondary(*this));
    category->addWidget(account);
    auto* categoryBox = new QWidget;
    categoryBox->setObjectName(QStringLiteral("categoryBox"));
    categoryBox->setLayout(category);
    categoryBox->setMinimumWidth(kLeastNameWidth);

    auto* receipt = new QPushButton;
    receipt->setObjectName(QStringLiteral("receiptButton"));
    // One button, two roles: without a receipt it asks for a file and is marked as writing to the
    // vault; with one it opens the latest attachment, which needs no such mark.
    if (!item.hasReceipt()) {
        receipt->setText(QStringLiteral("+ Attach"));
        receipt->setFlat(true);
        // Flat, it needs no more than its words: the style's least button width would take the
        // room a narrow window leaves the names.
        receipt->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; padding: 3px 6px; }").arg(expenses::orange().name()));
        receipt->setToolTip(QStringLiteral("Attach PDF or image receipt"));
        connect(receipt, &QPushButton::clicked, this, [this, item] { attachReceiptToItem(item); });
        markWritesVault(m_state, receipt);
    } else {
        receipt->setText(QStringLiteral("View (") + QString::number(item.attachmentCount) + QStringLiteral(")"));
        receipt->setToolTip(QStringLiteral("Open attached receipt in Default Viewer"));
        connect(receipt, &QPushButton::clicked, this,
                [this, id = item.transactionId] { m_state.openLatestAttachment(id); });
    }

    // Shown in the currency of the item's own account, so rows of one table may differ in
    // currency.
    QLabel* amount = label(m_currencies.money(item.amount, item.accountId), QStringLiteral("itemAmount"), 0, true);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("itemActions"));
    auto* a = new QHBoxLayout(actions);
    a->setContentsMargins(0, 0, 0, 0);
    a->setSpacing(2);
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("itemMenuButton"));
    // An item already in a report is moved, one from the inbox is assigned; the menu behind the
    // button differs accordingly.
    menuButton->setText(currentReportId ? QStringLiteral("Move") : QStringLiteral("Assign"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Its menu's arrow is drawn in the button's corner: room for it beside the text.
    menuButton->setMinimumWidth(menuButton->sizeHint().width() +
                                style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, menuButton));
    // The button is the menu's parent, as setting the menu does not transfer ownership. The button
    // is not marked as writing, because one entry of its menu does not write.
    menuButton->setMenu(makeItemMenu(item, currentReportId, menuButton));
    a->addWidget(menuButton);
    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("itemRemoveButton"));
    remove->setAutoRaise(true);
    // The same place in the row does two different things. Within a report it takes the item out
    // but leaves it reimbursable, so it turns up among the unassigned ones; among those it removes
    // the flag itself.
    if (currentReportId) {
        remove->setText(QStringLiteral("\u2212"));
        remove->setToolTip(QStringLiteral("Remove from this report (keep reimbursable)"));
        connect(remove, &QToolButton::clicked, this,
                [this, item] { assignItem(item, std::nullopt, QStringLiteral("Unassigned")); });
    } else {
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(QStringLiteral("Remove reimbursable flag"));
        connect(remove, &QToolButton::clicked, this, [this, item] { unmarkItem(item); });
    }
    markWritesVault(m_state, remove);
    a->addWidget(remove);
    // The initializers must keep the order in which the cells are declared. The side margins equal
    // the header's, 8 on each side, and have to stay so: they count in the width at which a row
    // wraps and set where its columns begin. The top and bottom may differ.
    auto* row = new ExpenseItemRow({.date = dimmed(item.date.formattedShort(), QStringLiteral("itemDate"), *this, 0),
                                    .vendor = vendorBox,
                                    .category = categoryBox,
                                    .receipt = receipt,
                                    .amount = amount,
                                    .actions = actions},
                                   ExpenseItemRow::Kind::item, QMargins(8, 9, 8, 9));
    row->setObjectName(QStringLiteral("itemRow"));
    return row;
}

// The menu is filled once, when its row is built, with the reports of the snapshot at that moment;
// it does not look them up again on opening. The handlers therefore hold copies of the item and of
// each report's id and title.
QMenu* ExpenseReportsView::makeItemMenu(const ledra::ExpenseLineItem& item,
                                        const std::optional<QString>& currentReportId, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("itemMenu"));
    if (currentReportId) {
        connect(menu->addAction(QStringLiteral("Move to Unassigned")), &QAction::triggered, this,
                [this, item] { assignItem(item, std::nullopt, QStringLiteral("Unassigned")); });
        menu->addSeparator();
    }
    for (const ledra::ExpenseReportSummary& summary : snapshot().reports) {
        // The item's present report is not offered as a target. For an unassigned item the first
        // test already fails, so the empty id is never read and all reports are listed.
        if (currentReportId && summary.report.id == *currentReportId)
            continue;
        QAction* assign =
            menu->addAction(plainMenuText(QStringLiteral("Assign to ") + expenses::quoted(summary.report.title)));
        connect(assign, &QAction::triggered, this,
                [this, item, id = summary.report.id, title = summary.report.title] { assignItem(item, id, title); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Attach Receipt\u2026")), &QAction::triggered, this,
            [this, item] { attachReceiptToItem(item); });
    QAction* jump = menu->addAction(QStringLiteral("Jump to Account Register"));
    // The deferred call captures the application state and not the screen, which may no longer
    // exist when it runs. The state is also the timer's context, so the call is dropped if the
    // state goes first.
    connect(jump, &QAction::triggered, this,
            [this, accountId = item.accountId] {
                // Leaving the screen destroys it: that waits until this menu's signal is over.
                QTimer::singleShot(0, &m_state, [state = &m_state, accountId] {
                    state->setSelection(SidebarDestination::account(accountId));
                });
            });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Remove Reimbursable Flag")), &QAction::triggered, this,
            [this, item] { unmarkItem(item); });
    // Comes last, when the menu holds all its entries. The jump is named separately because it
    // only changes the selection, while the other entries change the item or its receipts.
    markMenuWritesVault(m_state, *menu, {jump});
    return menu;
}

} // namespace quillfen
