/*
 * Covers the vault tools screen from its fixed texts to its repair and backup actions. The text
 * tests call static functions with hand-made summaries and reports and need no vault. The others
 * load figures and integrity findings through a manual executor, damage the vault or its
 * attachments folder on purpose, and check what is reported, asked and changed. A repair goes from
 * a loaded report through a confirmation question to a queued job, after which the report is read
 * again. The order of set-up matters: damage must come before the load that is to find it.
 */
#include "ViewModels/Vault/VaultToolsViewModel.h"

#include "AppTestSupport.h"
#include "Services/Ledger/AttachmentService.h"
#include "ToolsTestSupport.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <QTest>

#include <gtest/gtest.h>

using quillfen::IntegrityIssueLine;
using quillfen::VaultStorageRow;
using quillfen::VaultToolsViewModel;
using quillfen::testing::insertTransaction;
using quillfen::testing::ManualExecutor;
using testing::HasSubstr;
using namespace ledra::literals;

namespace {

// Gives an empty list both for a missing report and for one without issues, so a test that needs
// to tell them apart must look at the report itself. The order of the issues is kept and is part
// of what is compared.
std::vector<QString> issueIds(const std::optional<ledra::IntegrityReport>& report) {
    std::vector<QString> ids;
    if (report)
        for (const ledra::IntegrityIssue& issue : report->issues)
            ids.push_back(issue.id);
    return ids;
}

TEST(VaultToolsTexts, StorageFiguresUsePluralsExceptForLedgerRecords) {
    // Only a count of 1 takes the singular; 0 and 1200 take the plural, and 1200 is written
    // without a thousands separator.
    struct Case {
        std::int64_t count;
        QString files;
        QString backups;
        QString records;
    };
    for (const Case& c : {Case{1, QStringLiteral("1 file ("), QStringLiteral("1 snapshot"),
                               QStringLiteral("1 account \u2022 1 transaction")},
                          Case{0, QStringLiteral("0 files ("), QStringLiteral("0 snapshots"),
                               QStringLiteral("0 accounts \u2022 0 transactions")},
                          Case{1200, QStringLiteral("1200 files ("), QStringLiteral("1200 snapshots"),
                               QStringLiteral("1200 accounts \u2022 1200 transactions")}}) {
        SCOPED_TRACE(c.count);
        // One count feeds all four counters, so a single number decides every expected text of the
        // case.
        const ledra::VaultStorageSummary summary{.vaultFileSizeBytes = 0,
                                                 .attachmentCount = c.count,
                                                 .attachmentsTotalBytes = 2048,
                                                 .backupCount = c.count,
                                                 .totalTransactions = c.count,
                                                 .totalAccounts = c.count};
        const std::vector<VaultStorageRow> rows = VaultToolsViewModel::storageRowsFor(summary);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].label, QStringLiteral("SQLite Database Size"));
        // Only the beginning and the closing bracket are compared, which leaves the wording of the
        // size between them open.
        EXPECT_TRUE(rows[1].value.startsWith(c.files)) << rows[1].value.toStdString();
        EXPECT_TRUE(rows[1].value.endsWith(QStringLiteral(")")));
        EXPECT_EQ(rows[2].value, c.backups);
        EXPECT_EQ(rows[3].value, c.records);
    }
}

TEST(VaultToolsTexts, AReportReadsAsItsChecksSay) {
    // The headline counts the listed issues, here none, yet a failed check is enough to keep the
    // vault from passing. The status line is what tells which check it was.
    ledra::IntegrityReport failedChecks{.sqliteIntegrityOK = false, .foreignKeysOK = true};
    EXPECT_EQ(VaultToolsViewModel::headlineFor(failedChecks), QStringLiteral("0 Issues Detected"));
    EXPECT_EQ(VaultToolsViewModel::statusLineFor(failedChecks),
              QStringLiteral("SQLite Integrity: Error \u2022 Foreign Keys: OK"));

    const ledra::IntegrityReport findings{
        .sqliteIntegrityOK = true,
        .foreignKeysOK = false,
        .issues = {{QStringLiteral("split_1"), QStringLiteral("error"), QStringLiteral("Split total mismatch."), false},
                   {QStringLiteral("orphan_transfers"), QStringLiteral("warning"), QStringLiteral("1 orphan."), true}}};
    EXPECT_EQ(VaultToolsViewModel::headlineFor(findings), QStringLiteral("2 Issues Detected"));
    EXPECT_THAT(VaultToolsViewModel::statusLineFor(findings).toStdString(), HasSubstr("Foreign Keys: Violation"));
    // The last value of each line follows the severity: true for the error, false for the warning.
    // The issues' own last flags are set the other way round, so mixing up the two would show
    // here.
    EXPECT_THAT(VaultToolsViewModel::issueLinesFor(findings),
                testing::ElementsAre(IntegrityIssueLine{QStringLiteral("split_1"),
                                                        QStringLiteral("\u2022 [ERROR] Split total mismatch."), true},
                                     IntegrityIssueLine{QStringLiteral("orphan_transfers"),
                                                        QStringLiteral("\u2022 [WARNING] 1 orphan."), false}));
    EXPECT_EQ(VaultToolsViewModel::headlineFor({.sqliteIntegrityOK = true, .foreignKeysOK = true}),
              QStringLiteral("Vault Passed All Integrity Checks"));
}

class VaultToolsViewModelTest : public testing::Test {
protected:
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
        // Stands in for the question dialog: it keeps the title and message, joined by a line
        // break, and answers with m_answer as it is at that moment. A test can therefore decline
        // first and agree later without setting a new handler.
        m_viewModel.setConfirmation([this](const quillfen::ConfirmationRequest& request) {
            m_questions.push_back(request.title + QStringLiteral("\n") + request.message);
            return m_answer;
        });
    }

    // A transfer whose counterpart line is gone.
    void addOrphanTransfer() {
        // No transaction has the id "gone", which is what makes the integrity check report this
        // row under orphan_transfers.
        insertTransaction(m_fixture.vault(), {.accountId = m_account,
                                              .payee = QStringLiteral("To savings"),
                                              .amount = -(20_dollars),
                                              .kind = ledra::TransactionKind::transfer,
                                              .transferTransactionId = QStringLiteral("gone")});
    }
    // Puts a real file into the attachments folder and returns its record. Tests use relativePath
    // to delete the file behind the vault's back and id to see whether the record survived.
    ledra::DocumentAttachment attach(const QString& name) {
        return m_fixture.vault().attachments().attachFileData("%PDF-1.4 receipt", name, std::nullopt, std::nullopt,
                                                              std::nullopt, std::nullopt, false);
    }
    // Runs everything the load queued, so both the figures and the report are settled, and no job
    // is left to disturb later pending counts.
    void loadAndWait() {
        m_viewModel.load();
        m_jobs.runAll();
    }

    quillfen::testing::AppStateFixture m_fixture;
    ManualExecutor m_jobs;
    // Takes references from the fixture and an executor from m_jobs, so both must be declared
    // before it.
    VaultToolsViewModel m_viewModel{m_fixture.state(), m_fixture.vault(), m_jobs.executor()};
    QString m_account;
    std::vector<QString> m_questions;
    bool m_answer = true;
};

TEST_F(VaultToolsViewModelTest, RepairAsksNamingWhatItDeletesThenRepairsAndChecksAgain) {
    addOrphanTransfer();
    const ledra::DocumentAttachment lost = attach(QStringLiteral("Receipt.pdf"));
    // The removal itself is asserted, since with the file still in place there would be no missing
    // attachment to find.
    ASSERT_TRUE(QFile::remove(QDir(m_fixture.vault().attachmentsDirectory()).filePath(lost.relativePath)));
    loadAndWait();
    ASSERT_EQ(issueIds(m_viewModel.integrityReport()),
              (std::vector<QString>{QStringLiteral("orphan_transfers"), QStringLiteral("missing_attachments")}));
    EXPECT_EQ(m_viewModel.storage()->totalTransactions, 1);
    ASSERT_TRUE(m_viewModel.canRepair());

    m_answer = false;
    m_viewModel.repairIssues();
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_jobs.pendingCount(), 0u) << "declined: nothing runs";
    // A reference into m_questions. The next repair appends another question and may move the
    // stored ones, so everything read through it has to come before that call.
    const QString& question = m_questions.front();
    EXPECT_TRUE(question.startsWith(QStringLiteral("Auto-Repair Issues\n")));
    EXPECT_THAT(question.toStdString(), HasSubstr("1 transfer references a missing counterpart transaction. Their "
                                                  "transfer links will be cleared."));
    EXPECT_THAT(question.toStdString(), HasSubstr("1 attachment record points to missing files on disk. Those whose "
                                                  "file cannot be written back"));
    EXPECT_THAT(question.toStdString(), HasSubstr("will be deleted"));
    EXPECT_THAT(question.toStdString(), HasSubstr("cannot be undone"));

    m_answer = true;
    m_viewModel.repairIssues();
    // The repairing state begins when the question is answered, before the job has run, and blocks
    // a second repair meanwhile.
    EXPECT_TRUE(m_viewModel.isRepairing());
    EXPECT_FALSE(m_viewModel.canRepair());
    m_jobs.runAll();
    // Two issues: the transfer with the lost counterpart and the attachment without its file.
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Repaired 2 issues"));
    EXPECT_FALSE(m_viewModel.isRepairing());
    ASSERT_TRUE(m_viewModel.integrityReport());
    EXPECT_TRUE(m_viewModel.integrityReport()->isHealthy());
    EXPECT_FALSE(m_viewModel.showsRepairButton());
    // The report being healthy is not enough on its own; the record of the lost file must really
    // be gone from the vault.
    EXPECT_EQ(m_fixture.vault().attachments().fetchAttachment(lost.id), std::nullopt);
}

TEST_F(VaultToolsViewModelTest, AttachmentRowsAreNotRepairedAwayWhileTheirWholeFolderIsMissing) {
    const ledra::DocumentAttachment kept = attach(QStringLiteral("Lease.pdf"));
    // Removes the folder with all its files, unlike the test above, which removes one file. The
    // finding is then about the folder and cannot be repaired automatically, so a folder that is
    // merely unavailable does not cost the user the attachment records.
    ASSERT_TRUE(QDir(m_fixture.vault().attachmentsDirectory()).removeRecursively());
    loadAndWait();
    ASSERT_EQ(issueIds(m_viewModel.integrityReport()),
              std::vector<QString>{QStringLiteral("attachments_folder_missing")});
    EXPECT_FALSE(m_viewModel.integrityReport()->issues.front().autoFixable);
    EXPECT_FALSE(m_viewModel.showsRepairButton());
    // Called directly although the button is hidden: the method has to refuse by itself, without
    // asking or queuing anything.
    m_viewModel.repairIssues();
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(m_jobs.pendingCount(), 0u);

    // With another finding the repair is offered, and still leaves the attachment row alone.
    addOrphanTransfer();
    loadAndWait();
    ASSERT_TRUE(m_viewModel.canRepair());
    m_viewModel.repairIssues();
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_THAT(m_questions.front().toStdString(), testing::Not(HasSubstr("missing attachments folder")));
    m_jobs.runAll();
    // Only the orphan transfer counts as repaired; the folder finding is still in the report
    // afterwards.
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Repaired 1 issue"));
    EXPECT_NE(m_fixture.vault().attachments().fetchAttachment(kept.id), std::nullopt);
    EXPECT_EQ(issueIds(m_viewModel.integrityReport()),
              std::vector<QString>{QStringLiteral("attachments_folder_missing")});
}

TEST_F(VaultToolsViewModelTest, AFailedRepairIsShownNeverAsSuccess) {
    addOrphanTransfer();
    loadAndWait();
    // Writes are made to fail only after the orphan has been stored and found, because adding it
    // writes to the same table.
    quillfen::testing::failWritesTo(m_fixture.vault(), QStringLiteral("transactions"),
                                    QStringLiteral("The vault is read-only"));
    m_viewModel.repairIssues();
    m_jobs.runAll();
    EXPECT_THAT(m_fixture.state().errorMessage().value_or(QString()).toStdString(),
                HasSubstr("The vault is read-only"));
    EXPECT_EQ(m_fixture.state().toastMessage(), std::nullopt);
    EXPECT_FALSE(m_viewModel.isRepairing());
    // The finding has to remain listed, as the transfer link was not cleared.
    EXPECT_EQ(issueIds(m_viewModel.integrityReport()), std::vector<QString>{QStringLiteral("orphan_transfers")});
}

TEST_F(VaultToolsViewModelTest, FiguresAndChecksThatCannotBeReadSayWhy) {
    // Renaming this one table breaks both reads: the storage figures count attachments and the
    // integrity check looks at them. Neither may then show a made-up value, so both stay unset
    // while the error names the table.
    m_fixture.vault().dbWriter().write([](ledra::Connection& connection) {
        connection.exec("ALTER TABLE document_attachments RENAME TO document_attachments_moved");
    });
    loadAndWait();
    EXPECT_EQ(m_viewModel.storage(), std::nullopt);
    EXPECT_EQ(m_viewModel.integrityReport(), std::nullopt);
    EXPECT_FALSE(m_viewModel.showsRepairButton());
    EXPECT_THAT(m_viewModel.loadError().value_or(QString()).toStdString(), HasSubstr("document_attachments"));
    EXPECT_FALSE(m_viewModel.isChecking());
}

TEST_F(VaultToolsViewModelTest, AnInMemoryVaultCannotBeBackedUpAndItsFiguresAreReadAgain) {
    loadAndWait();
    EXPECT_EQ(m_viewModel.vaultLocation(), QStringLiteral("In-Memory Vault"));
    EXPECT_EQ(m_viewModel.storageRows().at(2).value, QStringLiteral("0 snapshots"));
    // The progress is set to 0 within this call, before any outcome is known.
    m_viewModel.createBackupNow();
    EXPECT_EQ(m_viewModel.backupProgress(), 0);
    // The backup does not go through the manual executor, so running its jobs would not finish it.
    // This wait keeps the event loop going until the app state reports the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fixture.state().isBackingUp(); }));
    EXPECT_EQ(m_viewModel.backupProgress(), std::nullopt);
    EXPECT_EQ(m_fixture.state().errorMessage(),
              QStringLiteral("Vault backup failed: In-memory vaults cannot be backed up to disk."));
    EXPECT_EQ(m_fixture.state().toastMessage(), std::nullopt);
    // The queue was emptied by the first load, so this job was added after the backup was asked
    // for, even though the backup failed.
    EXPECT_EQ(m_jobs.pendingCount(), 1u) << "the storage figures are fetched again";
}

} // namespace
