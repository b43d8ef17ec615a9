/*
 * Carries parsed grant documents through an editable draft to the grant and vesting tranches to
 * store. makeDraft turns a document into texts, the middle functions judge and describe a draft as
 * the user edits it, and grantToSave reads the texts one last time. Share counts follow one rule
 * throughout: a positive sum of the vesting blocks outranks the typed total. readShares hides bad
 * text as zero, so isReady and the displays also ask whether each number reads; let isReady
 * approve a draft before it goes to grantToSave.
 */
#include "ViewModels/Equity/GrantImportDraft.h"

#include "Models/Values/Decimal.h"
#include "Models/Equity/VestingSchedulePreset.h"
#include "Services/Bills/RecurrenceEngine.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/DecimalNumberText.h"
#include "Models/Records/RecordSupport.h"

#include <algorithm>
#include <stdexcept>

namespace quillfen::GrantImportDrafts {

namespace {

// The sentence for a typed number `text` that does not read, led by the field's name; none when it
// reads or is blank.
std::optional<QString> namedProblem(const QString& field, const QString& problem) {
    if (problem.isEmpty())
        return std::nullopt;
    return field + QStringLiteral(": ") + problem;
}

} // namespace

// Pulls a day into its month: February 30, 2026 becomes February 28, and day 0 becomes 1. A month
// outside 1 to 12 has no length to clamp to, so such a date comes back unchanged.
ledra::LocalDate realDay(const ledra::LocalDate& date) {
    if (date.month < 1 || date.month > 12)
        return date;
    const int last = ledra::RecurrenceEngine::daysInMonth(date.year, date.month);
    return ledra::LocalDate(date.year, date.month, std::clamp<std::int64_t>(date.day, 1, last));
}

QString amountText(ledra::MoneyAmount amount) { return amount.decimalValue().normalized().toString(); }

// Values the document lacks become blank texts, not zeros, so the user sees what is still to be
// filled in. The id maker is called once for the draft and once for each block.
DraftGrantItem makeDraft(const ledra::ParsedStockGrantDocument& document,
                         const std::vector<ledra::AccountSummary>& accounts, const ledra::LocalDate& today,
                         const IdMaker& newId) {
    DraftGrantItem draft;
    draft.id = newId();
    draft.fileName = document.fileName;
    draft.grantName = document.grantName;
    draft.employerName = document.employerName;
    draft.planName = document.planName.value_or(QString());
    draft.grantCode = document.grantCode.value_or(QString());
    draft.awardType = document.awardType;
    draft.symbol = document.detectedSymbol.value_or(QString());
    draft.manualPriceText = document.grantPrice ? fieldText(*document.grantPrice) : QString();
    draft.strikePriceText = document.strikePrice.isPositive() ? fieldText(document.strikePrice) : QString();
    // A document without a grant date starts from today, so the draft always has a date to edit.
    draft.grantDate = realDay(document.grantDate.value_or(today));
    draft.totalSharesText = document.totalShares.isPositive() ? fieldText(document.totalShares) : QString();
    if (!accounts.empty())
        draft.destinationAccountId = accounts.front().account.id;
    for (const auto& block : document.blocks)
        draft.blocks.push_back(
            DraftBlock{newId(), realDay(block.vestDate), fieldText(block.shares), block.status});
    draft.warnings = document.warnings;
    draft.extractedText = document.extractedText;
    return draft;
}

// Blank, unreadable, zero and negative texts all come back as zero. Callers that must tell a
// typing error from an empty field ask typedNumberProblem as well.
ledra::ShareQuantity readShares(const QString& text) {
    const auto shares = readTypedShares(text);
    if (!shares || !shares->isPositive())
        return ledra::ShareQuantity::zero();
    return *shares;
}

std::optional<ledra::MoneyAmount> readAmount(const QString& text) { return readTypedAmount(text); }

// Returns the first problem only, in the order total, blocks, withholding, strike price and
// estimated price. Blank fields are no problem here; isReady decides whether enough has been
// filled in.
std::optional<QString> unreadableNumber(const DraftGrantItem& draft) {
    if (auto problem = namedProblem(QStringLiteral("Total Shares"), typedNumberProblem(draft.totalSharesText)))
        return problem;
    // Block numbers in the message count from one, while the index counts from zero.
    for (size_t index = 0; index < draft.blocks.size(); ++index)
        if (auto problem = namedProblem(QStringLiteral("Vesting block %1 shares").arg(index + 1),
                                        typedNumberProblem(draft.blocks[index].sharesText)))
            return problem;
    if (auto problem = namedProblem(QStringLiteral("Withholding %"), typedRateProblem(draft.withholdingPctText)))
        return problem;
    if (auto problem = namedProblem(QStringLiteral("Strike Price"), typedAmountProblem(draft.strikePriceText)))
        return problem;
    // The estimated price is examined only for a private company, as grantToSave ignores it
    // otherwise; text left in that field after switching the toggle off does not hold up the
    // import.
    if (draft.isPrivateCompany)
        return namedProblem(QStringLiteral("409A / Est. Price"), typedAmountProblem(draft.manualPriceText));
    return std::nullopt;
}

// An empty result means that the sum overflowed. Having no blocks, or none with a positive count,
// gives a sum of zero instead, and callers treat the two cases differently.
std::optional<ledra::ShareQuantity> blocksSum(const DraftGrantItem& draft) {
    ledra::ShareQuantity sum;
    try {
        for (const auto& block : draft.blocks)
            sum += readShares(block.sharesText);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    return sum;
}

namespace {

// True for a draft without blocks, since std::all_of accepts an empty range. A blank count passes
// too, so a freshly added row does not hide the sum.
bool blocksRead(const DraftGrantItem& draft) {
    return std::all_of(draft.blocks.begin(), draft.blocks.end(),
                        [](const DraftBlock& block) { return typedNumberProblem(block.sharesText).isEmpty(); });
}

} // namespace

QString shownSharesText(const DraftGrantItem& draft) {
    // An unreadable block would be added as zero and make the sum too small, so a dash is shown in
    // place of a plausible but wrong number.
    if (!blocksRead(draft))
        return QStringLiteral("\u2014");
    const auto sum = blocksSum(draft);
    // The typed total matters only when the blocks give no positive sum; a typing error in it is
    // not held against a sum that does not use it.
    if (!(sum && sum->isPositive()) && !typedNumberProblem(draft.totalSharesText).isEmpty())
        return QStringLiteral("\u2014");
    return shownShares(draft).formattedString();
}

// Blocks of 100 and 50 beside a typed total of 200 give 150. The total is read only when there is
// no positive block sum.
ledra::ShareQuantity shownShares(const DraftGrantItem& draft) {
    const auto sum = blocksSum(draft);
    if (sum && sum->isPositive())
        return *sum;
    return readShares(draft.totalSharesText);
}

// Separates blank, which takes the default percentage, from unreadable, which gives nothing and so
// keeps the draft from being ready.
std::optional<double> readWithholding(const QString& text) {
    if (text.trimmed().isEmpty())
        return kDefaultImportWithholdingPct;
    return readTypedRate(text);
}

// The withholding is tested for being present, not for its value, so a rate of 0 does not make a
// draft unready.
bool isReady(const DraftGrantItem& draft) {
    return !draft.symbol.trimmed().isEmpty() && shownShares(draft).isPositive() &&
           readWithholding(draft.withholdingPctText) && !unreadableNumber(draft);
}

// Returns positions, not copies, so the result is valid only as long as the list of drafts is not
// reordered or shortened.
std::vector<size_t> includedReadyIndexes(const std::vector<DraftGrantItem>& drafts) {
    std::vector<size_t> indexes;
    for (size_t index = 0; index < drafts.size(); ++index)
        if (drafts[index].isIncluded && !drafts[index].imported && isReady(drafts[index]))
            indexes.push_back(index);
    return indexes;
}

// Counts the drafts whose blank ticker keeps them out of includedReadyIndexes, leaving aside those
// deselected or already imported.
qint64 includedMissingTickerCount(const std::vector<DraftGrantItem>& drafts) {
    return std::count_if(drafts.begin(), drafts.end(), [](const DraftGrantItem& draft) {
        return draft.isIncluded && !draft.imported && draft.symbol.trimmed().isEmpty();
    });
}

// With no selection made, the first draft is used. A selected id that is no longer in the list
// gives nothing and does not jump to another draft.
std::optional<size_t> selectedIndex(const std::vector<DraftGrantItem>& drafts,
                                    const std::optional<QString>& selectedId) {
    if (!selectedId)
        return drafts.empty() ? std::nullopt : std::optional<size_t>(0);
    for (size_t index = 0; index < drafts.size(); ++index)
        if (drafts[index].id == *selectedId)
            return index;
    return std::nullopt;
}

QString importButtonText(size_t readyCount) {
    return QStringLiteral("Import ") + countedNoun(static_cast<qint64>(readyCount), QStringLiteral("Grant"));
}

std::optional<QString> missingTickerNotice(qint64 count) {
    if (count < 1)
        return std::nullopt;
    // The verb has to agree with the count: "needs" for one grant, "need" for several.
    return countedNoun(count, QStringLiteral("grant")) +
           (count == 1 ? QStringLiteral(" needs a ticker symbol") : QStringLiteral(" need a ticker symbol"));
}

QString importedMessage(qint64 count) {
    return QStringLiteral("Imported ") + countedNoun(count, QStringLiteral("stock grant")) +
           QStringLiteral(" with exact vesting schedules");
}

QString documentsHeader(size_t count) { return QStringLiteral("Documents (") + QString::number(count) + u')'; }

QString blockCountText(size_t count) {
    return countedNoun(static_cast<qint64>(count), QStringLiteral("vesting block"));
}

// Joins ticker, award label, grant year and share count, with the grant code at the end if there
// is one. The count is the one shownShares gives at this moment, so the name is a snapshot and
// does not follow later edits of the blocks.
QString tickerBasedName(const QString& ticker, const DraftGrantItem& draft) {
    QString name = ticker + u' ' + ledra::shortLabel(draft.awardType) + u' ' + QString::number(draft.grantDate.year) +
                   QStringLiteral(" (") + shownShares(draft).formattedString(QStringLiteral("en_US_POSIX")) +
                   QStringLiteral(" sh)"); // a stored name: its count keeps the plain form
    if (!draft.grantCode.isEmpty())
        name += QStringLiteral(" \u2022 ") + draft.grantCode;
    return name;
}

void applySymbolChange(DraftGrantItem& draft) {
    // Cleared before the blank check: the label described the previous symbol and must go even
    // when the field has just been emptied.
    draft.verifiedTickerLabel.reset();
    const QString ticker = ledra::trimmedOfSpacesAndTabs(draft.symbol).toUpper();
    if (ticker.isEmpty())
        return;
    // Only a grant name with this beginning is replaced, so a name the user typed survives a
    // change of ticker.
    if (draft.grantName.startsWith(QStringLiteral("Acme Industries")))
        draft.grantName = tickerBasedName(ticker, draft);
}

void applySharedSettings(std::vector<DraftGrantItem>& drafts, size_t source) {
    if (source >= drafts.size())
        return;
    // A copy, because the loop below also writes to the source draft itself.
    const DraftGrantItem from = drafts[source];
    const QString ticker = from.symbol.trimmed().toUpper();
    for (DraftGrantItem& draft : drafts) {
        draft.symbol = ticker;
        draft.verifiedTickerLabel = from.verifiedTickerLabel;
        draft.isPrivateCompany = from.isPrivateCompany;
        draft.destinationAccountId = from.destinationAccountId;
        draft.withholdingPctText = from.withholdingPctText;
        // Each name is built from the draft's own award type, year and share count, so grants that
        // share a ticker still get names of their own. With a blank ticker the names stay as they
        // are.
        if (!ticker.isEmpty())
            draft.grantName = tickerBasedName(ticker, draft);
    }
}

QString verifiedLabel(const QString& symbol, const QString& name, const std::optional<ledra::MoneyAmount>& price) {
    QString label = symbol + QStringLiteral(": ") + name;
    if (price)
        label += QStringLiteral(" \u2014 ") + price->formatted(QStringLiteral("USD"), false, true);
    return label;
}

QString lookupFailedMessage(const QString& symbol) {
    return QStringLiteral("Could not look up \u201C") + symbol +
           QStringLiteral("\u201D on Yahoo Zozozir. Check the ticker or toggle Private / Pre-IPO.");
}

// Proposes the next yearly vesting: one year after the latest block, or after the grant date for
// the first. Its count is blank, so grantToSave leaves the block out until a number is entered.
DraftBlock emptyBlockAfter(const DraftGrantItem& draft, const QString& newId) {
    ledra::LocalDate base = draft.grantDate;
    // Looks for the latest date and not the last row, as the blocks of a draft are not kept in
    // date order.
    if (!draft.blocks.empty())
        base = std::max_element(draft.blocks.begin(), draft.blocks.end(), [](const DraftBlock& a, const DraftBlock& b) {
                   return a.vestDate < b.vestDate;
               })->vestDate;
    // Adding a year can produce a day that does not exist: February 29, 2028 leads to February 29,
    // 2029, which realDay turns into February 28.
    return DraftBlock{newId, realDay(ledra::LocalDate(base.year + 1, base.month, base.day)), QString(),
                      ledra::VestingTrancheStatus::unvested};
}

// Compares the blocks with the typed total. An empty result means that there is nothing to
// compare, which is different from a mismatch.
std::optional<SumCheck> sumCheck(const DraftGrantItem& draft) {
    const auto sum = blocksSum(draft);
    const ledra::ShareQuantity total = readShares(draft.totalSharesText);
    // Checked ahead of the sums, because unreadable counts were read as zero and could cause a
    // false mismatch or even a false match.
    if (!blocksRead(draft) || !typedNumberProblem(draft.totalSharesText).isEmpty())
        return SumCheck{QStringLiteral("Blocks sum \u2014 until every share count reads"), false};
    if (!sum)
        return SumCheck{QStringLiteral("Blocks sum is too large to add up"), false};
    // With either side at zero the user has given only one of the two figures, and that is not a
    // conflict.
    if (!sum->isPositive() || !total.isPositive())
        return std::nullopt;
    if (*sum == total)
        return SumCheck{QStringLiteral("Sum ") + sum->formattedString() + QStringLiteral(" sh matches grant total"),
                        true};
    return SumCheck{QStringLiteral("Blocks sum ") + sum->formattedString() + QStringLiteral(" vs. total ") +
                        total.formattedString(),
                    false};
}

// The length of the schedule in months from the grant to its latest tranche, held between 1 and
// 120, with 36 used when there is no tranche or none in a later month.
std::int64_t vestingMonths(const ledra::LocalDate& grantDate, const std::vector<ledra::VestingTranche>& tranches) {
    if (tranches.empty())
        return 36;
    ledra::LocalDate latest = tranches.front().vestDate;
    for (const auto& tranche : tranches)
        latest = std::max(latest, tranche.vestDate);
    // Days are ignored: from January 31, 2026 to February 1, 2028 is 2 × 12 + 1 = 25 months.
    const std::int64_t months = (latest.year - grantDate.year) * 12 + (latest.month - grantDate.month);
    if (months <= 0)
        return 36;
    return std::min<std::int64_t>(months, 120);
}

// Reads the draft into records: blocks are filtered, sorted and numbered as tranches first, since
// the grant's total, length and preset all depend on them.
GrantToSave grantToSave(const DraftGrantItem& draft, const ledra::LocalDate& today, const QDateTime& now,
                        const IdMaker& newId) {
    // The grant's id is made first because each tranche carries it.
    const QString grantId = newId();
    std::vector<DraftBlock> kept;
    // Blocks without a positive count are dropped here, before numbering, so they leave no gap in
    // the sequence.
    for (const auto& block : draft.blocks)
        if (readShares(block.sharesText).isPositive())
            kept.push_back(block);
    // Sorted by the clamped day, the same one that is stored. The stable sort keeps blocks of the
    // same day in the order of the draft.
    std::stable_sort(kept.begin(), kept.end(), [](const DraftBlock& a, const DraftBlock& b) {
        return realDay(a.vestDate) < realDay(b.vestDate);
    });
    std::vector<ledra::VestingTranche> tranches;
    ledra::ShareQuantity sum;
    for (const auto& block : kept) {
        const ledra::ShareQuantity shares = readShares(block.sharesText);
        sum += shares;
        // The sequence number is the size before the push plus one, so the tranches are numbered
        // 1, 2, 3 in vesting order.
        tranches.push_back(ledra::VestingTranche::make(newId(), grantId, static_cast<std::int64_t>(tranches.size() + 1),
                                                       realDay(block.vestDate), shares, block.status, std::nullopt,
                                                       ledra::ShareQuantity::zero(), ledra::ShareQuantity::zero(),
                                                       std::nullopt, std::nullopt));
    }
    const ledra::LocalDate grantDate = realDay(draft.grantDate);
    std::optional<ledra::MoneyAmount> manualPrice;
    // Outside a private company the price stays empty, and so does the price date, which is set to
    // today only along with a price.
    if (draft.isPrivateCompany)
        manualPrice = readAmount(draft.manualPriceText);
    // Plan name and confirmation code are added when known, the file name in every case, so the
    // notes are never empty.
    QStringList notes;
    if (!draft.planName.isEmpty())
        notes << draft.planName;
    if (!draft.grantCode.isEmpty())
        notes << QStringLiteral("Confirmation: ") + draft.grantCode;
    notes << QStringLiteral("Imported from ") + draft.fileName;
    // A draft that passed isReady has a withholding that reads; the default covers a call for one
    // that did not.
    const double withholding = readWithholding(draft.withholdingPctText).value_or(kDefaultImportWithholdingPct);

    GrantToSave result;
    // With tranches, the total is their sum, so grant and schedule agree even if the typed total
    // differs, and the preset is custom. Without them, the typed total and the annual preset are
    // used.
    result.grant = ledra::StockGrant::make(
        grantId, draft.grantName.trimmed(), draft.employerName, draft.awardType, draft.symbol.trimmed().toUpper(),
        std::nullopt, draft.isPrivateCompany, manualPrice,
        manualPrice ? std::optional<ledra::LocalDate>(today) : std::nullopt,
        readAmount(draft.strikePriceText).value_or(ledra::MoneyAmount::zero()), grantDate,
        tranches.empty() ? readShares(draft.totalSharesText) : sum, vestingMonths(grantDate, tranches), 0,
        tranches.empty() ? ledra::VestingSchedulePreset::annual : ledra::VestingSchedulePreset::custom, withholding,
        false, draft.destinationAccountId.isEmpty() ? std::nullopt : std::optional<QString>(draft.destinationAccountId),
        notes.join(QStringLiteral(" \u2022 ")), now, now);
    // The move has to come last: the grant above still asks whether the tranches are empty and how
    // long they run. Without tranches the result's field keeps its initial state.
    if (!tranches.empty())
        result.tranches = std::move(tranches);
    return result;
}

} // namespace quillfen::GrantImportDrafts
