/*
 * Tests exporting an account's register to a file, and opening its latest attachment when there is
 * none. The fixture replaces the save panel with a callback that records each question and returns
 * a prepared answer, so exportRegisterPanel() runs without a user. The tests then examine the
 * file, the toast and the error message, which together tell success, cancelling and failure
 * apart.
 */
#include "App/AppState.h"

#include "AppTestSupport.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::StatementFormat;

// The register export through the save panel, which the tests answer in place of the user.
class AppStateExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback reads answer when the panel is asked, not when it is installed, so a test
        // sets answer before each export.
        m_fixture.state().setSavePanel([this](const QString& title, const QString& proposed) {
            asked.push_back({title, proposed});
            return answer;
        });
    }

    AppState& state() { return m_fixture.state(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Returns an empty array when the file can't be opened, so a missing file and an empty one
    // look alike here.
    static QByteArray contents(const QString& filePath) {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testing::AppStateFixture m_fixture;
    QTemporaryDir m_dir;
    std::vector<std::pair<QString, QString>> asked;
    // Holds the path the user would pick; std::nullopt, its initial value, stands for cancelling
    // the panel.
    std::optional<QString> answer;
};

TEST_F(AppStateExportTest, WritesTheRegisterAsUtf8AndNamesTheFile) {
    // The slash in the name is deliberate: the title keeps it, but the proposed file name turns it
    // into a hyphen, since a slash would be read as a folder separator.
    const QString id = m_fixture.addAccount(QStringLiteral("Joint / Household"), ledra::AccountType::checking,
                                            MoneyAmount::dollars(50));
    // The accented payee shows whether the text survives as UTF-8; plain ASCII would look the same
    // in many encodings.
    m_fixture.addTransaction(id, MoneyAmount::cents(-1234), QStringLiteral("Caf\u00e9 M\u00fcller"));
    ASSERT_TRUE(m_fixture.waitForAccounts(1));

    struct Case {
        StatementFormat format;
        const char* title;
        const char* proposed;
    };
    for (const Case& c : {Case{StatementFormat::csv, "Export Joint / Household as CSV", "Joint - Household.csv"},
                          Case{StatementFormat::qif, "Export Joint / Household as QIF", "Joint - Household.qif"},
                          Case{StatementFormat::ofx, "Export Joint / Household as OFX", "Joint - Household.ofx"}}) {
        SCOPED_TRACE(c.proposed);
        // Emptied in each round so that the size check below counts only this format's question.
        asked.clear();
        answer = path(QString::fromLatin1(c.proposed));
        state().exportRegisterPanel(id, c.format);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, QString::fromUtf8(c.title));
        EXPECT_EQ(asked[0].second, QString::fromUtf8(c.proposed));
        const QByteArray written = contents(*answer);
        // The expected text comes from the import service itself, so this checks that the panel
        // path writes it unaltered, not that the format is right.
        EXPECT_EQ(written, m_fixture.vault().imports().exportRegister(id, c.format).toUtf8());
        EXPECT_TRUE(written.contains(QStringLiteral("Caf\u00e9 M\u00fcller").toUtf8()));
        EXPECT_EQ(state().toastMessage(), QStringLiteral("Exported ") + QString::fromLatin1(c.proposed));
        EXPECT_EQ(state().errorMessage(), std::nullopt);
    }
}

TEST_F(AppStateExportTest, CancelAndUnknownAccountsDoNothing) {
    const QString id = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, {});
    // Not yet among the summaries: nothing is asked.
    state().exportRegisterPanel(QStringLiteral("no-such-account"), StatementFormat::csv);
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    answer = std::nullopt;
    state().exportRegisterPanel(id, StatementFormat::csv);
    // One question in total: the unknown account asked nothing and the known one asked once before
    // being cancelled.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(state().toastMessage(), std::nullopt);
    EXPECT_EQ(state().errorMessage(), std::nullopt);
    // An empty directory shows that cancelling leaves no file behind, not even an empty one.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(AppStateExportTest, AFailedWriteSaysWhyAndLeavesAnEarlierFileWhole) {
    const QString id = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, {});
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    // The parent folder doesn't exist, so the file can't be created there.
    answer = path(QStringLiteral("missing-folder/Checking.csv"));
    state().exportRegisterPanel(id, StatementFormat::csv);
    ASSERT_TRUE(state().errorMessage());
    EXPECT_TRUE(state().errorMessage()->startsWith(QStringLiteral("Export failed: ")));
    // The message must be longer than its prefix, which means that a reason follows it.
    EXPECT_GT(state().errorMessage()->size(), QStringLiteral("Export failed: ").size());
    EXPECT_EQ(state().toastMessage(), std::nullopt);

    // The account went away after the panel opened: the core's sentence, and the old file stays.
    state().setErrorMessage(std::nullopt);
    const QString earlier = path(QStringLiteral("Earlier.csv"));
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // Deleting the account inside the panel callback places the deletion after the export has
    // asked its question but before it can write.
    m_fixture.state().setSavePanel([&](const QString&, const QString&) -> std::optional<QString> {
        m_fixture.vault().accounts().deleteAccount(id);
        return earlier;
    });
    state().exportRegisterPanel(id, StatementFormat::csv);
    ASSERT_TRUE(state().errorMessage());
    EXPECT_TRUE(state().errorMessage()->startsWith(QStringLiteral("Export failed: ")));
    // The old content survives only if the target isn't truncated before the register text has
    // been produced.
    EXPECT_EQ(contents(earlier), QByteArray("kept"));
}

TEST_F(AppStateExportTest, LatestAttachmentNeedsAnAttachment) {
    const QString id = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, {});
    m_fixture.addTransaction(id, MoneyAmount::dollars(-5), QStringLiteral("Shop"));
    const auto transactions = m_fixture.vault().ledger().fetchRegister(id, ledra::RegisterFilter());
    ASSERT_EQ(transactions.size(), 1u);
    // Nothing attached: nothing opens and nothing is said.
    state().openLatestAttachment(transactions[0].id());
    EXPECT_EQ(state().errorMessage(), std::nullopt);
    // The same call on a state without a vault must return quietly too, although the transaction
    // id comes from another vault.
    testing::AppStateFixture noVault(false);
    noVault.state().openLatestAttachment(transactions[0].id());
    EXPECT_EQ(noVault.state().errorMessage(), std::nullopt);
}

} // namespace
} // namespace quillfen
