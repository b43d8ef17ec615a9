#pragma once

#include "Models/Equity/StockAwardType.h"
#include "Models/Equity/VestingTrancheStatus.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One dated row of an award agreement's vesting schedule.
struct ParsedVestingBlock {
    QString id{}; // fresh on every parse
    LocalDate vestDate{};
    ShareQuantity shares{}; // always positive
    VestingTrancheStatus status = VestingTrancheStatus::unvested;
    QString rawLine{}; // the row's text, trimmed

    bool operator==(const ParsedVestingBlock&) const = default;
};

// The grant an award agreement proposes, for the reviewer to check before it is saved. Dates are
// as written (a 30 February stays); the grant import clamps them.
struct ParsedStockGrantDocument {
    QString id{};
    QString fileName{};
    QString grantName{};
    QString employerName{}; // empty when none was found
    std::optional<QString> planName{};
    std::optional<QString> grantCode{};
    std::optional<QString> recipientName{};
    StockAwardType awardType = StockAwardType::rsu;
    std::optional<QString> detectedSymbol{};
    std::optional<LocalDate> grantDate{};
    std::optional<LocalDate> acknowledgeDate{};
    ShareQuantity totalShares{};              // never negative
    MoneyAmount strikePrice{};                // zero when none; never negative
    std::optional<MoneyAmount> grantPrice{};  // never negative
    std::int64_t vestingMonths = 36;          // 1 to 120
    std::vector<ParsedVestingBlock> blocks{}; // ascending vest date
    std::vector<QString> warnings{};
    QString extractedText{}; // every line ending as "\n"

    // The record from its field values with the share count and prices made non-negative
    // (saturating) and the vesting months at least 1.
    [[nodiscard]] static ParsedStockGrantDocument
    make(QString id, QString fileName, QString grantName, QString employerName, std::optional<QString> planName,
         std::optional<QString> grantCode, std::optional<QString> recipientName, StockAwardType awardType,
         std::optional<QString> detectedSymbol, std::optional<LocalDate> grantDate,
         std::optional<LocalDate> acknowledgeDate, ShareQuantity totalShares, MoneyAmount strikePrice,
         std::optional<MoneyAmount> grantPrice, std::int64_t vestingMonths, std::vector<ParsedVestingBlock> blocks,
         std::vector<QString> warnings, QString extractedText);

    // The blocks' shares added up; none when the sum leaves the share count's range.
    [[nodiscard]] std::optional<ShareQuantity> blocksShareSum() const;
    // At least one block, a total above zero, and the blocks summing to it exactly.
    [[nodiscard]] bool blocksMatchTotal() const;

    bool operator==(const ParsedStockGrantDocument&) const = default;
};

// Hashes over every field, agreeing with ==.
[[nodiscard]] std::size_t qHash(const ParsedVestingBlock& block, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const ParsedStockGrantDocument& document, std::size_t seed = 0) noexcept;

void PrintTo(const ParsedVestingBlock& block, std::ostream* out);
void PrintTo(const ParsedStockGrantDocument& document, std::ostream* out);

} // namespace ledra
