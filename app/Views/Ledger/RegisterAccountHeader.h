#pragma once

#include "Models/Ledger/AccountSummary.h"

#include <QWidget>

class QLabel;

namespace quillfen {

class BalancePill;

// The strip at the top of a register: the account type's sign, the name with its "Closed" badge,
// the one-line description (type, institution, last four digits, rate) and the reconciled,
// cleared and current balances. It keeps no state beyond the summary it was last given.
class RegisterAccountHeader : public QWidget {
    Q_OBJECT

public:
    explicit RegisterAccountHeader(QWidget* parent = nullptr);

    void setAccountSummary(const ledra::AccountSummary& summary);

    // "%.2f%% <suffix>", produced locale-independently with C rounding: 4.25 on savings is
    // "4.25% APY". None when the type carries no rate or none is stored.
    [[nodiscard]] static std::optional<QString> rateText(const ledra::Account& account);

private:
    QLabel* m_typeIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_closedBadge = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_rateText = nullptr;
    BalancePill* m_reconciled = nullptr;
    BalancePill* m_cleared = nullptr;
    BalancePill* m_current = nullptr;
};

} // namespace quillfen
