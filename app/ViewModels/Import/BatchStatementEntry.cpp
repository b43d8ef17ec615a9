/*
 * Answers what a batch entry shows and whether it needs attention, from its parsed rows, page
 * texts and two balance texts. balanceCheck is the common step: isBalanced and isFlagged both ask
 * it and treat a missing result in their own way. Nothing is cached, so an edited row or balance
 * text counts from the next call.
 */
#include "ViewModels/Import/BatchStatementEntry.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Values/MoneyAmount.h"

#include <QStringList>

#include <algorithm>

namespace quillfen {

int BatchStatementEntry::includedRowCount() const {
    return static_cast<int>(std::count_if(extracted.rows.begin(), extracted.rows.end(),
                                          [](const ledra::ExtractedStatementRow& row) { return row.isIncluded; }));
}

QString BatchStatementEntry::fullExtractedText() const {
    QStringList blocks;
    for (const ledra::StatementDocumentPage& page : pages) {
        QStringList lines(page.lines.begin(), page.lines.end());
        // arg fills the heading before the page's lines are appended, so a "%1" inside a
        // statement's text stays as it is.
        blocks << QStringLiteral("--- Page %1 ---\n").arg(page.pageIndex + 1) + lines.join(QLatin1Char('\n'));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

std::optional<ledra::StatementBalanceCheck> BatchStatementEntry::balanceCheck(bool isCreditCard) const {
    // Text that does not read as an amount counts as no text: the parser's balance stands in.
    return extracted.balanceCheck(isCreditCard, readTypedAmount(openingBalanceText),
                                  readTypedAmount(endingBalanceText));
}

bool BatchStatementEntry::isBalanced(bool isCreditCard) const {
    const std::optional<ledra::StatementBalanceCheck> check = balanceCheck(isCreditCard);
    // A missing result is not balanced here, and isFlagged does not flag it either, so such an
    // entry is neither.
    return check && check->isBalanced();
}

bool BatchStatementEntry::isFlagged(bool isCreditCard) const {
    // Tested first, since an entry without rows could still balance, say with 100.00 as both
    // opening and ending.
    if (extractionError || extracted.rows.empty()) return true;
    const std::optional<ledra::StatementBalanceCheck> check = balanceCheck(isCreditCard);
    return check && !check->isBalanced();
}

void PrintTo(const BatchStatementEntry& entry, std::ostream* out) {
    ledra::RecordPrinter(out, "BatchStatementEntry")
        .field("id", entry.id)
        .field("fileName", entry.fileName)
        .field("pages", static_cast<std::int64_t>(entry.pages.size()))
        .field("usedVisionOCR", entry.usedVisionOCR)
        .field("ocrPageCount", entry.ocrPageCount)
        .custom("extracted", [&](std::ostream* o) { PrintTo(entry.extracted, o); })
        .field("openingBalanceText", entry.openingBalanceText)
        .field("endingBalanceText", entry.endingBalanceText)
        .field("isIncluded", entry.isIncluded)
        .field("extractionError", entry.extractionError)
        .field("isStaged", entry.isStaged);
}

} // namespace quillfen
