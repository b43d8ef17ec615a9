/*
 * Lets the user check suggested categories for uncategorized transactions, by vendor or one at a
 * time, and apply the selected ones. AutoCategorizeViewModel owns the rows, filters and choices;
 * the trees here are a picture of it that rebuild() draws anew. Clicks and picks go to the view
 * model, its change signals call scheduleRebuild, and a zero timer then runs one rebuild for the
 * whole batch. m_filling and a signal blocker keep the drawing itself from being taken for user
 * input. Items and pickers hold an index into rows(), so they have to be redrawn whenever the rows
 * change.
 */
#include "Views/Import/AutoCategorizeSheet.h"

#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "Views/Common/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Index into the view model's rows(), set on vendor and transaction items alike.
constexpr int kRowIndexRole = Qt::UserRole;
// Set on transaction items alone; itemChanged tells the two kinds of item apart by whether this is
// empty.
constexpr int kTransactionIdRole = Qt::UserRole + 1;
// Shared by both trees, so the pickers have the same room in either view.
constexpr int kCategoryColumnWidth = 245;
const QColor kPositiveColor(0x2e, 0x9d, 0x4f);

QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Made empty; updateCounts fills in the text. The expanding policy lets the pills share the width
// of the row.
QLabel* statPill(const char* objectName) {
    QLabel* pill = plainLabel();
    pill->setObjectName(QString::fromLatin1(objectName));
    pill->setFrameShape(QFrame::StyledPanel);
    pill->setMargin(10);
    pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return pill;
}

// Three lines in one label, for example "Selected to Apply", "12 transactions" and "3 vendors".
QString pillText(const QString& title, const QString& value, const QString& caption) {
    return title + QLatin1Char('\n') + value + QLatin1Char('\n') + caption;
}

QLabel* emptyState(const char* objectName, const QString& text) {
    QLabel* label = plainLabel(text);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The view model is made in the initializer list because the header, controls and footer read it
// and connect to it while they are built. It is a child of this sheet and goes with it. The first
// load and rebuild come near the end, when the widgets that rebuild() touches exist.
AutoCategorizeSheet::AutoCategorizeSheet(AppState& state, std::optional<QString> initialAccountId, QWidget* parent,
                                         AutoCategorizeViewModel::TaskRunner runner)
    : SheetFrame(parent), m_state(state),
      m_viewModel(new AutoCategorizeViewModel(state, std::move(initialAccountId), std::move(runner), this)) {
    setObjectName(QStringLiteral("autoCategorizeSheet"));
    setWindowTitle(QStringLiteral("Auto-Categorize Transactions"));
    setMinimumSize(kMinimumSize);
    resize(kIdealSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(*layout);
    layout->addWidget(divider());
    buildControls(*layout);
    layout->addWidget(divider());

    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("contentStack"));
    m_loadingView = new QWidget;
    m_loadingView->setObjectName(QStringLiteral("loadingView"));
    {
        auto* loadingLayout = new QVBoxLayout(m_loadingView);
        loadingLayout->addStretch();
        auto* spinner = new QProgressBar;
        // Equal minimum and maximum give a bar that moves without showing a percentage.
        spinner->setRange(0, 0);
        spinner->setMaximumWidth(200);
        loadingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        QLabel* text = plainLabel(QStringLiteral("Scanning uncategorized transactions\u2026"));
        loadingLayout->addWidget(text, 0, Qt::AlignHCenter);
        loadingLayout->addStretch();
    }
    m_emptyView = emptyState("emptyView", QStringLiteral("Everything Is Categorized!\nNo uncategorized transactions "
                                                         "were found in the selected account scope."));
    m_noMatchView = emptyState("noMatchView", QStringLiteral("No Matching Vendors"));

    m_vendorList = new QTreeWidget;
    m_vendorList->setObjectName(QStringLiteral("vendorList"));
    m_vendorList->setHeaderLabels({QString(), QStringLiteral("Vendor & Transaction Count"),
                                   QStringLiteral("Combined Total"), QStringLiteral("Assigned Category")});
    m_vendorList->setAlternatingRowColors(true);
    // With the stretch of the last section off, column 1 alone takes the spare width and the
    // category column keeps the width set for its pickers.
    m_vendorList->header()->setStretchLastSection(false);
    m_vendorList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_vendorList->setColumnWidth(0, 60);
    m_vendorList->setColumnWidth(2, 120);
    m_vendorList->setColumnWidth(3, kCategoryColumnWidth);
    connect(m_vendorList, &QTreeWidget::itemChanged, this, &AutoCategorizeSheet::itemChanged);
    // Passes the expanding or collapsing of a vendor on to the view model. Items with a parent are
    // transactions and are left out. The view model offers a toggle, not a setter, so the states
    // are compared first: if row and item already agree, toggling would set them apart.
    const auto expansionChanged = [this](QTreeWidgetItem* item) {
        if (m_filling || item->parent())
            return;
        const int index = item->data(0, kRowIndexRole).toInt();
        const auto& rows = m_viewModel->rows();
        if (index < static_cast<int>(rows.size()) && rows[index].isExpanded != item->isExpanded())
            m_viewModel->toggleExpanded(index);
    };
    connect(m_vendorList, &QTreeWidget::itemExpanded, this, expansionChanged);
    connect(m_vendorList, &QTreeWidget::itemCollapsed, this, expansionChanged);

    m_individualPage = new QWidget;
    {
        auto* pageLayout = new QVBoxLayout(m_individualPage);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_individualList = new QTreeWidget;
        m_individualList->setObjectName(QStringLiteral("individualList"));
        m_individualList->setRootIsDecorated(false);
        m_individualList->setHeaderLabels({QString(), QStringLiteral("Date"), QStringLiteral("Transaction"),
                                           QStringLiteral("Amount"), QStringLiteral("Assigned Category")});
        m_individualList->header()->setStretchLastSection(false);
        m_individualList->header()->setSectionResizeMode(2, QHeaderView::Stretch);
        m_individualList->setColumnWidth(0, 30);
        m_individualList->setColumnWidth(1, 90);
        m_individualList->setColumnWidth(3, 96);
        m_individualList->setColumnWidth(4, kCategoryColumnWidth);
        connect(m_individualList, &QTreeWidget::itemChanged, this, &AutoCategorizeSheet::itemChanged);
        pageLayout->addWidget(m_individualList);
        m_individualNote = plainLabel();
        m_individualNote->setObjectName(QStringLiteral("individualNote"));
        m_individualNote->setMargin(12);
        pageLayout->addWidget(m_individualNote);
    }
    // The casts give the entries one common type, which the braced list needs.
    for (QWidget* page : {m_loadingView, static_cast<QWidget*>(m_emptyView), static_cast<QWidget*>(m_noMatchView),
                          static_cast<QWidget*>(m_vendorList), m_individualPage})
        m_content->addWidget(page);
    layout->addWidget(m_content, 1);

    m_errorBanner = makeErrorLine(QStringLiteral("errorBanner"), nullptr);
    m_errorBanner->setContentsMargins(18, 6, 18, 6);
    layout->addWidget(m_errorBanner);
    layout->addWidget(divider());
    buildFooter(*layout);

    // Rows, view and busy state all lead to the same full redraw.
    connect(m_viewModel, &AutoCategorizeViewModel::rowsChanged, this, &AutoCategorizeSheet::scheduleRebuild);
    connect(m_viewModel, &AutoCategorizeViewModel::viewChanged, this, &AutoCategorizeSheet::scheduleRebuild);
    connect(m_viewModel, &AutoCategorizeViewModel::busyChanged, this, &AutoCategorizeSheet::scheduleRebuild);
    connect(m_viewModel, &AutoCategorizeViewModel::errorMessageChanged, this, [this] {
        m_errorBanner->setText(m_viewModel->errorMessage().value_or(QString()));
        m_errorBanner->setVisible(m_viewModel->errorMessage().has_value());
    });
    // The sheet closes on this signal from the view model, not on the click on the apply button.
    connect(m_viewModel, &AutoCategorizeViewModel::applied, this, &QDialog::accept);
    // Pickers copy the category list when they are made, so a change to the categories calls for
    // new ones.
    connect(&m_state, &AppState::categoriesChanged, this, &AutoCategorizeSheet::scheduleRebuild);
    m_errorBanner->hide();

    // Runs after the connects so that its signals are heard. The direct rebuild() then picks the
    // right page at once, rather than when the event loop next turns.
    m_viewModel->reloadProposals();
    rebuild();
    // What is typed first narrows the vendors.
    focusFirstFieldOnShow(this, [this] { return m_searchField; });
}

void AutoCategorizeSheet::buildHeader(QVBoxLayout& layout) {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = plainLabel(QStringLiteral("Auto-Categorize Transactions"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(plainLabel(QStringLiteral(
        "Review suggested categories grouped by vendor (expand any vendor for individual orders) or switch to "
        "Individual Transactions.")));
    header->addLayout(titles);
    header->addStretch();
    m_accountPicker = new QComboBox;
    m_accountPicker->setObjectName(QStringLiteral("accountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Account"));
    m_accountPicker->setFixedWidth(210);
    // Filled before the connect, so that setting the starting account does not count as a choice
    // by the user.
    fillAccountPicker();
    connect(m_accountPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A negative index means that nothing is selected, which differs from "All Accounts";
        // passing it on would widen the scope to every account.
        if (index < 0)
            return;
        const QVariant id = m_accountPicker->itemData(index);
        // "All Accounts" was added without data, so its QVariant is invalid and becomes nullopt,
        // which stands for no single account.
        m_viewModel->setSelectedAccountId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    header->addWidget(m_accountPicker);
    layout.addLayout(header);
}

// Closed accounts are left out. If the selected account is not in the list, findData gives -1 and
// the picker shows no selection, while the view model keeps its account.
void AutoCategorizeSheet::fillAccountPicker() {
    m_accountPicker->addItem(QStringLiteral("All Accounts"));
    for (const auto& summary : m_state.accountSummaries())
        if (!summary.account.isClosed)
            m_accountPicker->addItem(summary.account.name, summary.account.id);
    const auto& selected = m_viewModel->selectedAccountId();
    m_accountPicker->setCurrentIndex(selected ? m_accountPicker->findData(*selected) : 0);
}

void AutoCategorizeSheet::buildControls(QVBoxLayout& layout) {
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(18, 12, 18, 12);
    controls->setSpacing(10);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(12);
    m_statUncategorized = statPill("statUncategorized");
    m_statAutoMatched = statPill("statAutoMatched");
    m_statNeedsCategory = statPill("statNeedsCategory");
    m_statSelected = statPill("statSelected");
    for (QLabel* pill : {m_statUncategorized, m_statAutoMatched, m_statNeedsCategory, m_statSelected})
        pills->addWidget(pill);
    controls->addLayout(pills);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_displayPicker = new QComboBox;
    m_displayPicker->setObjectName(QStringLiteral("displayModePicker"));
    m_displayPicker->setAccessibleName(QStringLiteral("Display"));
    // Each mode travels as an int in the item data and is cast back in the handler, so the entries
    // need not follow the order of the enum. The connect comes after the loop because the first
    // entry added to an empty combo box becomes current and would emit the signal.
    for (auto mode : AutoCategorizeViewModel::allDisplayModes())
        m_displayPicker->addItem(AutoCategorizeViewModel::label(mode), static_cast<int>(mode));
    connect(m_displayPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_viewModel->setDisplayMode(
            static_cast<AutoCategorizeViewModel::DisplayMode>(m_displayPicker->itemData(index).toInt()));
    });
    m_filterPicker = new QComboBox;
    m_filterPicker->setObjectName(QStringLiteral("filterModePicker"));
    m_filterPicker->setAccessibleName(QStringLiteral("Filter"));
    for (auto mode : AutoCategorizeViewModel::allFilterModes())
        m_filterPicker->addItem(AutoCategorizeViewModel::label(mode), static_cast<int>(mode));
    connect(m_filterPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_viewModel->setFilterMode(
            static_cast<AutoCategorizeViewModel::FilterMode>(m_filterPicker->itemData(index).toInt()));
    });
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search vendor\u2026"));
    m_searchField->setMaximumWidth(190);
    connect(m_searchField, &QLineEdit::textChanged, m_viewModel, &AutoCategorizeViewModel::setSearchText);
    auto* safe = new QPushButton(QStringLiteral("Select Safe Matches"));
    safe->setObjectName(QStringLiteral("selectSafeMatchesButton"));
    safe->setFlat(true);
    // An auto-default button becomes the dialog's default while it has the focus. Turned off here
    // and on the deselect and cancel buttons, it leaves that role to the apply button.
    safe->setAutoDefault(false);
    connect(safe, &QPushButton::clicked, m_viewModel, &AutoCategorizeViewModel::selectSafeMatches);
    auto* none = new QPushButton(QStringLiteral("Deselect All"));
    none->setObjectName(QStringLiteral("deselectAllButton"));
    none->setFlat(true);
    none->setAutoDefault(false);
    connect(none, &QPushButton::clicked, m_viewModel, &AutoCategorizeViewModel::deselectAll);
    filters->addWidget(m_displayPicker);
    filters->addWidget(m_filterPicker);
    filters->addWidget(m_searchField);
    filters->addStretch();
    filters->addWidget(safe);
    filters->addWidget(none);
    controls->addLayout(filters);
    layout.addLayout(controls);
}

void AutoCategorizeSheet::buildFooter(QVBoxLayout& layout) {
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(18, 12, 18, 12);
    footer->setSpacing(16);
    auto* toggles = new QVBoxLayout;
    toggles->setSpacing(4);
    m_saveRulesCheck = new QCheckBox(
        QStringLiteral("Save vendor selections as permanent Vendor Rules (skips Mixed Retail vendors automatically)"));
    m_saveRulesCheck->setObjectName(QStringLiteral("saveAsVendorRulesCheck"));
    // Set from the view model before the connect, so the starting state is not sent back as a
    // change. The second check box follows the same order.
    m_saveRulesCheck->setChecked(m_viewModel->saveAsVendorRules());
    connect(m_saveRulesCheck, &QCheckBox::toggled, m_viewModel, &AutoCategorizeViewModel::setSaveAsVendorRules);
    m_cleanNamesCheck = new QCheckBox(QStringLiteral("Also normalize ALL-CAPS / messy bank payee names"));
    m_cleanNamesCheck->setObjectName(QStringLiteral("cleanPayeeNamesCheck"));
    m_cleanNamesCheck->setChecked(m_viewModel->cleanPayeeNames());
    connect(m_cleanNamesCheck, &QCheckBox::toggled, m_viewModel, &AutoCategorizeViewModel::setCleanPayeeNames);
    toggles->addWidget(m_saveRulesCheck);
    toggles->addWidget(m_cleanNamesCheck);
    footer->addLayout(toggles);
    footer->addStretch();
    auto* box = new QDialogButtonBox;
    box->setObjectName(QStringLiteral("buttonBox"));
    m_cancelButton = box->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_applyProgress = new QProgressBar;
    m_applyProgress->setObjectName(QStringLiteral("applyProgress"));
    m_applyProgress->setRange(0, 0);
    m_applyProgress->setMaximumWidth(60);
    // Starts without text; updateCounts sets it from applyButtonText() at each rebuild.
    m_applyButton = box->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setDefault(true);
    connect(m_applyButton, &QPushButton::clicked, m_viewModel, &AutoCategorizeViewModel::applySelected);
    // The work under way shows beside the buttons; the sheet closes once it is done.
    footer->addWidget(m_applyProgress);
    footer->addWidget(box);
    layout.addLayout(footer);
}

// Folds bursts together: of three signals in a row, the later two find m_rebuildPending set, and
// one rebuild follows. The delay is also needed because rebuild() deletes tree items and pickers,
// which must not happen while one of them is still in the middle of the signal that led here. With
// the sheet as context object, the timer's call is dropped if the sheet is gone.
void AutoCategorizeSheet::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &AutoCategorizeSheet::rebuild);
}

void AutoCategorizeSheet::rebuild() {
    // Cleared first, so that a change signalled during the redraw can schedule another one.
    m_rebuildPending = false;
    updateCounts();
    updateBusy();
    const auto& vm = *m_viewModel;
    // The order of the tests matters: while loading, an empty row list says nothing yet, and
    // having no rows at all differs from having none that pass the filter. Just the tree for the
    // current mode is filled; the other keeps its old content until it is shown again.
    if (vm.isLoading()) {
        m_content->setCurrentWidget(m_loadingView);
    } else if (vm.rows().empty()) {
        m_content->setCurrentWidget(m_emptyView);
    } else if (vm.filteredRowIndices().empty()) {
        m_content->setCurrentWidget(m_noMatchView);
    } else if (vm.displayMode() == AutoCategorizeViewModel::DisplayMode::individual) {
        fillIndividualList();
        m_content->setCurrentWidget(m_individualPage);
    } else {
        fillVendorList();
        m_content->setCurrentWidget(m_vendorList);
    }
}

void AutoCategorizeSheet::updateCounts() {
    const auto& vm = *m_viewModel;
    // " transactions" counts in "transaction" or "transactions" as the count asks.
    const auto n = [](int count, const char* word) {
        const QString plural = QLatin1String(word).trimmed();
        // Takes off the final letter, so the word must be a plural that just adds an "s":
        // "vendors" gives "vendor", but "categories" would give "categorie".
        return countedNoun(count, plural.chopped(1), plural);
    };
    m_statUncategorized->setText(pillText(QStringLiteral("Uncategorized"),
                                          n(vm.totalUncategorizedTx(), " transactions"),
                                          n(static_cast<int>(vm.rows().size()), " vendors")));
    m_statAutoMatched->setText(pillText(QStringLiteral("Auto-Matched"), n(vm.autoMatchedTx(), " transactions"),
                                        QStringLiteral("Mixed retailers unchecked by default")));
    m_statNeedsCategory->setText(pillText(QStringLiteral("Needs Category"), n(vm.unmatchedVendorCount(), " vendors"),
                                          QStringLiteral("Pick inline below")));
    // The empty style sheet takes the highlight off again once no vendor lacks a category.
    m_statNeedsCategory->setStyleSheet(vm.unmatchedVendorCount() > 0 ? QStringLiteral("color: #d35400;") : QString());
    m_statSelected->setText(pillText(QStringLiteral("Selected to Apply"), n(vm.readyToApplyTxCount(), " transactions"),
                                     n(vm.readyToApplyVendorCount(), " vendors")));
    m_applyButton->setText(vm.applyButtonText());
}

// While the work runs, the progress bar shows and the apply button is hidden, which also rules out
// a second click on it.
void AutoCategorizeSheet::updateBusy() {
    m_applyButton->setEnabled(m_viewModel->canApply());
    m_applyButton->setVisible(!m_viewModel->isApplying());
    m_applyProgress->setVisible(m_viewModel->isApplying());
}

// Entries carry a category id, the transfer marker or, for the first one, no data at all. Callers
// turn missing data into nullopt, meaning no category. They connect after this returns, so setting
// the starting entry is not reported as a choice.
QComboBox* AutoCategorizeSheet::makeCategoryPicker(bool forTransaction, bool positive,
                                                   const std::optional<QString>& current) {
    auto* picker = new QComboBox;
    picker->setObjectName(forTransaction ? QStringLiteral("transactionCategoryPicker")
                                         : QStringLiteral("vendorCategoryPicker"));
    picker->setAccessibleName(QStringLiteral("Category"));
    picker->addItem(forTransaction ? QStringLiteral("Skip / Leave Uncategorized") : QStringLiteral("Uncategorized"));
    picker->addItem(QStringLiteral("\u21c4 Transfer / Card Payment (Exclude from Reports)"),
                    QString::fromLatin1(EditableVendorRow::kTransferSentinel));
    picker->insertSeparator(picker->count());
    // The sign comes from the caller: a refund of 15.00 under a vendor with a total of -120.00
    // gets its list from categoriesOrdered(true), while the picker of the vendor itself uses
    // false.
    for (const auto& item : m_viewModel->categoriesOrdered(positive))
        picker->addItem(item.fullName(), item.id());
    // A category that is no longer listed (hidden since) shows as no selection.
    picker->setCurrentIndex(current ? picker->findData(*current) : 0);
    makeSearchable(picker);
    return picker;
}

// Draws the vendors that pass the filter, with transactions below those that are expanded.
// References into rows() stay in use through each pass of the loop, so nothing called here may
// change the rows.
void AutoCategorizeSheet::fillVendorList() {
    const auto& vm = *m_viewModel;
    // Read before clear() empties the tree, and set again once the rows are back.
    const int scroll = m_vendorList->verticalScrollBar()->value();
    // m_filling turns away the handlers of this sheet, and the blocker keeps the tree from
    // emitting until the function returns. Without them, the check states and expansions set below
    // would reach the view model as user actions.
    m_filling = true;
    const QSignalBlocker blocker(m_vendorList);
    m_vendorList->clear();
    // The index counts in rows(), not on screen: if the filter leaves rows 4 and 9, the second
    // item carries 9.
    for (int index : vm.filteredRowIndices()) {
        const EditableVendorRow& row = vm.rows()[index];
        const auto& proposal = row.proposal;
        auto* item = new QTreeWidgetItem(m_vendorList);
        item->setData(0, kRowIndexRole, index);
        // Collapsed vendors get no child items, so the arrow has to be asked for; otherwise there
        // would be nothing to click to expand them.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->setToolTip(0, QStringLiteral("Expand to inspect or categorize individual transactions from ") +
                                proposal.displayVendor);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Without a chosen category there is nothing to apply to the vendor as a whole, so the box
        // is drawn but cannot be ticked.
        if (row.chosenCategoryId)
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(0, row.isSelected ? Qt::Checked : Qt::Unchecked);

        QStringList parts{proposal.displayVendor, AutoCategorizeViewModel::countText(proposal.transactionCount()),
                          AutoCategorizeViewModel::sourceBadge(proposal.source, row.chosenCategoryId.has_value()).text};
        if (proposal.isMixedRetailer)
            parts << QStringLiteral("Mixed Retail");
        if (!row.perTransactionOverrides.empty())
            parts << QStringLiteral("%1 custom").arg(row.perTransactionOverrides.size());
        QString text = parts.join(QStringLiteral("  \u00b7  "));
        // A collapsed mixed retailer gets the hint; an expanded one goes on to the sample test
        // like other vendors. The comparison ignores case: "Corner Cafe" with the sample "CORNER
        // CAFE" gets no extra line, while the sample "CORNER CAFE 0412" is shown.
        if (proposal.isMixedRetailer && !row.isExpanded)
            text += QStringLiteral("\nUnchecked by default (mixed categories). Click \u25b8 to categorize individual "
                                   "orders or check to bulk-assign all %1.")
                        .arg(proposal.transactionCount());
        else if (proposal.displayVendor.compare(proposal.rawSamplePayee, Qt::CaseInsensitive) != 0)
            text += QStringLiteral("\nSample: ") + proposal.rawSamplePayee;
        item->setText(1, text);
        if (proposal.isMixedRetailer)
            item->setToolTip(1, QStringLiteral("Orders from ") + proposal.displayVendor +
                                    QStringLiteral(" often span multiple categories \u2014 left unchecked by default. "
                                                   "Expand to categorize individual orders or check to bulk-assign."));
        item->setText(2, proposal.totalSignedAmount.formatted(QStringLiteral("USD"), true, false));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (proposal.totalSignedAmount.isPositive())
            item->setForeground(2, kPositiveColor);

        QComboBox* picker = makeCategoryPicker(false, proposal.totalSignedAmount.isPositive(), row.chosenCategoryId);
        // The signal brings just a position, so the picker is captured as well, to read the
        // category id from its item data.
        connect(picker, &QComboBox::currentIndexChanged, this, [this, index, picker](int choice) {
            const QVariant id = picker->itemData(choice);
            m_viewModel->chooseVendorCategory(index,
                                              id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
        });
        m_vendorList->setItemWidget(item, 3, picker);

        // Child items are made for expanded rows alone, and no more than kExpansionCap of them, as
        // each brings its own combo box. If the cap cuts the list short, a last row says so.
        if (row.isExpanded) {
            const int shown = std::min(proposal.transactionCount(), AutoCategorizeViewModel::kExpansionCap);
            for (int i = 0; i < shown; ++i)
                addTransactionItem(*m_vendorList, item, index, proposal.transactions[i], -1);
            if (proposal.transactionCount() > AutoCategorizeViewModel::kExpansionCap) {
                auto* note = new QTreeWidgetItem(item);
                note->setFlags(Qt::ItemIsEnabled);
                note->setFirstColumnSpanned(true);
                note->setText(0, QStringLiteral("Showing newest 80 of %1 transactions. Switch to Individual "
                                                "Transactions mode or use Search to inspect older orders.")
                                     .arg(proposal.transactionCount()));
            }
            // Set once the children are in. The expansion handler does not react, as the tree's
            // signals are still blocked.
            item->setExpanded(true);
        }
    }
    m_filling = false;
    m_vendorList->verticalScrollBar()->setValue(scroll);
}

// Serves both trees. With a parent and dateColumn -1, the item goes under a vendor: date and
// details together in column 1, amount in 2, picker in 3. With no parent and dateColumn 1, it
// stands at the top level: date in 1, details in 2, amount in 3, picker in 4.
void AutoCategorizeSheet::addTransactionItem(QTreeWidget& tree, QTreeWidgetItem* parent, int rowIndex,
                                             const ledra::VendorTransactionItem& tx, int dateColumn) {
    const EditableVendorRow& row = m_viewModel->rows()[rowIndex];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setData(0, kRowIndexRole, rowIndex);
    item->setData(0, kTransactionIdRole, tx.id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const auto effective = row.effectiveCategory(tx.id);
    const bool excluded = row.isExcluded(tx.id);
    // A transaction may have a category and still be unticked because it is excluded; without a
    // category it is unticked in either case.
    item->setCheckState(0, effective && !excluded ? Qt::Checked : Qt::Unchecked);
    // In the vendor list the date shares the check column; the flat list has its own column.
    QString details = tx.payeeName;
    if (tx.memo && !tx.memo->isEmpty())
        details += QLatin1Char('\n') + *tx.memo;
    const int amountColumn = dateColumn < 0 ? 2 : 3;
    const int pickerColumn = dateColumn < 0 ? 3 : 4;
    if (dateColumn < 0) {
        item->setText(1, tx.date.formattedShort() + QStringLiteral("   ") + details);
    } else {
        item->setText(dateColumn, tx.date.formattedShort());
        item->setText(dateColumn + 1, details);
    }
    item->setText(amountColumn, tx.amount.formatted(QStringLiteral("USD"), true, false));
    item->setTextAlignment(amountColumn, Qt::AlignRight | Qt::AlignVCenter);
    if (tx.amount.isPositive())
        item->setForeground(amountColumn, kPositiveColor);
    // Comes after the green for positive amounts, so grey wins on an excluded row.
    if (excluded)
        for (int c = 0; c < tree.columnCount(); ++c)
            item->setForeground(c, QColor(128, 128, 128, 115));
    QComboBox* picker = makeCategoryPicker(true, tx.amount.isPositive(), effective);
    // The id is copied into the closure because tx is a reference that need not outlive this call.
    connect(picker, &QComboBox::currentIndexChanged, this, [this, rowIndex, id = tx.id, picker](int choice) {
        const QVariant value = picker->itemData(choice);
        m_viewModel->chooseTransactionCategory(
            rowIndex, id, value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    tree.setItemWidget(item, pickerColumn, picker);
}

// Flat counterpart of fillVendorList, with the same guards and the same care for the scroll
// position. Each ref brings the index of its vendor row, so ticks and picks reach the view model
// through the same calls as in the vendor list.
void AutoCategorizeSheet::fillIndividualList() {
    const auto refs = m_viewModel->flatTransactionRefs();
    const int scroll = m_individualList->verticalScrollBar()->value();
    m_filling = true;
    const QSignalBlocker blocker(m_individualList);
    m_individualList->clear();
    const int shown = std::min(static_cast<int>(refs.size()), AutoCategorizeViewModel::kIndividualListCap);
    for (int i = 0; i < shown; ++i)
        addTransactionItem(*m_individualList, nullptr, refs[i].rowIndex, refs[i].tx, 1);
    m_filling = false;
    // At exactly the cap nothing is cut off, so the note stays hidden; one transaction more brings
    // it up.
    const bool capped = static_cast<int>(refs.size()) > AutoCategorizeViewModel::kIndividualListCap;
    m_individualNote->setVisible(capped);
    m_individualNote->setText(capped ? QStringLiteral("Showing newest 400 of %1 uncategorized transactions. Use the "
                                                      "Search box or Grouped by Vendor view to filter.")
                                           .arg(refs.size())
                                     : QString());
    m_individualList->verticalScrollBar()->setValue(scroll);
}

// The check box sits in column 0, so changes to other columns are ignored, as are those made while
// filling. An item without a transaction id is a vendor, and its tick applies to the whole row;
// otherwise the tick includes or leaves out one transaction. The redraw is scheduled, not run
// here, because it would delete the item whose signal is being handled.
void AutoCategorizeSheet::itemChanged(QTreeWidgetItem* item, int column) {
    if (m_filling || column != 0)
        return;
    const int index = item->data(0, kRowIndexRole).toInt();
    const QString transactionId = item->data(0, kTransactionIdRole).toString();
    const bool checked = item->checkState(0) == Qt::Checked;
    if (transactionId.isEmpty())
        m_viewModel->setRowSelected(index, checked);
    else
        m_viewModel->setTransactionIncluded(index, transactionId, checked);
    // A click that changed nothing (no category to apply) must still show the true state.
    scheduleRebuild();
}

} // namespace quillfen
