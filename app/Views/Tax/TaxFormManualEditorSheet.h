#pragma once

#include "Models/Tax/TaxFormRecord.h"
#include "ViewModels/Tax/TaxFormManualEditorModel.h"

#include "Views/Common/SheetFrame.h"

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

// Types in one tax form, or corrects a stored one: the document's type, year and issuer, the boxes
// of its type and notes. Saves through the tax service; a failure stays in the sheet's red line.
class TaxFormManualEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnSaved = std::function<void(const ledra::TaxFormRecord&)>;

    TaxFormManualEditorSheet(ledra::LedraVault& vault, std::int64_t defaultTaxYear,
                             std::optional<ledra::TaxFormRecord> existingRecord, OnSaved onSaved,
                             QWidget* parent = nullptr);

    [[nodiscard]] const TaxFormManualEditorModel& model() const { return m_model; }
    void save();

private:
    void showBoxesOfType();

    ledra::LedraVault& m_vault;
    TaxFormManualEditorModel m_model;
    OnSaved m_onSaved;
    QComboBox* m_type = nullptr;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_issuer = nullptr;
    QLineEdit* m_last4 = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QFormLayout* m_boxes = nullptr;
    std::array<QLineEdit*, TaxFormManualEditorModel::kFieldCount> m_fields{};
    std::array<QLabel*, TaxFormManualEditorModel::kFieldCount> m_labels{};
    QLabel* m_error = nullptr;
};

} // namespace quillfen
