/*
 * Shows the workbench's active statement: reading settings on top, then its rows or a placeholder,
 * then an error banner. What the user does is passed to the workbench model, and the model's
 * signals lead back to refreshSettings(), refreshEntry() and refreshError(), which each redraw
 * their part from the model's current state. Because redrawing also changes pickers and toggles,
 * m_filling marks that time and their handlers ignore it. The constructor connects the model only
 * after the widgets exist, then runs the three refreshes once for the first display.
 */
#include "Views/Import/StatementPane.h"

#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "ViewModels/Import/StatementRowsTableModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/BalanceCrossCheckBar.h"
#include "Views/Import/SaveProfilePopover.h"
#include "Views/Import/StatementRowDelegate.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using Column = StatementRowsTableModel::Column;
using ledra::StatementAccountStyle;

constexpr int kRowHeight = 38;

// Gives a column a width the user cannot drag. The view must already have its model, because a
// header section can only be given a mode once it exists.
void setColumnWidth(QTableView& view, Column column, int width) {
    view.horizontalHeader()->setSectionResizeMode(static_cast<int>(column), QHeaderView::Fixed);
    view.setColumnWidth(static_cast<int>(column), width);
}

} // namespace

// The rows model is a child of the pane, while the workbench is held by reference and has to
// outlive it.
StatementPane::StatementPane(PDFStatementWorkbenchModel& workbench, ConfirmHandler confirm, QWidget* parent)
    : QWidget(parent), m_workbench(workbench), m_rowsModel(new StatementRowsTableModel(workbench, this)) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("statementPane"));
    setMinimumWidth(kMinimumWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* settings = new QWidget;
    settings->setObjectName(QStringLiteral("statementSettings"));
    settings->setAutoFillBackground(true);
    settings->setBackgroundRole(QPalette::Base);
    // Also creates the Save Profile button and the balance bar, which the connections and
    // refreshes at the end of the constructor use.
    buildSettings(*settings);
    layout->addWidget(settings);
    layout->addWidget(makeDivider(this));
    // Without a handler the question is asked in a message box, so the popover is given one it can
    // call either way.
    m_popover =
        new SaveProfilePopover(workbench, confirm ? std::move(confirm) : ConfirmHandler(confirmInMessageBox), this);

    m_rowsStack = new QStackedWidget;
    m_rowsStack->setObjectName(QStringLiteral("rowsStack"));
    m_unreadable = new EmptyStateView;
    m_unreadable->setObjectName(QStringLiteral("unreadableStatement"));
    m_rowsView = new QTableView;
    m_rowsView->setObjectName(QStringLiteral("statementRows"));
    m_rowsView->setModel(m_rowsModel);
    // A view does not take ownership of its delegate; the parent passed here is what deletes it.
    m_rowsView->setItemDelegate(new StatementRowDelegate(m_rowsView));
    m_rowsView->setAlternatingRowColors(true);
    m_rowsView->setShowGrid(false);
    m_rowsView->setWordWrap(false);
    m_rowsView->setSelectionMode(QAbstractItemView::NoSelection);
    // Typing on the current cell opens its editor too, so values can be corrected without a double
    // click first.
    m_rowsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // A scroll bar that came and went with the number of rows would change the width left for the
    // stretching payee column.
    m_rowsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowsView->verticalHeader()->hide();
    // Fixed rows keep the default height whatever they hold, and need not be measured one by one.
    m_rowsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_rowsView->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_rowsView->horizontalHeader()->setSectionResizeMode(static_cast<int>(Column::payee), QHeaderView::Stretch);
    m_rowsView->horizontalHeader()->setFont(smallCaption(m_rowsView->font()));
    m_rowsView->horizontalHeader()->setHighlightSections(false);
    setColumnWidth(*m_rowsView, Column::include, 34);
    setColumnWidth(*m_rowsView, Column::page, 42);
    setColumnWidth(*m_rowsView, Column::date, 98);
    setColumnWidth(*m_rowsView, Column::amount, 117);
    setColumnWidth(*m_rowsView, Column::flip, 34);
    setColumnWidth(*m_rowsView, Column::remove, 30);
    // The clicked index is handed on as it is; the column is not looked at here, so what a click
    // means is up to the rows model.
    connect(m_rowsView, &QTableView::clicked, m_rowsModel, &StatementRowsTableModel::activate);

    m_noRows = new QWidget;
    m_noRows->setObjectName(QStringLiteral("noRowsView"));
    {
        auto* noRows = new QVBoxLayout(m_noRows);
        noRows->setSpacing(10);
        noRows->addStretch();
        auto* icon = new QLabel;
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(symbol(QStringLiteral("text.magnifyingglass"), *style()).pixmap(36, 36));
        noRows->addWidget(icon);
        m_noRowsTitle = plainLabel(QString(), "noRowsTitle");
        m_noRowsTitle->setAlignment(Qt::AlignCenter);
        QFont headline = m_noRowsTitle->font();
        headline.setWeight(QFont::DemiBold);
        m_noRowsTitle->setFont(headline);
        noRows->addWidget(m_noRowsTitle);
        QLabel* advice = plainLabel(QStringLiteral("If this statement genuinely had zero activity, you can uncheck it "
                                                   "in the batch list. Otherwise check Raw Text or click Add Row."),
                                    "noRowsAdvice");
        advice->setFont(caption(advice->font()));
        advice->setForegroundRole(QPalette::PlaceholderText);
        advice->setAlignment(Qt::AlignCenter);
        advice->setWordWrap(true);
        advice->setMaximumWidth(420);
        noRows->addWidget(advice, 0, Qt::AlignHCenter);
        noRows->addStretch();
    }
    // refreshEntry() picks a page by its widget and not by its index, so the order of these three
    // calls is free.
    m_rowsStack->addWidget(m_unreadable);
    m_rowsStack->addWidget(m_rowsView);
    m_rowsStack->addWidget(m_noRows);
    layout->addWidget(m_rowsStack, 1);

    m_errorBanner = new QWidget;
    m_errorBanner->setObjectName(QStringLiteral("errorBanner"));
    // The selector limits the tint to the banner itself; a bare background rule would also apply
    // to the icon and the text inside. It must match the object name set above.
    m_errorBanner->setStyleSheet(QStringLiteral("#errorBanner { background: %1; }").arg(tint(kErrorColor, 0.08)));
    {
        auto* banner = new QHBoxLayout(m_errorBanner);
        banner->setContentsMargins(14, 6, 14, 6);
        auto* icon = new QLabel;
        icon->setPixmap(symbol(QStringLiteral("exclamationmark.triangle.fill"), *style()).pixmap(14, 14));
        banner->addWidget(icon);
        m_errorText = coloredLabel(QString(), "errorText", kErrorColor);
        m_errorText->setFont(caption(m_errorText->font()));
        m_errorText->setWordWrap(true);
        banner->addWidget(m_errorText, 1);
    }
    layout->addWidget(m_errorBanner);

    using Model = PDFStatementWorkbenchModel;
    // All entries of such a braced list must have the same pointer type, so a signal with other
    // parameters needs a connect() of its own.
    for (auto signal : {&Model::selectedAccountIdChanged, &Model::openAccountsChanged, &Model::accountStyleChanged,
                        &Model::parserSettingsChanged, &Model::savedProfilesChanged, &Model::selectedProfileIdChanged})
        connect(&m_workbench, signal, this, &StatementPane::refreshSettings);
    // A change of account style is in both lists, as it redraws the settings and the entry.
    for (auto signal : {&Model::entriesChanged, &Model::selectedEntryIdChanged, &Model::activePreviewChanged,
                        &Model::accountStyleChanged, &Model::batchViewChanged})
        connect(&m_workbench, signal, this, &StatementPane::refreshEntry);
    connect(&m_workbench, &Model::entryChanged, this, &StatementPane::refreshEntry);
    connect(&m_workbench, &Model::rowsReset, this, &StatementPane::refreshEntry);
    // A changed row alters neither the active entry nor whether it has rows, so the page shown
    // stays right and only the balance bar is redrawn.
    connect(&m_workbench, &Model::rowChanged, this, [this] { m_balanceBar->refresh(); });
    connect(&m_workbench, &Model::errorMessageChanged, this, &StatementPane::refreshError);
    // Both raising and lowering the flag arrive here; follow() reads it to decide, and uses the
    // button as the anchor.
    connect(&m_workbench, &Model::showingSaveProfilePopoverChanged, this,
            [this] { m_popover->follow(*m_saveProfileButton); });
    refreshSettings();
    refreshEntry();
    refreshError();
}

// Fills the given block and connects its controls to the model. The pickers are still empty at the
// end; refreshSettings() fills them later.
void StatementPane::buildSettings(QWidget& block) {
    using namespace workbench_style;
    auto* layout = new QVBoxLayout(&block);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* reading = new QHBoxLayout;
    reading->setSpacing(10);
    QLabel* accountCaption = plainLabel(QStringLiteral("Account:"), "accountCaption");
    QFont captionFont = caption(accountCaption->font());
    captionFont.setWeight(QFont::Medium);
    accountCaption->setFont(captionFont);
    accountCaption->setForegroundRole(QPalette::PlaceholderText);
    reading->addWidget(accountCaption);
    reading->addSpacing(-4);
    m_accountPicker = new QComboBox;
    m_accountPicker->setObjectName(QStringLiteral("accountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Target Account"));
    m_accountPicker->setMaximumWidth(215);
    // The width comes from 16 characters and not from the longest account name, so a long name
    // cannot push the other controls aside.
    m_accountPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_accountPicker->setMinimumContentsLength(16);
    reading->addWidget(m_accountPicker);

    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("styleSegments"));
    segments->setFixedWidth(210);
    auto* segmentLayout = new QHBoxLayout(segments);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    m_bankStyleButton = smallButton(displayName(StatementAccountStyle::checkingOrSavings), "bankStyleButton");
    m_cardStyleButton = smallButton(displayName(StatementAccountStyle::creditCard), "cardStyleButton");
    // The two buttons are in no exclusive group, so checking one does not release the other;
    // refreshSettings() sets both.
    for (QPushButton* button : {m_bankStyleButton, m_cardStyleButton}) {
        button->setCheckable(true);
        segmentLayout->addWidget(button, 1);
    }
    reading->addWidget(segments);
    reading->addStretch();
    m_profilePicker = new QComboBox;
    m_profilePicker->setObjectName(QStringLiteral("profilePicker"));
    m_profilePicker->setAccessibleName(QStringLiteral("Profile"));
    m_profilePicker->setFixedWidth(135);
    reading->addWidget(m_profilePicker);
    m_saveProfileButton = smallButton(QStringLiteral("Save Profile"), "saveProfileOpenButton");
    reading->addWidget(m_saveProfileButton);
    layout->addLayout(reading);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(12);
    m_runningBalanceToggle = new QCheckBox(QStringLiteral("Running Balance Col"));
    m_runningBalanceToggle->setObjectName(QStringLiteral("runningBalanceToggle"));
    m_runningBalanceToggle->setFont(caption(m_runningBalanceToggle->font()));
    tools->addWidget(m_runningBalanceToggle);
    QPushButton* flip =
        smallButton(QStringLiteral("Flip Signs"), "flipSignsButton", QStringLiteral("plus.forwardslash.minus"));
    QPushButton* addRow = smallButton(QStringLiteral("Add Row"), "addRowButton", QStringLiteral("plus"));
    tools->addWidget(flip);
    tools->addWidget(addRow);
    tools->addStretch();
    QPushButton* selectAll = smallButton(QStringLiteral("Select All"), "selectAllRowsButton");
    QPushButton* selectNone = smallButton(QStringLiteral("None"), "selectNoRowsButton");
    for (QPushButton* button : {selectAll, selectNone}) {
        button->setFlat(true);
        tools->addWidget(button);
    }
    layout->addLayout(tools);

    m_balanceBar = new BalanceCrossCheckBar(m_workbench);
    layout->addWidget(m_balanceBar);

    // currentIndexChanged() is sent for changes made by code as well, so refills are kept out by
    // m_filling. A negative index means that the picker has no current item, as after clear().
    connect(m_accountPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QVariant id = m_accountPicker->itemData(index);
        // The placeholder item has no data and therefore clears the target account.
        m_workbench.setSelectedAccountId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    connect(m_bankStyleButton, &QPushButton::clicked, this, [this] {
        m_workbench.setAccountStyle(StatementAccountStyle::checkingOrSavings);
        // A click toggles a checkable button by itself, so clicking the style already in use would
        // switch it off. Redrawing at once puts both buttons back to the model's style, even when
        // the model has no change to announce.
        refreshSettings();
    });
    connect(m_cardStyleButton, &QPushButton::clicked, this, [this] {
        m_workbench.setAccountStyle(StatementAccountStyle::creditCard);
        refreshSettings();
    });
    connect(m_profilePicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QVariant id = m_profilePicker->itemData(index);
        // Choosing "Auto Profile", the item without data, passes on that no profile is selected.
        m_workbench.setSelectedProfileId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    connect(m_saveProfileButton, &QPushButton::clicked, &m_workbench, &PDFStatementWorkbenchModel::beginSaveProfile);
    // toggled() also fires when refreshSettings() sets the box, hence the same guard.
    connect(m_runningBalanceToggle, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_workbench.setHasRunningBalanceCol(on);
    });
    // The entry is looked up at the time of the click, so the button acts on whichever statement
    // is active then and does nothing when there is none. The three buttons below work alike.
    connect(flip, &QPushButton::clicked, this, [this] {
        if (const auto id = activeEntryId())
            m_workbench.flipEntrySigns(*id);
    });
    connect(addRow, &QPushButton::clicked, this, [this] {
        if (const auto id = activeEntryId())
            m_workbench.addBlankRow(*id);
    });
    connect(selectAll, &QPushButton::clicked, this, [this] {
        if (const auto id = activeEntryId())
            m_workbench.setAllRowsIncluded(*id, true);
    });
    connect(selectNone, &QPushButton::clicked, this, [this] {
        if (const auto id = activeEntryId())
            m_workbench.setAllRowsIncluded(*id, false);
    });
}

// Refills the picker only if its content differs, then selects the model's account. It must run
// with m_filling raised, since clear(), addItem() and setCurrentIndex() can all set off the
// picker's handler.
void StatementPane::fillAccountPicker() {
    QStringList labels{QStringLiteral("Select Account\u2026")};
    // Starts with an invalid variant for the placeholder, so that labels and ids stay the same
    // length and share their indexes: two open accounts give three of each.
    QVariantList ids{QVariant()};
    for (const ledra::Account& account : m_workbench.openAccounts()) {
        labels << PDFStatementWorkbenchModel::accountMenuLabel(account);
        ids << account.id;
    }
    // A new picker has no items while there is at least the placeholder label, so the first call
    // always fills it. When the counts differ the loop does not start, so it never reads beyond
    // either list.
    bool same = m_accountPicker->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i)
        same = m_accountPicker->itemText(i) == labels[i] && m_accountPicker->itemData(i) == ids[i];
    if (!same) {
        m_accountPicker->clear();
        for (int i = 0; i < labels.size(); ++i)
            m_accountPicker->addItem(labels[i], ids[i]);
    }
    const std::optional<ledra::Account> selected = m_workbench.selectedAccount();
    const int index = selected ? m_accountPicker->findData(selected->id) : 0;
    // findData() returns -1 for an account that is not among the open ones; max() turns that into
    // 0, the placeholder.
    m_accountPicker->setCurrentIndex(std::max(index, 0));
}

// Works like fillAccountPicker() and has the same need for m_filling.
void StatementPane::fillProfilePicker() {
    const auto& profiles = m_workbench.savedProfiles();
    // Without saved profiles the automatic choice would be the only one, so the picker is hidden,
    // though still filled.
    m_profilePicker->setVisible(!profiles.empty());
    QStringList labels{QStringLiteral("Auto Profile")};
    QVariantList ids{QVariant()};
    for (const ledra::PDFStatementProfile& profile : profiles) {
        labels << profile.name;
        ids << profile.id;
    }
    bool same = m_profilePicker->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i)
        same = m_profilePicker->itemText(i) == labels[i] && m_profilePicker->itemData(i) == ids[i];
    if (!same) {
        m_profilePicker->clear();
        for (int i = 0; i < labels.size(); ++i)
            m_profilePicker->addItem(labels[i], ids[i]);
    }
    const std::optional<QString>& selected = m_workbench.selectedProfileId();
    const int index = selected ? m_profilePicker->findData(*selected) : 0;
    // A selected id that is no longer among the profiles gives -1 and so shows "Auto Profile".
    m_profilePicker->setCurrentIndex(std::max(index, 0));
}

// Everything between raising and lowering m_filling is taken as not coming from the user. An early
// return in between would leave the flag up, and the pickers and the toggle would stop reaching
// the model.
void StatementPane::refreshSettings() {
    m_filling = true;
    fillAccountPicker();
    fillProfilePicker();
    const StatementAccountStyle style = m_workbench.accountStyle();
    // While the style is "auto" neither segment is on.
    m_bankStyleButton->setChecked(style == StatementAccountStyle::checkingOrSavings);
    m_cardStyleButton->setChecked(style == StatementAccountStyle::creditCard);
    // For a credit card the box is only hidden; its state is still set from the model on the next
    // line, so it is right when it shows again.
    m_runningBalanceToggle->setVisible(style != StatementAccountStyle::creditCard);
    showChecked(m_runningBalanceToggle, m_workbench.hasRunningBalanceCol());
    m_filling = false;
}

// Hands out a copy of the id and not the entry, so the caller's value does not depend on the entry
// staying in place while the model changes.
std::optional<QString> StatementPane::activeEntryId() const {
    const BatchStatementEntry* entry = m_workbench.activeEntry();
    return entry ? std::optional<QString>(entry->id) : std::nullopt;
}

// Points the rows model and the balance bar at the active entry and picks the page to show. It
// serves many signals, so it works out everything anew and does not rely on what changed.
void StatementPane::refreshEntry() {
    const BatchStatementEntry* entry = m_workbench.activeEntry();
    const std::optional<QString> entryId = entry ? std::optional<QString>(entry->id) : std::nullopt;
    // The rows model is only given an id that differs from its own, so a refresh for the same
    // statement does not set it again.
    if (m_rowsModel->entryId() != entryId)
        m_rowsModel->setEntryId(entryId);
    m_balanceBar->setEntryId(entryId);
    if (!entry) {
        // With no active entry the empty page appears with a blank title, as there is no file to
        // name.
        m_rowsStack->setCurrentWidget(m_noRows);
        showText(m_noRowsTitle, QString());
        return;
    }
    // The error is tested first: a statement that could not be read shows its reason and not the
    // advice for one without rows.
    if (entry->extractionError) {
        m_unreadable->setContent(QStringLiteral("Could Not Read PDF"), QStringLiteral("exclamationmark.triangle"),
                                 *entry->extractionError);
        m_rowsStack->setCurrentWidget(m_unreadable);
    } else if (!entry->extracted.rows.empty()) {
        m_rowsStack->setCurrentWidget(m_rowsView);
    } else {
        // The file was read but gave no rows. The name is included because several statements can
        // be loaded at once.
        showText(m_noRowsTitle, QStringLiteral("No transaction rows detected in ") + entry->fileName);
        m_rowsStack->setCurrentWidget(m_noRows);
    }
}

// The text is emptied along with hiding the banner, so no old message remains in it. A hidden
// banner takes no room in the layout, and the rows get its space.
void StatementPane::refreshError() {
    const std::optional<QString>& message = m_workbench.errorMessage();
    showText(m_errorText, message.value_or(QString()));
    m_errorBanner->setVisible(message.has_value());
}

} // namespace quillfen
