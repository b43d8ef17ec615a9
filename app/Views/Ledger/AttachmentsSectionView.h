#pragma once

#include "Models/Ledger/DocumentAttachment.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The bills and receipts attached to one saved transaction or recurring series: a row per file
// with open, reveal and remove, and a button (or a drop) to attach another PDF or image. Without
// an owner there is nothing to attach to, so the attach controls are hidden and drops refused:
// a file stored then would belong to nothing.
class AttachmentsSectionView : public QWidget {
    Q_OBJECT

public:
    // Returns the chosen file's path, or empty when the choice was cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;

    AttachmentsSectionView(AppState& state, ledra::LedraVault& vault, std::optional<QString> transactionId,
                           std::optional<QString> recurringSeriesId, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    [[nodiscard]] const std::vector<ledra::DocumentAttachment>& attachments() const { return m_attachments; }
    [[nodiscard]] bool hasOwner() const { return m_transactionId || m_recurringSeriesId; }

    void reload();
    void addAttachmentFromPanel();
    // Stores the file for the owner and reports it; false when refused or when it failed.
    bool attachFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuild();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<QString> m_transactionId;
    std::optional<QString> m_recurringSeriesId;
    FileChooser m_chooser;
    std::vector<ledra::DocumentAttachment> m_attachments;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace quillfen
