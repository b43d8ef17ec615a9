#pragma once

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// The user's decision for one vendor proposal, handed from the auto-categorise screen to the
// import service's apply. Not stored.
struct VendorCategorizationAssignment {
    // The vendor name to write as payee (with cleanPayeeNames) and to remember.
    QString vendorDisplayName{};
    // The pattern of the payee clean-up rule the apply may save for the vendor.
    QString matchPattern{};
    std::vector<QString> transactionIds{};
    std::optional<QString> categoryId{};
    // Turn the transactions into transfers instead of categorising them.
    bool markAsTransfer = false;
    // Also overwrite each transaction's payee with vendorDisplayName.
    bool cleanPayeeNames = false;

    bool operator==(const VendorCategorizationAssignment&) const = default;
};

[[nodiscard]] std::size_t qHash(const VendorCategorizationAssignment& assignment, std::size_t seed = 0) noexcept;

void PrintTo(const VendorCategorizationAssignment& assignment, std::ostream* out);

} // namespace ledra
