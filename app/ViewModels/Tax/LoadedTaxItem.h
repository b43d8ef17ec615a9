#pragma once

#include "ImportExport/Documents/ParsedTaxDocument.h"
#include "ViewModels/Tax/TaxFormBoxTexts.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class QPdfDocument;

namespace quillfen {

// One file the tax form workbench has read: the document for the preview, what the parser found,
// and the texts the user checks and corrects before importing.
struct LoadedTaxItem {
    QString id;
    QString fileName;
    QByteArray fileData;
    std::shared_ptr<QPdfDocument> pdfDocument;
    std::optional<QImage> previewImage;
    bool usedVisionOCR = false;
    bool include = true;
    // Stored by an earlier import of this sheet: it cannot be imported again.
    bool imported = false;
    // Its form type is the one the picker shows.
    ledra::ParsedTaxDocument parsed;
    QString taxYearText;
    QString issuerName;
    QString last4;
    TaxFormBoxTexts boxes;
};

} // namespace quillfen
