#pragma once

#include "App/AppSheet.h"

#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace quillfen {

class AppState;

// How each application-wide sheet is built when AppState asks for it; the main window presents
// every request through this table and has no code of its own for any one sheet.
//
// A feature joins it with a function next to its views in `app/Views/<Domain>/`,
// `void register<Feature>Sheets(SheetRegistry&)`, that adds one entry per AppSheet member the
// feature presents, and with one line calling that function in SheetRegistry::application(). The
// entry builds the dialog, parented to context.parent and filled from context.payload, and
// connects what its answers do; the window makes it window-modal above the sheets already open,
// deletes it on close and takes the request back when it finishes. An entry that finds nothing
// to show returns null, which drops the request.
struct SheetContext {
    AppState& state;
    // What the request handed the sheet.
    SheetPayload payload;
    // The topmost sheet still open, else the main window: the new sheet comes up above it.
    QWidget* parent = nullptr;
    // Opens a further dialog the sheet hands on to (a workbench above an import sheet) the way the
    // window opens its own sheets, so later sheets and the "Notice" alert come up above it too.
    std::function<void(QDialog*)> openSheet;
};

class SheetRegistry {
public:
    using Factory = std::function<QDialog*(const SheetContext& context)>;

    // The table of the application's sheets.
    [[nodiscard]] static SheetRegistry application();

    // One entry per sheet: a second one for the same sheet replaces the first.
    void add(AppSheet sheet, Factory make);
    // Null for a sheet without an entry.
    [[nodiscard]] const Factory* find(AppSheet sheet) const;
    // In the order they were added.
    [[nodiscard]] std::vector<AppSheet> sheets() const;

private:
    std::vector<std::pair<AppSheet, Factory>> m_entries;
};

} // namespace quillfen
