/*
 * Shows the files attached to one transaction or recurring series as rows built by hand in a
 * vertical layout. Each refresh goes through reload, which reads the list from the vault into
 * m_attachments and has rebuild make the whole column of widgets anew. The chooser panel and drops
 * both end in attachFile, which stores the file and then reloads, and the remove button reloads
 * after its delete. The owner ids are set in the constructor and decide whether attaching is
 * offered at all.
 */
#include "Views/Ledger/AttachmentsSectionView.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/FormWidgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <exception>

namespace quillfen {

namespace {

// The default chooser. Its name filter only narrows what the panel offers: dropped paths go to
// attachFile without passing through it.
QString chooseWithPanel(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Attach Bill or Receipt"), QString(),
        QStringLiteral("PDF or Image (*.pdf *.png *.jpg *.jpeg *.heic *.heif *.gif *.tif *.tiff *.bmp *.webp)"));
}

// Keeps the URLs that name an existing regular file on this machine, in the order dropped. A drop
// of a PDF, a folder and a web link yields one path; null mime data yields none.
QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) paths << url.toLocalFile();
    return paths;
}

} // namespace

// The state and the vault are held by reference, so both must outlive this widget. The panel
// chooser stands until setFileChooser replaces it.
AttachmentsSectionView::AttachmentsSectionView(AppState& state, ledra::LedraVault& vault,
                                               std::optional<QString> transactionId,
                                               std::optional<QString> recurringSeriesId, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault), m_transactionId(std::move(transactionId)),
      m_recurringSeriesId(std::move(recurringSeriesId)), m_chooser(chooseWithPanel) {
    setObjectName(QStringLiteral("attachmentsSection"));
    // Decided once here, which is enough because no method changes the owner ids afterwards.
    setAcceptDrops(hasOwner());
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    // Must come after m_rows is made, since rebuild empties and fills that layout.
    reload();
}

// With both ids set the transaction's files are the ones listed; with neither, the vault is not
// asked and the list is empty.
void AttachmentsSectionView::reload() {
    std::vector<ledra::DocumentAttachment> result;
    try {
        if (m_transactionId)
            result = m_vault.attachments().fetchAttachments(ledra::AttachmentOwner::transaction(*m_transactionId));
        else if (m_recurringSeriesId)
            result = m_vault.attachments().fetchAttachments(
                ledra::AttachmentOwner::recurringSeries(*m_recurringSeriesId));
    } catch (const std::exception&) {
        // A failed read shows the section as empty instead of leaving the earlier rows standing.
        result.clear();
    }
    m_attachments = std::move(result);
    rebuild();
}

// Throws away every row and makes new ones from m_attachments, so no row has to be matched to its
// old self.
void AttachmentsSectionView::rebuild() {
    while (auto* item = m_rows->takeAt(0)) {
        // The click that led here may come from a button inside this very row, as with remove, so
        // the widget has to live until control is back in the event loop. The layout item is no
        // QObject and belongs to whoever took it, hence the plain delete.
        if (auto* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Made without a parent: the layout it is added to below gives it one. The wording and the
    // flat look depend on whether files are already listed.
    auto* attach = new QPushButton(m_attachments.empty() ? QStringLiteral("Attach File…")
                                                         : QStringLiteral("Attach Another File…"));
    attach->setObjectName(QStringLiteral("attachFileButton"));
    attach->setIcon(QIcon::fromTheme(QStringLiteral("mail-attachment")));
    attach->setFlat(!m_attachments.empty());
    // In the transaction editor Return saves; it never opens the file panel.
    attach->setAutoDefault(false);
    attach->setVisible(hasOwner());
    connect(attach, &QPushButton::clicked, this, &AttachmentsSectionView::addAttachmentFromPanel);
    if (m_attachments.empty()) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("No attached bills or receipts."));
        label->setObjectName(QStringLiteral("noAttachmentsLabel"));
        QFont caption = label->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        label->setFont(caption);
        label->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(label);
        layout->addStretch();
        layout->addWidget(attach);
        m_rows->addWidget(row);
        // The attach button already sits in this row beside the label, so it must not be added
        // again at the end.
        return;
    }
    for (const auto& attachment : m_attachments) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("attachmentRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(8);
        auto* icon = new QLabel;
        icon->setObjectName(QStringLiteral("attachmentIcon"));
        // A document icon for a PDF, a picture for anything else (an empty extension included).
        const bool pdf = attachment.fileExtension.toLower() == QStringLiteral("pdf");
        // The style's icon is the fallback for a desktop whose icon theme lacks the named one.
        const QIcon symbol = pdf ? QIcon::fromTheme(QStringLiteral("application-pdf"), style()->standardIcon(QStyle::SP_FileIcon))
                                 : QIcon::fromTheme(QStringLiteral("image-x-generic"),
                                                    style()->standardIcon(QStyle::SP_DesktopIcon));
        icon->setPixmap(symbol.pixmap(16, 16));
        icon->setAccessibleName(pdf ? QStringLiteral("PDF document") : QStringLiteral("Image"));
        layout->addWidget(icon);
        auto* name = new QLabel(attachment.originalFileName);
        name->setObjectName(QStringLiteral("attachmentName"));
        // A label guesses the format by default, so a file name that looks like markup would be
        // rendered instead of shown as it is.
        name->setTextFormat(Qt::PlainText);
        name->setToolTip(plainToolTip(attachment.originalFileName));
        auto* size = new QLabel(attachment.formattedFileSize(QLocale()));
        size->setObjectName(QStringLiteral("attachmentSize"));
        size->setTextFormat(Qt::PlainText);
        QFont small = size->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        size->setFont(small);
        size->setForegroundRole(QPalette::PlaceholderText);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(name);
        texts->addWidget(size);
        layout->addLayout(texts);
        layout->addStretch();
        auto* open = new QPushButton(QStringLiteral("Open in Default Viewer"));
        open->setObjectName(QStringLiteral("openAttachmentButton"));
        open->setAutoDefault(false);
        // The attachment is captured by value: a reference into m_attachments would dangle once a
        // reload replaces the vector.
        connect(open, &QPushButton::clicked, this, [this, attachment] { m_state.openAttachmentInPreview(attachment); });
        layout->addWidget(open);
        auto* reveal = new QToolButton;
        reveal->setObjectName(QStringLiteral("revealAttachmentButton"));
        reveal->setAutoRaise(true);
        reveal->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        reveal->setToolTip(QStringLiteral("Reveal in Files"));
        connect(reveal, &QToolButton::clicked, this,
                [this, attachment] { m_state.revealAttachmentInFinder(attachment); });
        layout->addWidget(reveal);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeAttachmentButton"));
        remove->setAutoRaise(true);
        remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        remove->setToolTip(QStringLiteral("Remove Attachment"));
        // A copy, because the reload in the handler replaces the list the attachment came from.
        const QString id = attachment.id;
        connect(remove, &QToolButton::clicked, this, [this, id] {
            try {
                m_vault.attachments().deleteAttachment(id);
            } catch (const std::exception&) {
                // The reload shows the row again when it was not deleted.
            }
            reload();
        });
        layout->addWidget(remove);
        m_rows->addWidget(row);
    }
    m_rows->addWidget(attach, 0, Qt::AlignLeft);
}

void AttachmentsSectionView::addAttachmentFromPanel() {
    // A chooser set to an empty function would throw when called, so it counts as no choice.
    if (!hasOwner() || !m_chooser) return;
    const QString path = m_chooser(this);
    if (path.isEmpty()) return;
    attachFile(path);
}

// Hands both owner ids to the vault, unlike reload, which picks one. On failure the message goes
// to the app state and the rows stay as they were.
bool AttachmentsSectionView::attachFile(const QString& path) {
    if (!hasOwner()) return false;
    try {
        (void)m_vault.attachments().attachFile(path, m_transactionId, m_recurringSeriesId, std::nullopt,
                                               std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return false;
    }
    reload();
    m_state.showToast(QStringLiteral("Attached ") + QFileInfo(path).fileName(), false);
    return true;
}

// Reads again on each showing, to pick up changes made while the section was hidden.
void AttachmentsSectionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

void AttachmentsSectionView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that is not accepted here brings no drop event, so a drag holding only folders or
    // links is turned away at the edge.
    if (hasOwner() && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void AttachmentsSectionView::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (!hasOwner() || paths.isEmpty()) return;
    event->acceptProposedAction();
    // Stops at the first failure and keeps what was stored before it: if the second of three files
    // fails, the first stays attached and the third is not tried.
    for (const QString& path : paths)
        if (!attachFile(path)) break;
}

} // namespace quillfen
