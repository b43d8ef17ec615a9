/*
 * Attaches real temporary files to a saved register line and checks what the attachments section
 * then shows: row names, icons, button texts, tool tips and messages. Each test builds its own
 * harness, account and line, since the section is created for one line's id. The section itself is
 * never shown, so the rows are judged by their visibility relative to it.
 */
#include "Views/Ledger/AttachmentsSectionView.h"

#include "AccountScreensTestSupport.h"
#include "RegisterTestSupport.h"
#include "Services/Ledger/AttachmentService.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace quillfen {
namespace {

using ledra::MoneyAmount;

TEST(AttachmentsSectionViewTest, RowsShowADocumentIconOnlyForPDFsAndAFailedAttachIsShown) {
    screentest::AppStateHarness harness;
    const auto account = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    const auto line = registertest::saveLine(harness.vault(), account.id, {MoneyAmount::dollars(-3)});
    AttachmentsSectionView section(harness.state(), harness.vault(), line.id, std::nullopt);
    QTemporaryDir dir;
    // The upper-case extension checks that PDFs are recognised whatever the case, and the last
    // name has no extension to go by. The order matters too, as the toast checked below names the
    // file attached last.
    for (const char* name : {"Scan.PDF", "photo.png", "receipt.heic", "no-extension"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
        // Closing flushes the buffered bytes, so the file is complete on disk before it is
        // attached.
        file.close();
        ASSERT_TRUE(section.attachFile(path));
    }
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Attached no-extension"));
    EXPECT_EQ(section.findChild<QPushButton*>("attachFileButton")->text(), QStringLiteral("Attach Another File…"));
    // Keyed by file name, so the comparison below does not depend on the order of the rows.
    std::map<QString, QString> icons;
    for (auto* row : section.findChildren<QWidget*>("attachmentRow")) {
        // isVisible would be false for all rows because the section is not on screen; isVisibleTo
        // asks whether a row would show if the section did.
        if (!row->isVisibleTo(&section))
            continue; // rows of an earlier list wait for deletion
        icons[row->findChild<QLabel*>("attachmentName")->text()] =
            row->findChild<QLabel*>("attachmentIcon")->accessibleName();
        EXPECT_EQ(row->findChild<QToolButton*>("revealAttachmentButton")->toolTip(), QStringLiteral("Reveal in Files"));
        EXPECT_EQ(row->findChild<QPushButton*>("openAttachmentButton")->text(),
                  QStringLiteral("Open in Default Viewer"));
    }
    EXPECT_EQ(icons, (std::map<QString, QString>{{"Scan.PDF", "PDF document"},
                                                 {"photo.png", "Image"},
                                                 {"receipt.heic", "Image"},
                                                 {"no-extension", "Image"}}));

    // A file that cannot be read: its own sentence in the "Notice" alert, the list unchanged.
    EXPECT_FALSE(section.attachFile(dir.filePath(QStringLiteral("missing.pdf"))));
    EXPECT_TRUE(harness.state().errorMessage());
    // Still the four from the loop: the failed attach added no entry.
    EXPECT_EQ(section.attachments().size(), 4u);
}

// A file's name is data: its tool tip shows it as it is, never as markup.
TEST(AttachmentsSectionViewTest, AFileNameThatLooksLikeMarkupIsShownAsItIs) {
    screentest::AppStateHarness harness;
    const auto account = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    const auto line = registertest::saveLine(harness.vault(), account.id, {MoneyAmount::dollars(-3)});
    AttachmentsSectionView section(harness.state(), harness.vault(), line.id, std::nullopt);
    QTemporaryDir dir;
    // Read as rich text, this name would lose its tags and gain a line break, so the tool tip
    // would no longer match the file.
    const QString name = QStringLiteral("<b>Power & Light<br>.pdf");
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    ASSERT_TRUE(section.attachFile(file.fileName()));
    QLabel* label = nullptr;
    for (auto* row : section.findChildren<QWidget*>("attachmentRow"))
        if (row->isVisibleTo(&section)) label = row->findChild<QLabel*>("attachmentName");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), name);
    // What a tool tip shows: rich text when it looks like markup, else the text itself.
    const QString tip = label->toolTip();
    // Works out what the reader would see instead of comparing the raw tip. A tip with its markup
    // characters escaped passes, while the bare name, taken as HTML, would come out without its
    // tags and fail.
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    EXPECT_EQ(shown.toPlainText(), name);
}

} // namespace
} // namespace quillfen
