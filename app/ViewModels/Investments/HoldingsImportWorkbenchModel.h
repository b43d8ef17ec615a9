#pragma once

#include "Models/Investments/HoldingsImportMode.h"
#include "Models/Investments/ParsedHoldingsStatement.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Investments/HoldingRowsTableModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPdfDocument;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DocumentExtractionJob;
struct ExtractedPDFDocument;

// The state of the holdings import workbench without widgets: the target account and import
// settings, the file being read and what it gave (its text, the PDF or photo to preview, the
// parser's warnings, the rows) and the import that writes the reviewed rows in one call.
//
// A text or CSV file is read and parsed off the GUI thread; a PDF or photo goes through the
// document extraction. Only the latest choice of file applies: a newer choice clears the rows of
// the earlier one at once, and a read of an earlier file that ends later is dropped. The sheet
// shows "reading" until the latest read lands.
class HoldingsImportWorkbenchModel : public QObject {
    Q_OBJECT

public:
    HoldingsImportWorkbenchModel(ledra::LedraVault& vault, std::vector<ledra::AccountSummary> investmentAccounts,
                                 std::optional<QString> defaultAccountId, bool addToWatchlist,
                                 const ledra::LocalDate& today, QObject* parent = nullptr,
                                 BackgroundTasks::Executor executor = {});
    ~HoldingsImportWorkbenchModel() override;

    [[nodiscard]] const std::vector<ledra::AccountSummary>& investmentAccounts() const { return m_accounts; }
    // "Brokerage (Investment)"
    [[nodiscard]] static QString accountEntry(const ledra::AccountSummary& summary);

    [[nodiscard]] const QString& targetAccountId() const { return m_targetAccountId; }
    void setTargetAccountId(const QString& id);
    [[nodiscard]] ledra::HoldingsImportMode importMode() const { return m_importMode; }
    void setImportMode(ledra::HoldingsImportMode mode);
    [[nodiscard]] const ledra::LocalDate& asOfDate() const { return m_asOfDate; }
    void setAsOfDate(const ledra::LocalDate& date);
    [[nodiscard]] bool addToWatchlist() const { return m_addToWatchlist; }
    void setAddToWatchlist(bool add);
    [[nodiscard]] bool includeDetectedCash() const { return m_includeDetectedCash; }
    void setIncludeDetectedCash(bool include);
    [[nodiscard]] const QString& detectedCashText() const { return m_detectedCashText; }
    void setDetectedCashText(const QString& text);
    [[nodiscard]] bool showRawText() const { return m_showRawText; }
    void setShowRawText(bool show);

    [[nodiscard]] const std::optional<QString>& fileName() const { return m_fileName; }
    [[nodiscard]] const QString& rawExtractedText() const { return m_rawText; }
    [[nodiscard]] const std::shared_ptr<QPdfDocument>& pdfDocument() const { return m_pdfDocument; }
    [[nodiscard]] const std::optional<QImage>& previewImage() const { return m_previewImage; }
    [[nodiscard]] bool isExtracting() const { return m_isExtracting; }
    [[nodiscard]] const QStringList& warnings() const { return m_warnings; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    [[nodiscard]] HoldingRowsTableModel& rowsModel() { return m_rows; }
    [[nodiscard]] const std::vector<EditableHoldingRow>& rows() const { return m_rows.rows(); }
    // Whether the split view shows (a file was chosen or a row added) and its preview pane.
    [[nodiscard]] bool showsWorkArea() const { return m_fileName || !rows().empty(); }
    [[nodiscard]] bool showsPreview() const { return m_pdfDocument || m_previewImage || !m_rawText.isEmpty(); }

    [[nodiscard]] int selectedRowCount() const;
    // "3 holdings selected · Opening Lots (Add Shares)"
    [[nodiscard]] QString footerSummary() const;
    // "Import 3 Holdings"
    [[nodiscard]] QString importButtonTitle() const;
    [[nodiscard]] bool canImport() const;

    // Starts reading the file; what an earlier choice gave is cleared.
    void chooseFile(const QString& path);
    void appendBlankRow();
    void removeRow(const QString& id);
    // Every row takes the as-of date.
    void applyDateToAll();

    // Writes the ticked rows into the target account in one call: the confirmation on success,
    // none when a check or the write failed (errorMessage says why and nothing is written).
    [[nodiscard]] std::optional<QString> commitImport();

Q_SIGNALS:
    // Anything shown changed.
    void changed();

private:
    struct TextRead {
        QString text;
        ledra::ParsedHoldingsStatement parsed;
    };
    void startTextRead(const QString& path, quint64 generation);
    void startDocumentRead(const QString& path, quint64 generation);
    void dropDocumentJob();
    void applyStatement(const ledra::ParsedHoldingsStatement& parsed, QString rawText,
                        std::shared_ptr<QPdfDocument> pdf, std::optional<QImage> image);
    void readFailed(const QString& message);
    void setError(std::optional<QString> message);

    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    BackgroundTasks m_tasks;

    QString m_targetAccountId;
    ledra::HoldingsImportMode m_importMode = ledra::HoldingsImportMode::addShares;
    ledra::LocalDate m_asOfDate;
    bool m_addToWatchlist = true;
    bool m_includeDetectedCash = false;
    QString m_detectedCashText;
    bool m_showRawText = false;

    std::optional<QString> m_fileName;
    QString m_rawText;
    std::shared_ptr<QPdfDocument> m_pdfDocument;
    std::optional<QImage> m_previewImage;
    bool m_isExtracting = false;
    QStringList m_warnings;
    std::optional<QString> m_errorMessage;
    HoldingRowsTableModel m_rows;

    // The choice whose read may still apply; each choice moves it on.
    quint64 m_generation = 0;
    QPointer<DocumentExtractionJob> m_job;
};

} // namespace quillfen
