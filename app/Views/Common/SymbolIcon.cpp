/*
 * Turns symbol names and account types into icons from the desktop's icon theme, with a standard
 * pixmap of the widget style as the fallback. Both symbolIcon() and accountKindIcon() map their
 * input to a theme name and hand it to themedIcon(), which makes sure a usable theme is chosen
 * before its first lookup. tintedSymbol() paints on top of this: it recolours the icon
 * symbolIcon() finds, except for two arrows in circles that it draws itself. The only state kept
 * between calls is the one-time theme choice, which applies to the whole application through
 * QIcon's static settings.
 */
#include "Views/Common/SymbolIcon.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <tuple>

namespace quillfen {

namespace {

// Without a desktop that names its theme (a bare X session, the offscreen platform) Qt looks
// only in "hicolor", which holds almost nothing: take the first well-kept theme installed. The
// offscreen platform does not even search the system's icon folders, so those are added first.
void chooseIconThemeOnce() {
    // The static's initialiser runs on the first call and not again, so a theme name that changes
    // later is not examined here. The value itself is unused; it exists to make the block run
    // once.
    static const bool chosen = [] {
        const QString current = QIcon::themeName();
        // A theme the desktop has named is left alone, search paths included.
        if (!current.isEmpty() && current != QLatin1String("hicolor"))
            return true;
        QStringList searchPaths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!searchPaths.contains(folder))
                searchPaths.append(folder);
        // Found folders are appended, so those Qt already searched keep their precedence. The
        // paths must be set before the loop below, which reads them back.
        QIcon::setThemeSearchPaths(searchPaths);
        // The theme is the outer loop, so its order outranks that of the folders: with Adwaita in
        // the first folder and breeze in the second, breeze is taken. A folder counts as a theme
        // only if it holds an index.theme.
        for (const char* theme : {"breeze", "Adwaita"}) {
            for (const QString& folder : QIcon::themeSearchPaths()) {
                if (QDir(folder).exists(QString::fromLatin1(theme) + QStringLiteral("/index.theme"))) {
                    QIcon::setThemeName(QString::fromLatin1(theme));
                    return true;
                }
            }
        }
        // With neither theme installed the theme name stays as it was, and names it cannot resolve
        // end in the style's standard icons.
        return false;
    }();
    (void)chosen;
}

} // namespace

// The theme must be settled before fromTheme(), which looks in whichever theme is current at that
// moment. A null result means the theme has no such icon, and the style's pixmap takes its place.
QIcon themedIcon(const QString& themeName, QStyle::StandardPixmap fallback, const QStyle& style) {
    chooseIconThemeOnce();
    QIcon icon = QIcon::fromTheme(themeName);
    return icon.isNull() ? style.standardIcon(fallback) : icon;
}

QIcon symbolIcon(const QString& name, const QStyle& style) {
    // Each row holds the symbol name, the theme's icon name and the fallback pixmap. The count has
    // to follow the rows: more rows than 60 do not compile, while fewer leave zeroed rows with
    // null names at the end. Several symbols may share a theme icon, but a repeated symbol would
    // be answered by its first row.
    static constexpr std::array<std::tuple<const char*, const char*, QStyle::StandardPixmap>, 60> kIcons{{
        {"magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
        {"doc.text.magnifyingglass", "edit-find", QStyle::SP_FileDialogContentsView},
        {"list.bullet.rectangle", "view-list-details", QStyle::SP_FileDialogDetailedView},
        {"building.columns", "view-bank", QStyle::SP_DirHomeIcon},
        {"building.columns.fill", "view-bank", QStyle::SP_DirHomeIcon},
        {"calendar.badge.clock", "view-calendar", QStyle::SP_FileDialogInfoView},
        {"chart.line.uptrend.xyaxis", "office-chart-line", QStyle::SP_ArrowUp},
        {"doc.text.viewfinder", "document-scan", QStyle::SP_FileIcon},
        {"arrow.2.squarepath", "view-refresh", QStyle::SP_BrowserReload},
        {"checkmark.shield.fill", "security-high", QStyle::SP_DialogApplyButton},
        {"checkmark.seal.fill", "checkmark", QStyle::SP_DialogApplyButton},
        {"exclamationmark.triangle.fill", "dialog-warning", QStyle::SP_MessageBoxWarning},
        {"arrow.triangle.2.circlepath.circle.fill", "view-refresh", QStyle::SP_BrowserReload},
        {"arrow.down.circle", "download", QStyle::SP_ArrowDown},
        {"arrow.down.circle.fill", "download", QStyle::SP_ArrowDown},
        {"wifi.slash", "network-offline", QStyle::SP_MessageBoxWarning},
        {"sparkles", "tools-wizard", QStyle::SP_MessageBoxInformation},
        {"chart.pie", "office-chart-pie", QStyle::SP_DriveCDIcon},
        {"chart.pie.fill", "office-chart-pie", QStyle::SP_DriveCDIcon},
        {"chart.bar", "office-chart-bar", QStyle::SP_FileDialogListView},
        {"chart.bar.fill", "office-chart-bar", QStyle::SP_FileDialogListView},
        {"building.2", "go-home", QStyle::SP_DirHomeIcon},
        {"building.2.fill", "go-home", QStyle::SP_DirHomeIcon},
        {"percent", "format-number-percent", QStyle::SP_FileDialogInfoView},
        {"briefcase.fill", "folder-documents", QStyle::SP_DirClosedIcon},
        {"arrow.up.right.square.fill", "go-up", QStyle::SP_ArrowUp},
        {"arrow.up.right.circle.fill", "go-up", QStyle::SP_ArrowUp},
        {"arrow.down.left.circle.fill", "go-down", QStyle::SP_ArrowDown},
        {"arrow.left.arrow.right", "document-swap", QStyle::SP_ArrowRight},
        {"folder.badge.person.crop", "folder-documents", QStyle::SP_DirIcon},
        {"shield.lefthalf.filled", "security-medium", QStyle::SP_DialogApplyButton},
        {"drop.triangle.fill", "weather-showers", QStyle::SP_MessageBoxWarning},
        {"wand.and.stars", "tools-wizard", QStyle::SP_MessageBoxInformation},
        {"arrow.triangle.2.circlepath", "view-refresh", QStyle::SP_BrowserReload},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen", QStyle::SP_TitleBarMaxButton},
        {"banknote", "wallet-open", QStyle::SP_DriveHDIcon},
        {"gift", "view-financial-account-savings", QStyle::SP_DialogYesButton},
        {"shield.checkered", "security-medium", QStyle::SP_MessageBoxInformation},
        {"flame", "view-statistics", QStyle::SP_ArrowDown},
        {"calendar.badge.plus", "appointment-new", QStyle::SP_FileDialogNewFolder},
        {"info.circle.fill", "dialog-information", QStyle::SP_MessageBoxInformation},
        {"lightbulb.fill", "help-hint", QStyle::SP_MessageBoxInformation},
        {"checkmark.circle.fill", "dialog-ok", QStyle::SP_DialogApplyButton},
        {"arrow.left.arrow.right.circle.fill", "document-swap", QStyle::SP_ArrowRight},
        {"creditcard.and.123", "view-financial-account-loan", QStyle::SP_FileDialogInfoView},
        {"house.fill", "go-home", QStyle::SP_DirHomeIcon},
        {"car.fill", "car", QStyle::SP_DriveHDIcon},
        {"flame.fill", "view-statistics", QStyle::SP_ArrowDown},
        {"dollarsign.arrow.circlepath", "view-currency-list", QStyle::SP_BrowserReload},
        {"clock.arrow.circlepath", "view-history", QStyle::SP_BrowserReload},
        {"leaf.fill", "view-financial-account-savings", QStyle::SP_DriveHDIcon},
        {"graduationcap.fill", "accessories-dictionary-symbolic", QStyle::SP_DirIcon},
        {"person.fill", "user-identity", QStyle::SP_DirHomeIcon},
        {"cross.case.fill", "lock", QStyle::SP_MessageBoxWarning},
        {"airplane", "globe", QStyle::SP_DriveNetIcon},
        {"target", "crosshairs", QStyle::SP_DialogApplyButton},
        {"chart.bar.xaxis", "office-chart-bar", QStyle::SP_FileDialogListView},
        {"person.text.rectangle", "user-identity", QStyle::SP_FileDialogContentsView},
        {"doc.text.fill", "document-properties", QStyle::SP_FileIcon},
        {"doc.append", "document-new", QStyle::SP_FileIcon},
    }};
    for (const auto& [symbol, themeName, fallback] : kIcons)
        if (name == QLatin1String(symbol))
            return themedIcon(QString::fromLatin1(themeName), fallback, style);
    // An unknown name gives a null icon with no fallback pixmap, so callers can tell it apart with
    // isNull().
    return {};
}

QIcon accountKindIcon(ledra::AccountType type, const QStyle& style) {
    using ledra::AccountType;
    // This start value covers a type that matches no case. The switch has no default, which lets
    // compilers warn when an enumerator is added without one.
    const char* name = "go-home";
    switch (type) {
    case AccountType::checking:
        name = "view-financial-account-checking";
        break;
    case AccountType::savings:
        name = "view-financial-account-savings";
        break;
    case AccountType::cash:
        name = "view-financial-account-cash";
        break;
    case AccountType::creditCard:
    case AccountType::lineOfCredit:
        name = "view-financial-account-credit-card";
        break;
    case AccountType::investment:
    case AccountType::retirement:
    case AccountType::education:
        name = "view-financial-account-investment";
        break;
    case AccountType::asset:
        // A house, as the kind's own symbol: the theme's "asset" is a car.
        name = "go-home";
        break;
    case AccountType::liability:
        name = "view-financial-account-liability";
        break;
    case AccountType::loan:
        name = "view-financial-account-loan";
        break;
    }
    // Every account type shares the folder as its fallback, so without the theme's icons the kinds
    // look alike.
    return themedIcon(QString::fromLatin1(name), QStyle::SP_DirIcon, style);
}

QPixmap tintedSymbol(const QString& name, const QColor& colour, int side, qreal devicePixelRatio,
                     const QStyle& style) {
    // These two names also have rows in symbolIcon()'s table, but here they skip it and are drawn
    // by hand, so they look the same under any theme.
    const bool out = name == QLatin1String("arrow.up.right.circle.fill");
    const bool in = name == QLatin1String("arrow.down.left.circle.fill");
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The pixmap is allocated in device pixels but painted in logical ones: side 16 at ratio 2
    // gives 32 by 32 pixels, while the coordinates below still run from 0 to 16. A ratio of zero
    // or less counts as 1.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the tinting below relies on the alpha being zero
    // wherever the icon does not paint.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!out && !in) {
        painter.drawPixmap(0, 0, symbolIcon(name, style).pixmap(QSize(side, side), ratio));
        // SourceIn keeps the alpha already painted and replaces the colour, so the icon becomes a
        // flat silhouette with its soft edges intact. The icon must therefore be drawn first. An
        // unknown name draws nothing and leaves the pixmap fully transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, side, side), colour);
        return pixmap;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // A diagonal shaft with its head at the tip: up and to the right for money going out, down
    // and to the left for money coming in.
    const auto at = [side](qreal x, qreal y) { return QPointF(x * side, y * side); };
    const QPointF tail = out ? at(0.32, 0.68) : at(0.68, 0.32);
    const QPointF tip = out ? at(0.68, 0.32) : at(0.32, 0.68);
    const qreal head = 0.3;
    // The stroke is a tenth of the side but at least 1.5, so it stays visible on small icons: side
    // 20 gives 2, side 12 gives 1.5 instead of 1.2.
    QPen pen(Qt::white, std::max<qreal>(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // drawPath() also fills, closing an open path to do so. With the disc's brush still set, the
    // head would become a triangle in the disc's colour and cover the end of the shaft.
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(tail, tip);
    QPainterPath arrowHead;
    // The head is one horizontal and one vertical arm meeting at the tip, each 0.3 of the side and
    // pointing back towards the tail. At side 20 the outgoing head goes from (7.6, 6.4) through
    // the tip (13.6, 6.4) to (13.6, 12.4). Drawing both arms as one path gives the corner the
    // pen's round join.
    arrowHead.moveTo(tip + QPointF(out ? -head * side : head * side, 0));
    arrowHead.lineTo(tip);
    arrowHead.lineTo(tip + QPointF(0, out ? head * side : -head * side));
    painter.drawPath(arrowHead);
    return pixmap;
}

} // namespace quillfen
