/*
 * Looks a symbol name up in a fixed table by exact, case-sensitive comparison, row by row, and
 * asks the given style for the icon beside it, so a name with ".fill" needs a row of its own.
 */
#include "Views/Tools/SymbolIcon.h"

#include <QStyle>

#include <array>
#include <utility>

namespace quillfen {

QIcon symbolIcon(const QString& name, const QStyle& style) {
    // The declared size must follow the rows. A row too many does not compile, while a row too few
    // leaves a pair with a null name, which compares equal to an empty string and would give an
    // empty name an icon.
    static constexpr std::array<std::pair<const char*, QStyle::StandardPixmap>, 17> kIcons{{
        {"magnifyingglass", QStyle::SP_FileDialogContentsView},
        {"doc.text.magnifyingglass", QStyle::SP_FileDialogContentsView},
        {"list.bullet.rectangle", QStyle::SP_FileDialogDetailedView},
        {"building.columns", QStyle::SP_DirHomeIcon},
        {"building.columns.fill", QStyle::SP_DirHomeIcon},
        {"calendar.badge.clock", QStyle::SP_FileDialogInfoView},
        {"chart.line.uptrend.xyaxis", QStyle::SP_ArrowUp},
        {"doc.text.viewfinder", QStyle::SP_FileIcon},
        {"arrow.2.squarepath", QStyle::SP_BrowserReload},
        {"checkmark.shield.fill", QStyle::SP_DialogApplyButton},
        {"checkmark.seal.fill", QStyle::SP_DialogApplyButton},
        {"exclamationmark.triangle.fill", QStyle::SP_MessageBoxWarning},
        {"arrow.triangle.2.circlepath.circle.fill", QStyle::SP_BrowserReload},
        {"arrow.down.circle", QStyle::SP_ArrowDown},
        {"arrow.down.circle.fill", QStyle::SP_ArrowDown},
        {"wifi.slash", QStyle::SP_MessageBoxWarning},
        {"sparkles", QStyle::SP_MessageBoxInformation},
    }};
    for (const auto& [symbol, pixmap] : kIcons)
        if (name == QLatin1String(symbol))
            return style.standardIcon(pixmap);
    return {};
}

} // namespace quillfen
