#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillfen {

// The save panel for files the application exports (registers, reports): it proposes a name in
// the user's documents folder and asks before replacing a file that exists.
namespace ExportFilePanel {

// The chosen path, with the proposed name's extension added when the user typed a name without
// one; none when the panel was cancelled.
[[nodiscard]] std::optional<QString> chooseLocation(QWidget* parent, const QString& title,
                                                    const QString& proposedFileName);

} // namespace ExportFilePanel

} // namespace quillfen
