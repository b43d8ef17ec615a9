#pragma once

#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxFormType.h"
#include "ViewModels/Tax/TaxFormBoxTexts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {
class TaxIntelligenceService;
}

namespace quillfen {

// The typed-in state of the manual tax form editor: every box as the text the user typed, checked
// and read only when saving. Boxes hidden for the chosen form type keep their text and are saved.
class TaxFormManualEditorModel {
public:
    // The boxes the sheet edits: every one but the state total of a return, which an edit keeps.
    using Field = TaxFormBoxTexts::Box;
    static constexpr std::size_t kFieldCount = TaxFormBoxTexts::kBoxCount;

    struct Box {
        Field field;
        QString label;
    };

    TaxFormManualEditorModel(std::int64_t defaultTaxYear, std::optional<ledra::TaxFormRecord> existing);

    [[nodiscard]] bool isEditing() const { return m_existing.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString saveLabel() const;

    QString taxYearText;
    ledra::TaxFormType formType = ledra::TaxFormType::w2;
    QString issuerName;
    QString last4;
    QString notes;
    [[nodiscard]] const QString& text(Field field) const { return m_texts[field]; }
    void setText(Field field, const QString& text) { m_texts[field] = text; }

    // The boxes shown for a form type, in order.
    [[nodiscard]] static std::vector<Box> boxes(ledra::TaxFormType type);

    // Checks the year and the issuer, then stores the record; on success returns it as stored,
    // otherwise sets validationError and returns none. Nothing is written when a check fails.
    std::optional<ledra::TaxFormRecord> save(ledra::TaxIntelligenceService& service);
    [[nodiscard]] const std::optional<QString>& validationError() const { return m_error; }

    // The record save() would store, or the sentence of the first check it fails.
    struct Built {
        std::optional<ledra::TaxFormRecord> record;
        std::optional<QString> error;
    };
    [[nodiscard]] Built build() const;

private:
    std::optional<ledra::TaxFormRecord> m_existing;
    TaxFormBoxTexts m_texts;
    std::optional<QString> m_error;
};

} // namespace quillfen
