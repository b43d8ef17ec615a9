/*
 * Draws a search hit in two passes. The style first paints the row's background and selection with
 * text and icon taken out, then the delegate lays its own pieces over it. The layout works inward
 * from both edges: the icon has a fixed column on the left, the amount and date use up space from
 * the right, and the title, badge and subtitle share what remains. The values are read through the
 * roles of GlobalSearchHitModel, and the row height that paint divides into two lines comes from
 * sizeHint.
 */
#include "Views/Vault/GlobalSearchHitDelegate.h"

#include "Models/Vault/GlobalSearchResultKind.h"
#include "ViewModels/Vault/GlobalSearchHitModel.h"
#include "Views/Common/NameDirection.h"
#include "Views/Common/SymbolIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace quillfen {

namespace {

constexpr int kMargin = 8;
constexpr int kIconWidth = 20;
constexpr int kSpacing = 12;

QFont scaled(QFont font, qreal factor, bool bold) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

// A subtitle joins an account's or an institution's name, a memo, a kind with " • ": each part
// written right to left reads in its own direction, and the parts keep their order from the left.
QString subtitleShown(const QString& subtitle) {
    // "Checking • Groceries" is split into two parts, each is isolated on its own, and the same
    // separator puts them back in order. A subtitle without the separator passes through as a
    // single part.
    const QString separator = QStringLiteral(" \u2022 ");
    QStringList parts = subtitle.split(separator);
    for (QString& part : parts)
        part = isolatedName(part);
    return parts.join(separator);
}

} // namespace

void GlobalSearchHitDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The style works on a copy emptied of text and icon, as it would otherwise draw the title a
    // second time under the texts painted below. The later code reads the untouched option.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    const QRect area = option.rect.adjusted(kMargin, 3, -kMargin, -3);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = selected ? primary : palette.color(QPalette::PlaceholderText);

    const auto kind = ledra::parseGlobalSearchResultKind(index.data(GlobalSearchHitModel::KindRole).toString());
    // A kind that does not parse only leaves the icon out. Its column stays reserved, so the texts
    // of all rows line up.
    if (kind) {
        const QIcon icon = symbolIcon(ledra::systemImage(*kind), *style);
        icon.paint(painter, QRect(area.left(), area.top(), kIconWidth, area.height()), Qt::AlignCenter);
    }

    // The right-hand figures first, so the texts on the left know how much room is left.
    int right = area.right();
    const QString amount = index.data(GlobalSearchHitModel::AmountTextRole).toString();
    const QFont amountFont = scaled(option.font, 1.0, true);
    if (!amount.isEmpty()) {
        const int width = QFontMetrics(amountFont).horizontalAdvance(amount);
        painter->setFont(amountFont);
        const bool positive = index.data(GlobalSearchHitModel::AmountIsPositiveRole).toBool();
        painter->setPen(positive && !selected ? QColor(0x1f, 0x9d, 0x55) : primary);
        painter->drawText(QRect(right - width, area.top(), width, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                          amount);
        // Each figure drawn moves the right edge inward. With the edge at 691 and an amount 60
        // wide, the date must end at 619, which is 691 - (60 + 12). An empty figure takes no room.
        right -= width + kSpacing;
    }
    const QString date = index.data(GlobalSearchHitModel::DateTextRole).toString();
    const QFont smallFont = scaled(option.font, 0.85, false);
    if (!date.isEmpty()) {
        const int width = QFontMetrics(smallFont).horizontalAdvance(date);
        painter->setFont(smallFont);
        painter->setPen(secondary);
        painter->drawText(QRect(right - width, area.top(), width, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                          date);
        right -= width + kSpacing;
    }

    const int left = area.left() + kIconWidth + kSpacing;
    // Wide figures in a narrow row can push the right edge past the left one, so the width stops
    // at zero instead of turning negative.
    const int textWidth = std::max(0, right - left);
    const int lineHeight = area.height() / 2;
    const QFont titleFont = scaled(option.font, 1.0, true);
    const QFont badgeFont = scaled(option.font, 0.75, false);
    const QString badge = index.data(GlobalSearchHitModel::BadgeRole).toString();
    // The 12 extra pixels give the badge 6 on either side of its text.
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 12;
    // The hit's name (a payee, an account, a series, a security): one written right to left reads in
    // its own direction and gives way at its end, its left side.
    const QString title = elidedName(QFontMetrics(titleFont), index.data(Qt::DisplayRole).toString(),
                                     std::max(0, textWidth - badgeWidth - 6));
    painter->setFont(titleFont);
    painter->setPen(primary);
    const QRect titleRect(left, area.top(), textWidth, lineHeight);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    // Measured after eliding, so the badge follows the text as drawn. The elided width already
    // left out the badge and its gap of 6, which keeps the badge inside the text column.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    const int badgeHeight = QFontMetrics(badgeFont).height() + 2;
    const QRectF badgeRect(left + titleWidth + 6, titleRect.center().y() - badgeHeight / 2.0, badgeWidth, badgeHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(badgeRect, badgeHeight / 2.0, badgeHeight / 2.0);
    QColor fill = primary;
    fill.setAlphaF(0.1);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(capsule, fill);
    painter->setFont(badgeFont);
    painter->drawText(badgeRect, Qt::AlignCenter, badge);

    painter->setFont(smallFont);
    painter->setPen(secondary);
    const QString subtitle = QFontMetrics(smallFont).elidedText(
        subtitleShown(index.data(GlobalSearchHitModel::SubtitleRole).toString()), Qt::ElideRight, textWidth);
    painter->drawText(QRect(left, area.top() + lineHeight, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      subtitle);
    painter->restore();
}

QSize GlobalSearchHitDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Two lines plus 14 pixels: a font 16 high gives a row of 46. paint takes 3 off the top and
    // bottom and halves the remaining 40, so each line has 20.
    const QFontMetrics metrics(option.font);
    return {option.rect.width(), metrics.height() * 2 + 14};
}

} // namespace quillfen
