/*
 * Builds a fixed-size dialog whose header switches between two stacked pages, each driven by its
 * own view model. Edits in the fields go straight to the view model's setters, and its change
 * signals come back to updateSearchContent or updateBulkContent, which redraw the page from the
 * view model's current state. Results reach the list and the table through item models that are
 * refilled before the page is redrawn. Both category pickers are refilled from AppState whenever
 * its categories change. The widgets and view models must exist before the first refresh, so the
 * constructor builds everything, then fills it, then picks the mode.
 */
#include "Views/Vault/GlobalSearchSheet.h"

#include "App/AppState.h"
#include "ViewModels/Vault/BulkReplacePreviewModel.h"
#include "ViewModels/Vault/BulkReplaceViewModel.h"
#include "ViewModels/Vault/GlobalSearchHitModel.h"
#include "ViewModels/Vault/GlobalSearchViewModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Vault/GlobalSearchHitDelegate.h"
#include "Views/Common/WriteControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Created without a parent; the layout it is added to gives it one and with it an owner. The same
// holds for the other small builders here.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QProgressBar* busyBar(const QString& objectName) {
    auto* bar = new QProgressBar;
    bar->setObjectName(objectName);
    // An empty range makes the bar run without a percentage, since the length of the work is not
    // known. It starts hidden, and the update methods show it while their view model is busy.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->setVisible(false);
    return bar;
}

// Return in a field of this sheet does nothing: no button may answer it as the dialog's default.
QPushButton* plainButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* field(const QString& placeholder, const QString& objectName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QComboBox* categoryPicker(const QString& accessibleName, const QString& objectName) {
    auto* picker = new QComboBox;
    picker->setObjectName(objectName);
    picker->setAccessibleName(accessibleName);
    picker->setFixedWidth(200);
    return picker;
}

// Reads the picker's choice as an optional id. The "Any Category" and "Keep Category" rows carry
// an invalid QVariant and so give no id, as does a picker that has no rows yet.
std::optional<QString> pickedId(const QComboBox& picker) {
    const QVariant data = picker.currentData();
    if (!data.isValid() || data.isNull())
        return std::nullopt;
    return data.toString();
}

} // namespace

QString GlobalSearchSheet::rawValue(Mode mode) {
    switch (mode) {
    case Mode::search:
        return QStringLiteral("Global Search");
    case Mode::bulkReplace:
        return QStringLiteral("Bulk Find & Replace");
    }
    // Reached only by a value outside the enumeration; both modes return above.
    return {};
}

// The view models are created in the initializer list because the build methods connect to them at
// once. They are children of the sheet and go with it. The sheet keeps a reference to the state,
// which therefore has to outlive it, and hands the vault on to the view models without keeping it.
GlobalSearchSheet::GlobalSearchSheet(AppState& state, ledra::LedraVault& vault, Mode initialMode, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_search(new GlobalSearchViewModel(state, vault, {}, this)),
      m_bulk(new BulkReplaceViewModel(state, vault, {}, this)), m_mode(initialMode) {
    setObjectName(QStringLiteral("globalSearchSheet"));
    // What is typed here finds and proposes; nothing is lost by closing.
    setAsksBeforeDiscarding(false);
    setWindowModality(Qt::WindowModal);
    setFixedSize(kSize);

    // The pages must be added in the order of the Mode values, because setMode uses the value as
    // the page index: search is 0 and bulkReplace is 1.
    m_modeStack = new QStackedWidget;
    m_modeStack->setObjectName(QStringLiteral("modeStack"));
    m_modeStack->addWidget(buildSearchBody());
    m_modeStack->addWidget(buildBulkBody());

    auto* close = plainButton(QStringLiteral("Close"), QStringLiteral("closeButton"));
    QDialogButtonBox* closeBox = makeSheetButtonBox(this, {{close, QDialogButtonBox::RejectRole}});
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 14, 14, 14);
    footer->addWidget(closeBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(divider());
    layout->addWidget(m_modeStack, 1);
    layout->addWidget(divider());
    layout->addLayout(footer);

    // The search view model decides when the sheet should go away; the sheet then closes as
    // accepted, while the Close button and a change of vault end it as rejected.
    connect(m_search, &GlobalSearchViewModel::dismissRequested, this, &QDialog::accept);
    // The view models stop their work on the old vault themselves; the sheet belongs to it too.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { done(QDialog::Rejected); });
    connect(&m_state, &AppState::categoriesChanged, this, &GlobalSearchSheet::reloadCategoryPickers);

    // The first fill is done by hand, as no change signal has arrived yet. The pickers come first
    // so that both view models hold a definite category choice before the pages are drawn. setMode
    // comes last because it touches the title, the mode buttons, the stack and a field of either
    // page.
    reloadCategoryPickers();
    updateSearchContent();
    updateBulkContent();
    setMode(initialMode);
    focusFirstFieldOnShow(this);
}

// The single path for changing modes, used by the constructor, the header buttons and callers
// outside. It brings the title, the window title, the checked button, the page and the focus into
// step, and leaves the contents of both pages alone.
void GlobalSearchSheet::setMode(Mode mode) {
    m_mode = mode;
    m_title->setText(rawValue(mode));
    setWindowTitle(rawValue(mode));
    // Checking a button from code does not emit idClicked, so this does not call setMode again.
    // The group is exclusive and unchecks the other button itself.
    m_modeButtons->button(static_cast<int>(mode))->setChecked(true);
    m_modeStack->setCurrentIndex(static_cast<int>(mode));
    (mode == Mode::search ? m_searchField : m_findField)->setFocus();
}

QWidget* GlobalSearchSheet::buildHeader() {
    auto* header = new QWidget;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("modePicker"));
    picker->setAccessibleName(QStringLiteral("Mode"));
    picker->setFixedWidth(280);
    auto* pickerLayout = new QHBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(0);
    // The group is no widget and takes no place in the layout, so it gets the sheet as its parent.
    // It only keeps one button checked and links each button to its mode.
    m_modeButtons = new QButtonGroup(this);
    m_modeButtons->setExclusive(true);
    for (Mode mode : allModes()) {
        // A button reads "&" as a mnemonic marker; the mode's text is meant literally.
        auto* button =
            plainButton(plainMenuText(rawValue(mode)),
                        mode == Mode::search ? QStringLiteral("searchModeButton") : QStringLiteral("bulkModeButton"));
        button->setCheckable(true);
        // The id is the mode's numeric value, which the click handler casts back to a Mode and
        // setMode uses to find the button again. Clicking the mode already shown just returns the
        // focus to its first field.
        m_modeButtons->addButton(button, static_cast<int>(mode));
        pickerLayout->addWidget(button);
    }
    connect(m_modeButtons, &QButtonGroup::idClicked, this, [this](int id) { setMode(static_cast<Mode>(id)); });

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(picker);
    return header;
}

// MARK: Search mode

QWidget* GlobalSearchSheet::buildSearchBody() {
    auto* body = new QWidget;
    auto* bar = new QWidget;
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Base);
    auto* icon = new QLabel;
    icon->setPixmap(symbolIcon(QStringLiteral("magnifyingglass"), *style()).pixmap(16, 16));
    m_searchField =
        field(QStringLiteral("Search transactions, accounts, bills, tickers, or scanned bill OCR text\u2026"),
              QStringLiteral("searchField"));
    m_searchField->setFrame(false);
    m_clearButton = new QToolButton;
    m_clearButton->setObjectName(QStringLiteral("clearSearchButton"));
    m_clearButton->setAutoRaise(true);
    m_clearButton->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    m_clearButton->setToolTip(QStringLiteral("Clear"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 12, 12, 12);
    barLayout->setSpacing(8);
    barLayout->addWidget(icon);
    barLayout->addWidget(m_searchField, 1);
    barLayout->addWidget(m_clearButton);

    m_searchBusy = busyBar(QStringLiteral("searchBusyIndicator"));
    m_searchEmptyState = new EmptyStateView;
    m_searchEmptyState->setObjectName(QStringLiteral("searchEmptyState"));
    // The list, its model and the stack have to be in place before the event filter is installed
    // further down, because the filter reads them on every key press it handles.
    m_hitModel = new GlobalSearchHitModel(this);
    m_hitList = new QListView;
    m_hitList->setObjectName(QStringLiteral("searchResults"));
    m_hitList->setModel(m_hitModel);
    // A view does not take ownership of its delegate, so the list is passed as the parent to have
    // it deleted along with the list.
    m_hitList->setItemDelegate(new GlobalSearchHitDelegate(m_hitList));
    m_hitList->setAlternatingRowColors(true);
    m_hitList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and use that for all. This holds because the delegate's height
    // depends on the font alone; a height that varied by hit would need this turned off.
    m_hitList->setUniformItemSizes(true);
    m_hitList->setFrameShape(QFrame::NoFrame);
    m_hitList->setCursor(Qt::PointingHandCursor);
    m_searchStack = new QStackedWidget;
    m_searchStack->addWidget(m_searchEmptyState);
    m_searchStack->addWidget(m_hitList);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_searchBusy);
    layout->addWidget(divider());
    layout->addWidget(m_searchStack, 1);

    // Both widgets report their key presses to eventFilter, which makes the field and the list act
    // as one control for the keyboard.
    m_searchField->installEventFilter(this);
    m_hitList->installEventFilter(this);
    connect(m_searchField, &QLineEdit::textChanged, m_search, &GlobalSearchViewModel::setQuery);
    // Clearing the field emits textChanged, so the empty query reaches the view model the same way
    // as typed text.
    connect(m_clearButton, &QToolButton::clicked, m_searchField, &QLineEdit::clear);
    // The row is turned into a hit at the moment of the click, from the hits the model holds then.
    // An invalid index is ignored.
    const auto choose = [this](const QModelIndex& index) {
        if (index.isValid())
            m_search->navigate(m_hitModel->hitAt(index.row()));
    };
    // A double click sends both; the view model acts on the first only.
    connect(m_hitList, &QListView::clicked, this, choose);
    connect(m_hitList, &QListView::activated, this, choose);
    connect(m_search, &GlobalSearchViewModel::queryChanged, this, &GlobalSearchSheet::updateSearchContent);
    connect(m_search, &GlobalSearchViewModel::isSearchingChanged, this, &GlobalSearchSheet::updateSearchContent);
    // The model takes the new hits before the page is redrawn; the other way round, the list could
    // come to the front with the previous results.
    connect(m_search, &GlobalSearchViewModel::hitsChanged, this, [this] {
        m_hitModel->setHits(m_search->hits());
        updateSearchContent();
    });
    return body;
}

bool GlobalSearchSheet::eventFilter(QObject* watched, QEvent* event) {
    // Down in the search field goes into the results, Up on the first result comes back, and
    // Return in either opens the result (the first one while none is current).
    if (event->type() != QEvent::KeyPress || (watched != m_searchField && watched != m_hitList))
        return QDialog::eventFilter(watched, event);
    // Returning true ends the handling of a key here; returning false passes it on to the field or
    // the list, which is how typing and ordinary arrow movement keep working.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int count = m_hitModel->rowCount();
    if (watched == m_searchField) {
        // With no hits, or while a message page covers the list, the field keeps all its keys. The
        // second test matters because the model may still hold hits that are not on screen.
        if (count == 0 || m_searchStack->currentWidget() != m_hitList)
            return false;
        if (key == Qt::Key_Down) {
            // Entering from the field starts at the first hit, whichever hit was current before.
            m_hitList->setFocus(Qt::TabFocusReason);
            m_hitList->setCurrentIndex(m_hitModel->index(0, 0));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The list keeps its current hit while the field has the focus, so Return opens that
            // one. Without a current hit, row 0 is used, which exists because the count was
            // checked above.
            const QModelIndex current = m_hitList->currentIndex();
            m_search->navigate(m_hitModel->hitAt(current.isValid() ? current.row() : 0));
            return true;
        }
        return false;
    }
    // An invalid index has row -1, so Up also leads back to the field when no hit is current. From
    // row 3 the test fails and the list moves to row 2 by itself.
    if (key == Qt::Key_Up && m_hitList->currentIndex().row() <= 0) {
        m_searchField->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    // Taking the key here keeps the list from also treating it as an activation of the same hit.
    // Without a current hit the key goes on to the list.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_hitList->currentIndex().isValid()) {
        m_search->navigate(m_hitModel->hitAt(m_hitList->currentIndex().row()));
        return true;
    }
    return false;
}

// Redraws the search page from the view model alone and keeps no state of its own, so it can run
// after any signal, in any order and more than once.
void GlobalSearchSheet::updateSearchContent() {
    m_clearButton->setVisible(m_search->showsClearButton());
    m_searchBusy->setVisible(m_search->isSearching());
    // Each case but the last only sets the text of the message page and leaves the switch with
    // break, to be brought to the front below. The hits case shows the list and returns, so it
    // never reaches that line.
    switch (m_search->content()) {
    case GlobalSearchViewModel::Content::prompt:
        m_searchEmptyState->setContent(QStringLiteral("Search Your Entire Vault"), QStringLiteral("magnifyingglass"),
                                       QStringLiteral("Type a payee, memo, check number, stock ticker, or even text "
                                                      "inside a scanned PDF/photo bill."));
        break;
    case GlobalSearchViewModel::Content::searching:
        m_searchEmptyState->setContent(QStringLiteral("Searching\u2026"), QStringLiteral("magnifyingglass"));
        break;
    case GlobalSearchViewModel::Content::noMatches:
        m_searchEmptyState->setContent(QStringLiteral("No Matches Found"), QStringLiteral("doc.text.magnifyingglass"));
        break;
    case GlobalSearchViewModel::Content::failed:
        m_searchEmptyState->setContent(QStringLiteral("Search Failed"), QStringLiteral("exclamationmark.triangle.fill"),
                                       m_search->searchError().value_or(QString()));
        break;
    case GlobalSearchViewModel::Content::hits:
        m_searchStack->setCurrentWidget(m_hitList);
        return;
    }
    m_searchStack->setCurrentWidget(m_searchEmptyState);
}

// MARK: Bulk find and replace

QWidget* GlobalSearchSheet::buildBulkBody() {
    auto* body = new QWidget;
    auto* form = new QWidget;
    form->setAutoFillBackground(true);
    form->setBackgroundRole(QPalette::Window);
    m_findField = field(QStringLiteral("Find payee or memo containing\u2026"), QStringLiteral("findField"));
    m_findCategoryPicker = categoryPicker(QStringLiteral("Category"), QStringLiteral("findCategoryPicker"));
    m_findButton = plainButton(QStringLiteral("Find Matches"), QStringLiteral("findButton"));
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(10);
    findRow->addWidget(m_findField, 1);
    findRow->addWidget(m_findCategoryPicker);
    findRow->addWidget(m_findButton);

    m_replacePayeeField = field(QStringLiteral("Replace Payee (optional)"), QStringLiteral("replacePayeeField"));
    m_replaceCategoryPicker =
        categoryPicker(QStringLiteral("Replace Category"), QStringLiteral("replaceCategoryPicker"));
    m_replaceMemoField = field(QStringLiteral("Replace Memo (optional)"), QStringLiteral("replaceMemoField"));
    auto* replaceRow = new QHBoxLayout;
    replaceRow->setSpacing(10);
    replaceRow->addWidget(m_replacePayeeField, 1);
    replaceRow->addWidget(m_replaceCategoryPicker);
    replaceRow->addWidget(m_replaceMemoField, 1);

    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(14, 14, 14, 14);
    formLayout->setSpacing(10);
    formLayout->addLayout(findRow);
    formLayout->addWidget(divider());
    formLayout->addLayout(replaceRow);

    // The busy bar sits between the form and the preview and serves both finding and applying.
    m_bulkBusy = busyBar(QStringLiteral("bulkBusyIndicator"));
    m_previewEmptyState = new EmptyStateView;
    m_previewEmptyState->setObjectName(QStringLiteral("previewEmptyState"));

    auto* preview = new QWidget;
    m_matchCountLabel = new QLabel;
    m_matchCountLabel->setObjectName(QStringLiteral("matchCountLabel"));
    m_matchCountLabel->setTextFormat(Qt::PlainText);
    QFont countFont = m_matchCountLabel->font();
    countFont.setPointSizeF(countFont.pointSizeF() * 0.9);
    countFont.setWeight(QFont::DemiBold);
    m_matchCountLabel->setFont(countFont);
    // The button has no text until updateBulkContent sets it from the matches; until then it lies
    // on the preview page, which is not shown.
    m_applyButton = plainButton(QString(), QStringLiteral("applyButton"));
    // A read-only window searches and previews; the replacement would be written.
    markWritesVault(m_state, m_applyButton);
    auto* previewHeader = new QHBoxLayout;
    previewHeader->setContentsMargins(14, 8, 14, 8);
    previewHeader->addWidget(m_matchCountLabel);
    previewHeader->addStretch();
    previewHeader->addWidget(m_applyButton);
    m_previewModel = new BulkReplacePreviewModel(this);
    m_previewTable = new QTableView;
    m_previewTable->setObjectName(QStringLiteral("previewTable"));
    // The model has to be set before the columns are configured below, since the header has no
    // sections to give a resize mode until a model supplies them.
    m_previewTable->setModel(m_previewModel);
    m_previewTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewTable->setAlternatingRowColors(true);
    m_previewTable->setShowGrid(false);
    m_previewTable->setFrameShape(QFrame::NoFrame);
    m_previewTable->verticalHeader()->hide();
    m_previewTable->horizontalHeader()->hide();
    m_previewTable->horizontalHeader()->setSectionResizeMode(BulkReplacePreviewModel::DateColumn, QHeaderView::Fixed);
    m_previewTable->setColumnWidth(BulkReplacePreviewModel::DateColumn, 84);
    m_previewTable->horizontalHeader()->setSectionResizeMode(BulkReplacePreviewModel::PayeeColumn,
                                                             QHeaderView::ResizeToContents);
    // The memo takes the width the other columns leave: the date is fixed at 84 pixels, and payee
    // and amount grow with their contents.
    m_previewTable->horizontalHeader()->setSectionResizeMode(BulkReplacePreviewModel::MemoColumn, QHeaderView::Stretch);
    m_previewTable->horizontalHeader()->setSectionResizeMode(BulkReplacePreviewModel::AmountColumn,
                                                             QHeaderView::ResizeToContents);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    previewLayout->addLayout(previewHeader);
    previewLayout->addWidget(divider());
    previewLayout->addWidget(m_previewTable, 1);

    m_previewStack = new QStackedWidget;
    // The message page is index 0 and the preview index 1; updateBulkContent selects the preview
    // by that number, so the order has to stay.
    m_previewStack->addWidget(m_previewEmptyState);
    m_previewStack->addWidget(preview);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(form);
    layout->addWidget(m_bulkBusy);
    layout->addWidget(divider());
    layout->addWidget(m_previewStack, 1);

    connect(m_findField, &QLineEdit::textChanged, m_bulk, &BulkReplaceViewModel::setFindQuery);
    // The picker's signal brings a row index, which means nothing to the view model, so the id
    // stored in the row is read and passed on. The replacement picker works the same way.
    connect(m_findCategoryPicker, &QComboBox::currentIndexChanged, this,
            [this] { m_bulk->setFindCategoryId(pickedId(*m_findCategoryPicker)); });
    // Unlike the search page, where each edit sets the query, this page has a button that starts
    // the find; the edits above only store the criteria.
    connect(m_findButton, &QPushButton::clicked, m_bulk, &BulkReplaceViewModel::runFind);
    connect(m_replacePayeeField, &QLineEdit::textChanged, m_bulk, &BulkReplaceViewModel::setReplacePayee);
    connect(m_replaceCategoryPicker, &QComboBox::currentIndexChanged, this,
            [this] { m_bulk->setReplaceCategoryId(pickedId(*m_replaceCategoryPicker)); });
    connect(m_replaceMemoField, &QLineEdit::textChanged, m_bulk, &BulkReplaceViewModel::setReplaceMemo);
    connect(m_applyButton, &QPushButton::clicked, m_bulk, &BulkReplaceViewModel::applyBulkReplace);
    // The table gets the new transactions first, then the count, the button text and the choice of
    // page follow from the same list.
    connect(m_bulk, &BulkReplaceViewModel::matchedTransactionsChanged, this, [this] {
        m_previewModel->setTransactions(m_bulk->matchedTransactions());
        updateBulkContent();
    });
    connect(m_bulk, &BulkReplaceViewModel::busyChanged, this, &GlobalSearchSheet::updateBulkContent);
    connect(m_bulk, &BulkReplaceViewModel::canApplyChanged, this, &GlobalSearchSheet::updateBulkContent);
    return body;
}

// Redraws the bulk page from the view model. It runs for new matches, for a change in busy state
// and for a change in whether applying is possible, so every part is set anew each time.
void GlobalSearchSheet::updateBulkContent() {
    m_bulkBusy->setVisible(m_bulk->isFinding() || m_bulk->isApplying());
    m_applyButton->setEnabled(m_bulk->canApply());
    // No matches covers three situations: nothing searched yet, a find that came up empty and one
    // that failed. Only the failure has its own text, and it shows only while there are no
    // matches.
    if (m_bulk->matchedTransactions().empty()) {
        if (const auto& error = m_bulk->findError())
            m_previewEmptyState->setContent(QStringLiteral("Could Not Find Matches"),
                                            QStringLiteral("exclamationmark.triangle.fill"), *error);
        else
            m_previewEmptyState->setContent(QStringLiteral("Preview Matching Transactions"),
                                            QStringLiteral("arrow.2.squarepath"),
                                            QStringLiteral("Enter a search filter above and click Find Matches before "
                                                           "applying a bulk update."));
        m_previewStack->setCurrentWidget(m_previewEmptyState);
        return;
    }
    m_matchCountLabel->setText(m_bulk->matchCountText());
    m_applyButton->setText(m_bulk->applyButtonText());
    m_previewStack->setCurrentIndex(1);
}

// Refills both pickers while keeping the user's choice by id, as the row of a category can shift
// when others come or go.
void GlobalSearchSheet::reloadCategoryPickers() {
    const auto fill = [this](QComboBox& picker, const QString& noneText) {
        // The choice must be read before clear, which removes the rows and the ids with them.
        const std::optional<QString> current = pickedId(picker);
        // Clearing and refilling change the current index. Unblocked, those signals would send
        // passing values to the view model, such as no category at all, although the user changed
        // nothing.
        const QSignalBlocker block(picker);
        picker.clear();
        // The row for no category comes first, so index 0 can serve as the fallback below. Its
        // invalid data is what pickedId turns into no id.
        picker.addItem(noneText, QVariant());
        for (const ledra::CategoryDisplayItem& item : m_state.categories())
            picker.addItem(item.fullName(), item.category.id);
        // An id that was at row 3 and is now at row 5 is found at 5. One that no longer exists
        // gives -1, which becomes 0, the row for no category.
        const int index = current ? picker.findData(*current) : 0;
        picker.setCurrentIndex(index < 0 ? 0 : index);
    };
    fill(*m_findCategoryPicker, QStringLiteral("Any Category"));
    fill(*m_replaceCategoryPicker, QStringLiteral("Keep Category"));
    // A chosen category that is gone (deleted or hidden) falls back to none, here and in the state.
    m_bulk->setFindCategoryId(pickedId(*m_findCategoryPicker));
    // The view model has to be told directly, because the pickers' own signals were blocked while
    // they were refilled.
    m_bulk->setReplaceCategoryId(pickedId(*m_replaceCategoryPicker));
}

} // namespace quillfen
