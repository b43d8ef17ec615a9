#pragma once

#include "ImportExport/Documents/ParsedStockGrantDocument.h"
#include "Models/Equity/StockAwardType.h"
#include "Models/Equity/StockGrant.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Equity/VestingTrancheStatus.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillfen {

// One editable vesting row of a draft grant.
struct DraftBlock {
    QString id;
    ledra::LocalDate vestDate;
    QString sharesText;
    ledra::VestingTrancheStatus status = ledra::VestingTrancheStatus::unvested;

    bool operator==(const DraftBlock&) const = default;
};

// One award agreement read into a grant the user reviews before it is stored. Texts are kept as
// typed; `imported` marks a draft already saved, which a retry after a later failure skips.
struct DraftGrantItem {
    QString id;
    QString fileName;
    bool isIncluded = true;
    bool imported = false;
    QString grantName;
    QString employerName;
    QString planName;
    QString grantCode;
    ledra::StockAwardType awardType = ledra::StockAwardType::rsu;
    QString symbol;
    std::optional<QString> verifiedTickerLabel;
    bool isPrivateCompany = false;
    QString manualPriceText;
    QString strikePriceText;
    ledra::LocalDate grantDate;
    QString totalSharesText;
    QString withholdingPctText = QStringLiteral("22");
    QString destinationAccountId;
    std::vector<DraftBlock> blocks;
    std::vector<QString> warnings;
    QString extractedText;

    bool operator==(const DraftGrantItem&) const = default;
};

// The rules of the stock grant import: how drafts are made from parsed agreements, how their
// texts read, which are ready, and what is stored for each. Pure; "today" and ids come in.
namespace GrantImportDrafts {

using IdMaker = std::function<QString()>;

// A day the month lacks (an agreement's 30 February) as that month's last day.
[[nodiscard]] ledra::LocalDate realDay(const ledra::LocalDate& date);

[[nodiscard]] DraftGrantItem makeDraft(const ledra::ParsedStockGrantDocument& document,
                                       const std::vector<ledra::AccountSummary>& accounts,
                                       const ledra::LocalDate& today, const IdMaker& newId);
// An amount as plain decimal text without trailing zeros: 123.45, 10.
[[nodiscard]] QString amountText(ledra::MoneyAmount amount);

// A share count as typed, read in the display locale ("1.000" is a thousand under de_DE); zero for
// text that does not read or a count not above zero. The agreement's own figures are read by its
// parser and reach the draft's texts in the display locale's form.
[[nodiscard]] ledra::ShareQuantity readShares(const QString& text);
// A price as typed, read in the display locale, whatever its sign; none when it does not read.
[[nodiscard]] std::optional<ledra::MoneyAmount> readAmount(const QString& text);
// The sentence for the first typed number of the draft that does not read, led by its field's
// name ("Total Shares: “1.000,5x” is not a number here: ..."); none when all read or are blank.
[[nodiscard]] std::optional<QString> unreadableNumber(const DraftGrantItem& draft);
// The blocks' shares added up; none when the sum leaves the share count's range.
[[nodiscard]] std::optional<ledra::ShareQuantity> blocksSum(const DraftGrantItem& draft);
// The blocks' sum when above zero, else the total shares text.
[[nodiscard]] ledra::ShareQuantity shownShares(const DraftGrantItem& draft);
// Those shares as the list shows them, "—" while a share count they depend on does not read.
[[nodiscard]] QString shownSharesText(const DraftGrantItem& draft);
// The withholding a blank field stands for, shown as its placeholder.
inline constexpr double kDefaultImportWithholdingPct = 22;
// The withholding typed for a draft, in the display locale and perhaps with a percent sign: the
// default when blank, none when it reads as no number.
[[nodiscard]] std::optional<double> readWithholding(const QString& text);
// A draft imports once it has a ticker, shares above zero, and every typed number reads.
[[nodiscard]] bool isReady(const DraftGrantItem& draft);
// Positions of the included, ready drafts not yet imported, in list order.
[[nodiscard]] std::vector<size_t> includedReadyIndexes(const std::vector<DraftGrantItem>& drafts);
[[nodiscard]] qint64 includedMissingTickerCount(const std::vector<DraftGrantItem>& drafts);
// The position shown when `selectedId` is the selection.
[[nodiscard]] std::optional<size_t> selectedIndex(const std::vector<DraftGrantItem>& drafts,
                                                  const std::optional<QString>& selectedId);

[[nodiscard]] QString importButtonText(size_t readyCount);
[[nodiscard]] std::optional<QString> missingTickerNotice(qint64 count);
[[nodiscard]] QString importedMessage(qint64 count);
[[nodiscard]] QString documentsHeader(size_t count);
[[nodiscard]] QString blockCountText(size_t count);

// "ACME RSU 2026 (269 sh) • G-1".
[[nodiscard]] QString tickerBasedName(const QString& ticker, const DraftGrantItem& draft);
// After the shown draft's symbol text changed: the confirmation goes, and a name still holding
// the agreement's placeholder employer becomes the ticker-based one.
void applySymbolChange(DraftGrantItem& draft);
// The source's ticker, private flag, confirmation, account and withholding onto every draft, each
// renamed after the ticker.
void applySharedSettings(std::vector<DraftGrantItem>& drafts, size_t source);
// The confirmation line of a successful look-up.
[[nodiscard]] QString verifiedLabel(const QString& symbol, const QString& name,
                                    const std::optional<ledra::MoneyAmount>& price);
[[nodiscard]] QString lookupFailedMessage(const QString& symbol);

// A new empty block a year after the latest one (after the grant date without blocks).
[[nodiscard]] DraftBlock emptyBlockAfter(const DraftGrantItem& draft, const QString& newId);
struct SumCheck {
    QString text;
    bool matches = false;

    bool operator==(const SumCheck&) const = default;
};
// A dash while a block's or the total's share count does not read; else none unless both the
// blocks' sum and the total are above zero.
[[nodiscard]] std::optional<SumCheck> sumCheck(const DraftGrantItem& draft);

// What the import stores for one ready draft.
struct GrantToSave {
    ledra::StockGrant grant;
    std::optional<std::vector<ledra::VestingTranche>> tranches; // none: the service builds the schedule
};
[[nodiscard]] GrantToSave grantToSave(const DraftGrantItem& draft, const ledra::LocalDate& today, const QDateTime& now,
                                      const IdMaker& newId);
// Months from the grant's month to the latest tranche's month, 36 when that is not positive, at most 120.
[[nodiscard]] std::int64_t vestingMonths(const ledra::LocalDate& grantDate,
                                         const std::vector<ledra::VestingTranche>& tranches);

} // namespace GrantImportDrafts

} // namespace quillfen
