#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// What a vault-wide search hit points at. Stored and encoded as the case name.
enum class GlobalSearchResultKind {
    transaction,
    account,
    recurringBill,
    security,
    attachment,
};

[[nodiscard]] constexpr std::array<GlobalSearchResultKind, 5> allGlobalSearchResultKinds() {
    return {GlobalSearchResultKind::transaction, GlobalSearchResultKind::account, GlobalSearchResultKind::recurringBill,
            GlobalSearchResultKind::security, GlobalSearchResultKind::attachment};
}

[[nodiscard]] QString caseName(GlobalSearchResultKind value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<GlobalSearchResultKind> parseGlobalSearchResultKind(QStringView text);
[[nodiscard]] QString displayName(GlobalSearchResultKind value);
// The name of the symbol image shown beside hits of the kind.
[[nodiscard]] QString systemImage(GlobalSearchResultKind value);

void PrintTo(GlobalSearchResultKind value, std::ostream* out);

} // namespace ledra
