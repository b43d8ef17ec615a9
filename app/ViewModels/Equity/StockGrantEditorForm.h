#pragma once

#include "Models/Equity/StockAwardType.h"
#include "Models/Equity/StockGrant.h"
#include "Models/Equity/StockGrantSummary.h"
#include "Models/Equity/VestingSchedulePreset.h"
#include "Models/Equity/VestingTranche.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/ShareQuantity.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quillfen {

// The stock grant editor's form: what the user typed, held as text until the preview or the save
// reads it, and the rules that turn it into the grant and tranches to store. Editing starts from
// the stored grant and its tranches; nothing is written here.
struct StockGrantEditorForm {
    QString name;
    QString employerName;
    ledra::StockAwardType awardType = ledra::StockAwardType::rsu;
    QString symbol;
    bool isPrivateCompany = false;
    QString manualPriceText;
    QString strikePriceText = QStringLiteral("0");
    ledra::LocalDate grantDate;
    QString totalSharesText = QStringLiteral("100");
    std::int64_t vestingMonths = 36;
    std::int64_t cliffMonths = 0; // 0 stands for the default cliff of 12 months
    ledra::VestingSchedulePreset schedulePreset = ledra::VestingSchedulePreset::quarterly;
    QString withholdingPctText = QStringLiteral("22");
    bool filed83b = false;
    std::optional<QString> destinationAccountId;
    QString notes;
    bool regenerateSchedule = false;

    // The grant being edited with its stored tranches; none when adding.
    std::optional<ledra::StockGrant> existing;
    std::vector<ledra::VestingTranche> existingTranches;

    // A new grant dated today, depositing into the first offered account.
    [[nodiscard]] static StockGrantEditorForm forNewGrant(const std::vector<ledra::AccountSummary>& accounts,
                                                          const ledra::LocalDate& today);
    [[nodiscard]] static StockGrantEditorForm forEditing(const ledra::StockGrantSummary& summary);

    [[nodiscard]] bool isEditing() const { return existing.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString primaryLabel() const;
    [[nodiscard]] QString manualPriceLabel() const;
    [[nodiscard]] bool showsStrikePrice() const;
    [[nodiscard]] bool showsFiled83b() const;
    [[nodiscard]] bool showsCliff() const;
    [[nodiscard]] QString durationLabel() const;
    [[nodiscard]] QString cliffLabel() const;
    // 3 to max(3, min(duration, 36)), so a short stored schedule still offers one choice.
    [[nodiscard]] std::pair<int, int> cliffRange() const;
    // The total can be changed only where the schedule is built from it: a new grant, or a regenerate.
    [[nodiscard]] bool totalIsEditable() const { return !isEditing() || regenerateSchedule; }

    // The schedule the form's values give (for an edited grant, with its recorded vests kept).
    [[nodiscard]] std::vector<ledra::VestingTranche> previewTranches() const;
    // "Preview: 12 tranches — first vest …"; none when it is not shown.
    [[nodiscard]] std::optional<QString> previewLine() const;
    [[nodiscard]] bool canSave() const;
    // The sentence naming the first field whose text is no number in the display locale (the
    // price, the strike price when shown, the withholding); none when each reads or is blank.
    [[nodiscard]] std::optional<QString> fieldProblem() const;

    struct SaveRequest {
        ledra::StockGrant grant;
        std::optional<std::vector<ledra::VestingTranche>> tranches; // none keeps the stored ones
        QString message;                                            // the confirmation after the write
    };
    // What the save writes; none when the total shares cannot be saved or fieldProblem() has a
    // sentence.
    [[nodiscard]] std::optional<SaveRequest> saveRequest(const ledra::LocalDate& today, const QDateTime& now,
                                                         const QString& newId) const;

    // The new schedule for an edited grant whose vests are already recorded: the vested tranches
    // stay as they are (their deposits stay linked), and the schedule's dates after the last vested
    // one share the new total less the vested shares, in the proportions the generator gives them.
    [[nodiscard]] static std::vector<ledra::VestingTranche>
    regeneratedKeepingVested(const std::vector<ledra::VestingTranche>& stored, const QString& grantId,
                             ledra::ShareQuantity totalShares, const ledra::LocalDate& grantDate,
                             std::int64_t vestingMonths, std::int64_t cliffMonths, ledra::VestingSchedulePreset preset);
};

// The withholding a blank field stands for, which it shows as its placeholder.
inline constexpr double kDefaultWithholdingPct = 22;
// A stored withholding percent as the field shows it: its shortest text with one decimal at least,
// in the display locale ("22.0", "22,25" under de_DE).
[[nodiscard]] QString withholdingPercentText(double percent);
// The withholding typed into the editor, in the display locale and perhaps with a percent sign:
// the default when blank, none when the text reads as no number.
[[nodiscard]] std::optional<double> readWithholdingPercent(const QString& text);

} // namespace quillfen
