/*
 * Searches the vault for candidate expenses, lists them with check boxes and assigns the checked
 * ones to a report. A change of the search text leads through reloadCandidates to rebuildList,
 * which recreates the rows from the latest result. The selection lives in a set of transaction ids
 * apart from the rows, and toggle is the one place that changes it, so rebuilt rows take their
 * check marks from that set. Search and assignment share one error line, and m_searchFailed tells
 * whose message it shows.
 */
#include "Views/Expenses/AddExpenseCandidatesSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/SheetPlacement.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Expenses/ExpenseScreenStyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// Each list item carries its transaction id under this role; the click handler and toggle find the
// transaction by it, not by row number.
constexpr int kIdRole = Qt::UserRole;

// The equal stretches above and below keep the two texts centred vertically. The panel is created
// without a parent and gets one when it is added to the stack.
QWidget* emptyStatePanel(const QString& title, const QString& description, const QString& objectName) {
    auto* panel = new QWidget;
    panel->setObjectName(objectName);
    auto* layout = new QVBoxLayout(panel);
    layout->addStretch();
    QLabel* heading = makePlainLabel(title, QStringLiteral("emptyTitle"));
    expenses::setPointSizeDelta(*heading, 2, true);
    heading->setAlignment(Qt::AlignCenter);
    QLabel* text = makePlainLabel(description, QStringLiteral("emptyDescription"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    expenses::setTextColor(*text, expenses::secondary(*panel));
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch();
    return panel;
}

} // namespace

AddExpenseCandidatesSheet::AddExpenseCandidatesSheet(ledra::LedraVault& vault, ledra::ExpenseReport report,
                                                     OnAdded onAdded, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_report(std::move(report)), m_onAdded(std::move(onAdded)),
      m_currencies(std::make_unique<expenses::AccountCurrencies>(vault)) {
    setObjectName(QStringLiteral("addExpenseCandidatesSheet"));
    setWindowTitle(QStringLiteral("Add Expenses"));
    // Its own size where the window leaves room for it, else what the window leaves.
    setFixedSize(QSize(680, 520).boundedTo(largestSheet(sheetRoom(*this))));
    const expenses::SheetFrame frame = expenses::SheetFrame::make(
        *this, QStringLiteral("Add Expenses to ") + expenses::quoted(m_report.title),
        QStringLiteral("Search your recent withdrawals across all accounts and check the purchases to include."),
        QStringLiteral("Add Selected (0)"));
    m_add = frame.primary;

    auto* searchBox = new QFrame;
    searchBox->setObjectName(QStringLiteral("searchBar"));
    searchBox->setFrameShape(QFrame::StyledPanel);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 7, 10, 7);
    searchRow->setSpacing(8);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search by vendor, account, category, memo, or amount\u2026"));
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("clearSearchButton"));
    m_clear->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_LineEditClearButton)));
    m_clear->setAutoRaise(true);
    m_clear->hide();
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clear);
    auto* searchOuter = new QVBoxLayout;
    searchOuter->setContentsMargins(16, 10, 16, 10);
    searchOuter->addWidget(searchBox);
    frame.content->addLayout(searchOuter);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    frame.content->addWidget(line);

    // Three pages share this space: the text for no matches, a blank page and the list.
    // rebuildList picks one after each search.
    m_stack = new QStackedWidget;
    m_emptyState = emptyStatePanel(
        QStringLiteral("No Matching Withdrawals"),
        QStringLiteral("Try a broader search term, or split a mixed order directly inside its account register."),
        QStringLiteral("noMatchingWithdrawals"));
    m_blank = new QWidget;
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("candidateList"));
    m_list->setAlternatingRowColors(true);
    // The list's own selection is off because the check boxes and m_selectedIds carry the choice.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_stack->addWidget(m_emptyState);
    m_stack->addWidget(m_blank);
    m_stack->addWidget(m_list);
    frame.content->addWidget(m_stack, 1);

    m_error = makeErrorLine(QStringLiteral("errorLabel"), this);
    m_error->setContentsMargins(16, 6, 16, 0);
    frame.content->addWidget(m_error);

    m_count = makePlainLabel(QStringLiteral("0 selected"), QStringLiteral("selectionCount"));
    expenses::setTextColor(*m_count, expenses::secondary(*this));
    frame.buttons->insertWidget(0, m_count);

    // Typing, the clear button and setSearchQuery all change the text and so arrive here; none of
    // them needs to start a search itself.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString&) {
        m_clear->setVisible(!m_search->text().isEmpty());
        reloadCandidates();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    // Handles clicks on the row outside its check box, which reports its own clicks through the
    // connection made in rebuildList.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { toggle(item->data(kIdRole).toString()); });
    connect(m_add, &QPushButton::clicked, this, &AddExpenseCandidatesSheet::commitSelection);

    refreshSelectionTexts();
    // The first search runs with an empty query, so the sheet opens with a result before anything
    // is typed.
    reloadCandidates();
}

// Defined here because destroying the unique_ptr member needs the complete AccountCurrencies type,
// which the header only declares.
AddExpenseCandidatesSheet::~AddExpenseCandidatesSheet() = default;

// Setting the text that is already there emits no change and therefore starts no new search.
void AddExpenseCandidatesSheet::setSearchQuery(const QString& query) { m_search->setText(query); }

// Runs the search, at most kSearchLimit (100) results, and rebuilds the rows whether it succeeds
// or fails. A failure empties the candidates, so rows of an earlier query do not stand under the
// new text.
void AddExpenseCandidatesSheet::reloadCandidates() {
    try {
        m_candidates = m_vault.expenses().searchCandidateExpenses(m_search->text(), m_report.id, kSearchLimit);
        // Clears the line only when the previous search had failed, so the message of a failed
        // assignment survives later successful searches. The flag must be read here before it is
        // reset below.
        if (m_searchFailed)
            showError(std::nullopt);
        m_searchFailed = false;
    } catch (const std::exception& error) {
        m_candidates.clear();
        m_searchFailed = true;
        showError(errorDescription(error));
    }
    rebuildList();
}

void AddExpenseCandidatesSheet::rebuildList() {
    // Clearing drops the old rows along with their check boxes; nothing is lost, as the selection
    // is kept in m_selectedIds.
    m_list->clear();
    for (const ledra::ExpenseCandidateTransaction& candidate : m_candidates) {
        const ledra::Transaction& t = candidate.transaction;
        auto* item = new QListWidgetItem(m_list);
        item->setData(kIdRole, t.id);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("candidateRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->setSpacing(10);
        auto* check = new QCheckBox;
        check->setObjectName(QStringLiteral("candidateCheck"));
        // Restores the mark of a transaction selected under an earlier query when it turns up
        // again.
        check->setChecked(m_selectedIds.contains(t.id));
        // The id is captured by value because m_candidates is replaced by the next search. The
        // clicked signal comes from the user's action and not from setChecked, so toggle can set
        // the box without calling itself again.
        connect(check, &QCheckBox::clicked, this, [this, id = t.id] { toggle(id); });
        layout->addWidget(check);
        QLabel* date = makePlainLabel(t.date.formattedShort(), QStringLiteral("dateLabel"));
        date->setFixedWidth(72);
        expenses::setTextColor(*date, expenses::secondary(*this));
        layout->addWidget(date);

        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        auto* first = new QHBoxLayout;
        first->setSpacing(5);
        // The names give way to the amount, shortened with their whole text kept.
        auto* payee = new NameLabel(t.payeeName.isEmpty() ? QStringLiteral("Expense") : t.payeeName);
        payee->setObjectName(QStringLiteral("payeeLabel"));
        first->addWidget(payee, 1);
        if (candidate.hasReceipt) {
            // The icon theme's paperclip; where the theme has none, a word the fonts can show.
            const QIcon paperclip = QIcon::fromTheme(QStringLiteral("mail-attachment"));
            QLabel* clip = makePlainLabel(paperclip.isNull() ? QStringLiteral("Receipt") : QString(),
                                          QStringLiteral("receiptMark"));
            if (!paperclip.isNull())
                clip->setPixmap(paperclip.pixmap(clip->fontMetrics().height()));
            clip->setToolTip(QStringLiteral("Has an attached receipt"));
            first->addWidget(clip);
        }
        if (t.isReimbursable) {
            first->addWidget(expenses::makeBadge(QStringLiteral("Reimbursable"), expenses::teal(),
                                                 QStringLiteral("reimbursableBadge")));
        }
        lines->addLayout(first);
        auto* second = new NameLabel(candidate.accountName + QStringLiteral(" \u2022 ") + candidate.categoryLabel);
        second->setObjectName(QStringLiteral("detailLabel"));
        expenses::setTextColor(*second, expenses::secondary(*this));
        expenses::setPointSizeDelta(*second, -1);
        lines->addWidget(second);
        layout->addLayout(lines, 1);
        // The magnitude leaves out the sign, and the account id is passed along so that the amount
        // is formatted for its own account.
        QLabel* amount =
            makePlainLabel(m_currencies->money(t.amount.magnitude(), t.accountId), QStringLiteral("amountLabel"));
        expenses::setPointSizeDelta(*amount, 0, true);
        layout->addWidget(amount);
        expenses::setRowWidget(*m_list, *item, row);
    }
    // An empty result after a successful search shows the text for no matches; an empty one after
    // a failure shows the blank page, leaving the explanation to the error line.
    if (!m_candidates.empty())
        m_stack->setCurrentWidget(m_list);
    else
        m_stack->setCurrentWidget(m_searchFailed ? m_blank : m_emptyState);
}

void AddExpenseCandidatesSheet::toggle(const QString& transactionId) {
    // remove reports whether the id was present: the first call for an id finds nothing and
    // inserts it, a second call takes it out again.
    if (!m_selectedIds.remove(transactionId))
        m_selectedIds.insert(transactionId);
    // Brings the visible box in line with the set after a click on the row or a direct call; after
    // a click on the box itself it already agrees. An id with no row is still selected or
    // deselected, just without a box to update.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(kIdRole).toString() != transactionId)
            continue;
        if (auto* check = m_list->itemWidget(item)->findChild<QCheckBox*>())
            check->setChecked(m_selectedIds.contains(transactionId));
    }
    refreshSelectionTexts();
}

// Counts the whole selection, including what the current list does not show: with three ids
// selected and one of them listed, the texts read "3 selected" and "Add Selected (3)". An empty
// selection disables the button.
void AddExpenseCandidatesSheet::refreshSelectionTexts() {
    const QString count = QString::number(m_selectedIds.size());
    m_count->setText(count + QStringLiteral(" selected"));
    m_add->setText(QStringLiteral("Add Selected (") + count + QStringLiteral(")"));
    m_add->setEnabled(!m_selectedIds.isEmpty());
}

void AddExpenseCandidatesSheet::showError(const std::optional<QString>& message) {
    expenses::showSheetError(*m_error, message);
}

void AddExpenseCandidatesSheet::commitSelection() {
    if (m_selectedIds.isEmpty())
        return;
    // A QSet has no fixed order, so the ids are sorted to hand the same selection over in the same
    // order each time.
    std::vector<QString> ids(m_selectedIds.begin(), m_selectedIds.end());
    std::sort(ids.begin(), ids.end());
    try {
        // The callback receives the number returned here, not the size of the selection, and runs
        // before the sheet closes.
        const int assigned = m_vault.expenses().assignTransactions(ids, m_report.id);
        if (m_onAdded)
            m_onAdded(assigned);
        accept();
    } catch (const std::exception& error) {
        // The line now holds an assignment error, so the flag is reset to keep the next successful
        // search from wiping it. The sheet stays open with its selection intact for another
        // attempt.
        m_searchFailed = false;
        showError(errorDescription(error));
    }
}

} // namespace quillfen
