/*
 * Writes a small file, makes a larger write over it fail part way, and checks that the failure is
 * told and the earlier file is left whole and alone in its folder.
 */
#include "Services/Common/Utf8FileWriter.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using ledra::testing::FileSizeLimit;
using quillfen::writeUtf8File;

TEST(Utf8FileWriterTest, ADiskThatFillsPartWayIsSaidNamingTheFileAndTheEarlierFileStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Register.csv"));
    // The mask is process-wide, so it is put back after the write; 0666 without 022 gives 0644.
    const mode_t earlierMask = ::umask(022);
    EXPECT_EQ(writeUtf8File(path, QStringLiteral("earlier")), std::nullopt);
    ::umask(earlierMask);
    // An export is the user's file, not the vault's: it keeps the mode the umask gives.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    std::optional<QString> failure;
    {
        // Lower than the 256 KiB of text, and confined to this block.
        const FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.active());
        failure = writeUtf8File(path, QString(256 * 1024, u'x'));
    }
    EXPECT_EQ(failure, QStringLiteral("The disk holding %1 is full. Nothing was saved; free some space and try again.")
                           .arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier"));
    // No partial or temporary file may stay behind, hidden ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
