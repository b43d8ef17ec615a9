#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <array>
#include <iosfwd>
#include <optional>

namespace quillfen {

// A place the main window can show: one account's screen, or one of the fixed screens. Only the
// account case carries a value (the account id). Stored as text: the case name, or "account:" and
// the id; text that names no destination reads as home, so a stale preference never strands the
// user on nothing.
class SidebarDestination {
public:
    enum class Kind {
        account,
        home,
        accountsOverview,
        statementsToRead,
        billsAndDeposits,
        cashFlowForecast,
        investments,
        budgets,
        loansAndDebt,
        expenseReports,
        taxHub,
        reports,
        lifetimePlanner,
        categories,
    };

    // Every destination without a value, in declaration order.
    [[nodiscard]] static constexpr std::array<Kind, 13> fixedKinds() {
        return {Kind::home,           Kind::accountsOverview, Kind::statementsToRead, Kind::billsAndDeposits,
                Kind::cashFlowForecast, Kind::investments,    Kind::budgets,          Kind::loansAndDebt,
                Kind::expenseReports, Kind::taxHub,           Kind::reports,          Kind::lifetimePlanner,
                Kind::categories};
    }

    // One of the fixed destinations; Kind::account needs an id and goes through account().
    explicit SidebarDestination(Kind kind);
    [[nodiscard]] static SidebarDestination account(QString accountId);
    [[nodiscard]] static SidebarDestination home() { return SidebarDestination(Kind::home); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isAccount() const { return m_kind == Kind::account; }
    // The account id of account(id); none for the fixed destinations.
    [[nodiscard]] std::optional<QString> accountId() const;

    [[nodiscard]] QString rawValue() const;
    [[nodiscard]] static SidebarDestination fromRawValue(QStringView text);

    // The sidebar label of a fixed destination; none for an account, which shows its own name.
    [[nodiscard]] std::optional<QString> label() const;
    [[nodiscard]] static QString label(Kind fixedKind);

    bool operator==(const SidebarDestination&) const = default;

private:
    SidebarDestination(Kind kind, QString accountId);

    Kind m_kind;
    QString m_accountId;
};

[[nodiscard]] size_t qHash(const SidebarDestination& destination, size_t seed = 0);
void PrintTo(const SidebarDestination& destination, std::ostream* os);

} // namespace quillfen

Q_DECLARE_METATYPE(quillfen::SidebarDestination)
