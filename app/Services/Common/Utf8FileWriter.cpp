/*
 * Saves bytes or text as a whole file through QSaveFile, whose commit() is the step that puts the
 * new content in the target's place.
 */
#include "Services/Common/Utf8FileWriter.h"

#include "Persistence/StorageFailure.h"

#include <QSaveFile>

namespace quillfen {

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ledra::StorageFailure::forFileWrite(file, path);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // The reason is taken while the file still holds the failed write's error, before
        // cancelWriting() gives the temporary file up.
        const QString reason = ledra::StorageFailure::forFileWrite(file, path);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return ledra::StorageFailure::forFileWrite(file, path);
    return std::nullopt;
}

std::optional<QString> writeUtf8File(const QString& path, const QString& text) {
    return writeWholeFile(path, text.toUtf8());
}

} // namespace quillfen
