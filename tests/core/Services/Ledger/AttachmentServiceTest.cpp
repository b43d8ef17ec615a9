/*
 * Runs AttachmentService against a real vault file in a temporary folder and checks that document
 * rows and the files they name stay in step. A test usually attaches bytes through the service,
 * disturbs the row or the file behind its back, then calls the service again and inspects both the
 * database and the folder. The fixture gives the tests one writer, shared by the service and by
 * the SQL that crafts rows. The later tests cover failed writes and removals, stored names and
 * links that lead elsewhere, and the temporary folder used when there is no vault path.
 */
#include "Services/Ledger/AttachmentService.h"

#include "AttachmentTestSupport.h"
#include "FileSizeLimit.h"
#include "Persistence/DatabaseError.h"
#include "TestVault.h"
#include "WithoutFilePrivileges.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::testing;

// GoogleTest finds this through argument-dependent lookup, which searches the namespace of
// QString. It therefore has to stay in the global namespace; inside the unnamed namespace below,
// it would not be found and failures would not print the text.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so the full ten
// seconds pass only when a test is about to fail.
constexpr int kWaitMs = 10000;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder, an empty
// attachments table and its own services.
class AttachmentServiceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests may use the pointers without
    // checking them. The writer comes before the services because both are built on it.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_vaultPath = m_root.filePath(QStringLiteral("Household.ledramac"));
        m_writer = openTestVault(m_vaultPath);
        m_accounts = std::make_unique<AccountService>(*m_writer);
        m_service = std::make_unique<AttachmentService>(*m_writer, m_vaultPath);
    }

    // Spelled out here instead of being asked of the service, so that the service's own answer can
    // be compared with it.
    [[nodiscard]] QString folderPath() const { return m_root.filePath(QStringLiteral("Attachments/Household")); }
    // Uses the path held in the given object, not the one in the database. An object fetched
    // before setRelativePath still leads to the original file.
    [[nodiscard]] QString storedPath(const DocumentAttachment& a) const { return folderPath() + u'/' + a.relativePath; }

    DocumentAttachment attach(const QByteArray& bytes, const QString& name,
                              const std::optional<QString>& transactionId = std::nullopt,
                              const std::optional<QString>& seriesId = std::nullopt, bool embed = false) {
        return m_service->attachFileData(bytes, name, transactionId, seriesId, std::nullopt, std::nullopt, embed);
    }

    // Crafted rows: what an old, damaged or hostile vault could hold.
    void setColumn(const QString& id, const char* sql, const SqlValue& value) {
        // The statement must take the new value as ?1 and the row id as ?2. It goes straight to
        // the table, so none of the service's own handling of names or times applies.
        m_writer->write([&](Connection& c) { c.execute(sql, {value, id}); });
    }
    void setRelativePath(const QString& id, const QString& path) {
        setColumn(id, "UPDATE document_attachments SET relative_path = ?1 WHERE id = ?2", path);
    }
    void setCreatedAt(const QString& id, const QString& timestamp) {
        setColumn(id, "UPDATE document_attachments SET created_at = ?1 WHERE id = ?2", timestamp);
    }
    // A missing row and a row without an embedded copy both give nullopt, so this result alone
    // does not show that the row exists.
    std::optional<QByteArray> embedded(const QString& id) {
        return m_writer->read([&](Connection& c) -> std::optional<QByteArray> {
            const auto row = c.fetchOne("SELECT embedded_data FROM document_attachments WHERE id = ?1", {id});
            return row ? row->blob(u"embedded_data") : std::nullopt;
        });
    }
    std::int64_t rowCount() {
        return m_writer->read(
            [](Connection& c) { return c.fetchInt("SELECT COUNT(*) FROM document_attachments").value(); });
    }
    // Everything under the test's folder but the vault's own files, which every write changes.
    QStringList filesAroundTheVault() const {
        // The filter goes by prefix, so it also drops side files whose names begin with the
        // vault's file name.
        QStringList entries = treeOf(m_root.path());
        entries.removeIf([](const QString& entry) { return entry.startsWith(u"Household.ledramac"); });
        return entries;
    }
    QStringList folderFiles() const {
        // System brings in dangling links and Hidden brings in dot files, so leftovers of either
        // kind are seen. Subfolders are not listed, and a folder that does not exist gives an
        // empty list.
        return QDir(folderPath()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }

    // Members are destroyed in reverse order: the services go first, then the writer they were
    // built on, and the folder last. Keep this order when adding members.
    QTemporaryDir m_root;
    QString m_vaultPath;
    std::unique_ptr<DbWriter> m_writer;
    std::unique_ptr<AccountService> m_accounts;
    std::unique_ptr<AttachmentService> m_service;
};

TEST_F(AttachmentServiceTest, StoresTheBytesUnderTheRowIdWithALowerCaseExtension) {
    struct Case {
        const char* name;
        const char* extension;
    };
    const QByteArray bytes("abc");
    // The extension is what follows the last dot, in lower case: "scan.tar.GZ" gives "gz". Names
    // without a usable one get "bin": no dot, only a leading dot, nothing after the dot, or a
    // space or backslash in the extension.
    for (const Case& c : {Case{"Bill.JPG", "jpg"}, Case{"receipt", "bin"}, Case{"scan.tar.GZ", "gz"},
                          Case{".profile", "bin"}, Case{"trailing.", "bin"}, Case{"folder/Statement.Pdf", "pdf"},
                          Case{"odd.p df", "bin"}, Case{"odd.pd\\f", "bin"}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const DocumentAttachment a = attach(bytes, name);
        EXPECT_EQ(a.relativePath, a.id + u'.' + QString::fromLatin1(c.extension));
        EXPECT_EQ(a.fileExtension, QString::fromLatin1(c.extension));
        // The name is kept exactly as given, capitals and folder part included; only the stored
        // file's name is normalised.
        EXPECT_EQ(a.originalFileName, name);
        EXPECT_EQ(a.fileSizeBytes, 3);
        // The digest is written out instead of computed, so a change of hash or of its lower-case
        // hex form shows up here.
        EXPECT_EQ(a.sha256, QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        EXPECT_EQ(readFile(storedPath(a)), bytes);
        // Compares the whole object, so each field covered by its equality must survive the trip
        // through the database.
        EXPECT_EQ(m_service->fetchAttachment(a.id), a);
        EXPECT_EQ(embedded(a.id), std::nullopt);
    }
    EXPECT_EQ(m_service->attachmentsDirectoryURL(), folderPath());
    EXPECT_EQ(m_service->fetchAttachment(QStringLiteral("no such id")), std::nullopt);
}

TEST_F(AttachmentServiceTest, EachVaultFileHasAFolderNamedAfterIt) {
    struct Case {
        const char* vaultFile;
        const char* folder;
    };
    // Only the last extension is dropped, so "My.Money.ledramac" gives "My.Money". For
    // "..ledramac" that would leave ".", the Attachments folder itself, and for "...ledramac" it
    // would leave "..", the folder above it.
    for (const Case& c :
         {Case{"/v/Household.ledramac", "/v/Attachments/Household"},
          Case{"/v/My.Money.ledramac", "/v/Attachments/My.Money"}, Case{"/v/plain", "/v/Attachments/plain"},
          // Base names that would name a different folder keep the whole file name.
          Case{"/v/..ledramac", "/v/Attachments/..ledramac"}, Case{"/v/...ledramac", "/v/Attachments/...ledramac"}}) {
        SCOPED_TRACE(c.vaultFile);
        const AttachmentService service(*m_writer, QString::fromLatin1(c.vaultFile));
        EXPECT_EQ(service.attachmentsDirectoryURL(), QString::fromLatin1(c.folder));
    }
}

TEST_F(AttachmentServiceTest, ExtractedTextIsStoredTrimmedOrNotAtAll) {
    struct Case {
        std::optional<QString> given;
        std::optional<QString> stored;
    };
    // Text that is only white space becomes no text at all, not an empty string, so readers have
    // one form of "nothing" to handle.
    for (const Case& c : {Case{QStringLiteral(" \n\t "), std::nullopt},
                          Case{QStringLiteral("  Total due $84.12 \n"), QStringLiteral("Total due $84.12")},
                          Case{std::nullopt, std::nullopt}}) {
        const DocumentAttachment a = m_service->attachFileData("x", QStringLiteral("bill.pdf"), std::nullopt,
                                                               std::nullopt, std::nullopt, c.given, false);
        EXPECT_EQ(a.extractedText, c.stored);
        EXPECT_EQ(m_service->fetchAttachment(a.id)->extractedText, c.stored);
    }
}

TEST_F(AttachmentServiceTest, AnEmbeddedCopyBringsAMissingFileBack) {
    // The length is needed because the bytes contain a NUL: 8 characters, the NUL and two more
    // make 11. Without it the array would end after "%PDF-1.7", and the test would not show that
    // binary data survives.
    const QByteArray bytes("%PDF-1.7\0\x01\x02", 11);
    const DocumentAttachment kept = attach(bytes, QStringLiteral("kept.pdf"), std::nullopt, std::nullopt, true);
    const DocumentAttachment plain = attach(bytes, QStringLiteral("plain.pdf"));
    EXPECT_EQ(embedded(kept.id), bytes);
    EXPECT_EQ(readFile(storedPath(kept)), bytes);

    ASSERT_TRUE(QFile::remove(storedPath(kept)));
    ASSERT_TRUE(QFile::remove(storedPath(plain)));
    // Asking for the location is enough to write the embedded bytes back to disk, so fileURL is
    // not a pure query.
    EXPECT_EQ(m_service->fileURL(kept), storedPath(kept));
    EXPECT_EQ(readFile(storedPath(kept)), bytes);
    EXPECT_EQ(m_service->fetchFileData(kept), bytes);

    // Without a copy the location still comes back; nothing is made there.
    EXPECT_EQ(m_service->fileURL(plain), storedPath(plain));
    EXPECT_FALSE(QFileInfo::exists(storedPath(plain)));
    EXPECT_EQ(m_service->fetchFileData(plain), std::nullopt);

    // Even the whole folder, gone with a vault moved without it, comes back for an embedded copy.
    ASSERT_TRUE(QDir(folderPath()).removeRecursively());
    EXPECT_EQ(m_service->fetchFileData(kept), bytes);
}

TEST_F(AttachmentServiceTest, AttachFileTakesTheFileAsItIsAndRefusesOneItCannotRead) {
    const QString source = m_root.filePath(QStringLiteral("Water Bill.PDF"));
    writeFile(source, "water");
    const DocumentAttachment a =
        m_service->attachFile(source, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Amount due"));
    // Only the last part of the source path becomes the original name, unlike attachFileData,
    // which keeps a folder part it is given.
    EXPECT_EQ(a.originalFileName, QStringLiteral("Water Bill.PDF"));
    EXPECT_EQ(a.fileExtension, QStringLiteral("pdf"));
    EXPECT_EQ(a.extractedText, QStringLiteral("Amount due"));
    EXPECT_EQ(m_service->fetchFileData(a), QByteArray("water"));
    EXPECT_EQ(embedded(a.id), std::nullopt);

    try {
        (void)m_service->attachFile(m_root.filePath(QStringLiteral("absent.pdf")), std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt);
        ADD_FAILURE() << "an absent file was attached";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), 0);
        EXPECT_FALSE(error.description().isEmpty());
    }
    // The refused file added neither a row nor a file; what remains belongs to the first
    // attachment.
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(folderFiles(), QStringList{a.relativePath});
}

TEST_F(AttachmentServiceTest, ARowThatCannotBeWrittenLeavesNoFileBehind) {
    // No transaction has this id, so the row is refused. A file written for it must not stay,
    // since no row would lead to it.
    EXPECT_THROW((void)attach("orphan", QStringLiteral("bill.pdf"), QStringLiteral("NO-SUCH-TRANSACTION")),
                 DatabaseError);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(folderFiles(), QStringList());
}

TEST_F(AttachmentServiceTest, ADiskThatFillsPartWaySaysSoNamingTheFileAndKeepsNothing) {
    (void)attach("first", "first.pdf");
    // Declared outside the block so that the message can be examined after the limit has gone out
    // of scope.
    QString sentence;
    {
        // The write stops part-way with no error from the file system, as on a nearly full disk.
        const FileSizeLimit limit(64 * 1024);
        // The document is 256 KiB and the limit 64 KiB, so at most a quarter of it can be written.
        // Without a working limit the write would succeed and the test would show nothing.
        ASSERT_TRUE(limit.active());
        try {
            (void)attach(QByteArray(256 * 1024, 'd'), "scan.PDF");
            ADD_FAILURE() << "a document cut short was stored";
        } catch (const DatabaseError& error) {
            sentence = error.description();
        }
    }
    // The message is checked from both ends because the file name between them begins with a
    // generated id that the test cannot know. The ".pdf" at the end comes from "scan.PDF".
    const QString start = QStringLiteral("The disk holding ") + folderPath() + u'/';
    EXPECT_TRUE(sentence.startsWith(start)) << sentence.toStdString();
    EXPECT_TRUE(sentence.endsWith(QStringLiteral(".pdf is full. Nothing was saved; free some space and try again.")))
        << sentence.toStdString();
    // Only the earlier document: no partial file, no hidden temporary one, no row.
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(m_writer->read([](Connection& c) { return c.fetchInt("SELECT COUNT(*) FROM document_attachments"); }),
              1);
}

TEST_F(AttachmentServiceTest, OwnersListNewestFirstAndTheirIdsAreObserved) {
    const Account account = createAccount(*m_accounts, QStringLiteral("Checking"));
    const Transaction first = makeTransaction(account.id, QStringLiteral("Power Co"), MoneyAmount::dollars(-50));
    const Transaction second = makeTransaction(account.id, QStringLiteral("Water Co"), MoneyAmount::dollars(-20));
    store(*m_writer, first);
    store(*m_writer, second);

    QObject context;
    // The callback writes here by reference, so this is declared before the token and outlives it.
    std::vector<QSet<QString>> seen;
    ObservationToken token = m_service->observeAttachedTransactionIds(
        &context, [&](const QSet<QString>& ids) { seen.push_back(ids); },
        [](const QString& error) { ADD_FAILURE() << error.toStdString(); });
    // The first, empty set must arrive before anything is attached; otherwise it could already
    // contain an id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 1; }, kWaitMs));
    EXPECT_EQ(seen.back(), QSet<QString>());

    const DocumentAttachment older = attach("1", QStringLiteral("march.pdf"), first.id);
    const DocumentAttachment newer = attach("2", QStringLiteral("april.pdf"), first.id);
    // Two attachments made in quick succession could carry the same time. Fixed times a month
    // apart settle which one is newer.
    setCreatedAt(older.id, QStringLiteral("2024-03-01 09:00:00.000"));
    setCreatedAt(newer.id, QStringLiteral("2024-04-01 09:00:00.000"));
    const DocumentAttachment other = attach("3", QStringLiteral("water.pdf"), second.id);
    // Waits for the content, not for a number of callbacks, as several writes may be reported
    // together. Three documents on two transactions give a set of two ids. The earlier wait
    // ensures that back() has an element.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back().size() == 2; }, kWaitMs));
    EXPECT_EQ(seen.back(), (QSet<QString>{first.id, second.id}));

    const std::vector<DocumentAttachment> listed = m_service->fetchAttachments(AttachmentOwner::transaction(first.id));
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].id, newer.id);
    EXPECT_EQ(listed[1].id, older.id);
    // The same id asked for as a series finds nothing, so the kind of owner matters as well as the
    // id.
    EXPECT_EQ(m_service->fetchAttachments(AttachmentOwner::recurringSeries(first.id)).size(), 0U);

    m_service->deleteAttachment(older.id);
    m_service->deleteAttachment(newer.id);
    // The first transaction had two documents, so its id leaves the set only once both are
    // deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back().size() == 1; }, kWaitMs));
    EXPECT_EQ(seen.back(), QSet<QString>{second.id});
    EXPECT_EQ(m_service->fetchAttachments(AttachmentOwner::transaction(second.id)), std::vector{other});
}

TEST_F(AttachmentServiceTest, ASeriesDocumentIsSharedAndItsFileGoesWithTheLastRow) {
    const Account account = createAccount(*m_accounts, QStringLiteral("Checking"));
    const RecurringSeries series = makeSeries(account.id, QStringLiteral("Power Co"));
    store(*m_writer, series);
    const Transaction entered = makeTransaction(account.id, QStringLiteral("Power Co"), MoneyAmount::dollars(-80));
    store(*m_writer, entered);

    const DocumentAttachment january =
        attach("jan", QStringLiteral("jan.pdf"), std::nullopt, series.id, /*embed=*/true);
    const DocumentAttachment february = attach("feb", QStringLiteral("feb.pdf"), std::nullopt, series.id, true);
    // These times make February the newest, which decides the document that the first link call
    // picks.
    setCreatedAt(january.id, QStringLiteral("2024-01-15 08:00:00.000"));
    setCreatedAt(february.id, QStringLiteral("2024-02-15 08:00:00.000"));

    // Each call links one document: the newest of the series that the transaction does not have
    // yet. It adds a row with its own id that names the same file, so no bytes are copied on disk.
    m_service->linkSeriesAttachments(series.id, entered.id);
    std::vector<DocumentAttachment> copies = m_service->fetchAttachments(AttachmentOwner::transaction(entered.id));
    ASSERT_EQ(copies.size(), 1U);
    const DocumentAttachment copy = copies.front();
    EXPECT_NE(copy.id, february.id);
    EXPECT_EQ(copy.relativePath, february.relativePath);
    EXPECT_EQ(copy.originalFileName, QStringLiteral("feb.pdf"));
    EXPECT_EQ(copy.sha256, february.sha256);
    EXPECT_EQ(copy.recurringSeriesId, std::nullopt);
    // The series row was embedded, but the linked row does not carry a second copy of the bytes.
    EXPECT_EQ(embedded(copy.id), std::nullopt);

    // February is already linked, so the same call now picks January and the transaction has two
    // documents.
    m_service->linkSeriesAttachments(series.id, entered.id);
    copies = m_service->fetchAttachments(AttachmentOwner::transaction(entered.id));
    ASSERT_EQ(copies.size(), 2U);

    // Deleting a linked row must leave the file alone while the series row still names it.
    for (const DocumentAttachment& c : copies) {
        m_service->deleteAttachment(c.id);
        EXPECT_EQ(readFile(storedPath(february)), QByteArray("feb"));
    }
    // With the linked copies gone, this is the last row naming February's file, so the file goes
    // too. January's file still has its series row.
    m_service->deleteAttachment(february.id);
    EXPECT_FALSE(QFileInfo::exists(storedPath(february)));
    EXPECT_TRUE(QFileInfo::exists(storedPath(january)));

    // A series without an unlinked document changes nothing.
    m_service->linkSeriesAttachments(QStringLiteral("no such series"), entered.id);
    // Two series rows and two copies made four; deleting both copies and February leaves January,
    // and the unknown series added nothing.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(AttachmentServiceTest, DeletingAnUnknownIdDoesNothing) {
    const DocumentAttachment a = attach("keep", QStringLiteral("keep.pdf"));
    EXPECT_NO_THROW(m_service->deleteAttachment(QStringLiteral("no such id")));
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(storedPath(a)));
}

TEST_F(AttachmentServiceTest, FilesOfRowsThatWentWithTheirOwnerAreSweptAway) {
    const Account closing = createAccount(*m_accounts, QStringLiteral("Old Checking"));
    const Account staying = createAccount(*m_accounts, QStringLiteral("Checking"));
    const Transaction paid = makeTransaction(staying.id, QStringLiteral("Power Co"), MoneyAmount::dollars(-50));
    const Transaction closed = makeTransaction(closing.id, QStringLiteral("Gas Co"), MoneyAmount::dollars(-30));
    const Transaction kept = makeTransaction(staying.id, QStringLiteral("Water Co"), MoneyAmount::dollars(-20));
    for (const Transaction& t : {paid, closed, kept})
        store(*m_writer, t);
    const DocumentAttachment ofPaid = attach("receipt", QStringLiteral("power.pdf"), paid.id);
    const DocumentAttachment ofClosed = attach("receipt", QStringLiteral("gas.pdf"), closed.id);
    const DocumentAttachment ofKept = attach("receipt", QStringLiteral("water.pdf"), kept.id);
    // No row has ever named this file, yet it must survive the sweep. Lacking a row is therefore
    // not enough reason to remove a file.
    writeFile(folderPath() + QStringLiteral("/notes.txt"), "the user's own");

    // The schema's cascades take the rows with their transaction or account, but not the files.
    m_writer->write([&](Connection& c) { c.execute("DELETE FROM transactions WHERE id = ?1", {paid.id}); });
    m_accounts->deleteAccount(closing.id);
    EXPECT_EQ(m_service->fetchAttachment(ofPaid.id), std::nullopt);
    EXPECT_EQ(m_service->fetchAttachment(ofClosed.id), std::nullopt);
    // The file must still be there at this point, or its absence after the sweep would prove
    // nothing.
    EXPECT_TRUE(QFileInfo::exists(storedPath(ofPaid)));

    // The files of the deleted transaction and of the closed account make two. The water bill
    // still has its row, and the notes are left alone.
    EXPECT_EQ(m_service->removeUnreferencedFiles(), 2);
    EXPECT_FALSE(QFileInfo::exists(storedPath(ofPaid)));
    EXPECT_FALSE(QFileInfo::exists(storedPath(ofClosed)));
    EXPECT_EQ(readFile(storedPath(ofKept)), QByteArray("receipt"));
    EXPECT_TRUE(QFileInfo::exists(folderPath() + QStringLiteral("/notes.txt")));
    // The result counts files removed by this call, so a second sweep has nothing to report.
    EXPECT_EQ(m_service->removeUnreferencedFiles(), 0);
}

TEST_F(AttachmentServiceTest, AFileThatCannotBeRemovedIsReported) {
    const DocumentAttachment a = attach("locked", QStringLiteral("locked.pdf"));
    // Removing a file needs write permission on its folder, not on the file. Read and execute
    // stay, so the folder can still be listed and the file found.
    QFile::setPermissions(folderPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Also under root, which removes from a read-only folder as it likes.
    const ledra::testsupport::WithoutFilePrivileges unprivileged;
    if (!unprivileged.inForce())
        GTEST_SKIP() << "file permissions cannot be enforced for this user";
    try {
        m_service->deleteAttachment(a.id);
        ADD_FAILURE() << "the failed removal was not reported";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.code(), 0);
        EXPECT_TRUE(error.description().startsWith(u"The attachment was deleted, but its file could not be removed: "))
            << error.description().toStdString();
    }
    // The row is gone although the call threw: a failed file removal does not bring it back.
    // Callers must not take the exception to mean that the attachment still exists.
    EXPECT_EQ(rowCount(), 0);
    // The sweep also throws when a file cannot be removed, instead of returning a smaller count.
    EXPECT_THROW((void)m_service->removeUnreferencedFiles(), DatabaseError);
    QFile::setPermissions(folderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The file left by the failed deletion is still recognised as the service's own, so a later
    // sweep finishes the job.
    EXPECT_EQ(m_service->removeUnreferencedFiles(), 1);
    EXPECT_EQ(folderFiles(), QStringList());
}

// Stored names that are not one plain file name: nothing is read, written or removed through them,
// even with embedded bytes waiting to be written back.
TEST_F(AttachmentServiceTest, HostileStoredNamesTouchNothing) {
    writeFile(m_root.filePath(QStringLiteral("victim.txt")), "keep");
    const DocumentAttachment plain = attach("decoy", QStringLiteral("x"));
    // Puts a real file at "x", so that a name cut short at the NUL in "x\0y" would reach something
    // that exists.
    ASSERT_TRUE(QFile::rename(storedPath(plain), folderPath() + QStringLiteral("/x")));
    QDir(folderPath()).mkpath(QStringLiteral("a"));
    writeFile(folderPath() + QStringLiteral("/a/b"), "nested");

    const QString nul = QStringLiteral("x") + QChar(u'\0') + QStringLiteral("y");
    // From Attachments/Household, "../../victim.txt" climbs two levels and lands on the victim
    // file, and "a/b" also exists. "../Household2/new.pdf" would pass a plain text comparison with
    // the folder path, since "Household2" begins with "Household", and restoring through it would
    // create a new file.
    for (const QString& hostile :
         {QStringLiteral("../../victim.txt"), QStringLiteral("..\\..\\victim.txt"),
          m_root.filePath(QStringLiteral("victim.txt")), QStringLiteral("/etc/passwd"), QStringLiteral("a/b"),
          QStringLiteral("."), QStringLiteral(".."), QString(), nul, QStringLiteral("../Household2/new.pdf")}) {
        SCOPED_TRACE(hostile.toStdString());
        const DocumentAttachment stored = attach("evil", QStringLiteral("evil.pdf"), std::nullopt, std::nullopt, true);
        // With the file gone, the embedded bytes are due to be written back, so each lookup below
        // has a reason to write to the stored name.
        ASSERT_TRUE(QFile::remove(storedPath(stored)));
        setRelativePath(stored.id, hostile);
        // Fetched again because the object returned by attach still holds the original path.
        const DocumentAttachment crafted = *m_service->fetchAttachment(stored.id);
        // Taken after the row is crafted and before the service sees it, so any file made or
        // removed by the four calls below shows as a difference.
        const QStringList before = filesAroundTheVault();

        EXPECT_EQ(m_service->fileURL(crafted), std::nullopt);
        EXPECT_EQ(m_service->fetchFileData(crafted), std::nullopt);
        m_service->deleteAttachment(crafted.id);
        EXPECT_EQ(m_service->removeUnreferencedFiles(), 0);

        EXPECT_EQ(filesAroundTheVault(), before);
        EXPECT_EQ(readFile(m_root.filePath(QStringLiteral("victim.txt"))), QByteArray("keep"));
    }
}

TEST_F(AttachmentServiceTest, LinksAreFollowedOnlyToFilesInsideTheFolder) {
    const QString victim = m_root.filePath(QStringLiteral("victim.txt"));
    writeFile(victim, "keep");
    const DocumentAttachment inside = attach("inside", QStringLiteral("inside.pdf"));

    struct Case {
        const char* why;
        QString target;
        std::optional<QByteArray> readable;
    };
    // Writing through the dangling link would create its target, which is why that name is checked
    // for afterwards. The third link stays inside the folder, so reading through it is allowed.
    for (const Case& c : {Case{"a link out of the folder", victim, std::nullopt},
                          Case{"a dangling link", m_root.filePath(QStringLiteral("made-by-restore.txt")), std::nullopt},
                          Case{"a link to a file beside it", storedPath(inside), QByteArray("inside")}}) {
        SCOPED_TRACE(c.why);
        // The embedded bytes differ from what the targets hold, so a result shows its source. The
        // first two cases expect nothing rather than "evil", and the third expects the linked
        // file's "inside".
        const DocumentAttachment stored = attach("evil", QStringLiteral("evil.pdf"), std::nullopt, std::nullopt, true);
        ASSERT_TRUE(QFile::remove(storedPath(stored)));
        ASSERT_TRUE(QFile::link(c.target, storedPath(stored)));

        EXPECT_EQ(m_service->fetchFileData(stored), c.readable);
        EXPECT_EQ(m_service->fileURL(stored).has_value(), c.readable.has_value());
        m_service->deleteAttachment(stored.id);

        // The link itself may go; what it leads to stays as it was, and nothing new appears.
        EXPECT_FALSE(QFileInfo(storedPath(stored)).isSymLink());
        EXPECT_EQ(readFile(victim), QByteArray("keep"));
        EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("made-by-restore.txt"))));
        // Deleting the row whose file was a link to this one must remove the link, not the
        // document it leads to.
        EXPECT_EQ(readFile(storedPath(inside)), QByteArray("inside"));
    }
}

TEST(AttachmentServiceInMemory, KeepsDocumentsInAPrivateFolderOfItsOwn) {
    auto writer = makeTestWriter();
    // Held by pointer so that the test can destroy it before the end and look at what is left.
    // Without a vault path the service makes its folder under the system's temporary path.
    auto service = std::make_unique<AttachmentService>(*writer, std::nullopt);
    const AttachmentService neighbour(*writer, std::nullopt);
    const QString folder = service->attachmentsDirectoryURL().value();
    // Both services use the same writer, so the folder belongs to the service object and not to
    // the database.
    EXPECT_NE(neighbour.attachmentsDirectoryURL(), folder);
    EXPECT_TRUE(folder.startsWith(QDir(QDir::tempPath()).filePath(QStringLiteral("LedraCoreInMemoryAttachments"))))
        << folder.toStdString();
    const QFileInfo info(folder);
    ASSERT_TRUE(info.isDir());
    // Masks out the rights of the owner and of the current user, which Qt reports separately.
    // Whatever is left would be access for the group or for others, and there must be none.
    EXPECT_EQ(info.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::Permissions());

    const DocumentAttachment a = service->attachFileData("memo", QStringLiteral("memo.txt"), std::nullopt, std::nullopt,
                                                         std::nullopt, std::nullopt, false);
    EXPECT_EQ(readFile(folder + u'/' + a.relativePath), QByteArray("memo"));
    EXPECT_EQ(service->fetchFileData(a), QByteArray("memo"));

    // Destroying the service removes its folder even though the memo is still in it, so documents
    // kept this way last only as long as the service does.
    service.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
