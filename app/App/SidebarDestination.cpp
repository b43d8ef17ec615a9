/*
 * Converts sidebar destinations to and from their stored text, and supplies their labels, hash and
 * printed form. A destination is a kind plus an id that is exposed for the account kind only.
 * rawValue() writes the case name, or a prefix and the id for an account; fromRawValue() reverses
 * this and falls back to home for text it does not recognise. Both directions take the names from
 * caseName(), so they cannot drift apart.
 */
#include "App/SidebarDestination.h"

#include <QHashFunctions>

#include <ostream>

namespace quillfen {

namespace {

// The colon keeps account texts apart from the fixed names, none of which contains one.
constexpr QLatin1StringView kAccountPrefix("account:");

// The stored text of each fixed destination is its case name.
QLatin1StringView caseName(SidebarDestination::Kind kind) {
    using Kind = SidebarDestination::Kind;
    // These texts are the stored form: after renaming one, text saved under the old name reads
    // back as home.
    switch (kind) {
    case Kind::account: return QLatin1StringView("account");
    case Kind::home: return QLatin1StringView("home");
    case Kind::accountsOverview: return QLatin1StringView("accountsOverview");
    case Kind::statementsToRead: return QLatin1StringView("statementsToRead");
    case Kind::billsAndDeposits: return QLatin1StringView("billsAndDeposits");
    case Kind::cashFlowForecast: return QLatin1StringView("cashFlowForecast");
    case Kind::investments: return QLatin1StringView("investments");
    case Kind::budgets: return QLatin1StringView("budgets");
    case Kind::loansAndDebt: return QLatin1StringView("loansAndDebt");
    case Kind::expenseReports: return QLatin1StringView("expenseReports");
    case Kind::taxHub: return QLatin1StringView("taxHub");
    case Kind::reports: return QLatin1StringView("reports");
    case Kind::lifetimePlanner: return QLatin1StringView("lifetimePlanner");
    case Kind::categories: return QLatin1StringView("categories");
    }
    return QLatin1StringView("home");
}

} // namespace

SidebarDestination::SidebarDestination(Kind kind) : m_kind(kind) {
    Q_ASSERT_X(kind != Kind::account, "SidebarDestination", "an account destination needs its id");
    // Release builds usually compile the assertion out; this line then still keeps an account kind
    // without an id from arising here.
    if (kind == Kind::account) m_kind = Kind::home;
}

SidebarDestination::SidebarDestination(Kind kind, QString accountId) : m_kind(kind), m_accountId(std::move(accountId)) {}

SidebarDestination SidebarDestination::account(QString accountId) {
    return SidebarDestination(Kind::account, std::move(accountId));
}

std::optional<QString> SidebarDestination::accountId() const {
    if (m_kind != Kind::account) return std::nullopt;
    return m_accountId;
}

QString SidebarDestination::rawValue() const {
    if (m_kind == Kind::account) return kAccountPrefix + m_accountId;
    return caseName(m_kind);
}

SidebarDestination SidebarDestination::fromRawValue(QStringView text) {
    if (text.startsWith(kAccountPrefix)) {
        // "account:42" yields the account with id "42". Trimming serves the emptiness test only;
        // the id itself keeps its spaces.
        const QStringView id = text.mid(kAccountPrefix.size());
        // An account without an id names nothing that could be shown.
        if (id.trimmed().isEmpty()) return home();
        return account(id.toString());
    }
    // The comparison is case-sensitive, so "Budgets" does not match "budgets" and ends up as home.
    for (const Kind kind : fixedKinds())
        if (text == caseName(kind)) return SidebarDestination(kind);
    return home();
}

std::optional<QString> SidebarDestination::label() const {
    if (m_kind == Kind::account) return std::nullopt;
    return label(m_kind);
}

QString SidebarDestination::label(Kind fixedKind) {
    switch (fixedKind) {
    // Leaves the switch for the assertion below; where assertions are off, the caller gets the
    // generic "Account".
    case Kind::account: break;
    case Kind::home: return QStringLiteral("Home");
    case Kind::accountsOverview: return QStringLiteral("All Accounts");
    case Kind::statementsToRead: return QStringLiteral("Statements to Read");
    case Kind::billsAndDeposits: return QStringLiteral("Bills & Deposits");
    case Kind::cashFlowForecast: return QStringLiteral("Cash Flow Forecast");
    case Kind::investments: return QStringLiteral("Investments");
    case Kind::budgets: return QStringLiteral("Budget");
    case Kind::loansAndDebt: return QStringLiteral("Loans & Debt");
    case Kind::expenseReports: return QStringLiteral("Expense Reports");
    case Kind::taxHub: return QStringLiteral("Tax Hub");
    case Kind::reports: return QStringLiteral("Reports");
    case Kind::lifetimePlanner: return QStringLiteral("Planners & Calculators");
    case Kind::categories: return QStringLiteral("Categories & Tags");
    }
    Q_ASSERT_X(false, "SidebarDestination::label", "an account shows its own name");
    return QStringLiteral("Account");
}

size_t qHash(const SidebarDestination& destination, size_t seed) {
    // Fixed destinations hash with an empty id, so only their kind tells them apart.
    return qHashMulti(seed, static_cast<int>(destination.kind()), destination.accountId().value_or(QString()));
}

void PrintTo(const SidebarDestination& destination, std::ostream* os) {
    *os << destination.rawValue().toStdString();
}

} // namespace quillfen
