/*
 * Runs a modal save dialog that starts on the proposed name in the documents folder, and returns
 * the picked path or none.
 */
#include "App/ExportFilePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillfen::ExportFilePanel {

std::optional<QString> chooseLocation(QWidget* parent, const QString& title, const QString& proposedFileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty or name a folder that does not exist; the home folder
    // then takes its place.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QFileDialog dialog(parent, title, QDir(folder).filePath(proposedFileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own panel adds no extension by itself; a typed "March" must still become "March.csv".
    const QString suffix = QFileInfo(proposedFileName).suffix();
    // suffix() is the part after the last dot, so "march.tar.gz" would give "gz".
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

} // namespace quillfen::ExportFilePanel
