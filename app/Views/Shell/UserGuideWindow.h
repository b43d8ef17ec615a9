#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QTextBrowser;

namespace quillfen {

// The built-in user guide: a window of fixed text with one section per part of the main window
// and the keyboard shortcuts of the menus. It does not block the main window.
class UserGuideWindow : public QWidget {
    Q_OBJECT

public:
    using Shortcuts = std::vector<std::pair<QString, QKeySequence>>;

    explicit UserGuideWindow(const Shortcuts& shortcuts, QWidget* parent = nullptr);

    // The guide as rich text; every text that is not the guide's own is escaped.
    [[nodiscard]] static QString html(const Shortcuts& shortcuts);

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace quillfen
