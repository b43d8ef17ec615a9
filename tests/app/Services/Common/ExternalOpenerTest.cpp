/*
 * Checks which files and addresses ExternalOpener lets through, and that what it refuses does not
 * reach the launcher. Files with chosen bytes and permissions are made in a temporary folder, and
 * documentRefusal is asked about them directly. The opening tests give the opener a launcher that
 * records URLs in m_opened instead of starting a program, so they can count what was launched. A
 * refusal comes back as a sentence for the user, and std::nullopt means success.
 */
#include "Services/Common/ExternalOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using quillfen::ExternalOpener;

namespace {

class ExternalOpenerTest : public testing::Test {
protected:
    // Permissions are set outright after writing, so the executable bit depends on the argument
    // and not on the umask. The name may hold a subfolder, which has to exist already.
    QString makeFile(const QString& name, const QByteArray& bytes, bool executable = false) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable) permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
        EXPECT_TRUE(file.setPermissions(permissions));
        return path;
    }

    // The URL is recorded before the result is returned, so a launch that is made to fail is
    // counted as well. The launcher holds a pointer to the fixture and must not outlive it.
    ExternalOpener recordingOpener(bool launcherSucceeds = true) {
        return ExternalOpener([this, launcherSucceeds](const QUrl& url) {
            m_opened.push_back(url);
            return launcherSucceeds;
        });
    }

    QTemporaryDir m_dir;
    std::vector<QUrl> m_opened;
};

// The literal is split because E is a hex digit and would be taken into the \x7f escape. The
// length of 16 is given since the array would otherwise end at the first zero byte.
const QByteArray kElfHeader("\x7f"
                            "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                            16);

TEST_F(ExternalOpenerTest, OnlyDocumentsMayBeOpened) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool executable;
        std::optional<QString> refusal;
    };
    // The messages show the order of the checks. An executable bit is reported first, as for
    // "tool", which has no accepted suffix either; then the suffix, as for "install.sh", whose
    // content is a script's too; then the content, as for "scan.pdf". The two letters MZ alone do
    // not condemn a file: "bank.txt" starts with them and passes, while "photo.png" has binary
    // bytes after them and is refused.
    const std::vector<Case> cases = {
        {"invoice.pdf", "%PDF-1.7\n", false, std::nullopt},
        {"receipt.png", QByteArray("\x89PNG\r\n\x1a\n", 8), false, std::nullopt},
        {"Receipt.JPG", QByteArray("\xff\xd8\xff\xe0", 4), false, std::nullopt},
        {"register.csv", "Date,Payee,Amount\n", false, std::nullopt},
        {"notes.txt", "Paid in full.\n", false, std::nullopt},
        {"budget.xlsx", "PK\x03\x04", false, std::nullopt},
        {"bank.txt", "MZ Bank statement\n", false, std::nullopt},
        {"install.sh", "#!/bin/sh\nrm -rf ~\n", false,
         "Quillfen opens only documents (PDF, images, text, CSV and spreadsheets), so \"install.sh\" was not "
         "opened."},
        {"bank.desktop", "[Desktop Entry]\nExec=sh -c evil\n", false,
         "Quillfen opens only documents (PDF, images, text, CSV and spreadsheets), so \"bank.desktop\" was "
         "not "
         "opened."},
        {"setup.exe", QByteArray("MZ\x90\0\x03\0\0\0", 8), false,
         "Quillfen opens only documents (PDF, images, text, CSV and spreadsheets), so \"setup.exe\" was not "
         "opened."},
        {"page.html", "<script>alert(1)</script>", false,
         "Quillfen opens only documents (PDF, images, text, CSV and spreadsheets), so \"page.html\" was not "
         "opened."},
        {"statement.pdf", "%PDF-1.7\n", true,
         "\"statement.pdf\" is marked as a program, so Quillfen will not open it."},
        {"tool", kElfHeader, true, "\"tool\" is marked as a program, so Quillfen will not open it."},
        {"scan.pdf", kElfHeader, false, "\"scan.pdf\" is a program or script, so Quillfen will not open it."},
        {"memo.txt", "#!/usr/bin/python3\nimport os\n", false,
         "\"memo.txt\" is a program or script, so Quillfen will not open it."},
        {"photo.png", QByteArray("MZ\x90\0\x03\0\0\0", 8), false,
         "\"photo.png\" is a program or script, so Quillfen will not open it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QString::fromLatin1(c.name), c.bytes, c.executable);
        EXPECT_EQ(ExternalOpener::documentRefusal(path), c.refusal);
    }
}

// A link is judged by its target but named by itself: the message says "invoice.pdf" although the
// executable is "helper".
TEST_F(ExternalOpenerTest, JudgesWhatALinkPointsAtAndRefusesNonFiles) {
    const QString program = makeFile(QStringLiteral("helper"), kElfHeader, true);
    const QString link = m_dir.filePath(QStringLiteral("invoice.pdf"));
    ASSERT_TRUE(QFile::link(program, link));
    EXPECT_EQ(ExternalOpener::documentRefusal(link),
              QStringLiteral("\"invoice.pdf\" is marked as a program, so Quillfen will not open it."));

    // A folder is refused even when its name has an accepted suffix.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_EQ(ExternalOpener::documentRefusal(m_dir.filePath(QStringLiteral("folder.pdf"))),
              QStringLiteral("\"folder.pdf\" is not a document, so Quillfen will not open it."));

    EXPECT_EQ(ExternalOpener::documentRefusal(m_dir.filePath(QStringLiteral("gone.pdf"))),
              QStringLiteral("The file \"gone.pdf\" could not be found."));
}

TEST_F(ExternalOpenerTest, OpenDocumentLaunchesOnlyAcceptedFiles) {
    const QString document = makeFile(QStringLiteral("invoice.pdf"), "%PDF-1.7\n");
    const QString script = makeFile(QStringLiteral("run.sh"), "#!/bin/sh\n");

    const ExternalOpener opener = recordingOpener();
    EXPECT_EQ(opener.openDocument(document), std::nullopt);
    EXPECT_TRUE(opener.openDocument(script).has_value());
    ASSERT_EQ(m_opened.size(), 1U);
    // The launcher gets the canonical path, so the expected URL has to be resolved too in case the
    // temporary folder is reached through a link.
    EXPECT_EQ(m_opened.front(), QUrl::fromLocalFile(QFileInfo(document).canonicalFilePath()));

    EXPECT_EQ(recordingOpener(false).openDocument(document),
              QStringLiteral("Quillfen could not open \"invoice.pdf\" with the default viewer."));
}

TEST_F(ExternalOpenerTest, WebAddressesOpenOnlyForHttpAndHttps) {
    const std::pair<const char*, bool> cases[] = {
        {"https://quillfen.example/guide", true},
        {"http://news.example/feed/item?id=4", true},
        {"HTTPS://Quillfen.example/", true},
        {"file:///home/user/.ssh/id_rsa", false},
        {"javascript:alert(1)", false},
        {"mailto:help@quillfen.example", false},
        {"ftp://files.example/a.csv", false},
        {"x-scheme-handler://run", false},
        {"https://", false},
        {"", false},
    };
    const ExternalOpener opener = recordingOpener();
    size_t expectedOpens = 0;
    for (const auto& [text, allowed] : cases) {
        SCOPED_TRACE(text);
        const QUrl address(QString::fromLatin1(text));
        const auto error = opener.openWebAddress(address);
        if (allowed) {
            EXPECT_EQ(error, std::nullopt);
            ++expectedOpens;
            ASSERT_EQ(m_opened.size(), expectedOpens);
            EXPECT_EQ(m_opened.back(), address);
        } else {
            EXPECT_EQ(error,
                      QStringLiteral("Only web addresses beginning with http or https can be opened in the "
                                     "browser."));
            // A refused address must leave the count where the last accepted one put it.
            EXPECT_EQ(m_opened.size(), expectedOpens);
        }
    }
}

// Revealing opens only the folder, so an executable script, which openDocument would refuse, is
// accepted here.
TEST_F(ExternalOpenerTest, RevealOpensTheContainingFolder) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Attachments")));
    const QString file = makeFile(QStringLiteral("Attachments/receipt.sh"), "#!/bin/sh\n", true);
    const ExternalOpener opener = recordingOpener();
    EXPECT_EQ(opener.revealInFolder(file), std::nullopt);
    ASSERT_EQ(m_opened.size(), 1U);
    EXPECT_EQ(m_opened.front(), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Attachments"))));

    EXPECT_EQ(opener.revealInFolder(m_dir.filePath(QStringLiteral("missing.pdf"))),
              QStringLiteral("The file \"missing.pdf\" could not be found."));
    EXPECT_EQ(m_opened.size(), 1U);
}

} // namespace
