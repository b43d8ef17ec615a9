#include "FuzzChecks.h"

#include "ImportExport/Documents/StockGrantDocumentParser.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

// The award-agreement reader takes any text: its counts and prices are never negative, its rows
// are positive and in date order with their dates' fields in range, the vesting length lies in
// its window, and it always proposes a name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Security known;
    known.id = QStringLiteral("S");
    known.symbol = QStringLiteral("ACME");
    known.name = text.left(30);
    const ParsedStockGrantDocument document =
        StockGrantDocumentParser::parse(text, QStringLiteral("award.pdf"), {known});
    fuzz::require(!document.totalShares.isNegative());
    fuzz::require(!document.strikePrice.isNegative());
    fuzz::require(!document.grantPrice || !document.grantPrice->isNegative());
    fuzz::require(document.vestingMonths >= 1 && document.vestingMonths <= 120);
    fuzz::require(!document.grantName.isEmpty());
    fuzz::require(document.extractedText.indexOf(u'\r') < 0);
    for (std::size_t i = 0; i < document.blocks.size(); ++i) {
        const ParsedVestingBlock& block = document.blocks[i];
        fuzz::require(block.shares.isPositive());
        fuzz::require(block.vestDate.month >= 1 && block.vestDate.month <= 12);
        fuzz::require(block.vestDate.day >= 1 && block.vestDate.day <= 31);
        fuzz::require(block.rawLine.size() <= 120);
        if (i > 0)
            fuzz::require(!(block.vestDate < document.blocks[i - 1].vestDate));
    }
    if (document.detectedSymbol)
        fuzz::require(*document.detectedSymbol == document.detectedSymbol->toUpper());
    return 0;
}
