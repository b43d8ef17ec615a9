/*
 * Paints the payee, category and status cells of a register, leaves the other columns to
 * QStyledItemDelegate, and answers clicks, tool tips and width questions for its own cells. The
 * payee cell's geometry comes from layoutPayee() alone: paint() draws into its rectangles, and
 * editorEvent() and helpEvent() test the mouse against the same ones through paperclipRect() and
 * reimbursableRect(). The layout is worked out anew on each call from the index, the font and the
 * cell. The width methods repeat the fonts, gaps and insets that paint() uses, so a change to one
 * needs the same change in the other.
 */
#include "Views/Ledger/RegisterRowDelegate.h"

#include "Models/Ledger/TransactionStatus.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "Views/Common/NameDirection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace quillfen {

namespace {

using Column = RegisterTableModel::Column;
using ledra::TransactionStatus;

// A category's text in the width: whole when it fits; else, of "Parent : Child", the parent gives
// way first and the child's own name shows whole while there is room for it, and any other text
// is cut at its end. The tool tip has the whole text.
QString fittedCategory(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    static const QString separator = QStringLiteral(" : ");
    // The last separator counts: "A : B : C" gives the parent "A : B" and the child "C". Text that
    // begins with the separator has no parent and is cut like any other.
    const qsizetype split = text.lastIndexOf(separator);
    if (split > 0) {
        const QString child = text.mid(split + separator.size());
        const int childWidth = metrics.horizontalAdvance(separator + child);
        const int parentRoom = width - childWidth;
        // The parent is kept only with room for at least twice an ellipsis and a wide letter. If
        // that pair is 18 pixels wide, the limit is 36: in a width of 100, a child part of 50
        // leaves 50 and the parent is shortened, while a child part of 70 leaves 30 and the parent
        // is dropped.
        if (parentRoom >= 2 * metrics.horizontalAdvance(QStringLiteral("\u2026W")))
            return metrics.elidedText(text.left(split), Qt::ElideRight, parentRoom) + separator + child;
        // The child stands alone here, without the separator, and is itself cut if it is wider
        // than the cell.
        return metrics.elidedText(child, Qt::ElideRight, width);
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// Pixel sizes shared by painting, hit testing and the width methods. They stay the same whatever
// the font, unlike the text sizes below.
constexpr int kHorizontalInset = 6;
constexpr int kBadgeSpacing = 5;
constexpr int kPaperclipWidth = 10;
constexpr int kBriefcaseWidth = 9;
constexpr int kBriefcaseGap = 3;

// Teal marks reimbursable lines, blue transfers and cleared lines, green reconciled lines, and
// purple the remaining category marker. On a selected row the signs and badge texts take the
// highlighted text colour instead, while the status discs keep their fill.
const QColor kTeal(0x14, 0x8f, 0x96);
const QColor kBlue(0x1e, 0x6f, 0xd9);
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kPurple(0x8e, 0x44, 0xad);

// The font is taken by value, so the caller's own is not changed. From a 10-point base the caption
// comes out at 8.5 points and the badges at 7.8.
QFont scaled(QFont font, qreal factor, QFont::Weight weight) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QFont payeeFont(const QFont& base) { return scaled(base, 1.0, QFont::Medium); }
QFont captionFont(const QFont& base) { return scaled(base, 0.85, QFont::Normal); }
QFont badgeFont(const QFont& base, QFont::Weight weight) { return scaled(base, 0.78, weight); }

// The two text lines of a cell: the first centred when there is no second.
struct Lines {
    QRect first;
    QRect second;
};

// Takes 6 pixels off each side and 2 off the top and bottom, then halves the height. A cell 41
// high leaves 37: the first line gets 18 and the second 19, so an odd pixel is not lost. With no
// second line its rectangle stays empty.
Lines splitLines(const QRect& cell, bool hasSecond) {
    const QRect area = cell.adjusted(kHorizontalInset, 2, -kHorizontalInset, -2);
    if (!hasSecond) return {area, {}};
    const int half = area.height() / 2;
    return {QRect(area.left(), area.top(), area.width(), half),
            QRect(area.left(), area.top() + half, area.width(), area.height() - half)};
}

// A badge the line does not have keeps its empty rectangle. paint() skips it by that, and a mouse
// position is not found inside it, so no separate flags are needed.
struct PayeeLayout {
    QString payee;
    QRect payeeRect;
    QRect paperclip;
    QRect reimbursable;
    // The reimbursable badge shows only its briefcase: its word would leave the payee too little.
    bool reimbursableIconOnly = false;
    QRect voidBadge;
    QString memo;
    QRect memoRect;
    // The room the badges beside the payee take.
    int badgesWidth = 0;
};

// The padding counts once on each side: a text 24 pixels wide with a padding of 4 gives a badge 32
// wide.
QSize badgeSize(const QFont& font, const QString& text, int padding) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text) + 2 * padding, metrics.height() + 2};
}

// One layout for painting, clicking and help texts, so all three agree on where a badge is. Where
// the payee would not show whole beside the reimbursable badge's word, the badge shows only its
// briefcase (its meaning stays its help text), unless `wholeBadge` asks for the word in any case.
PayeeLayout layoutPayee(const QRect& cell, const QFont& font, const QModelIndex& index, bool wholeBadge = false) {
    PayeeLayout layout;
    layout.memo = index.data(RegisterTableModel::MemoRole).toString();
    const Lines lines = splitLines(cell, !layout.memo.isEmpty());
    layout.memoRect = lines.second;
    const bool attached = index.data(RegisterTableModel::HasAttachmentRole).toBool();
    // Any valid value turns the badge on; the value itself is the text that helpEvent() shows for
    // it.
    const bool reimbursable = index.data(RegisterTableModel::ReimbursableRole).isValid();
    const bool isVoid = index.data(RegisterTableModel::IsVoidRole).toBool();

    // The badges are measured only on the lines that show them.
    QSize reimbursableSize;
    if (reimbursable) {
        reimbursableSize = badgeSize(badgeFont(font, QFont::DemiBold), QStringLiteral("Reimbursable"), kBadgeSpacing);
        reimbursableSize.rwidth() += kBriefcaseWidth + kBriefcaseGap;
    }
    const QSize voidSize = isVoid ? badgeSize(badgeFont(font, QFont::Bold), QStringLiteral("VOID"), 4) : QSize();
    int badgesWidth = 0;
    // Each badge counts with the gap in front of it, just as place() lays it out below. The two
    // must agree, or the badges would run past the cell's edge.
    if (attached) badgesWidth += kBadgeSpacing + kPaperclipWidth;
    if (reimbursable) badgesWidth += kBadgeSpacing + reimbursableSize.width();
    if (isVoid) badgesWidth += kBadgeSpacing + voidSize.width();
    const QFontMetrics metrics(payeeFont(font));
    if (reimbursable && !wholeBadge &&
        metrics.horizontalAdvance(index.data(RegisterTableModel::PayeeRole).toString()) + badgesWidth >
            lines.first.width()) {
        const int iconOnly = kBriefcaseWidth + 2 * kBadgeSpacing;
        badgesWidth -= reimbursableSize.width() - iconOnly;
        reimbursableSize.setWidth(iconOnly);
        layout.reimbursableIconOnly = true;
    }

    layout.badgesWidth = badgesWidth;
    // Never below zero, however narrow the cell; payeeWidth() even lays out a cell of no width.
    const int payeeRoom = std::max(0, lines.first.width() - badgesWidth);
    layout.payee =
        metrics.elidedText(index.data(RegisterTableModel::PayeeRole).toString(), Qt::ElideRight, payeeRoom);
    // The rectangle ends where the shown text ends, so the badges follow the name directly and do
    // not line up at the right edge.
    const int payeeWidth = std::min(payeeRoom, metrics.horizontalAdvance(layout.payee));
    layout.payeeRect = QRect(lines.first.left(), lines.first.top(), payeeWidth, lines.first.height());

    // QRect::right() is the last pixel inside the rectangle, so the next free one is one further.
    int x = layout.payeeRect.right() + 1;
    const int middle = lines.first.center().y();
    // Steps over the gap, answers a rectangle centred on the line, and moves x past it. From x =
    // 50 a paperclip 10 wide starts at 55 and leaves x at 65. As x is shared between the calls,
    // their order below is the order on screen.
    const auto place = [&](const QSize& size) {
        x += kBadgeSpacing;
        const QRect rect(x, middle - size.height() / 2, size.width(), size.height());
        x += size.width();
        return rect;
    };
    if (attached) layout.paperclip = place(QSize(kPaperclipWidth, 14));
    if (reimbursable) layout.reimbursable = place(reimbursableSize);
    if (isVoid) layout.voidBadge = place(voidSize);
    return layout;
}

// The pen, brush and render hint are restored at the end, so the caller goes on painting with its
// own.
void drawPaperclip(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Drawn inside the rectangle so that the thick line stays within it. A 10 by 14 badge gives a
    // 7 by 13 shape, and a radius of half its width makes both ends half circles.
    const QRectF outer = QRectF(rect).adjusted(1.5, 0.5, -1.5, -0.5);
    painter->drawRoundedRect(outer, outer.width() / 2, outer.width() / 2);
    const qreal centre = outer.center().x();
    painter->drawLine(QPointF(centre, outer.top() + 3), QPointF(centre, outer.bottom() - 4));
    painter->restore();
}

// A small case with a handle, the sign of a work expense.
void drawBriefcase(QPainter* painter, const QRectF& box, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The body takes the lower 70 percent of the box and leaves the top for the handle, which
    // starts 0.6 down, half its line's width, so the stroke does not leave the box.
    const QRectF body(box.left(), box.top() + box.height() * 0.3, box.width(), box.height() * 0.7);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(body, 1.5, 1.5);
    QPen handle(colour, 1.2);
    painter->setPen(handle);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = box.width() * 0.3;
    painter->drawRect(QRectF(box.left() + inset, box.top() + 0.6, box.width() - 2 * inset, box.height() * 0.3));
    painter->restore();
}

// A radius of half the height gives round ends, as for the reimbursable badge; a small one gives a
// box with soft corners, as for VOID.
void drawCapsule(QPainter* painter, const QRect& rect, const QColor& fill, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), radius, radius);
    painter->fillPath(path, fill);
}

// An antialiased shape of more than about a hundred spans (a status disc has more) is filled by the
// raster engine on its thread pool, whose hand-offs cost far more than such a small shape takes to
// fill. Clipped to bands of a few device rows at whole pixel rows, each band's spans are filled on
// this thread, and the pixels come out the same: the clip only drops spans, never changes one.
template <typename Draw>
void drawInBands(QPainter* painter, const QRect& bounds, Draw draw) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // The painter counts in logical rows, so six device rows are divided by the pixel ratio: 6 at
    // a ratio of 1 and 3 at a ratio of 2. The minimum of 1 keeps the loop moving at very high
    // ratios.
    const int rows = std::max(1, static_cast<int>(6 / ratio));
    for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
        painter->save();
        // The last band is cut to what is left: bounds 20 rows high give bands of 6, 6, 6 and 2.
        // Intersecting respects a clip that is already set, and the save and restore around each
        // band are needed because a band intersected with the one before it would be empty.
        painter->setClipRect(QRect(bounds.left(), top, bounds.width(), std::min(rows, bounds.bottom() + 1 - top)),
                             Qt::IntersectClip);
        draw();
        painter->restore();
    }
}

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace

// Other columns have no paperclip and answer an empty rectangle, so callers may ask for any index.
QRect RegisterRowDelegate::paperclipRect(const QRect& cellRect, const QFont& font, const QModelIndex& index) {
    if (index.column() != static_cast<int>(Column::payeeMemo)) return {};
    return layoutPayee(cellRect, font, index).paperclip;
}

QRect RegisterRowDelegate::reimbursableRect(const QRect& cellRect, const QFont& font, const QModelIndex& index) {
    if (index.column() != static_cast<int>(Column::payeeMemo)) return {};
    return layoutPayee(cellRect, font, index).reimbursable;
}

void RegisterRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto column = static_cast<Column>(index.column());
    // Only these three columns are drawn by hand. A new column goes to the base class until it is
    // named here and given a branch below.
    if (column != Column::payeeMemo && column != Column::category && column != Column::cleared) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The item's own background (selection, alternating rows) without its text.
    QStyleOptionViewItem background = option;
    // Has to come before the clearing: it fills the text and icon from the model, and would put
    // them back if it ran afterwards.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    // An option can come without a widget, in which case the application's style draws the
    // background.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // On a selected row everything written uses the highlighted text colour, the secondary texts
    // included, as the usual grey and accent colours are not made for that background.
    const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = selected ? primary : palette.color(QPalette::PlaceholderText);
    const bool isVoid = index.data(RegisterTableModel::IsVoidRole).toBool();
    const QFont& font = option.font;

    // Paired with the restore at the end of the method. The branches set pens, brushes and fonts
    // freely, and none of them may return early, or the view's painter would keep those settings.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (column == Column::payeeMemo) {
        const PayeeLayout layout = layoutPayee(option.rect, font, index);
        QFont payee = payeeFont(font);
        // A void line is struck through and greyed. The strike-out does not come from payeeFont(),
        // which the layout measures with.
        payee.setStrikeOut(isVoid);
        painter->setFont(payee);
        painter->setPen(isVoid ? secondary : primary);
        painter->drawText(layout.payeeRect, Qt::AlignLeft | Qt::AlignVCenter, isolatedName(layout.payee));
        if (!layout.paperclip.isEmpty())
            drawPaperclip(painter, layout.paperclip, selected ? primary : palette.color(QPalette::Highlight));
        if (!layout.reimbursable.isEmpty()) {
            drawCapsule(painter, layout.reimbursable, withAlpha(kTeal, 0.14), layout.reimbursable.height() / 2.0);
            painter->setFont(badgeFont(font, QFont::DemiBold));
            const QColor teal = selected ? primary : kTeal;
            const QRect& badge = layout.reimbursable;
            drawBriefcase(painter,
                          QRectF(badge.left() + kBadgeSpacing, badge.center().y() - kBriefcaseWidth / 2.0,
                                 kBriefcaseWidth, kBriefcaseWidth * 0.85),
                          teal);
            if (!layout.reimbursableIconOnly) {
                painter->setPen(teal);
                // The word starts 5 + 9 + 3 = 17 pixels in, after the padding, the briefcase and
                // its gap, and stops 5 short of the right edge. layoutPayee() reserved exactly
                // these widths.
                painter->drawText(badge.adjusted(kBadgeSpacing + kBriefcaseWidth + kBriefcaseGap, 0, -kBadgeSpacing, 0),
                                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Reimbursable"));
            }
        }
        if (!layout.voidBadge.isEmpty()) {
            drawCapsule(painter, layout.voidBadge, withAlpha(palette.color(QPalette::Mid), 0.35), 3);
            painter->setFont(badgeFont(font, QFont::Bold));
            painter->setPen(secondary);
            painter->drawText(layout.voidBadge, Qt::AlignCenter, QStringLiteral("VOID"));
        }
        if (!layout.memo.isEmpty()) {
            const QFont memoFont = captionFont(font);
            painter->setFont(memoFont);
            painter->setPen(secondary);
            painter->drawText(layout.memoRect, Qt::AlignLeft | Qt::AlignVCenter,
                              elidedName(QFontMetrics(memoFont), layout.memo, layout.memoRect.width()));
        }
    } else if (column == Column::category) {
        const QVariant tag = index.data(RegisterTableModel::ClassificationRole);
        // A classification gives the cell a second line; without one the category is centred in
        // the whole height.
        const Lines lines = splitLines(option.rect, tag.isValid());
        QRect label = lines.first;
        const auto marker =
            static_cast<RegisterTableModel::KindMarker>(index.data(RegisterTableModel::KindMarkerRole).toInt());
        if (marker != RegisterTableModel::KindMarker::none) {
            const bool transfer = marker == RegisterTableModel::KindMarker::transfer;
            const QString sign = transfer ? QStringLiteral("\u21C4") : QStringLiteral("\u22D4");
            const QFont signFont = badgeFont(font, QFont::Normal);
            const int width = QFontMetrics(signFont).horizontalAdvance(sign);
            painter->setFont(signFont);
            painter->setPen(selected ? primary : (transfer ? kBlue : kPurple));
            painter->drawText(QRect(label.left(), label.top(), width, label.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              sign);
            // Moves only the left edge, so the label becomes narrower by the sign and a gap of 4,
            // and the category is fitted to what remains. categoryWidth() allows for the same gap.
            label.setLeft(label.left() + width + 4);
        }
        painter->setFont(font);
        painter->setPen(isVoid ? secondary : primary);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                          isolatedName(fittedCategory(index.data(Qt::DisplayRole).toString(), QFontMetrics(font),
                                                      label.width())));
        if (tag.isValid()) {
            const QFont tagFont = badgeFont(font, QFont::Normal);
            painter->setFont(tagFont);
            painter->setPen(secondary);
            painter->drawText(lines.second, Qt::AlignLeft | Qt::AlignVCenter,
                              elidedName(QFontMetrics(tagFont), tag.toString(), lines.second.width()));
        }
    } else {
        const auto status = static_cast<TransactionStatus>(index.data(RegisterTableModel::StatusRole).toInt());
        const QPoint centre = option.rect.center();
        if (status == TransactionStatus::unreconciled) {
            // An empty ring drawn inside its 16-pixel square.
            QPen ring(withAlpha(secondary, 0.45), 1.2);
            painter->setPen(ring);
            painter->setBrush(Qt::NoBrush);
            // The 0.6 is half the ring's line width. It brings the outer edge of the stroke
            // exactly to 8 pixels from the centre on each side.
            const QRectF circle(centre.x() - 8 + 0.6, centre.y() - 8 + 0.6, 16 - 1.2, 16 - 1.2);
            // The bounds are rounded outwards and widened by a pixel, so the bands do not cut off
            // the stroke or the soft pixels at its rim.
            drawInBands(painter, circle.toAlignedRect().adjusted(-1, -1, 1, 1),
                        [&] { painter->drawEllipse(circle); });
        } else {
            const QRectF disc(centre.x() - 9, centre.y() - 9, 18, 18);
            // The look of any status other than unreconciled, cleared and reconciled: a faint disc
            // with a letter in the secondary colour. The two settled states replace both colours
            // below.
            QColor fill = withAlpha(palette.color(QPalette::Mid), 0.35);
            QColor letter = secondary;
            if (status == TransactionStatus::cleared || status == TransactionStatus::reconciled) {
                fill = status == TransactionStatus::cleared ? kBlue : kGreen;
                letter = Qt::white;
            }
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            drawInBands(painter, disc.toAlignedRect().adjusted(-1, -1, 1, 1), [&] { painter->drawEllipse(disc); });
            // The letter is drawn after the disc, which would otherwise cover it.
            painter->setFont(badgeFont(font, QFont::Bold));
            painter->setPen(letter);
            painter->drawText(disc, Qt::AlignCenter, RegisterTableModel::statusLetter(status));
        }
    }
    painter->restore();
}

bool RegisterRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Reacts when the left button is let go over the paperclip, and answers true so the event
        // goes no further. For other columns and lines without an attachment the rectangle is
        // empty, and the event passes to the base class.
        if (mouse->button() == Qt::LeftButton &&
            paperclipRect(option.rect, option.font, index).contains(mouse->position().toPoint())) {
            Q_EMIT openAttachmentRequested(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// The whole category with its classification on a second line; helpEvent() turns the line break
// into markup.
QString RegisterRowDelegate::categoryHelp(const QModelIndex& index) {
    QString help = index.data(Qt::DisplayRole).toString();
    const QVariant tag = index.data(RegisterTableModel::ClassificationRole);
    if (tag.isValid() && !tag.toString().isEmpty())
        help += QLatin1Char('\n') + tag.toString();
    return help;
}

// Reads the index and leaves the sum to the overload below, so a width worked out from bare texts
// follows the same rule. A line without a classification gives an empty string there and adds
// nothing.
int RegisterRowDelegate::categoryWidth(const QModelIndex& index, const QFont& font) {
    const auto marker =
        static_cast<RegisterTableModel::KindMarker>(index.data(RegisterTableModel::KindMarkerRole).toInt());
    return categoryWidth(index.data(Qt::DisplayRole).toString(), marker != RegisterTableModel::KindMarker::none,
                         index.data(RegisterTableModel::ClassificationRole).toString(), font);
}

// The sign widens the first line only, and the tag counts only when it is the wider of the two. A
// text of 100 with a sign of 8 and its gap of 4 makes 112; a tag of 80 changes nothing, and with
// insets and rounding the answer is 126.
int RegisterRowDelegate::categoryWidth(const QString& text, bool marked, const QString& tag, const QFont& font) {
    int width = QFontMetrics(font).horizontalAdvance(text);
    if (marked)
        width += QFontMetrics(badgeFont(font, QFont::Normal)).horizontalAdvance(QStringLiteral("\u21C4")) + 4;
    if (!tag.isEmpty())
        width = std::max(width, QFontMetrics(badgeFont(font, QFont::Normal)).horizontalAdvance(tag));
    // The insets on both sides and a pixel each way for rounding.
    return width + 2 * kHorizontalInset + 2;
}

// The width at which the payee, the full badges and the memo all show whole. The last argument of
// layoutPayee() matters: in a cell of no width the reimbursable badge would otherwise shrink to
// its briefcase and the answer would come out too small.
int RegisterRowDelegate::payeeWidth(const QModelIndex& index, const QFont& font) {
    // The badges are laid out as for a cell of any width; only the texts' own widths are added.
    const PayeeLayout layout = layoutPayee(QRect(0, 0, 0, 40), font, index, true);
    // Measured from the model's text and not from layout.payee, which has been cut to fit a cell
    // of no width. With a payee of 120, badges of 85 and a memo of 150, the first line decides:
    // 205 + 14 = 219.
    const int payee = QFontMetrics(payeeFont(font)).horizontalAdvance(index.data(RegisterTableModel::PayeeRole).toString());
    const int memo = QFontMetrics(captionFont(font)).horizontalAdvance(layout.memo);
    // The insets on both sides and a pixel each way for rounding.
    return std::max(payee + layout.badgesWidth, memo) + 2 * kHorizontalInset + 2;
}

// Empty when the cell already shows everything, so no tip repeats what can be read. As
// payeeWidth() counts the full reimbursable badge, the tip also appears when only the badge's word
// had to go.
QString RegisterRowDelegate::payeeHelp(const QModelIndex& index, const QFont& font, int width) {
    if (index.column() != static_cast<int>(Column::payeeMemo) || payeeWidth(index, font) <= width)
        return {};
    const QString memo = index.data(RegisterTableModel::MemoRole).toString();
    const QString payee = index.data(RegisterTableModel::PayeeRole).toString();
    return memo.isEmpty() ? payee : payee + QLatin1Char('\n') + memo;
}

// The badges are asked first, since they lie inside the payee cell and have their own help; the
// names come up only away from them. The hit tests use the event's position in the view, the tip
// its position on the screen.
bool RegisterRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event && event->type() == QEvent::ToolTip) {
        QString help;
        QString names;
        if (paperclipRect(option.rect, option.font, index).contains(event->pos()))
            help = QString::fromLatin1(kPaperclipHelp);
        else if (reimbursableRect(option.rect, option.font, index).contains(event->pos()))
            help = index.data(RegisterTableModel::ReimbursableRole).toString();
        else if (static_cast<Column>(index.column()) == Column::category)
            names = categoryHelp(index);
        else if (static_cast<Column>(index.column()) == Column::payeeMemo)
            names = payeeHelp(index, option.font, option.rect.width());
        // Names from the vault are plain text: escaped, they can never be read as markup.
        if (!names.isEmpty())
            help = QStringLiteral("<p style='white-space:pre'>") +
                   names.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>");
        // With nothing to say, the event goes on to the base class, which can still show a tool
        // tip that the model supplies.
        if (!help.isEmpty()) {
            QToolTip::showText(event->globalPos(), help, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace quillfen
