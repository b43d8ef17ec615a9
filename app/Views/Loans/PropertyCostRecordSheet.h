#pragma once

#include "Models/Ledger/DocumentAttachment.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Views/Loans/LoanSheetFrame.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QFormLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;
class DocumentExtractionJob;
struct ExtractedPDFDocument;

// Adds, edits or deletes one annual property cost bill of a loan's property, and reads a bill from
// a PDF or photo off the GUI thread to fill the form and keep the file with the record.
class PropertyCostRecordSheet : public LoanSheetFrame {
    Q_OBJECT

public:
    enum class Outcome { saved, deleted };

    // Amounts are shown in `currencyCode`, the loan account's currency.
    PropertyCostRecordSheet(AppState& state, ledra::LedraVault& vault, QString currencyCode,
                            std::optional<QString> loanAccountId, std::optional<QString> assetAccountId,
                            std::optional<ledra::PropertyCostRecord> existingRecord,
                            std::function<void(Outcome)> onDone, QWidget* parent = nullptr);
    ~PropertyCostRecordSheet() override;

    // "$535.00/mo" for an annual 6420.00; "$0.00/mo" for a blank, unreadable or zero amount.
    [[nodiscard]] static QString monthlyText(const QString& annualText, const QString& currencyCode);

    // Reads the file in the background; the form and the staged file follow when it is read.
    void scanFile(const QString& path);
    // What a finished read does: stages the file and, for a new record, fills the form.
    void applyExtractedDocument(const ExtractedPDFDocument& document);
    void applyScanFailure(const QString& message);
    [[nodiscard]] bool isScanning() const { return m_scanning; }
    [[nodiscard]] const std::optional<QString>& stagedFileName() const { return m_stagedName; }

    void save();
    void deleteRecord();

Q_SIGNALS:
    void scanFinished();

private:
    void populate();
    void costTypeChanged();
    void refreshLabels();
    void refreshAttachments();
    void setScanning(bool scanning);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    QString m_currency;
    std::optional<QString> m_loanAccountId;
    std::optional<QString> m_assetAccountId;
    // The record this sheet edits: the one given, or the one a save stored.
    std::optional<ledra::PropertyCostRecord> m_record;
    std::function<void(Outcome)> m_onDone;
    std::vector<ledra::DocumentAttachment> m_existingAttachments;
    std::optional<QByteArray> m_stagedData;
    std::optional<QString> m_stagedName;
    std::optional<QString> m_stagedText;
    bool m_scanning = false;
    // Each scan's number: a result of an older scan is dropped.
    int m_scanGeneration = 0;
    std::unique_ptr<DocumentExtractionJob> m_job;

    QComboBox* m_costType = nullptr;
    QSpinBox* m_year = nullptr;
    QLineEdit* m_annual = nullptr;
    QLabel* m_monthly = nullptr;
    QLineEdit* m_assessed = nullptr;
    QCheckBox* m_escrow = nullptr;
    QLineEdit* m_provider = nullptr;
    QLineEdit* m_number = nullptr;
    QCheckBox* m_hasDueDate = nullptr;
    DateField* m_dueDate = nullptr;
    QLineEdit* m_notes = nullptr;
    QLabel* m_scanBanner = nullptr;
    QPushButton* m_scanButton = nullptr;
    QPushButton* m_attachButton = nullptr;
    QWidget* m_attachments = nullptr;
    QFormLayout* m_billSection = nullptr;
    QFormLayout* m_providerSection = nullptr;
};

} // namespace quillfen
