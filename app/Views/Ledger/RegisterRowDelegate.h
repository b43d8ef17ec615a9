#pragma once

#include <QStyledItemDelegate>

namespace quillfen {

// Paints the register's composite cells from RegisterTableModel's roles: the payee with its
// paperclip, "Reimbursable" and "VOID" badges above the memo (the reimbursable badge only its
// briefcase where its word would leave the payee short of room); the category after its transfer or
// split sign, above the tag; and the status badge (an empty ring, or "C", "R" or "V" on a disc).
// The other cells are drawn as usual. A click on the paperclip asks for the line's newest
// attachment; the paperclip and the reimbursable badge carry their own help texts. All texts are
// drawn as plain text.
class RegisterRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The category cell's whole text (and its tag), shown as its tool tip since the cell may
    // elide it.
    [[nodiscard]] static QString categoryHelp(const QModelIndex& index);
    // The width a category cell needs to show its whole text (and its tag) in `font`.
    [[nodiscard]] static int categoryWidth(const QModelIndex& index, const QFont& font);
    // The same for a text of the column, after the transfer or split sign when `marked`, over `tag`.
    [[nodiscard]] static int categoryWidth(const QString& text, bool marked, const QString& tag, const QFont& font);

    // The width a payee cell needs to show its whole payee (with its badges, the reimbursable one
    // with its word) and memo in `font`.
    [[nodiscard]] static int payeeWidth(const QModelIndex& index, const QFont& font);
    // The payee cell's whole payee and memo, one to a line, as its tool tip where the cell `width`
    // wide elides either of them; empty where it shows both whole.
    [[nodiscard]] static QString payeeHelp(const QModelIndex& index, const QFont& font, int width);

    // Where the paperclip of the payee cell at cellRect sits; empty when the line has none.
    [[nodiscard]] static QRect paperclipRect(const QRect& cellRect, const QFont& font, const QModelIndex& index);
    // Where the "Reimbursable" badge (or its briefcase alone) of the payee cell sits; empty when the
    // line has none.
    [[nodiscard]] static QRect reimbursableRect(const QRect& cellRect, const QFont& font, const QModelIndex& index);

    static constexpr const char* kPaperclipHelp = "Open attached bill/receipt in the default viewer";

Q_SIGNALS:
    void openAttachmentRequested(const QModelIndex& index);
};

} // namespace quillfen
