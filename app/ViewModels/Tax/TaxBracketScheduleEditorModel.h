#pragma once

#include "Models/Tax/TaxBracketSchedule.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra {
class TaxIntelligenceService;
}

namespace quillfen {

// One schedule's deductions and ordinary tiers as typed in the bracket editor. A stored rate shows
// with as many decimals as it has, and a save stores the rate as typed, so a rate the user did not
// edit never changes.
class TaxBracketScheduleEditorModel {
public:
    struct Row {
        QString rateText;
        QString upperBoundText;
        bool isTopBracket = false;
    };

    explicit TaxBracketScheduleEditorModel(ledra::TaxBracketSchedule schedule);

    [[nodiscard]] const ledra::TaxBracketSchedule& schedule() const { return m_schedule; }
    [[nodiscard]] QString title() const;
    QString standardDeductionText;
    QString saltCapText;
    std::vector<Row> rows;

    // The schedule the texts describe, or the sentence of the first check it fails.
    struct Built {
        std::optional<ledra::TaxBracketSchedule> schedule;
        std::optional<QString> error;
    };
    [[nodiscard]] Built build() const;
    // Stores it; the one-line confirmation, or none with errorMessage set.
    std::optional<QString> save(ledra::TaxIntelligenceService& service);
    // Removes the custom schedule; the confirmation, or none with errorMessage set.
    std::optional<QString> restoreDefault(ledra::TaxIntelligenceService& service);
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_error; }

    // "22", "12.5", "12.25": the shortest text that reads back as the same rate.
    [[nodiscard]] static QString rateText(double ratePct);

private:
    ledra::TaxBracketSchedule m_schedule;
    std::optional<QString> m_error;
};

} // namespace quillfen
