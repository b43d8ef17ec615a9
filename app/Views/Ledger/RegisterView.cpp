#include "Views/Ledger/RegisterView.h"

#include "Services/Common/CountedNoun.h"

#include "App/AppState.h"
#include "App/Expenses/ExpenseState.h"
#include "App/Import/ImportQueueState.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Ledger/RegisterAccountHeader.h"
#include "Views/Ledger/RegisterRowDelegate.h"
#include "Views/Shell/MainMenus.h"

#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WriteControls.h"
#include "Views/Common/TableColumnFit.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace quillfen {

using ledra::RegisterEntry;
using ledra::TransactionStatus;

namespace {

using TableColumn = RegisterTableModel::Column;
// Preferred widths in column order; the payee column's entry is its minimum.
constexpr std::array<int, 8> kColumnWidths = {82, 54, 180, 195, 34, 96, 96, 108};
// Below these the two flexible columns share the room left (the payee is never narrower than a
// few letters); the window's least size leaves them more.
constexpr int kCategoryMinimumWidth = 90;
constexpr int kPayeeLeastWidth = 60;
// A reference wider than this (an import's long identifier) gives way rather than the names.
constexpr int kWidestRefWidth = 130;
// The least width the header lets a column have. Left to itself it is the widest glyph of its face
// and the header's margins (38 px in Noto Sans at 9 points, 26 in DejaVu Sans), which would widen
// the 34 px status column and push the balance past the right edge; every column here is sized by
// what it shows.
constexpr int kLeastSectionWidth = 16;

// Dates as the locale writes them short, one in each month (two-digit days and months where the
// locale has them): the widest of them is the widest date the column shows.
QStringList widestDateTexts() {
    QStringList dates;
    const std::int64_t year = ledra::LocalDate::today().year;
    for (int month = 1; month <= 12; ++month)
        dates << ledra::LocalDate(year, month, 28).formattedShort();
    return dates;
}

// The theme's icons of the toolbar items, with the style's stand-ins.
struct ToolbarIcon {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};
constexpr ToolbarIcon kReconcileIcon{"dialog-ok-apply", QStyle::SP_DialogApplyButton};
constexpr ToolbarIcon kNewTransactionIcon{"list-add", QStyle::SP_FileIcon};
constexpr ToolbarIcon kAutoCategorizeIcon{"tools-wizard", QStyle::SP_BrowserReload};
constexpr ToolbarIcon kImportExportIcon{"document-import", QStyle::SP_DialogSaveButton};
constexpr ToolbarIcon kAccountSettingsIcon{"view-financial-account-edit", QStyle::SP_FileDialogDetailedView};
constexpr std::array kToolbarIcons{kReconcileIcon, kNewTransactionIcon, kAutoCategorizeIcon, kImportExportIcon,
                                   kAccountSettingsIcon};
const QString kSearchIconName = QStringLiteral("edit-find");

QLabel* plainLabel(const QString& text = QString()) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A name from the vault as a menu item's title: an "&" is shown, never taken as a shortcut mark.

QFrame* verticalDivider(int height) {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(height);
    return line;
}

// A magnifying glass in the given colour, for desktops whose icon theme has none.
QIcon drawnMagnifier(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 3.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(QRectF(5, 5, 16, 16));
    painter.drawLine(QPointF(19, 19), QPointF(27, 27));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

RegisterView::RegisterView(AppState& state, ledra::LedraVault& vault, ledra::AccountSummary summary, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault), m_summary(std::move(summary)) {
    setObjectName(QStringLiteral("registerView"));
    m_viewModel = new RegisterViewModel(vault, m_summary.account.id, this);
    m_model = new RegisterTableModel(*m_viewModel, m_summary.account.currencyCode, this);
    m_model->setStatusBadgeNote(m_state.readOnlyNote());
    m_model->setAttachedTransactionIds(m_state.attachedTransactionIds());
    makeToolbarActions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new RegisterAccountHeader;
    layout->addWidget(m_header);
    layout->addWidget(makeBanner());
    layout->addWidget(makeDivider(nullptr));
    layout->addWidget(makeFilterBar());
    layout->addWidget(makeDivider(nullptr));
    layout->addWidget(makeTable(), 1);
    layout->addWidget(makeDivider(nullptr));
    layout->addWidget(makeFooter());

    connect(m_viewModel, &RegisterViewModel::entriesChanged, this, [this] {
        updateEmptyState();
        updateFooter();
        syncSelectionToTable();
        revealRequestedLine();
        showSavedLine();
    });
    connect(&m_state, &AppState::revealedTransactionIdChanged, this, &RegisterView::revealRequestedLine);
    connect(m_viewModel, &RegisterViewModel::selectedEntryIdsChanged, this, [this] {
        syncSelectionToTable();
        updateFooter();
    });
    for (auto signal : {&RegisterViewModel::searchTextChanged, &RegisterViewModel::statusFilterChanged,
                        &RegisterViewModel::kindFilterChanged, &RegisterViewModel::sortDescendingChanged})
        connect(m_viewModel, signal, this, [this] {
            updateFilterBar();
            updateEmptyState();
        });
    connect(m_viewModel, &RegisterViewModel::errorMessageChanged, this, &RegisterView::showError);
    connect(&m_state, &AppState::showingNewTransactionSheetChanged, this, &RegisterView::handleNewTransactionFlag);
    connect(&m_state, &AppState::attachedTransactionIdsChanged, this,
            [this] { m_model->setAttachedTransactionIds(m_state.attachedTransactionIds()); });
    connect(&m_state.feature<ImportQueueState>(), &ImportQueueState::pendingImportCountsByAccountChanged, this,
            &RegisterView::updateBanner);
    // The move menus list the other open accounts as they are now.
    connect(&m_state, &AppState::accountSummariesChanged, this, &RegisterView::updateFooter);

    m_header->setAccountSummary(m_summary);
    updateBanner();
    revealRequestedLine();
    updateFilterBar();
    updateEmptyState();
    updateFooter();
    // A flag raised before this screen existed (Ctrl+N from elsewhere) is answered once it shows.
    QMetaObject::invokeMethod(this, &RegisterView::handleNewTransactionFlag, Qt::QueuedConnection);
}

RegisterView::~RegisterView() = default;

void RegisterView::prepareAhead(const QWidget& window, QSize toolbarIconSize,
                                const std::optional<ledra::AccountSummary>& account) {
    // Stand-ins of the register's toolbar, search field, sort button and header, drawn once off
    // screen: the theme's files are found, read and drawn, and the header's faces loaded, at the
    // sizes the register shows them at; the icons keep what they drew.
    const QStyle& style = *window.style();
    QToolBar toolbar;
    toolbar.setIconSize(toolbarIconSize);
    toolbar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ToolbarIcon& icon : kToolbarIcons)
        toolbar.addAction(themedIcon(QString::fromLatin1(icon.themeName), icon.fallback, style), QString());
    QLineEdit search;
    search.setClearButtonEnabled(true);
    search.addAction(QIcon::fromTheme(kSearchIconName), QLineEdit::LeadingPosition);
    QPushButton sort;
    sort.setIcon(style.standardIcon(QStyle::SP_ArrowDown));
    RegisterAccountHeader header;
    if (account)
        header.setAccountSummary(*account);
    for (QWidget* standIn : std::initializer_list<QWidget*>{&toolbar, &search, &sort, &header}) {
        standIn->resize(standIn->sizeHint());
        (void)standIn->grab();
    }
}

bool RegisterView::eventFilter(QObject* watched, QEvent* event) {
    if (m_table && watched == m_table->viewport()) {
        if (event->type() == QEvent::FontChange) {
            // The texts' widths were measured in the old face.
            m_accountTextsWidth.reset();
            m_categoryTextWidth.reset();
            m_payeeTextWidth.reset();
            m_refTextWidth.reset();
            m_dateTextWidth.reset();
        }
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterView::fitColumns() {
    // The columns of figures and marks are as wide as what they show, measured in the table's own
    // face: the date as the locale writes one, the reference as the lines in view write theirs, the
    // status under its title, and the money columns their widest figures. The payee and the category
    // share the rest by what their texts would take: the category its widest text, the payee its
    // widest in view (and never less than its start width). When there is too little for both, each
    // gets its share in proportion (their texts then elide, whole in the tool tip), never less than
    // its header, so every figure, the balance last among them, shows whole and the table never
    // scrolls sideways. The room left is what the viewport holds less the widths the other columns
    // really took, so nothing the header does to a width can push the balance past the edge.
    auto* header = m_table->horizontalHeader();
    const int payee = static_cast<int>(TableColumn::payeeMemo);
    const int category = static_cast<int>(TableColumn::category);
    const int ref = static_cast<int>(TableColumn::ref);
    if (!m_categoryTextWidth || !m_payeeTextWidth || !m_refTextWidth) {
        // Measured on a bounded sample, never on every row: the texts the account's lines show (one
        // read, whatever its length) and the rows in view, which add split counts, tags, payees,
        // memos and references. The account's texts change far less often than the rows in view:
        // they are measured again only when they change.
        if (!m_accountTextsWidth) {
            int texts = 0;
            for (const ledra::RegisterCategoryText& text : m_viewModel->categoryTexts())
                texts = std::max(texts, RegisterRowDelegate::categoryWidth(text.text, text.isTransfer, QString(),
                                                                           m_table->font()));
            m_accountTextsWidth = texts;
        }
        int widestCategory = *m_accountTextsWidth;
        int widestPayee = 0;
        QStringList refs;
        const int rows = m_model->rowCount();
        if (rows > 0) {
            const int top = std::max(0, m_table->rowAt(0));
            const int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
            const int last = std::min(rows - 1, bottom >= 0 ? bottom : top + RegisterViewModel::kPageSize - 1);
            for (int row = top; row <= last; ++row) {
                widestCategory = std::max(
                    widestCategory, RegisterRowDelegate::categoryWidth(m_model->index(row, category), m_table->font()));
                widestPayee = std::max(widestPayee,
                                       RegisterRowDelegate::payeeWidth(m_model->index(row, payee), m_table->font()));
                if (const QString text = m_model->index(row, ref).data().toString(); !text.isEmpty())
                    refs << text;
            }
        }
        m_categoryTextWidth = widestCategory;
        m_payeeTextWidth = widestPayee;
        m_refTextWidth = columnWidthForTexts(*m_table, ref, refs);
    }
    if (!m_dateTextWidth)
        m_dateTextWidth = columnWidthForTexts(*m_table, static_cast<int>(TableColumn::date), widestDateTexts());
    // The money columns hold the widest figure the account has (whatever the filter, so they keep
    // their width while the user searches) and their headers: measured on the account's extremes,
    // a few texts, never on its rows. Until those are known, the widths they start with.
    const std::optional<ledra::RegisterFigureRange>& range = m_viewModel->figureRange();
    int fixed = 0;
    for (int column = 0; column < static_cast<int>(kColumnWidths.size()); ++column) {
        if (column == payee || column == category)
            continue;
        const auto kind = static_cast<TableColumn>(column);
        int width = std::max(kColumnWidths[static_cast<size_t>(column)], header->sectionSizeHint(column));
        if (kind == TableColumn::date)
            width = std::max(width, *m_dateTextWidth);
        else if (kind == TableColumn::ref)
            width = std::max(width, std::min(*m_refTextWidth, kWidestRefWidth));
        else if (range && (kind == TableColumn::payment || kind == TableColumn::deposit || kind == TableColumn::balance))
            width = columnWidthForTexts(*m_table, column, m_model->widestFigureTexts(kind, *range));
        if (header->sectionSize(column) != width)
            header->resizeSection(column, width);
        fixed += header->sectionSize(column);
    }
    const int room = m_table->viewport()->width() - fixed;
    const int payeeLeast = std::max(kPayeeLeastWidth, header->sectionSizeHint(payee));
    const int categoryLeast = std::max(kCategoryMinimumWidth, header->sectionSizeHint(category));
    const int payeeWanted = std::max(*m_payeeTextWidth, kColumnWidths[static_cast<size_t>(payee)]);
    const int categoryWanted = std::max(*m_categoryTextWidth, kColumnWidths[static_cast<size_t>(category)]);
    int categoryWidth = categoryWanted;
    if (room < payeeWanted + categoryWanted)
        categoryWidth = std::max(std::min(room * categoryWanted / (payeeWanted + categoryWanted), room - payeeLeast),
                                 std::min(categoryLeast, room / 2));
    header->resizeSection(category, categoryWidth);
    header->resizeSection(payee, std::max(std::min(payeeLeast, room / 2), room - header->sectionSize(category)));
}

void RegisterView::setAccountSummary(const ledra::AccountSummary& summary) {
    m_summary = summary;
    m_model->setCurrencyCode(summary.account.currencyCode);
    m_header->setAccountSummary(m_summary);
    updateBanner();
    updateEmptyState();
    updateFooter();
}

std::vector<ledra::AccountSummary> RegisterView::otherOpenAccounts() const {
    std::vector<ledra::AccountSummary> others;
    for (const auto& summary : m_state.accountSummaries())
        if (summary.account.id != m_summary.account.id && !summary.account.isClosed)
            others.push_back(summary);
    return others;
}

void RegisterView::makeToolbarActions() {
    const auto add = [this](const char* name, const QString& text, const ToolbarIcon& icon, const QString& help) {
        auto* action =
            new QAction(themedIcon(QString::fromLatin1(icon.themeName), icon.fallback, *style()), text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!help.isEmpty())
            action->setToolTip(help);
        addAction(action);
        return action;
    };
    // The shortcuts named in the help texts belong to the menu commands; these items carry none,
    // and their names differ from the commands' so that each name finds one action.
    const auto keys = [](QKeySequence sequence) { return sequence.toString(QKeySequence::NativeText); };
    connect(add("registerReconcileAction", QStringLiteral("Reconcile"), kReconcileIcon,
                QStringLiteral("Reconcile against bank statement (%1)").arg(keys(Qt::CTRL | Qt::Key_R))),
            &QAction::triggered, this, [this] { m_state.requestSheet(AppSheet::reconciliation); });
    connect(add("registerNewTransactionAction", QStringLiteral("New Transaction"), kNewTransactionIcon,
                QStringLiteral("Add a new transaction (%1)").arg(keys(Qt::CTRL | Qt::Key_N))),
            &QAction::triggered, this, &RegisterView::openNewTransaction);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    connect(add("registerAutoCategorizeAction", QStringLiteral("Auto-Categorize"), kAutoCategorizeIcon,
                QStringLiteral("Auto-categorize uncategorized transactions in this account (%1)")
                    .arg(keys(Qt::CTRL | Qt::ALT | Qt::Key_C))),
            &QAction::triggered, this,
            [this] { m_state.requestSheet(AppSheet::autoCategorize, SheetPayload::forAccount(m_summary.account.id)); });

    QAction* importExport = add("registerImportExportAction", QStringLiteral("Import / Export"), kImportExportIcon, QString());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("importExportMenu"));
    menu->addAction(QStringLiteral("Import Statement (PDF / OFX / QFX / QIF / CSV)\u2026"), this,
                    [this] { m_state.requestSheet(AppSheet::importStatement); })
        ->setObjectName(QStringLiteral("registerImportStatementAction"));
    menu->addSeparator();
    for (const ledra::StatementFormat format :
         {ledra::StatementFormat::csv, ledra::StatementFormat::qif, ledra::StatementFormat::ofx}) {
        QAction* item = menu->addAction(
            QStringLiteral("Export Register as ") + ledra::displayName(format) + QStringLiteral("\u2026"), this,
            [this, format] { m_state.exportRegisterPanel(m_summary.account.id, format); });
        item->setObjectName(QStringLiteral("registerExport") + ledra::displayName(format) + QStringLiteral("Action"));
    }
    importExport->setMenu(menu);

    connect(add("registerAccountSettingsAction", QStringLiteral("Account Settings"), kAccountSettingsIcon, QString()),
            &QAction::triggered, this,
            [this] { m_state.requestSheet(AppSheet::editAccount, SheetPayload::forAccount(m_summary.account.id)); });

    // The menu commands these items are: their menu items and shortcuts run them while the register shows.
    for (const auto& [name, command] : {std::pair{"registerReconcileAction", "reconcileAction"},
                                        std::pair{"registerNewTransactionAction", "newTransactionAction"},
                                        std::pair{"registerAutoCategorizeAction", "autoCategorizeAction"},
                                        std::pair{"registerImportStatementAction", "importStatementAction"}})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            MainMenus::standFor(*action, command);

    // A read-only vault shows and exports its register but offers nothing that would change it.
    for (const char* name : {"registerReconcileAction", "registerNewTransactionAction", "registerAutoCategorizeAction",
                             "registerImportStatementAction", "registerAccountSettingsAction"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            markWritesVault(m_state, action);
}

QWidget* RegisterView::makeBanner() {
    // Its body is built the first time there is something to say: most registers never show it.
    m_banner = new QWidget;
    m_banner->setObjectName(QStringLiteral("pendingImportBanner"));
    auto* stack = new QVBoxLayout(m_banner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_banner->hide();
    return m_banner;
}

void RegisterView::fillBanner() {
    auto* stack = static_cast<QVBoxLayout*>(m_banner->layout());
    stack->addWidget(makeDivider(m_banner));
    auto* body = new QFrame;
    body->setObjectName(QStringLiteral("pendingImportBannerBody"));
    body->setStyleSheet(
        QStringLiteral("QFrame#pendingImportBannerBody { background-color: rgba(30, 111, 217, 0.08); }"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
    m_bannerText = plainLabel();
    m_bannerText->setObjectName(QStringLiteral("pendingImportText"));
    auto* review = new QPushButton(QStringLiteral("Review Statements"));
    review->setObjectName(QStringLiteral("reviewStatementsButton"));
    review->setDefault(true);
    connect(review, &QPushButton::clicked, this,
            [this] { m_state.setSelection(SidebarDestination(SidebarDestination::Kind::statementsToRead)); });
    // The sentence names the account: it wraps, taking the room the button leaves.
    m_bannerText->setWordWrap(true);
    row->addWidget(icon);
    row->addWidget(m_bannerText, 1);
    row->addWidget(review);
    stack->addWidget(body);
}

void RegisterView::updateBanner() {
    const qint64 pending =
        m_state.feature<ImportQueueState>().pendingImportCountsByAccount().value(m_summary.account.id, 0);
    if (pending >= 1 && !m_bannerText)
        fillBanner();
    m_banner->setVisible(pending >= 1);
    if (pending < 1)
        return;
    m_bannerText->setText(countedNoun(pending, QStringLiteral("downloaded statement item")) +
                          QStringLiteral(" waiting to be reviewed for ") + m_summary.account.name + QLatin1Char('.'));
}

QWidget* RegisterView::makeFilterBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("registerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Filter by payee, category, memo, check #, or amount\u2026"));
    m_search->setClearButtonEnabled(true);
    QIcon magnifier = QIcon::fromTheme(kSearchIconName);
    if (magnifier.isNull())
        magnifier = drawnMagnifier(palette().color(QPalette::PlaceholderText));
    m_search->addAction(magnifier, QLineEdit::LeadingPosition);
    m_search->setMaximumWidth(360);
    // Every way the field's text changes (typing, its clear button, an undo) reaches the search, so
    // the rows never follow a text the field no longer shows; the view model's own text coming back
    // through updateFilterBar is not sent again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != m_viewModel->searchText())
            m_viewModel->setSearchText(text);
    });
    m_statusPicker = new QComboBox;
    m_statusPicker->setObjectName(QStringLiteral("statusPicker"));
    m_statusPicker->addItem(QStringLiteral("All Statuses"));
    for (TransactionStatus status : ledra::allTransactionStatuses())
        m_statusPicker->addItem(ledra::displayName(status), static_cast<int>(status));
    m_statusPicker->setFixedWidth(130);
    connect(m_statusPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant status = m_statusPicker->itemData(index);
        m_viewModel->setStatusFilter(status.isValid() ? std::optional(static_cast<TransactionStatus>(status.toInt()))
                                                      : std::nullopt);
    });
    m_kindPicker = new QComboBox;
    m_kindPicker->setObjectName(QStringLiteral("kindPicker"));
    m_kindPicker->addItem(QStringLiteral("All Types"));
    for (ledra::TransactionKind kind : ledra::allTransactionKinds())
        m_kindPicker->addItem(ledra::displayName(kind), static_cast<int>(kind));
    m_kindPicker->setFixedWidth(120);
    connect(m_kindPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant kind = m_kindPicker->itemData(index);
        m_viewModel->setKindFilter(kind.isValid() ? std::optional(static_cast<ledra::TransactionKind>(kind.toInt()))
                                                  : std::nullopt);
    });
    m_resetButton = new QPushButton(QStringLiteral("Reset"));
    m_resetButton->setObjectName(QStringLiteral("resetFiltersButton"));
    m_resetButton->setFlat(true);
    connect(m_resetButton, &QPushButton::clicked, m_viewModel, &RegisterViewModel::clearFilters);
    m_sortButton = new QPushButton;
    m_sortButton->setObjectName(QStringLiteral("sortOrderButton"));
    connect(m_sortButton, &QPushButton::clicked, this,
            [this] { m_viewModel->setSortDescending(!m_viewModel->sortDescending()); });
    row->addWidget(m_search, 1);
    row->addWidget(m_statusPicker);
    row->addWidget(m_kindPicker);
    row->addWidget(m_resetButton);
    row->addStretch();
    row->addWidget(m_sortButton);
    return bar;
}

void RegisterView::updateFilterBar() {
    if (m_search->text() != m_viewModel->searchText())
        m_search->setText(m_viewModel->searchText());
    const auto status = m_viewModel->statusFilter();
    m_statusPicker->setCurrentIndex(status ? m_statusPicker->findData(static_cast<int>(*status)) : 0);
    const auto kind = m_viewModel->kindFilter();
    m_kindPicker->setCurrentIndex(kind ? m_kindPicker->findData(static_cast<int>(*kind)) : 0);
    m_resetButton->setVisible(m_viewModel->hasActiveFilter());
    const bool newestFirst = m_viewModel->sortDescending();
    m_sortButton->setText(newestFirst ? QStringLiteral("Newest First") : QStringLiteral("Oldest First"));
    m_sortButton->setIcon(style()->standardIcon(newestFirst ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
}

QWidget* RegisterView::makeTable() {
    m_tableStack = new QStackedWidget;
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("registerTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Fixed row heights keep scrolling cheap however long the register is.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two lines: the payee over its memo, the category over its tag.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() * 2 + 12);
    auto* delegate = new RegisterRowDelegate(m_table);
    m_table->setItemDelegate(delegate);
    connect(delegate, &RegisterRowDelegate::openAttachmentRequested, this, [this](const QModelIndex& index) {
        if (const RegisterEntry* entry = m_model->entryAt(index.row()))
            m_state.openLatestAttachment(entry->id());
    });
    auto* header = m_table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(kLeastSectionWidth);
    for (int column = 0; column < static_cast<int>(kColumnWidths.size()); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, kColumnWidths[static_cast<size_t>(column)]);
    }
    header->setStretchLastSection(false);
    m_table->viewport()->installEventFilter(this);
    const auto refit = [this] {
        m_categoryTextWidth.reset();
        m_payeeTextWidth.reset();
        m_refTextWidth.reset();
        fitColumns();
    };
    // The rows of another search, filter or order start at their top, where their first screenful
    // is, delivered with them; the rows a change of the same query brings keep their place. (Kept
    // at the old place, the table would read, on the spot, a screenful thousands of lines into a
    // long register, one the user never went to.) Before the columns are fitted to the rows in view.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_tableFilter && !(*m_tableFilter == m_viewModel->shownFilter()))
            m_table->scrollToTop();
        m_tableFilter = m_viewModel->shownFilter();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, refit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, refit);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, refit);
    connect(m_model, &QAbstractItemModel::dataChanged, this, refit);
    connect(m_viewModel, &RegisterViewModel::categoryTextsChanged, this, [this, refit] {
        m_accountTextsWidth.reset();
        refit();
    });
    connect(m_viewModel, &RegisterViewModel::figureRangeChanged, this, [this] { fitColumns(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RegisterView::syncSelectionFromTable);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The status badge is a button: two clicks on it are two toggles, not an edit. The editor
        // opens for one line only, never while several stay selected (a Ctrl double-click).
        if (index.column() == static_cast<int>(RegisterTableModel::Column::cleared))
            return;
        if (m_viewModel->selectedEntryIds().size() > 1)
            return;
        if (const RegisterEntry* entry = m_model->entryAt(index.row()))
            editEntry(*entry);
    });
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != static_cast<int>(RegisterTableModel::Column::cleared))
            return;
        // The badge of a read-only window's line says why it cannot be pressed.
        if (m_state.isVaultReadOnly())
            return;
        if (const RegisterEntry* entry = m_model->entryAt(index.row()))
            m_viewModel->toggleCleared(*entry);
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QMenu* menu = makeContextMenu(menuIds(position), this)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_table->viewport()->mapToGlobal(position));
        }
    });
    auto* deleteShortcut = new QShortcut(QKeySequence::Delete, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteShortcut, &QShortcut::activated, this, &RegisterView::deleteSelection);
    // Return opens the selected line, as a double-click does; never while several are selected.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* openShortcut = new QShortcut(QKeySequence(key), m_table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(openShortcut, &QShortcut::activated, this, [this] {
            if (const auto entry = m_viewModel->singleSelectedEntry())
                editEntry(*entry);
        });
    }

    m_tableStack->addWidget(m_table);
    return m_tableStack;
}

void RegisterView::makeEmptyState() {
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto* emptyIcon = new QLabel;
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(40, 40));
    auto* emptyTitle = plainLabel(QStringLiteral("No Transactions"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    QFont emptyTitleFont = emptyTitle->font();
    emptyTitleFont.setPointSizeF(emptyTitleFont.pointSizeF() * 1.3);
    emptyTitleFont.setBold(true);
    emptyTitle->setFont(emptyTitleFont);
    m_emptyDescription = plainLabel();
    m_emptyDescription->setObjectName(QStringLiteral("emptyDescription"));
    m_emptyDescription->setAlignment(Qt::AlignCenter);
    // The sentence names the account: a long name wraps it within the register's room rather than
    // widen the page past it.
    m_emptyDescription->setWordWrap(true);
    m_emptyAction = new QPushButton;
    m_emptyAction->setObjectName(QStringLiteral("emptyStateAction"));
    connect(m_emptyAction, &QPushButton::clicked, this, [this] {
        if (m_viewModel->hasActiveFilter())
            m_viewModel->clearFilters();
        else
            openNewTransaction();
    });
    emptyLayout->addWidget(emptyIcon);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(m_emptyDescription);
    emptyLayout->addWidget(m_emptyAction, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    m_tableStack->addWidget(empty);
}

void RegisterView::updateEmptyState() {
    const bool isEmpty = m_viewModel->rowCount() == 0;
    // Until the first rows arrive the table shows, empty: a long register opening never says, even
    // for a moment, that it has no transactions. The page that says so is built when it first shows.
    const bool showsEmpty = isEmpty && m_viewModel->hasDelivered();
    if (showsEmpty && !m_emptyDescription)
        makeEmptyState();
    m_tableStack->setCurrentIndex(showsEmpty ? 1 : 0);
    if (!isEmpty || !m_emptyDescription)
        return;
    if (m_viewModel->hasActiveFilter()) {
        m_emptyDescription->setText(QStringLiteral("No transactions match the current filter."));
        m_emptyAction->setText(QStringLiteral("Clear Filters"));
    } else {
        // The key is the New Transaction command's, in the platform's own words.
        m_emptyDescription->setText(
            QStringLiteral("Add your first transaction to ") + m_summary.account.name + QStringLiteral(" using ") +
            QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText) + QLatin1Char('.'));
        m_emptyAction->setText(QStringLiteral("New Transaction"));
    }
}

QWidget* RegisterView::makeFooter() {
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("registerFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    m_countLabel = makeCaption(QString(), QStringLiteral("rowCountLabel"), footer);
    m_selectAllButton = new QPushButton;
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    m_selectAllButton->setFlat(true);
    connect(m_selectAllButton, &QPushButton::clicked, this, [this] {
        if (m_viewModel->selectedEntryIds().size() == m_viewModel->rowCount())
            m_viewModel->clearSelection();
        else
            m_viewModel->selectAllVisible();
    });
    m_selectionDivider = verticalDivider(14);
    m_selectionSummary = plainLabel();
    m_selectionSummary->setObjectName(QStringLiteral("selectionSummary"));
    QFont summaryFont = m_selectionSummary->font();
    summaryFont.setPointSizeF(summaryFont.pointSizeF() * 0.85);
    summaryFont.setWeight(QFont::DemiBold);
    m_selectionSummary->setFont(summaryFont);
    m_selectionSummary->setForegroundRole(QPalette::Highlight);
    // A read-only register offers neither the editor nor the badge's toggle.
    m_helpLine = makeCaption(m_state.isVaultReadOnly()
                                 ? QStringLiteral("Ctrl-Click / Shift-Click to multi-select")
                                 : QStringLiteral("Ctrl-Click / Shift-Click to multi-select \u2022 Double-click to edit "
                                                  "\u2022 Click C badge to toggle Cleared"),
                             QStringLiteral("footerHelpLine"), footer);

    m_moveButton = new QPushButton;
    m_moveButton->setObjectName(QStringLiteral("moveSelectedButton"));
    m_moveMenu = new QMenu(m_moveButton);
    m_moveMenu->setObjectName(QStringLiteral("moveSelectedMenu"));
    m_moveButton->setMenu(m_moveMenu);
    m_editSelectedButton = new QPushButton(QStringLiteral("Edit Selected"));
    m_editSelectedButton->setObjectName(QStringLiteral("editSelectedButton"));
    connect(m_editSelectedButton, &QPushButton::clicked, this, [this] {
        if (const auto entry = m_viewModel->singleSelectedEntry())
            editEntry(*entry);
    });
    m_statusButton = new QPushButton(QStringLiteral("Status"));
    m_statusButton->setObjectName(QStringLiteral("statusMenuButton"));
    auto* statusMenu = new QMenu(m_statusButton);
    statusMenu->setObjectName(QStringLiteral("statusMenu"));
    for (const auto& [status, word] : {std::pair{TransactionStatus::cleared, QStringLiteral("cleared")},
                                       std::pair{TransactionStatus::unreconciled, QStringLiteral("unreconciled")}}) {
        statusMenu->addAction(
            status == TransactionStatus::cleared ? QStringLiteral("Mark Cleared") : QStringLiteral("Mark Unreconciled"),
            this, [this, status, word] {
                const int changed = m_viewModel->setSelectedStatus(status);
                if (changed > 0)
                    m_state.showToast(QStringLiteral("Marked ") + QString::number(changed) + QLatin1Char(' ') + word);
            });
    }
    m_statusButton->setMenu(statusMenu);
    m_deleteSelectedButton = new QPushButton;
    m_deleteSelectedButton->setObjectName(QStringLiteral("deleteSelectedButton"));
    connect(m_deleteSelectedButton, &QPushButton::clicked, this, [this] {
        const QSet<QString> ids = m_viewModel->selectedEntryIds();
        if (ids.size() >= 2)
            requestBatchDelete(ids);
        else if (const auto entry = m_viewModel->singleSelectedEntry())
            deleteEntry(*entry);
    });
    for (QPushButton* button : {m_moveButton, m_editSelectedButton, m_statusButton, m_deleteSelectedButton})
        markWritesVault(m_state, button);
    row->addWidget(m_countLabel);
    row->addWidget(m_selectAllButton);
    row->addWidget(m_selectionDivider);
    row->addWidget(m_selectionSummary);
    row->addStretch();
    row->addWidget(m_helpLine);
    row->addWidget(m_moveButton);
    row->addWidget(m_editSelectedButton);
    row->addWidget(m_statusButton);
    row->addWidget(m_deleteSelectedButton);
    return footer;
}

void RegisterView::updateFooter() {
    const qsizetype shown = m_viewModel->rowCount();
    const qsizetype selected = m_viewModel->selectedEntryIds().size();
    m_countLabel->setText(countedNoun(shown, QStringLiteral("transaction")) + QStringLiteral(" shown"));
    m_selectAllButton->setVisible(shown >= 1);
    m_selectAllButton->setText(selected == shown ? QStringLiteral("Deselect All") : QStringLiteral("Select All"));

    // Several rows, one row that is shown, or neither (nothing selected, or a selected id that the
    // current filter hides).
    const bool several = selected >= 2;
    const std::optional<RegisterEntry> single = several ? std::nullopt : m_viewModel->singleSelectedEntry();
    const bool others = !otherOpenAccounts().empty();
    m_helpLine->setVisible(!several && !single);
    m_selectionDivider->setVisible(several);
    m_selectionSummary->setVisible(several);
    m_editSelectedButton->setVisible(single.has_value());
    m_statusButton->setVisible(several);
    m_deleteSelectedButton->setVisible(several || single);
    m_deleteSelectedButton->setText(several ? QStringLiteral("Delete ") + QString::number(selected) +
                                                  QStringLiteral("\u2026")
                                            : QStringLiteral("Delete"));
    const bool canMove =
        others && (several || (single && single->transaction.kind != ledra::TransactionKind::transfer));
    m_moveButton->setVisible(canMove);
    m_moveButton->setText(several ? QStringLiteral("Move to Account\u2026") : QStringLiteral("Move to\u2026"));
    if (canMove)
        fillMoveMenu(several);
    if (!several)
        return;
    QString net;
    try {
        net = m_viewModel->selectedNetTotal().formatted(m_summary.account.currencyCode, true);
    } catch (const std::exception& error) {
        // A total beyond the range of money is said, never wrapped or crashed on.
        net = QString::fromUtf8(error.what());
    }
    m_selectionSummary->setText(QString::number(selected) + QStringLiteral(" selected  \u2022  Net ") + net);
}

void RegisterView::fillMoveMenu(bool wholeSelection) {
    m_moveMenu->clear();
    for (const auto& other : otherOpenAccounts()) {
        // The rows are taken when the item is chosen, so the menu never acts on a stale selection.
        m_moveMenu->addAction(plainMenuText(other.account.name), this, [this, other, wholeSelection] {
            if (wholeSelection) {
                moveEntries(m_viewModel->selectedEntryIds(), other);
            } else if (const auto entry = m_viewModel->singleSelectedEntry()) {
                moveEntries({entry->id()}, other);
            }
        });
    }
}

void RegisterView::syncSelectionToTable() {
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    QItemSelection selection;
    const QSet<QString>& ids = m_viewModel->selectedEntryIds();
    if (!ids.isEmpty()) {
        // Runs of adjacent rows become one range each, so selecting all of a long register stays
        // cheap; the positions come from the view model, without reading the rows.
        const std::vector<int> rows = m_viewModel->selectedRows();
        const int lastColumn = m_model->columnCount() - 1;
        for (std::size_t i = 0; i < rows.size();) {
            std::size_t end = i + 1;
            while (end < rows.size() && rows[end] == rows[end - 1] + 1)
                ++end;
            selection.select(m_model->index(rows[i], 0), m_model->index(rows[end - 1], lastColumn));
            i = end;
        }
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncingSelection = false;
}

void RegisterView::syncSelectionFromTable() {
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    // By position: selecting a whole long register must not read every row to learn its id.
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    m_viewModel->setSelectedEntryIds(m_viewModel->idsAt(rows));
    m_syncingSelection = false;
}

QSet<QString> RegisterView::menuIds(const QPoint& position) const {
    const QModelIndex index = m_table->indexAt(position);
    const RegisterEntry* entry = m_model->entryAt(index.row());
    if (!index.isValid() || !entry)
        return {};
    if (m_viewModel->selectedEntryIds().contains(entry->id()))
        return m_viewModel->selectedEntryIds();
    return {entry->id()};
}

void RegisterView::showError() {
    const auto& message = m_viewModel->errorMessage();
    if (!message) {
        if (m_errorAlert)
            m_errorAlert->close();
        return;
    }
    if (!m_errorAlert) {
        m_errorAlert =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("Register Error"), QString(), QMessageBox::Ok, this);
        m_errorAlert->setObjectName(QStringLiteral("registerErrorAlert"));
        m_errorAlert->setTextFormat(Qt::PlainText);
        m_errorAlert->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_errorAlert, &QMessageBox::finished, this, [this] { m_viewModel->setErrorMessage(std::nullopt); });
    }
    m_errorAlert->setText(*message);
    m_errorAlert->open();
}

void RegisterView::handleNewTransactionFlag() {
    if (!m_state.showingNewTransactionSheet())
        return;
    const auto& selection = m_state.selection();
    if (!selection || !selection->isAccount() || selection->accountId() != m_summary.account.id)
        return;
    m_state.setShowingNewTransactionSheet(false);
    openNewTransaction();
}

void RegisterView::revealRequestedLine() {
    const std::optional<QString> id = m_state.revealedTransactionId();
    if (!id || !m_viewModel->entry(*id))
        return;
    m_state.setRevealedTransactionId(std::nullopt);
    m_viewModel->setSelectedEntryIds({*id});
    if (const std::optional<int> row = m_viewModel->rowOf(*id))
        m_table->scrollTo(m_model->index(*row, 0), QAbstractItemView::PositionAtCenter);
    m_table->setFocus(Qt::OtherFocusReason);
}

void RegisterView::openNewTransaction() {
    if (m_presentEditor && !m_state.isVaultReadOnly())
        m_presentEditor(*this, std::nullopt);
}

void RegisterView::editEntry(const RegisterEntry& entry) {
    if (m_presentEditor && !m_state.isVaultReadOnly())
        m_presentEditor(*this, entry);
}

bool RegisterView::confirmReconciledChange(const QSet<QString>& ids) {
    if (!m_viewModel->touchesReconciled(ids))
        return true;
    return m_confirm(this, ConfirmationRequest{QStringLiteral("Change Reconciled Transaction?"),
                                               QStringLiteral("This changes a transaction that was reconciled "
                                                              "against a bank statement. The statement balance "
                                                              "will no longer match."),
                                               QStringLiteral("Change")});
}

bool RegisterView::saveDraft(const ledra::TransactionDraft& draft) {
    bool confirmed = false;
    if (m_viewModel->draftEditsReconciled(draft)) {
        if (!confirmReconciledChange(QSet<QString>{*draft.id}))
            return false;
        confirmed = true;
    }
    if (!m_viewModel->save(draft, confirmed))
        return false;
    // The saved line is the one selected; where it stands is known once its rows come.
    const QSet<QString>& saved = m_viewModel->selectedEntryIds();
    if (saved.size() == 1)
        m_savedLineId = *saved.begin();
    return true;
}

void RegisterView::showSavedLine() {
    if (!m_savedLineId)
        return;
    const std::optional<QString> id = std::exchange(m_savedLineId, std::nullopt);
    const std::optional<int> row = m_viewModel->rowOf(*id);
    if (!row)
        return;
    const QModelIndex index = m_model->index(*row, 0);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_table->scrollTo(index);
    // The first line of an empty register: the list has just taken the empty state's place.
    if (m_table->isVisible() && isActiveWindow() && !m_table->hasFocus())
        m_table->setFocus(Qt::OtherFocusReason);
}

bool RegisterView::requestBatchDelete(const QSet<QString>& ids) {
    if (ids.isEmpty())
        return false;
    const qsizetype count = ids.size();
    const ConfirmationRequest request{
        QStringLiteral("Delete Transactions?"),
        QStringLiteral("Permanently delete ") + countedNoun(count, QStringLiteral("selected transaction")) +
            QStringLiteral(" from ") + m_summary.account.name + QStringLiteral("? This cannot be undone."),
        QStringLiteral("Delete ") + countedNoun(count, QStringLiteral("Transaction"))};
    if (!m_confirm(this, request))
        return false;
    const bool touches = m_viewModel->touchesReconciled(ids);
    if (touches && !confirmReconciledChange(ids))
        return false;
    const int deleted = m_viewModel->deleteSelected(ids, touches);
    if (deleted > 0)
        m_state.showToast(QStringLiteral("Deleted ") + countedNoun(deleted, QStringLiteral("transaction")));
    return deleted > 0;
}

void RegisterView::deleteSelection() {
    // A read-only vault would refuse the delete after the question; it is not asked.
    if (m_state.isVaultReadOnly())
        return;
    const QSet<QString> ids = m_viewModel->selectedEntryIds();
    if (ids.size() >= 2) {
        requestBatchDelete(ids);
    } else if (const auto entry = m_viewModel->singleSelectedEntry()) {
        // One key press is easy to make by mistake: the line goes only once the user agrees.
        if (!m_confirm(this, singleDeleteRequest(*entry)))
            return;
        deleteEntry(*entry);
    }
}

ConfirmationRequest RegisterView::singleDeleteRequest(const RegisterEntry& entry) const {
    const ledra::Transaction& t = entry.transaction;
    const QString payee = t.payeeName.trimmed().isEmpty()
                              ? QStringLiteral("this transaction")
                              : QStringLiteral("\u201C") + t.payeeName + QStringLiteral("\u201D");
    QString message = QStringLiteral("Permanently delete ") + payee + QStringLiteral(" (") +
                      t.amount.formatted(m_summary.account.currencyCode) + QStringLiteral(", ") +
                      t.date.formattedShort() + QStringLiteral(") from ") + m_summary.account.name +
                      QStringLiteral("?");
    if (t.kind == ledra::TransactionKind::transfer && t.transferTransactionId) {
        message += QStringLiteral(" It is one side of a transfer");
        if (entry.transferAccountName)
            message += QStringLiteral(" with ") + *entry.transferAccountName;
        message += QStringLiteral("; the other side is deleted with it.");
    }
    if (m_state.attachedTransactionIds().contains(t.id))
        message += QStringLiteral(" Its attached bills and receipts are removed with it.");
    message += QStringLiteral(" This cannot be undone.");
    return ConfirmationRequest{QStringLiteral("Delete Transaction?"), message, QStringLiteral("Delete Transaction")};
}

void RegisterView::deleteEntry(const RegisterEntry& entry) {
    const bool touches = entry.transaction.status == TransactionStatus::reconciled;
    if (touches && !confirmReconciledChange({entry.id()}))
        return;
    if (m_viewModel->deleteEntry(entry, touches))
        m_state.showToast(QStringLiteral("Deleted 1 transaction"));
}

void RegisterView::toggleVoid(const RegisterEntry& entry) {
    const bool touches = entry.transaction.status == TransactionStatus::reconciled;
    if (touches && !confirmReconciledChange({entry.id()}))
        return;
    m_viewModel->toggleVoid(entry, touches);
}

void RegisterView::moveEntries(const QSet<QString>& ids, const ledra::AccountSummary& target) {
    const bool touches = m_viewModel->touchesReconciled(ids);
    if (touches && !confirmReconciledChange(ids))
        return;
    const int moved = m_viewModel->moveSelected(target.account.id, ids, touches);
    if (moved <= 0)
        return;
    if (ids.size() == 1)
        m_state.showToast(QStringLiteral("Moved transaction to ") + target.account.name);
    else
        m_state.showToast(QStringLiteral("Moved ") + countedNoun(moved, QStringLiteral("transaction")) +
                          QStringLiteral(" to ") + target.account.name);
}

QMenu* RegisterView::makeContextMenu(const QSet<QString>& ids, QWidget* parent) {
    if (ids.isEmpty())
        return nullptr;
    const auto others = otherOpenAccounts();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("registerContextMenu"));
    // Every item changes the lines but these, which show or open what is there.
    const QAction* openAttached = nullptr;
    const QAction* jump = nullptr;
    if (ids.size() == 1) {
        const RegisterEntry* found = m_viewModel->entry(*ids.cbegin());
        if (!found) {
            delete menu;
            return nullptr;
        }
        const RegisterEntry entry = *found;
        const ledra::Transaction& t = entry.transaction;
        menu->addAction(QStringLiteral("Edit Transaction\u2026"), this, [this, entry] { editEntry(entry); });
        if (m_state.attachedTransactionIds().contains(t.id))
            openAttached = menu->addAction(QStringLiteral("Open Attached Bill in Default Viewer"), this,
                                           [this, id = t.id] { m_state.openLatestAttachment(id); });
        if (t.status == TransactionStatus::unreconciled || t.status == TransactionStatus::cleared)
            menu->addAction(t.status == TransactionStatus::unreconciled ? QStringLiteral("Mark Cleared")
                                                                        : QStringLiteral("Mark Unreconciled"),
                            this, [this, entry] { m_viewModel->toggleCleared(entry); });
        if (!others.empty() && t.kind != ledra::TransactionKind::transfer) {
            QMenu* move = menu->addMenu(QStringLiteral("Move to Account"));
            for (const auto& other : others)
                move->addAction(plainMenuText(other.account.name), this,
                                [this, other, id = t.id] { moveEntries({id}, other); });
        }
        if (t.kind == ledra::TransactionKind::transfer && t.transferAccountId)
            jump = menu->addAction(QStringLiteral("Jump to Linked Account"), this, [this, target = *t.transferAccountId] {
                m_state.setSelection(SidebarDestination::account(target));
            });
        menu->addAction(t.status == TransactionStatus::voided ? QStringLiteral("Restore from Void")
                                                              : QStringLiteral("Void Transaction"),
                        this, [this, entry] { toggleVoid(entry); });
        // Reimbursement is tracked for whole ordinary lines here; a split's lines are flagged in
        // the editor, and a transfer is no expense.
        if (t.kind != ledra::TransactionKind::transfer && !t.isSplit) {
            menu->addSeparator();
            if (t.isReimbursable)
                menu->addAction(QStringLiteral("Remove Reimbursable Flag"), this,
                                [this, id = t.id] { removeReimbursableFlag(id); });
            else
                menu->addAction(QStringLiteral("Mark as Reimbursable"), this, [this, id = t.id] {
                    assignToExpenseReport(id, std::nullopt, QStringLiteral("Marked as reimbursable (Unassigned)"));
                });
            const std::vector<ledra::ExpenseReport> reports = m_state.feature<ExpenseState>().expenseReports();
            if (!reports.empty()) {
                QMenu* assign = menu->addMenu(QStringLiteral("Assign to Expense Report"));
                assign->addAction(QStringLiteral("Unassigned (Pending Report)"), this, [this, id = t.id] {
                    assignToExpenseReport(id, std::nullopt, QStringLiteral("Moved to Unassigned Reimbursable"));
                });
                assign->addSeparator();
                for (const ledra::ExpenseReport& report : reports)
                    assign->addAction(plainMenuText(report.title), this, [this, id = t.id, report] {
                        assignToExpenseReport(
                            id, report.id, QStringLiteral("Added to \u201C") + report.title + QStringLiteral("\u201D"));
                    });
            }
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("Delete Transaction"), this, [this, entry] { deleteEntry(entry); });
        markMenuWritesVault(m_state, *menu, {openAttached, jump});
        return menu;
    }
    const QString count = QString::number(ids.size());
    menu->addAction(count + QStringLiteral(" Transactions Selected"))->setEnabled(false);
    menu->addSeparator();
    if (!others.empty()) {
        QMenu* move = menu->addMenu(QStringLiteral("Move ") + count + QStringLiteral(" Selected to Account"));
        for (const auto& other : others)
            move->addAction(plainMenuText(other.account.name), this, [this, other, ids] { moveEntries(ids, other); });
    }
    for (const auto& [status, word] : {std::pair{TransactionStatus::cleared, QStringLiteral("Cleared")},
                                       std::pair{TransactionStatus::unreconciled, QStringLiteral("Unreconciled")}}) {
        menu->addAction(QStringLiteral("Mark ") + count + QStringLiteral(" Selected ") + word, this,
                        [this, ids, status, word] {
                            const int changed = m_viewModel->setSelectedStatus(status, ids);
                            if (changed > 0)
                                m_state.showToast(QStringLiteral("Marked ") + QString::number(changed) +
                                                  QLatin1Char(' ') + word.toLower());
                        });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete ") + count + QStringLiteral(" Selected Transactions\u2026"), this,
                    [this, ids] { requestBatchDelete(ids); });
    markMenuWritesVault(m_state, *menu);
    return menu;
}

void RegisterView::assignToExpenseReport(const QString& transactionId, const std::optional<QString>& reportId,
                                         const QString& toast) {
    try {
        m_vault.expenses().assignItem(transactionId, std::nullopt, reportId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(toast);
}

void RegisterView::removeReimbursableFlag(const QString& transactionId) {
    try {
        m_vault.expenses().unmarkReimbursable(transactionId, std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Removed reimbursable flag"));
}

} // namespace quillfen
