/*
 * Parses the fuzz bytes as the text of a property cost document and aborts when a result breaks a
 * rule; optional fields are checked only when present, so text that yields just a summary note
 * passes.
 */
#include "FuzzChecks.h"

#include "ImportExport/Documents/PropertyCostDocumentParser.h"

#include <cstddef>
#include <cstdint>

#include <QRegularExpression>

using namespace ledra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedPropertyCostDocument document = PropertyCostDocumentParser::parse(text, text.left(30), 2025);
    fuzz::require(!document.summaryNote.isEmpty());
    if (document.providerName)
        fuzz::require(document.providerName->size() <= 64);
    // Zero fails as well as a negative: an amount that is not found must be absent, not 0.
    for (const std::optional<MoneyAmount>& amount : {document.annualAmount, document.assessedValue})
        if (amount)
            fuzz::require(amount->isPositive());
    if (document.policyOrParcelNumber)
        fuzz::require(document.policyOrParcelNumber->contains(QRegularExpression(QStringLiteral("[0-9]"))));
    return 0;
}
