/*
 * Edits the lines that split one transaction total across categories, with a running summary of
 * what is allocated and what is left. The rows in m_rows are the truth, and the line widgets are
 * built from them. Picking a choice or typing writes into the matching row in place, while adding,
 * removing, assigning the remainder or toggling the reimbursable flag builds a changed copy of the
 * list and passes it to changeRows, which rebuilds the line widgets. Both paths end in
 * rowsChanged; setRows, setTotalMagnitude and setCategories update the screen without that signal.
 */
#include "Views/Ledger/SplitEditorView.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Ledger/CategoryRanking.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NamePicker.h"
#include "Views/Ledger/AmountFieldValidator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;

namespace {

// True for empty text as well as for spaces and tabs alone. Text that merely cannot be read as an
// amount is not blank, so assignRemainder leaves it as typed.
bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

} // namespace

// Builds the fixed parts once: the empty area for the lines, the two buttons and the summary. The
// lines themselves come with the first setRows.
SplitEditorView::SplitEditorView(std::vector<ledra::CategoryDisplayItem> categories,
                                 std::vector<ledra::Classification> classifications,
                                 std::vector<ledra::ExpenseReport> expenseReports, QString currencyCode,
                                 QWidget* parent)
    : QWidget(parent), m_categories(std::move(categories)), m_classifications(std::move(classifications)),
      m_expenseReports(std::move(expenseReports)), m_currencyCode(std::move(currencyCode)) {
    setObjectName(QStringLiteral("splitEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    // The lines have a layout of their own so that rebuild can empty and refill it while the
    // buttons and the summary below stay in place.
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    layout->addLayout(m_lines);

    auto* actions = new QHBoxLayout;
    auto* add = m_addButton = new QPushButton(QStringLiteral("Add Split Line"));
    add->setObjectName(QStringLiteral("addSplitLineButton"));
    add->setFlat(true);
    // Return belongs to the editor's save button, never to a line action that has the focus.
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] {
        // The helper changes a copy, which changeRows then moves into m_rows. Rebuilding right
        // inside the click is fine here, since this button is not part of a line and outlives the
        // rebuild.
        auto rows = m_rows;
        addSplitLine(rows, m_total);
        changeRows(std::move(rows));
    });
    // The button gets no text here: refreshSummary writes the remaining amount into it.
    m_assignButton = new QPushButton;
    m_assignButton->setObjectName(QStringLiteral("assignRemainderButton"));
    m_assignButton->setAutoDefault(false);
    connect(m_assignButton, &QPushButton::clicked, this, [this] {
        auto rows = m_rows;
        assignRemainder(rows, m_total);
        // With nothing left to assign the rows come back equal, so there is neither a rebuild nor
        // a signal.
        if (rows != m_rows) changeRows(std::move(rows));
    });
    m_balanced = new QLabel(QStringLiteral("Balanced"));
    m_balanced->setObjectName(QStringLiteral("balancedLabel"));
    m_balanced->setStyleSheet(QStringLiteral("color: green; font-weight: 500;"));
    actions->addWidget(add);
    actions->addStretch();
    actions->addWidget(m_assignButton);
    actions->addWidget(m_balanced);
    layout->addLayout(actions);

    auto* summary = new QHBoxLayout;
    m_allocatedLabel = new QLabel;
    m_allocatedLabel->setObjectName(QStringLiteral("allocatedLabel"));
    m_remainingLabel = new QLabel;
    m_remainingLabel->setObjectName(QStringLiteral("remainingLabel"));
    summary->addWidget(m_allocatedLabel);
    summary->addStretch();
    summary->addWidget(m_remainingLabel);
    layout->addLayout(summary);
    // Comes last because it writes to the labels and buttons created above.
    refreshSummary();
}

// Adds up the magnitudes of the amounts that can be read, so a sign is ignored and an empty or
// unreadable field counts as nothing: "60.00", "" and "15.00" give 75.00. The result is none when
// the sum leaves the range of money, which callers must keep apart from zero.
std::optional<MoneyAmount> SplitEditorView::allocated(const std::vector<EditableSplitRow>& rows) {
    MoneyAmount sum;
    try {
        for (const auto& row : rows)
            if (const auto amount = readTypedAmount(row.amountText)) sum += amount->magnitude();
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    return sum;
}

// What the lines leave of the total: 100.00 with lines of 60.00 and 50.00 gives -10.00, so a
// negative result means the lines exceed the total. The total must be a magnitude, never negative.
// None when the sum overflowed.
std::optional<MoneyAmount> SplitEditorView::remaining(MoneyAmount total, const std::vector<EditableSplitRow>& rows) {
    const auto sum = allocated(rows);
    if (!sum) return std::nullopt;
    return total - *sum; // both non-negative: never overflows
}

// The new line starts with the remainder as its amount: with a total of 100.00 and one line of
// 60.00 it opens at 40.00. If nothing remains, too much is allocated or the sum overflowed, the
// amount starts empty.
void SplitEditorView::addSplitLine(std::vector<EditableSplitRow>& rows, MoneyAmount total) {
    const auto rest = remaining(total, rows);
    rows.push_back(EditableSplitRow::blank(rest && rest->isPositive() ? fieldText(*rest) : QString()));
}

void SplitEditorView::assignRemainder(std::vector<EditableSplitRow>& rows, MoneyAmount total) {
    const auto rest = remaining(total, rows);
    if (!rest || !rest->isPositive()) return;
    const QString text = fieldText(*rest);
    // The first line with a blank amount takes the whole remainder, and further blank lines stay
    // blank. A new line is added only when no line is blank.
    for (auto& row : rows) {
        if (isBlank(row.amountText)) {
            row.amountText = text;
            return;
        }
    }
    rows.push_back(EditableSplitRow::blank(text));
}

void SplitEditorView::setRows(std::vector<EditableSplitRow> rows) {
    m_rows = std::move(rows);
    rebuild();
}

// Refreshes the summary only, so the line widgets, and with them the focus and the cursor, survive
// a change of the total. The value must not be negative, as remaining relies on it.
void SplitEditorView::setTotalMagnitude(MoneyAmount total) {
    m_total = total;
    refreshSummary();
}

void SplitEditorView::setCategories(std::vector<ledra::CategoryDisplayItem> categories) {
    // An unchanged list must not reach rebuild, which would delete the field the user is typing
    // in.
    if (categories == m_categories) return;
    m_categories = std::move(categories);
    rebuild();
}

// For changes made within the editor. The rows and widgets are up to date before the signal goes
// out, so a listener sees the new state.
void SplitEditorView::changeRows(std::vector<EditableSplitRow> rows) {
    setRows(std::move(rows));
    Q_EMIT rowsChanged();
}

// Deletes the line widgets at once, not later, so it must not run inside a signal sent by one of
// them; the handlers in makeLine queue their call for that reason.
void SplitEditorView::rebuild() {
    // takeAt hands the layout item over to the caller and leaves its widget alive, so both have to
    // be deleted.
    while (auto* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        m_lines->addWidget(makeLine(i));
    refreshSummary();
    orderTabs();
}

void SplitEditorView::orderTabs() {
    // Lines built after the buttons (and after the rest of the sheet) would join the end of the
    // window's tab chain: put them back where they are shown, top to bottom, then the buttons.
    std::vector<QWidget*> chain;
    for (int i = 0; i < m_lines->count(); ++i) {
        QWidget* line = m_lines->itemAt(i)->widget();
        if (!line) continue;
        // Direct children are the line's own fields in the order they were laid out; going deeper
        // would also pick up the inner parts of a combo box. Labels drop out because they take no
        // tab focus.
        for (QWidget* field : line->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (field->focusPolicy() & Qt::TabFocus) chain.push_back(field);
    }
    chain.push_back(m_addButton);
    chain.push_back(m_assignButton);
    // The anchor is the field before the editor: given the editor itself, Qt would place the
    // chain after the editor's last child, which may be a line being moved.
    QWidget* previous = previousInFocusChain();
    // Walks backwards past the editor's own fields to the first widget outside it. The focus chain
    // is a ring, so coming back to the editor means there is nothing outside to anchor to.
    while (previous && previous != this && isAncestorOf(previous))
        previous = previous->previousInFocusChain();
    if (!previous || previous == this) return;
    for (QWidget* next : chain) {
        // Each call places one widget directly after the one before it, so the anchor has to move
        // along with the chain.
        setTabOrder(previous, next);
        previous = next;
    }
}

// Builds the widgets of one line from its row; the index must be valid in m_rows. The choices and
// texts are set before the signals are connected, so building a line reports no change.
QWidget* SplitEditorView::makeLine(int index) {
    // This reference holds only while the line is being built. The handlers run later, when the
    // list may have been replaced, and so capture a copy of the id instead.
    const EditableSplitRow& row = m_rows[static_cast<std::size_t>(index)];
    const QString id = row.id;
    // Edits find their line by id: the widgets of a line outlive no change of the list.
    auto edit = [this, id](auto change) {
        for (auto& r : m_rows)
            if (r.id == id) change(r);
    };
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("splitLine"));
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(5);
    auto* main = new QHBoxLayout;
    main->setSpacing(8);

    auto* category = new QComboBox;
    category->setObjectName(QStringLiteral("splitCategoryPicker"));
    category->setAccessibleName(QStringLiteral("Category"));
    category->setMinimumWidth(165);
    // The category and the memo share the line's room in fixed shares, whatever the longest
    // category name: a long name elides in the picker (its tool tip and the open list show it
    // whole) rather than squeezing the memo to its first letters.
    category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    category->setMinimumContentsLength(20);
    // Index 0 stands for no category. The handler below therefore stores an id only for an index
    // above 0, and none for 0 or for -1, the combo box's "no choice".
    category->addItem(QStringLiteral("Uncategorized"));
    for (const auto& item : m_categories)
        category->addItem(item.fullName(), item.category.id);
    // An id the choices do not hold (a hidden category) shows no choice and stays on the line.
    if (row.categoryId) category->setCurrentIndex(category->findData(*row.categoryId));
    makeSearchable(category,
                   [this](const QString& typed) { return CategoryRanking::rankedNames(m_categories, typed); });
    connect(category, &QComboBox::currentIndexChanged, this, [this, edit, category](int i) {
        edit([&](EditableSplitRow& r) {
            r.categoryId = i > 0 ? std::optional(category->itemData(i).toString()) : std::nullopt;
        });
        Q_EMIT rowsChanged();
    });
    // The category takes the larger share: a memo is often empty, a category name of a parent and
    // a child rarely short.
    main->addWidget(category, 4);

    // Without classifications there is no tag picker, and a tag id already on the row stays
    // untouched.
    if (!m_classifications.empty()) {
        auto* tag = new QComboBox;
        tag->setObjectName(QStringLiteral("splitTagPicker"));
        tag->setAccessibleName(QStringLiteral("Tag"));
        tag->setFixedWidth(95);
        tag->addItem(QStringLiteral("No Tag"));
        for (const auto& c : m_classifications)
            tag->addItem(c.name, c.id);
        if (row.classificationId) tag->setCurrentIndex(tag->findData(*row.classificationId));
        makeSearchable(tag);
        connect(tag, &QComboBox::currentIndexChanged, this, [this, edit, tag](int i) {
            edit([&](EditableSplitRow& r) {
                r.classificationId = i > 0 ? std::optional(tag->itemData(i).toString()) : std::nullopt;
            });
            Q_EMIT rowsChanged();
        });
        main->addWidget(tag);
    }

    auto* memo = new QLineEdit(row.memo);
    memo->setObjectName(QStringLiteral("splitMemoField"));
    memo->setPlaceholderText(QStringLiteral("Memo"));
    // textEdited reports the user's typing only, not text set by code. The row is changed in place
    // without a rebuild, so the cursor stays where it is.
    connect(memo, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        edit([&](EditableSplitRow& r) { r.memo = text; });
        Q_EMIT rowsChanged();
    });
    main->addWidget(memo, 3);

    auto* amount = new QLineEdit(row.amountText);
    amount->setObjectName(QStringLiteral("splitAmountField"));
    amount->setPlaceholderText(numberFieldText(QStringLiteral("0.00")));
    markUnreadableNumbers(amount);
    amount->setAlignment(Qt::AlignRight);
    amount->setFixedWidth(84);
    amount->setValidator(new AmountFieldValidator(amount));
    // The text is kept exactly as typed, even while it is not yet a readable amount. The summary
    // is brought up to date before listeners hear of the change.
    connect(amount, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        edit([&](EditableSplitRow& r) { r.amountText = text; });
        refreshSummary();
        Q_EMIT rowsChanged();
    });
    main->addWidget(amount);

    auto* reimbursable = new QToolButton;
    reimbursable->setObjectName(QStringLiteral("splitReimbursableButton"));
    reimbursable->setAutoRaise(true);
    reimbursable->setCheckable(true);
    reimbursable->setChecked(row.isReimbursable);
    // A flag glyph every bundled font draws: teal while the line is reimbursable, dimmed otherwise.
    reimbursable->setText(QStringLiteral("\u2691"));
    reimbursable->setAccessibleName(QStringLiteral("Reimbursable"));
    reimbursable->setStyleSheet(row.isReimbursable ? QStringLiteral("color: teal;") : QStringLiteral("color: gray;"));
    reimbursable->setToolTip(row.isReimbursable ? QStringLiteral("Reimbursable work expense (click to unmark)")
                                                : QStringLiteral("Mark this split line as reimbursable"));
    // The new state comes from the row, not from the button. The list is rebuilt because the
    // colour, the tool tip and the report picker below are all chosen while the line is built.
    connect(reimbursable, &QToolButton::clicked, this, [this, id] {
        auto rows = m_rows;
        for (auto& r : rows) {
            if (r.id != id) continue;
            r.isReimbursable = !r.isReimbursable;
            // Only a reimbursable line shows a report picker, so an assignment left behind here
            // could no longer be seen or changed.
            if (!r.isReimbursable) r.expenseReportId.reset();
        }
        // Deferred: the rebuild deletes this button.
        QMetaObject::invokeMethod(this, [this, rows] { changeRows(rows); }, Qt::QueuedConnection);
    });
    main->addWidget(reimbursable);

    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeSplitLineButton"));
    remove->setAutoRaise(true);
    remove->setText(QStringLiteral("\u2296"));
    // The last remaining line cannot be removed. Adding or removing a line rebuilds them all,
    // which decides this anew.
    remove->setEnabled(m_rows.size() >= 2);
    connect(remove, &QToolButton::clicked, this, [this, id] {
        auto rows = m_rows;
        std::erase_if(rows, [&](const EditableSplitRow& r) { return r.id == id; });
        // Queued for the same reason as above: the rebuild deletes the button whose click is still
        // being handled.
        QMetaObject::invokeMethod(this, [this, rows] { changeRows(rows); }, Qt::QueuedConnection);
    });
    main->addWidget(remove);
    blockLayout->addLayout(main);

    if (row.isReimbursable) {
        auto* second = new QHBoxLayout;
        second->setContentsMargins(4, 0, 0, 0);
        second->setSpacing(8);
        auto* label = new QLabel(QStringLiteral("\u2691 Reimbursable"));
        label->setStyleSheet(QStringLiteral("color: teal; font-weight: 600;"));
        second->addWidget(label);
        // A long report title gives way with an ellipsis, its whole title the picker's tool tip.
        auto* report = new NamePicker;
        report->setObjectName(QStringLiteral("splitExpenseReportPicker"));
        report->setAccessibleName(QStringLiteral("Expense Report"));
        report->setMaximumWidth(240);
        report->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        report->setMinimumContentsLength(16);
        // As with the category, index 0 means no report and is stored as none.
        report->addItem(QStringLiteral("Unassigned (Pending Report)"));
        for (const auto& r : m_expenseReports)
            report->addItem(r.title, r.id);
        if (row.expenseReportId) report->setCurrentIndex(report->findData(*row.expenseReportId));
        connect(report, &QComboBox::currentIndexChanged, this, [this, edit, report](int i) {
            edit([&](EditableSplitRow& r) {
                r.expenseReportId = i > 0 ? std::optional(report->itemData(i).toString()) : std::nullopt;
            });
            Q_EMIT rowsChanged();
        });
        second->addWidget(report);
        second->addStretch();
        blockLayout->addLayout(second);
    }
    return block;
}

// With a total of 100.00, lines of 60.00 and 40.00 show a green remainder of zero and "Balanced";
// 60.00 alone offers to assign 40.00. If the sum overflows, both figures become dashes, the
// remainder turns orange and the assign button is hidden.
void SplitEditorView::refreshSummary() {
    const auto sum = allocated(m_rows);
    const auto rest = remaining(m_total, m_rows);
    const auto show = [this](const std::optional<MoneyAmount>& amount) {
        // A sum past the range of money has no figure to show.
        return amount ? amount->formatted(m_currencyCode) : QStringLiteral("\u2014");
    };
    m_allocatedLabel->setText(QStringLiteral("Allocated: ") + show(sum));
    m_remainingLabel->setText(QStringLiteral("Remaining: ") + show(rest));
    const bool balanced = rest && rest->isZero();
    m_remainingLabel->setStyleSheet(balanced ? QStringLiteral("color: green; font-weight: 600;")
                                             : QStringLiteral("color: orange; font-weight: 600;"));
    m_assignButton->setVisible(rest && !rest->isZero());
    if (rest) m_assignButton->setText(QStringLiteral("Assign Remainder (") + rest->formatted(m_currencyCode) + u')');
    // Lines past the total cannot be balanced by adding to any line.
    m_assignButton->setEnabled(rest && rest->isPositive());
    // A total of zero with no amounts also leaves zero, but nothing has been split yet, so
    // "Balanced" stays hidden.
    m_balanced->setVisible(balanced && !m_total.isZero());
}

} // namespace quillfen
