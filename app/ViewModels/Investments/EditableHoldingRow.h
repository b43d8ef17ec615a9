#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Investments/HoldingsImportMode.h"
#include "Models/Investments/ParsedHoldingRow.h"
#include "Models/Investments/SecurityType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <variant>
#include <vector>

namespace quillfen {

// One row of the holdings import workbench, every figure held as the text the user sees, so that
// nothing typed is lost or rounded before the import reads it.
struct EditableHoldingRow {
    QString id;
    bool include = true;
    QString symbol;
    QString name;
    ledra::SecurityType securityType = ledra::SecurityType::etf;
    ledra::AssetClass assetClass = ledra::AssetClass::usEquity;
    QString sharesText;
    QString priceText;
    QString costBasisText;
    QString dateText; // "YYYY-MM-DD" when filled in by the program

    // A row added by hand: an ETF of the US equity class, dated on the given day.
    [[nodiscard]] static EditableHoldingRow blank(const ledra::LocalDate& date);
    // A parsed position; a position without an acquired date takes the given day.
    [[nodiscard]] static EditableHoldingRow fromParsed(const ledra::ParsedHoldingRow& parsed,
                                                       const ledra::LocalDate& defaultDate);
    // Ticked, with a ticker that is not blank (spaces and tabs trimmed).
    [[nodiscard]] bool isSelected() const;

    bool operator==(const EditableHoldingRow&) const = default;
};

void PrintTo(const EditableHoldingRow& row, std::ostream* out);

// What an import writes, read from the rows and the cash option: the positions in table order and
// the cash to deposit, or the sentence of the first row or figure that stops the import (nothing
// is written then). Unticked rows and rows with a blank ticker are left out.
struct HoldingsImportRequest {
    std::vector<ledra::ParsedHoldingRow> holdings;
    std::optional<ledra::MoneyAmount> cashToDeposit;
};
[[nodiscard]] std::variant<QString, HoldingsImportRequest>
holdingsImportRequest(const std::vector<EditableHoldingRow>& rows, ledra::HoldingsImportMode mode,
                      bool includeDetectedCash, const QString& detectedCashText);

// "Imported 5 holdings (2 new tickers)"
[[nodiscard]] QString holdingsImportedMessage(std::int64_t holdingsImported, std::int64_t securitiesCreated);

} // namespace quillfen
