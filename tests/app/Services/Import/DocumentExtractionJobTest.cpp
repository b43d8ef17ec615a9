/*
 * Runs an extraction job against small generated PDFs and checks that each run ends in one
 * outcome: a document, a cancellation, a failure sentence, or silence after being abandoned. The
 * fixture's spies listen to one shared job, and waiting on a spy runs the event loop through which
 * the job's results arrive. A test therefore starts the job first, then waits for the expected
 * signal, and finally checks that the other outcomes never fired.
 */
#include "Services/Import/DocumentExtractionJob.h"

#include "DocumentFixtures.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using quillfen::DocumentExtractionJob;
using quillfen::ExtractedPDFDocument;

namespace {

class DocumentExtractionJobTest : public testing::Test {
protected:
    QUrl file(const QString& name, const QByteArray& bytes) {
        return QUrl::fromLocalFile(fixtures::writeFile(m_dir.filePath(name), bytes));
    }

    // Members are destroyed in reverse order, so the spies go first, then the job, and the
    // directory with its input files last.
    QTemporaryDir m_dir;
    DocumentExtractionJob m_job;
    QSignalSpy m_progress{&m_job, &DocumentExtractionJob::progress};
    QSignalSpy m_extracted{&m_job, &DocumentExtractionJob::statementExtracted};
    QSignalSpy m_failed{&m_job, &DocumentExtractionJob::failed};
    QSignalSpy m_cancelled{&m_job, &DocumentExtractionJob::cancelled};
};

TEST_F(DocumentExtractionJobTest, DeliversTheDocumentOnItsOwnThread) {
    const QByteArray pdf = fixtures::makePdf(2, [](QPainter& painter, int page) {
        fixtures::drawTexts(painter, {{50, 100, QStringLiteral("Statement text of page %1").arg(page + 1)}});
    });
    std::optional<ExtractedPDFDocument> delivered;
    QThread* deliveredOn = nullptr;
    QObject listener; // the job outlives this body
    // The lambda writes to locals by reference. The listener is declared after them and so
    // destroyed before them, which cuts the connection while they still exist.
    QObject::connect(&m_job, &DocumentExtractionJob::statementExtracted, &listener,
                     [&](const ExtractedPDFDocument& document) {
                         delivered = document;
                         deliveredOn = QThread::currentThread();
                     });

    m_job.startStatement(file("statement.pdf", pdf));
    EXPECT_TRUE(m_job.isRunning());
    // wait() counts only signals emitted after it begins, so the result must not be delivered from
    // within startStatement.
    ASSERT_TRUE(m_extracted.wait(30000));

    EXPECT_FALSE(m_job.isRunning());
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(delivered->pages.size(), 2u);
    ASSERT_NE(delivered->pdfDocument, nullptr);
    // A QPdfDocument is a QObject tied to one thread, so it has to belong to the application's
    // thread before code there can use it.
    EXPECT_EQ(delivered->pdfDocument->thread(), QCoreApplication::instance()->thread());
    ASSERT_FALSE(m_progress.isEmpty());
    // Progress is pages done, then pages in total, so a finished two-page file ends on 2 of 2.
    EXPECT_EQ(m_progress.last(), (QList<QVariant>{2, 2}));
    EXPECT_EQ(m_failed.count() + m_cancelled.count(), 0);
}

TEST_F(DocumentExtractionJobTest, CancelEndsWithCancelledAndNoDocument) {
    const QByteArray pdf = fixtures::makePdf(3, [](QPainter& painter, int) {
        fixtures::drawScannedPage(painter, {{150, 300, QStringLiteral("01/05 COFFEE SHOP -4.50")}});
    });

    m_job.startStatement(file("scan.pdf", pdf));
    m_job.cancel();
    ASSERT_TRUE(m_cancelled.wait(30000));

    EXPECT_FALSE(m_job.isRunning());
    EXPECT_EQ(m_extracted.count() + m_failed.count(), 0);
    // Another extraction may start once the cancelled one has ended.
    m_job.startStatement(file("text.pdf", fixtures::makePdf(1, [](QPainter& painter, int) {
        fixtures::drawTexts(painter, {{50, 100, "Statement text of the only page"}});
    })));
    ASSERT_TRUE(m_extracted.wait(30000));
    // Still one from the first run: the earlier cancel request must not carry over into the next
    // extraction.
    EXPECT_EQ(m_cancelled.count(), 1);
}

TEST_F(DocumentExtractionJobTest, AnAbandonedJobTellsItsListenerNothingAndDeletesItselfOnceStopped) {
    const QByteArray pdf = fixtures::makePdf(3, [](QPainter& painter, int) {
        fixtures::drawScannedPage(painter, {{150, 300, QStringLiteral("01/05 COFFEE SHOP -4.50")}});
    });
    QObject owner;
    QObject listener;
    int heard = 0;
    QPointer<DocumentExtractionJob> held = new DocumentExtractionJob(&owner);
    // A second pointer follows the job itself, because abandon clears the one it is handed.
    const QPointer<DocumentExtractionJob> running = held;
    QObject::connect(running, &DocumentExtractionJob::statementExtracted, &listener, [&] { ++heard; });
    QObject::connect(running, &DocumentExtractionJob::failed, &listener, [&] { ++heard; });
    QObject::connect(running, &DocumentExtractionJob::cancelled, &listener, [&] { ++heard; });
    running->startStatement(file("scan.pdf", pdf));

    DocumentExtractionJob::abandon(held, &listener);
    EXPECT_TRUE(held.isNull());
    ASSERT_FALSE(running.isNull());
    // Without a parent, the job is no longer deleted along with its owner while it is still
    // reading.
    EXPECT_EQ(running->parent(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.isNull(); }, 30000));
    EXPECT_EQ(heard, 0);

    // One that is not reading goes with the next deferred deletion; none held is no matter.
    held = new DocumentExtractionJob(&owner);
    const QPointer<DocumentExtractionJob> idle = held;
    DocumentExtractionJob::abandon(held, &listener);
    // Deferred deletions normally wait for an event loop; sending them here makes the idle job go
    // at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(idle.isNull());
    DocumentExtractionJob::abandon(held, &listener);
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST_F(DocumentExtractionJobTest, FailureArrivesAsItsSentence) {
    m_job.startBill(QUrl::fromLocalFile(m_dir.filePath("gone.pdf")));
    ASSERT_TRUE(m_failed.wait(30000));

    // The sentence gives the file name alone, without its directory.
    EXPECT_EQ(m_failed.first().first().toString(),
              QStringLiteral("Could not read \"gone.pdf\": No such file or directory."));
    EXPECT_EQ(m_extracted.count() + m_cancelled.count(), 0);
}

} // namespace
