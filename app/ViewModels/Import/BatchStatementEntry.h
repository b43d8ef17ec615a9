#pragma once

#include "Models/Import/ExtractedPDFStatement.h"
#include "Models/Import/StatementBalanceCheck.h"
#include "Models/Import/StatementDocumentPage.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace quillfen {

// One file of a PDF statement workbench batch: what was read from it, the statement parsed from
// that text, and the user's corrections (balance texts, row edits, inclusion). Only the page texts
// and the two recognition facts of the extraction are kept, so a batch of fifty statements stays
// small; the preview is opened again from fileURL when the entry is shown.
struct BatchStatementEntry {
    // A fresh upper-case UUID; rows, selection and every edit address the entry by it.
    QString id;
    QUrl fileURL;
    // The last path component of fileURL, shown in the header and the sidebar.
    QString fileName;
    // Empty when the file could not be read.
    std::vector<ledra::StatementDocumentPage> pages;
    // At least one page was read by Tesseract OCR.
    bool usedVisionOCR = false;
    std::int64_t ocrPageCount = 0;
    // The statement read from `pages`; the empty statement until the batch is parsed.
    ledra::ExtractedPDFStatement extracted;
    // The balances as the user sees and types them; parsing the batch refills both.
    QString openingBalanceText;
    QString endingBalanceText;
    // The statement takes part in staging; a file that could not be read starts excluded.
    bool isIncluded = true;
    // The extractor's sentence when the file could not be read.
    std::optional<QString> extractionError;
    // Set once a staging run of this batch wrote the statement to the review queue (and archived
    // its file when asked): a later run after a failure goes on with the others and never stages
    // or attaches this one again.
    bool isStaged = false;

    // Rows of `extracted` that are included.
    [[nodiscard]] int includedRowCount() const;
    // "--- Page N ---" (N counted from 1), a line feed and the page's lines joined by line feeds,
    // for every page; pages separated by a blank line. Empty without pages.
    [[nodiscard]] QString fullExtractedText() const;
    // Opening plus included rows against ending, each balance taken from its text when that reads
    // as an amount, else from the statement. None when a balance is missing.
    [[nodiscard]] std::optional<ledra::StatementBalanceCheck> balanceCheck(bool isCreditCard) const;
    // A check exists and its difference is exactly zero.
    [[nodiscard]] bool isBalanced(bool isCreditCard) const;
    // Needs attention: unreadable, no rows, or a check that does not balance. A statement whose
    // check has no result (a balance missing) is not flagged for that alone.
    [[nodiscard]] bool isFlagged(bool isCreditCard) const;
    // Included with at least one included row: what a staging run takes.
    [[nodiscard]] bool isStageable() const { return isIncluded && includedRowCount() > 0; }

    bool operator==(const BatchStatementEntry&) const = default;
};

void PrintTo(const BatchStatementEntry& entry, std::ostream* out);

} // namespace quillfen
