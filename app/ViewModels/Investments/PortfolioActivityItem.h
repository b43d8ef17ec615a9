#pragma once

#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Values/LocalDate.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quillfen {

// One row of the investments screen's merged activity: an investment trade or a cash entry of an
// account's register. Ids carry the source ("inv_" or "cash_" and the record's id), so a trade and
// a ledger line with the same id stay apart.
struct PortfolioActivityItem {
    std::variant<ledra::InvestmentTransaction, ledra::RegisterEntry> record;

    [[nodiscard]] static PortfolioActivityItem investment(ledra::InvestmentTransaction transaction) {
        return {std::move(transaction)};
    }
    [[nodiscard]] static PortfolioActivityItem cashLedger(ledra::RegisterEntry entry) { return {std::move(entry)}; }

    [[nodiscard]] QString id() const;
    [[nodiscard]] ledra::LocalDate date() const;
    [[nodiscard]] QDateTime createdAt() const;
    [[nodiscard]] const ledra::InvestmentTransaction* investmentTransaction() const {
        return std::get_if<ledra::InvestmentTransaction>(&record);
    }
    [[nodiscard]] const ledra::RegisterEntry* cashEntry() const { return std::get_if<ledra::RegisterEntry>(&record); }
};

namespace PortfolioActivity {

// The trades in the service's order, then the non-void cash entries account after account, sorted
// newest date first, then latest creation first; equal items keep that order.
[[nodiscard]] std::vector<PortfolioActivityItem> assemble(std::vector<ledra::InvestmentTransaction> trades,
                                                          std::vector<std::vector<ledra::RegisterEntry>> cashByAccount);
// The smallest date, none for an empty list.
[[nodiscard]] std::optional<ledra::LocalDate> earliestDate(const std::vector<PortfolioActivityItem>& items);

} // namespace PortfolioActivity

} // namespace quillfen
