/*
 * Turns the account summaries held by AppState into a two-level tree, with account groups on top
 * and accounts beneath, and answers Qt's item-view queries from it. Whenever the summaries change,
 * the sections, their totals and the net worth text are worked out again inside one model reset,
 * so a view never reads a half-built tree. Indexes carry the section in their internal id, and
 * that id decides whether a query is answered for a heading or for an account. User actions don't
 * touch the tree: they go to AppState or the vault, and the rows change only when new summaries
 * are announced.
 */
#include "ViewModels/Ledger/AccountsOverviewModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Models/Ledger/AccountType.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Models/Values/FixedDecimalText.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <stdexcept>

namespace quillfen {

namespace {

using ledra::AccountSummary;
using ledra::MoneyAmount;
using Column = AccountsOverviewModel::Column;

// Fixed RGB values, so these colours stay the same under any widget palette or theme.
const QColor kOrange(0xE0, 0x7B, 0x00);
const QColor kGreen(0x2E, 0x8B, 0x3E);
const QColor kRed(0xD0, 0x21, 0x21);
const QColor kSecondary(0x80, 0x80, 0x80);

} // namespace

// Has the signature GoogleTest looks for when it prints a value in a failed assertion. Accounts
// appear by name only, so two sections that differ in another field can print alike.
void PrintTo(const AccountsOverviewModel::Section& section, std::ostream* out) {
    *out << "Section{" << ledra::caseName(section.group).toStdString() << ":";
    for (const AccountSummary& summary : section.items)
        *out << " " << summary.account.name.toStdString();
    *out << "}";
}

// The signal only announces later changes, so the constructor also rebuilds once to pick up
// summaries AppState already holds. The closed-accounts signal is passed straight on and doesn't
// rebuild.
AccountsOverviewModel::AccountsOverviewModel(AppState& state, ledra::LedraVault& vault, QObject* parent)
    : QAbstractItemModel(parent), m_state(state), m_vault(vault) {
    connect(&m_state, &AppState::accountSummariesChanged, this, &AccountsOverviewModel::rebuild);
    connect(&m_state, &AppState::includeClosedAccountsChanged, this,
            &AccountsOverviewModel::includeClosedAccountsChanged);
    rebuild();
}

// Walks the groups on the outside and the summaries on the inside, so group order comes from
// allAccountGroups() while accounts keep their incoming order within a group. The summaries are
// copied, which lets the sections outlive the vector passed in.
std::vector<AccountsOverviewModel::Section> AccountsOverviewModel::grouped(const std::vector<AccountSummary>& summaries) {
    std::vector<Section> sections;
    for (ledra::AccountGroup group : ledra::allAccountGroups()) {
        Section section{.group = group, .items = {}};
        std::copy_if(summaries.begin(), summaries.end(), std::back_inserter(section.items),
                     [&](const AccountSummary& summary) { return ledra::group(summary.account.type) == group; });
        if (!section.items.empty()) sections.push_back(std::move(section));
    }
    return sections;
}

// Missing fields add no part to the list, so the join leaves no stray separator: without an
// institution the text goes straight from the kind to the masked digits.
QString AccountsOverviewModel::detailsText(const ledra::Account& account) {
    QStringList parts{ledra::displayName(account.type)};
    if (account.institutionName) parts << QStringLiteral("\u2022 ") + *account.institutionName;
    if (account.accountNumberLast4) parts << QStringLiteral("\u2022\u2022\u2022\u2022 ") + *account.accountNumberLast4;
    return parts.join(QStringLiteral("  "));
}

// A rate still stored on an account whose type has no rate field is not shown.
std::optional<QString> AccountsOverviewModel::interestText(const ledra::Account& account) {
    if (!account.interestRate || !ledra::supportsInterestRate(account.type)) return std::nullopt;
    return QStringLiteral("\u2022 ") + shownDecimal(*account.interestRate, 2) + QStringLiteral("% ") +
           ledra::interestRateShortSuffix(account.type);
}

QString AccountsOverviewModel::badgesText(const ledra::Account& account) {
    QStringList badges;
    if (account.isClosed) badges << QStringLiteral("Closed");
    if (account.isFavorite) badges << QStringLiteral("\u2605");
    return badges.join(QLatin1Char(' '));
}

bool AccountsOverviewModel::includeClosedAccounts() const {
    return m_state.includeClosedAccounts();
}

// m_sections, m_totals and m_totalTexts are parallel vectors: entry i of each belongs to section
// i, so all three must be refilled together between beginResetModel() and endResetModel().
void AccountsOverviewModel::rebuild() {
    beginResetModel();
    m_sections = grouped(m_state.accountSummaries());
    m_totals.clear();
    m_totalTexts.clear();
    std::optional<QString> overflow;
    for (const Section& section : m_sections) {
        std::optional<MoneyAmount> total = MoneyAmount();
        try {
            for (const AccountSummary& summary : section.items)
                *total += summary.currentBalance;
        } catch (const std::overflow_error& error) {
            // Drops the partial sum, so the heading shows a dash instead of a figure that covers
            // only some accounts. The other sections are still totalled.
            total.reset();
            overflow = errorDescription(error);
        }
        m_totals.push_back(total);
        m_totalTexts.push_back(total ? total->formatted(QStringLiteral("USD")) : QStringLiteral("\u2014"));
    }
    std::optional<MoneyAmount> netWorth = MoneyAmount();
    try {
        // One missing total makes the net worth missing too, and it stays so for the remaining
        // sections. With totals of 100, none and 50 the result is none, not 150.
        for (const std::optional<MoneyAmount>& total : m_totals)
            netWorth = netWorth && total ? std::optional(*netWorth + *total) : std::nullopt;
    } catch (const std::overflow_error& error) {
        netWorth.reset();
        overflow = errorDescription(error);
    }
    m_netWorthText = netWorth ? netWorth->formatted(QStringLiteral("USD")) : QStringLiteral("\u2014");
    endResetModel();
    // Raised only after the reset has ended, so whoever reacts to the message finds a complete
    // model. If several sums overflow, the last one's text is reported.
    if (overflow) m_state.setErrorMessage(overflow);
}

QVariant AccountsOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (static_cast<Column>(section)) {
    case Column::name: return QStringLiteral("Account");
    case Column::details: return QStringLiteral("Details");
    case Column::rate: return QStringLiteral("Rate");
    case Column::balance: return QStringLiteral("Balance");
    case Column::reconciled: return QStringLiteral("Reconciled");
    // The badges and actions columns have no heading text.
    default: return QString();
    }
}

// Searches AppState's current summaries, not the tree. The result is a copy, so it stays usable if
// an action causes the list to be replaced.
std::optional<AccountSummary> AccountsOverviewModel::summaryWithId(const QString& accountId) const {
    for (const AccountSummary& summary : m_state.accountSummaries())
        if (summary.id() == accountId) return summary;
    return std::nullopt;
}

// An index is trusted to come from this model since its last reset; its row and section are not
// checked against the vectors again.
std::optional<AccountSummary> AccountsOverviewModel::summaryAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kSectionId) return std::nullopt;
    return m_sections[index.internalId()].items[static_cast<size_t>(index.row())];
}

// MARK: Actions

void AccountsOverviewModel::openRegister(const QString& accountId) {
    m_state.setSelection(SidebarDestination::account(accountId));
}

void AccountsOverviewModel::reconcile(const QString& accountId) {
    m_state.setSelection(SidebarDestination::account(accountId));
    m_state.requestSheet(AppSheet::reconciliation);
}

// An id that is no longer among the summaries opens no sheet.
void AccountsOverviewModel::editAccount(const QString& accountId) {
    if (summaryWithId(accountId)) m_state.requestSheet(AppSheet::editAccount, SheetPayload::forAccount(accountId));
}

// The new state is the opposite of the flag in the current summary, and an unknown id does
// nothing. Errors thrown by the vault end here as a message, so none reaches the caller.
void AccountsOverviewModel::toggleClosed(const QString& accountId) {
    const auto summary = summaryWithId(accountId);
    if (!summary) return;
    try {
        m_vault.accounts().setClosed(accountId, !summary->account.isClosed);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

void AccountsOverviewModel::newAccount() {
    m_state.requestSheet(AppSheet::newAccount);
}

void AccountsOverviewModel::toggleShowClosed() {
    // The flag must be inverted before the observations restart, since the restart is what makes
    // them follow the new value.
    m_state.setIncludeClosedAccounts(!m_state.includeClosedAccounts());
    m_state.startObservations();
}

// MARK: Model

QModelIndex AccountsOverviewModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= static_cast<int>(Column::ColumnCount)) return {};
    if (!parent.isValid()) {
        if (row >= static_cast<int>(m_sections.size())) return {};
        return createIndex(row, column, kSectionId);
    }
    // Only column 0 of a section has children, as Qt's tree models expect; account rows have none.
    if (parent.internalId() != kSectionId || parent.column() != 0) return {};
    const size_t section = static_cast<size_t>(parent.row());
    if (section >= m_sections.size() || row >= static_cast<int>(m_sections[section].items.size())) return {};
    // The third account of the second section gets row 2 and internal id 1. parent() turns that id
    // back into row 1, column 0 with kSectionId.
    return createIndex(row, column, static_cast<quintptr>(section));
}

QModelIndex AccountsOverviewModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kSectionId) return {};
    return createIndex(static_cast<int>(child.internalId()), 0, kSectionId);
}

int AccountsOverviewModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(m_sections.size());
    if (parent.internalId() != kSectionId || parent.column() != 0) return 0;
    return static_cast<int>(m_sections[static_cast<size_t>(parent.row())].items.size());
}

int AccountsOverviewModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(Column::ColumnCount);
}

Qt::ItemFlags AccountsOverviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Sections can't be selected, so a view's selection holds account rows only.
    if (index.internalId() == kSectionId) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant AccountsOverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<Column>(index.column());
    if (index.internalId() == kSectionId) return sectionData(index.row(), column, role);
    return accountData(m_sections[index.internalId()].items[static_cast<size_t>(index.row())], column, role);
}

QVariant AccountsOverviewModel::sectionData(int row, Column column, int role) const {
    const size_t section = static_cast<size_t>(row);
    switch (role) {
    case Qt::DisplayRole:
        if (column == Column::name) return ledra::displayName(m_sections[section].group);
        if (column == Column::balance) return m_totalTexts[section];
        return {};
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        if (column == Column::balance) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case RawBalanceRole:
        // A section whose total overflowed gives an invalid variant, which keeps it distinct from
        // a true total of zero.
        if (column == Column::balance && m_totals[section])
            return QVariant::fromValue<qlonglong>(m_totals[section]->rawValue());
        return {};
    default: return {};
    }
}

QVariant AccountsOverviewModel::accountData(const AccountSummary& summary, Column column, int role) const {
    const ledra::Account& account = summary.account;
    switch (role) {
    case AccountIdRole: return account.id;
    case IsClosedRole: return account.isClosed;
    // Answered for whichever column is asked, unlike a section, which gives its raw total in the
    // balance column only.
    case RawBalanceRole: return QVariant::fromValue<qlonglong>(summary.currentBalance.rawValue());
    case Qt::DisplayRole:
        switch (column) {
        case Column::name: return account.name;
        case Column::badges: return badgesText(account);
        case Column::details: return detailsText(account);
        case Column::rate: return interestText(account).value_or(QString());
        case Column::balance: return summary.currentBalance.formatted(account.currencyCode);
        case Column::reconciled:
            return QStringLiteral("Reconciled: ") + summary.reconciledBalance.formatted(account.currencyCode);
        case Column::actions: return QStringLiteral("\u22EF");
        case Column::ColumnCount: break;
        }
        return {};
    case Qt::ToolTipRole:
        if (column == Column::actions) return QStringLiteral("Actions");
        return {};
    case Qt::ForegroundRole:
        switch (column) {
        case Column::badges:
            // A closed favourite is grey, star included; amber is kept for open favourites.
            if (account.isFavorite && !account.isClosed) return QBrush(QColor(0xE6, 0xB4, 0x00));
            return QBrush(kSecondary);
        case Column::details:
        case Column::reconciled:
        case Column::actions: return QBrush(kSecondary);
        // The same rate is coloured by what it means to the owner: orange where it is a cost on a
        // liability, green where it is earned.
        case Column::rate: return QBrush(ledra::isLiability(account.type) ? kOrange : kGreen);
        case Column::balance:
            if (summary.currentBalance.isNegative()) return QBrush(kRed);
            // An invalid variant leaves the view's default text colour, so zero and positive
            // balances look like ordinary text.
            return {};
        case Column::name:
            if (account.isClosed) return QBrush(kSecondary);
            return {};
        case Column::ColumnCount: break;
        }
        return {};
    case Qt::FontRole:
        if (column == Column::name || column == Column::balance) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (column == Column::balance || column == Column::reconciled)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

} // namespace quillfen
