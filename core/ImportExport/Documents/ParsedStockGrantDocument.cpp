/*
 * Builds a stock grant record from the values read out of a document, checks its vesting blocks
 * against the share total, and hashes and prints it. The factory settles signs and the vesting
 * length but does not compare blocks with the total; that is left to the match check, which relies
 * on the overflow-aware sum. The hash and print functions are free functions that read the
 * finished record.
 */
#include "ImportExport/Documents/ParsedStockGrantDocument.h"

#include "Models/Records/RecordPrinter.h"

#include <QHashFunctions>

#include <algorithm>
#include <stdexcept>

namespace ledra {

// Shares and prices are stored as magnitudes and the vesting length is at least 1, so 0 or -12
// months becomes 1. The blocks are taken as they come, signs included.
ParsedStockGrantDocument ParsedStockGrantDocument::make(
    QString id, QString fileName, QString grantName, QString employerName, std::optional<QString> planName,
    std::optional<QString> grantCode, std::optional<QString> recipientName, StockAwardType awardType,
    std::optional<QString> detectedSymbol, std::optional<LocalDate> grantDate, std::optional<LocalDate> acknowledgeDate,
    ShareQuantity totalShares, MoneyAmount strikePrice, std::optional<MoneyAmount> grantPrice,
    std::int64_t vestingMonths, std::vector<ParsedVestingBlock> blocks, std::vector<QString> warnings,
    QString extractedText) {
    // Designated initializers must follow the order in which the struct declares its fields.
    return ParsedStockGrantDocument{
        .id = std::move(id),
        .fileName = std::move(fileName),
        .grantName = std::move(grantName),
        .employerName = std::move(employerName),
        .planName = std::move(planName),
        .grantCode = std::move(grantCode),
        .recipientName = std::move(recipientName),
        .awardType = awardType,
        .detectedSymbol = std::move(detectedSymbol),
        .grantDate = grantDate,
        .acknowledgeDate = acknowledgeDate,
        .totalShares = totalShares.magnitude(),
        .strikePrice = strikePrice.magnitude(),
        .grantPrice = grantPrice ? std::optional<MoneyAmount>(grantPrice->magnitude()) : std::nullopt,
        .vestingMonths = std::max<std::int64_t>(vestingMonths, 1),
        .blocks = std::move(blocks),
        .warnings = std::move(warnings),
        .extractedText = std::move(extractedText),
    };
}

// Empty when the addition overflows, which is distinct from the default quantity returned for a
// grant without blocks.
std::optional<ShareQuantity> ParsedStockGrantDocument::blocksShareSum() const {
    ShareQuantity sum;
    try {
        for (const ParsedVestingBlock& block : blocks)
            sum += block.shares;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    return sum;
}

// The comparison is exact, without a tolerance: blocks of 25, 25 and 50 match a total of 100, but
// not 101. No blocks, a total that is not positive or an overflowing sum all count as no match.
bool ParsedStockGrantDocument::blocksMatchTotal() const {
    const std::optional<ShareQuantity> sum = blocksShareSum();
    return !blocks.empty() && totalShares.isPositive() && sum && *sum == totalShares;
}

namespace {

// The leading flag sets an empty value apart from a present one that is blank or zero.
template <typename T> std::size_t hashOptional(const std::optional<T>& value, std::size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

std::size_t qHash(const ParsedVestingBlock& b, std::size_t seed) noexcept {
    return qHashMulti(seed, b.id, b.vestDate, b.shares, static_cast<int>(b.status), b.rawLine);
}

// Each step feeds its result in as the next seed, so the order of blocks and warnings matters. A
// field may be hashed only if equality compares it too, or equal records could land in different
// buckets.
std::size_t qHash(const ParsedStockGrantDocument& d, std::size_t seed) noexcept {
    seed = qHashMulti(seed, d.id, d.fileName, d.grantName, d.employerName, static_cast<int>(d.awardType), d.totalShares,
                      d.strikePrice, d.vestingMonths, d.extractedText);
    for (const std::optional<QString>* text : {&d.planName, &d.grantCode, &d.recipientName, &d.detectedSymbol})
        seed = hashOptional(*text, seed);
    seed = hashOptional(d.grantDate, seed);
    seed = hashOptional(d.acknowledgeDate, seed);
    seed = hashOptional(d.grantPrice, seed);
    for (const ParsedVestingBlock& block : d.blocks)
        seed = qHash(block, seed);
    for (const QString& warning : d.warnings)
        seed = qHashMulti(seed, warning);
    // The counts mark how many entries each list gave to the chain.
    return qHashMulti(seed, d.blocks.size(), d.warnings.size());
}

// GoogleTest finds this overload by argument-dependent lookup when it reports a value.
void PrintTo(const ParsedVestingBlock& block, std::ostream* out) {
    RecordPrinter(out, "ParsedVestingBlock")
        .field("vestDate", block.vestDate)
        .field("shares", block.shares)
        .field("status", caseName(block.status))
        .field("rawLine", block.rawLine);
}

// Blocks and warnings appear as counts only, and the id, file name and extracted text are left
// out, so records that differ just there print alike.
void PrintTo(const ParsedStockGrantDocument& d, std::ostream* out) {
    RecordPrinter(out, "ParsedStockGrantDocument")
        .field("grantName", d.grantName)
        .field("employerName", d.employerName)
        .field("planName", d.planName)
        .field("grantCode", d.grantCode)
        .field("recipientName", d.recipientName)
        .field("awardType", caseName(d.awardType))
        .field("detectedSymbol", d.detectedSymbol)
        .field("grantDate", d.grantDate)
        .field("acknowledgeDate", d.acknowledgeDate)
        .field("totalShares", d.totalShares)
        .field("strikePrice", d.strikePrice)
        .field("grantPrice", d.grantPrice)
        .field("vestingMonths", d.vestingMonths)
        .field("blocks", static_cast<std::int64_t>(d.blocks.size()))
        .field("warnings", static_cast<std::int64_t>(d.warnings.size()));
}

} // namespace ledra
