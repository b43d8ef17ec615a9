#include "Views/Common/NameDirection.h"

#include <QFontMetrics>
#include <QWidget>

namespace quillfen {

namespace {
// FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: what lies between is laid out as a paragraph
// of its own, in the direction of its first strong letter, and stands as one neutral character in
// the text around it. Both are drawn with no width.
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);
} // namespace

bool holdsRightToLeft(const QString& text) {
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

QString isolatedName(const QString& name) {
    if (!holdsRightToLeft(name))
        return name;
    return kFirstStrongIsolate + name + kPopDirectionalIsolate;
}

QString elidedName(const QFontMetrics& metrics, const QString& name, int width) {
    // The ellipsis goes after the last letter kept, in the order the name is written; laid out in
    // the name's own direction it stands at the name's end.
    return isolatedName(metrics.elidedText(name, Qt::ElideRight, width));
}

Qt::Alignment leadingEdge(const QWidget& widget, Qt::Alignment alignment) {
    const Qt::Alignment leading = widget.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    return leading | Qt::AlignAbsolute | (alignment & Qt::AlignVertical_Mask);
}

QString withoutIsolates(QString text) {
    text.remove(kFirstStrongIsolate);
    text.remove(kPopDirectionalIsolate);
    return text;
}

} // namespace quillfen
