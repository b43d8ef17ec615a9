/*
 * Turns holdings into rows of editable text and turns the edited rows back into an import request.
 * blank() and fromParsed() fill the text fields, which hold whatever the user types until
 * holdingsImportRequest() reads them. That function answers either a complete request or a message
 * for the user, never a partly filled request.
 */
#include "ViewModels/Investments/EditableHoldingRow.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "Models/Records/RecordSupport.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/TextTrimming.h"
#include "ViewModels/Common/TypedDate.h"

#include <stdexcept>

namespace quillfen {

// Sets only the id and the date; the other fields keep the struct's defaults.
EditableHoldingRow EditableHoldingRow::blank(const ledra::LocalDate& date) {
    EditableHoldingRow row;
    row.id = ledra::newRecordId();
    row.dateText = TypedDate::format(date);
    return row;
}

EditableHoldingRow EditableHoldingRow::fromParsed(const ledra::ParsedHoldingRow& parsed,
                                                  const ledra::LocalDate& defaultDate) {
    EditableHoldingRow row;
    row.id = ledra::newRecordId();
    row.symbol = parsed.symbol;
    row.name = parsed.name;
    row.securityType = parsed.securityType;
    row.assetClass = parsed.assetClass;
    row.sharesText = fieldText(parsed.shares);
    // A missing price or cost becomes empty text, not a zero that would look like a stated value.
    row.priceText = parsed.marketPrice ? fieldText(*parsed.marketPrice) : QString();
    row.costBasisText = parsed.costBasisTotal ? fieldText(*parsed.costBasisTotal) : QString();
    row.dateText = TypedDate::format(parsed.acquiredDate.value_or(defaultDate));
    return row;
}

bool EditableHoldingRow::isSelected() const { return include && !trimmedOfSpacesAndTabs(symbol).isEmpty(); }

void PrintTo(const EditableHoldingRow& row, std::ostream* out) {
    *out << "{" << (row.include ? "+" : "-") << row.symbol.toStdString() << " " << row.sharesText.toStdString() << " @ "
         << row.priceText.toStdString() << " cost " << row.costBasisText.toStdString() << " on "
         << row.dateText.toStdString() << "}";
}

// Rows are read in order and the first bad one ends the run with its message. Rows that are
// unticked or have no symbol are skipped before any check, so an unused blank row causes no error.
std::variant<QString, HoldingsImportRequest> holdingsImportRequest(const std::vector<EditableHoldingRow>& rows,
                                                                   ledra::HoldingsImportMode mode,
                                                                   bool includeDetectedCash,
                                                                   const QString& detectedCashText) {
    HoldingsImportRequest request;
    for (const EditableHoldingRow& row : rows) {
        if (!row.include)
            continue;
        // " abc " is imported as "ABC", and the messages below name the symbol in this form.
        const QString symbol = row.symbol.trimmed().toUpper();
        if (symbol.isEmpty())
            continue;
        QString sharesText = row.sharesText;
        // Grouping commas are taken out before reading: "1,250.5" is read as "1250.5".
        sharesText.remove(QLatin1Char(','));
        const auto shares = readTypedShares(trimmedOfSpacesAndTabs(sharesText));
        // Zero and negative quantities are refused, whereas a negative price or cost below is
        // taken by its magnitude.
        if (!shares || !shares->isPositive())
            return QStringLiteral("Invalid share quantity for ") + symbol + QStringLiteral(".");
        ledra::ParsedHoldingRow holding;
        holding.id = ledra::newRecordId();
        holding.symbol = symbol;
        // A name of nothing but whitespace is replaced by the symbol.
        holding.name = row.name.trimmed().isEmpty() ? symbol : row.name;
        holding.securityType = row.securityType;
        holding.assetClass = row.assetClass;
        holding.shares = *shares;
        // A price that does not read is left unset and is no error by itself; the cost-or-price
        // check below decides whether the row can do without it.
        if (const auto price = readTypedAmount(row.priceText)) {
            holding.marketPrice = price->magnitude();
            // Shares times price can exceed what the amount type holds. The exception becomes a
            // message about this symbol instead of leaving the function.
            try {
                holding.marketValue = shares->marketValue(*holding.marketPrice);
            } catch (const std::overflow_error&) {
                return QStringLiteral("The value of ") + symbol + QStringLiteral(" is too large to import.");
            }
        }
        if (const auto cost = readTypedAmount(row.costBasisText))
            holding.costBasisTotal = cost->magnitude();
        // Without a cost the lot would enter the account at nothing, and every later gain would
        // be overstated by what was really paid.
        const bool hasCost = holding.costBasisTotal && holding.costBasisTotal->isPositive();
        const bool hasPrice = holding.marketPrice && holding.marketPrice->isPositive();
        // Zero counts as missing: a cost of 0 with a price of 0 is refused, while an empty cost
        // with a price of 25 passes.
        if (!hasCost && !hasPrice)
            return QStringLiteral("No cost or price for ") + symbol + QStringLiteral("; enter a Total Cost.");
        const QString dateText = row.dateText.trimmed();
        // An empty date is allowed and leaves acquiredDate unset; only a text that neither parser
        // reads is an error.
        if (!dateText.isEmpty()) {
            // As shown (the display locale's order), else any form a statement writes dates in.
            holding.acquiredDate = TypedDate::parse(dateText);
            if (!holding.acquiredDate)
                holding.acquiredDate = ledra::CSVParser::parseDate(dateText, QStringLiteral("auto"));
            if (!holding.acquiredDate)
                return QStringLiteral("Invalid acquired date for ") + symbol + QStringLiteral(".");
        }
        request.holdings.push_back(std::move(holding));
    }
    // Reached with an empty list or when every row was skipped, since a bad row has already
    // returned.
    if (request.holdings.empty())
        return QStringLiteral("Check at least one valid holding row to import.");
    // Detected cash is looked at only when shares are being added and the user asked for it. Text
    // that does not read as an amount leaves cashToDeposit unassigned, without a message.
    if (mode == ledra::HoldingsImportMode::addShares && includeDetectedCash) {
        if (const auto cash = readTypedAmount(detectedCashText)) {
            if (cash->isNegative())
                return QStringLiteral("Enter a positive cash amount to deposit.");
            request.cashToDeposit = *cash;
        }
    }
    return request;
}

QString holdingsImportedMessage(std::int64_t holdingsImported, std::int64_t securitiesCreated) {
    return QStringLiteral("Imported ") + countedNoun(holdingsImported, QStringLiteral("holding")) +
           QStringLiteral(" (") + countedNoun(securitiesCreated, QStringLiteral("new ticker")) + QStringLiteral(")");
}

} // namespace quillfen
