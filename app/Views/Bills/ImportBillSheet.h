#pragma once

#include "Models/Bills/ParsedBillDocument.h"
#include "Models/Bills/RecurringSeries.h"
#include "Services/Bills/ExtractedBillSource.h"

#include "Views/Common/SheetFrame.h"
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

class AppState;
class DocumentExtractionJob;

// Reads one bill on this computer - a dropped, chosen or pasted PDF or picture - and turns it
// into a scheduled bill, a change to the next occurrence of the recurring bill it belongs to, or a
// register entry, keeping a copy of the file with it when asked. The document is read on a worker
// thread with progress; only the latest read applies, and nothing read for a closed sheet is
// shown. Each way of saving is one write, the entry and its attachment together.
class ImportBillSheet : public SheetFrame {
    Q_OBJECT

public:
    enum class SaveDestination { scheduleBill, updateExisting, enterRegister };
    using FileChooser = std::function<QString(QWidget* parent)>;

    ImportBillSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);
    ~ImportBillSheet() override;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    void chooseFile();
    // A dropped or chosen file; only a file on this computer is read.
    void processURL(const QUrl& url);
    // What "Paste Screenshot" reads: a copied file first, else a picture.
    void pasteFrom(const QMimeData* data);
    void pasteFromClipboard();
    // Parses a read document into the form.
    void applyExtractedSource(const ExtractedBillSource& source);
    void saveBill();

    [[nodiscard]] bool isProcessing() const { return m_isProcessing; }
    [[nodiscard]] const std::optional<ExtractedBillSource>& extractedSource() const { return m_source; }
    [[nodiscard]] SaveDestination destination() const { return m_destination; }
    void setDestination(SaveDestination destination);
    [[nodiscard]] const std::optional<ledra::RecurringSeries>& matchedSeries() const { return m_matched; }
    [[nodiscard]] QString saveButtonTitle() const;
    [[nodiscard]] std::vector<SaveDestination> availableDestinations() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void done(int result) override;

private:
    void setDropTargeted(bool targeted);
    void startRead(const std::function<void(DocumentExtractionJob&)>& start);
    void finishRead(DocumentExtractionJob* job);
    void showReadError(DocumentExtractionJob* job, const QString& message);
    void buildReview();
    void refreshStage();
    void refreshForm();
    void refreshSaveButton();
    void showError(const QString& message);
    [[nodiscard]] QString accountId() const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    FileChooser m_chooser;
    QPointer<DocumentExtractionJob> m_job;
    bool m_closed = false;

    bool m_isProcessing = false;
    std::optional<ExtractedBillSource> m_source;
    std::optional<ledra::ParsedBillDocument> m_parsed;
    SaveDestination m_destination = SaveDestination::scheduleBill;
    std::optional<ledra::RecurringSeries> m_matched;
    QString m_accountId;
    std::optional<QString> m_errorMessage;

    QLabel* m_badge = nullptr;
    QStackedWidget* m_stages = nullptr;
    QWidget* m_intake = nullptr;
    QFrame* m_dropZone = nullptr;
    QWidget* m_processing = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_review = nullptr;
    QLabel* m_intakeError = nullptr;
    QPushButton* m_chooseDifferent = nullptr;
    QPushButton* m_save = nullptr;

    // The review form, rebuilt for each document read.
    QButtonGroup* m_destinations = nullptr;
    QLabel* m_matchedNote = nullptr;
    QLineEdit* m_biller = nullptr;
    QLineEdit* m_amount = nullptr;
    DateField* m_dueDate = nullptr;
    QWidget* m_accountRow = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_memo = nullptr;
    QGroupBox* m_recurrence = nullptr;
    QCheckBox* m_isRecurring = nullptr;
    QComboBox* m_frequency = nullptr;
    QCheckBox* m_autoEnter = nullptr;
    QCheckBox* m_saveCopy = nullptr;
    QLabel* m_reviewError = nullptr;
    // What the user set for an earlier document carries over to the next one read into the sheet.
    bool m_recurringChoice = true;
    bool m_autoEnterChoice = false;
    bool m_saveCopyChoice = true;
};

[[nodiscard]] QString rawValue(ImportBillSheet::SaveDestination destination);

} // namespace quillfen
