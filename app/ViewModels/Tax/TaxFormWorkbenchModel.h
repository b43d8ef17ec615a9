#pragma once

#include "Models/Tax/TaxFormType.h"
#include "ViewModels/Tax/LoadedTaxItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DocumentExtractionJob;
struct ExtractedPDFDocument;

// The tax form workbench without its widgets: files are read one after another off the GUI thread
// (files picked meanwhile join the queue), each parsed into an item the user reviews; importing
// stores the included items as tax forms, optionally with their files as attachments.
class TaxFormWorkbenchModel : public QObject {
    Q_OBJECT

public:
    using OnImported = std::function<void(const std::vector<std::int64_t>&)>;

    struct BoxField {
        TaxFormBoxTexts::Box box;
        QString label;
    };

    TaxFormWorkbenchModel(AppState& state, ledra::LedraVault& vault, std::int64_t defaultTaxYear, OnImported onImported,
                          QObject* parent = nullptr);
    ~TaxFormWorkbenchModel() override;

    [[nodiscard]] const std::vector<LoadedTaxItem>& items() const { return m_items; }
    [[nodiscard]] std::optional<std::size_t> selectedIndex() const;
    void select(const QString& id);
    // The item being shown, to edit in place; callers emit nothing.
    [[nodiscard]] LoadedTaxItem* selectedItem();
    void setIncluded(const QString& id, bool include);
    void setFormType(const QString& id, ledra::TaxFormType type);
    void setTaxYearText(const QString& id, const QString& text);
    void setIssuerName(const QString& id, const QString& text);
    void setLast4(const QString& id, const QString& text);
    void setBoxText(const QString& id, TaxFormBoxTexts::Box box, const QString& text);

    [[nodiscard]] bool archivePDFs() const { return m_archive; }
    void setArchivePDFs(bool archive) { m_archive = archive; }

    // Reading.
    void addFiles(const std::vector<QUrl>& files);
    [[nodiscard]] bool isExtracting() const;
    // Files read so far and all files picked, in this reading run.
    [[nodiscard]] int filesDone() const { return m_done; }
    [[nodiscard]] int filesTotal() const { return m_total; }
    // Stops the reading; what it would still have delivered is dropped.
    void cancel();

    [[nodiscard]] std::optional<QString> errorMessage() const { return m_error; }
    [[nodiscard]] int selectedCount() const;
    [[nodiscard]] QString importButtonLabel() const;
    [[nodiscard]] bool canImport() const { return selectedCount() > 0 && !isExtracting(); }
    // Stores the included items; true when all are stored (the toast is shown and onImported run).
    bool commitImport();

    [[nodiscard]] static std::vector<BoxField> boxFields(ledra::TaxFormType type);
    // The item made from a document read and parsed.
    [[nodiscard]] static LoadedTaxItem makeItem(const ExtractedPDFDocument& document);

Q_SIGNALS:
    void itemsChanged();
    void extractionChanged();
    void errorChanged();

private:
    LoadedTaxItem* item(const QString& id);
    void readNext();
    void fileRead(const ExtractedPDFDocument& document);
    void fileFailed(const QString& fileName, const QString& message);
    void setError(std::optional<QString> message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::int64_t m_defaultYear;
    OnImported m_onImported;
    std::vector<LoadedTaxItem> m_items;
    std::optional<QString> m_selectedId;
    bool m_archive = true;
    std::deque<QUrl> m_queue;
    QPointer<DocumentExtractionJob> m_job;
    int m_done = 0;
    int m_total = 0;
    std::optional<QString> m_error;
    std::vector<std::int64_t> m_importedYears;
};

} // namespace quillfen
