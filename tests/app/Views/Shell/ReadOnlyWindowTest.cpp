// The second window on a vault: another window holds it open for writing, the user chose "Open
// Read-Only", and this window shows everything it can read, writes nothing and raises no Notice
// for a write nobody asked for. Its title and a line under its toolbar say it is read-only.

#include "AppTestSupport.h"
#include "Models/Ledger/AccountType.h"
#include "Persistence/VaultLock.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Ledger/CategoryService.h"
#include "Views/Budget/BudgetView.h"
#include "Views/Shell/MainWindow.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::MainWindow;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

constexpr const char* kOpenElsewhere = "Read-only: this vault is open in another Quillfen window. Close it there, "
                                       "then open the vault again here to make changes.";

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ReadOnlyWindowTest : public testing::Test {
protected:
    ~ReadOnlyWindowTest() override {
        if (m_lock >= 0)
            ::close(m_lock);
    }

    // The sample household's vault, with a budget for this year when asked, closed again.
    void makeVault(bool withBudget) {
        auto vault = ledra::LedraVault::open(m_path);
        vault->dbWriter().write([](ledra::Connection& connection) { connection.exec("DELETE FROM rss_feeds"); });
        ASSERT_TRUE(vault->seedSampleDataIfEmpty());
        vault->wizards().markOnboardingCompleted(QStringLiteral("Household"));
        if (!withBudget)
            return;
        const ledra::Budget budget = vault->budgets().ensureActiveBudget(ledra::LocalDate::today().year);
        for (const auto& item : vault->categories().fetchCategoryDisplayItems(false))
            if (item.category.kind == ledra::CategoryKind::expense) {
                (void)vault->budgets().saveBudgetItem(ledra::BudgetItem::make(
                    QStringLiteral("ITEM-GROCERIES"), budget.id, item.id(), ledra::BudgetCadence::monthly,
                    400_dollars, std::nullopt, false));
                break;
            }
    }

    // As another window does: it holds the vault's lock while it has the vault open for writing.
    void holdElsewhere() {
        m_lock = ::open(QFile::encodeName(ledra::VaultLock::lockPath(m_path)).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(m_lock, 0);
        ASSERT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
    }

    // Starts the application on the vault and answers the question with "Open Read-Only".
    void startReadOnly() {
        m_preferences.setLastVaultPath(m_path);
        m_preferences.setAcceptedAgreementVersion(QString::fromLatin1(AppState::kAgreementVersion));
        m_preferences.setCheckForUpdatesOnLaunch(false);
        m_preferences.setRefreshQuotesOnLaunch(false);
        m_preferences.setStartupDestination(SidebarDestination::home().rawValue());
        QObject::connect(&m_state, &AppState::errorMessageChanged, [this] {
            if (m_state.errorMessage())
                m_notices << *m_state.errorMessage();
        });
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Once shown: the window first fits itself to the test screen, which is smaller.
        m_window.resize(MainWindow::kMinimumSize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.size() == MainWindow::kMinimumSize; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_state.hasVault(); }, 10000));
        EXPECT_EQ(m_asked, 1);
        ASSERT_TRUE(m_state.isVaultReadOnly());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state.accountSummaries().empty(); }, 10000));
        settle();
    }

    // Until the screen's loads have ended: no background job runs, nothing is posted, and no text
    // on the screen says it is still loading.
    void settle() {
        const auto loading = [this] {
            if (QWidget* screen = m_window.detailScreen())
                for (const QLabel* label : screen->findChildren<QLabel*>())
                    if (label->isVisible() && label->text().startsWith(QStringLiteral("Loading")))
                        return true;
            return false;
        };
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                    return QThreadPool::globalInstance()->activeThreadCount() == 0 && !loading();
                },
                10000));
            QThreadPool::globalInstance()->waitForDone();
        }
    }

    // What the user sees of it: the title's mark, the line under the toolbar, no Notice, and no
    // error text on the screen.
    void expectReadOnlyAndQuiet(const QString& name) {
        SCOPED_TRACE(name.toStdString());
        settle();
        EXPECT_TRUE(m_window.windowTitle().endsWith(QStringLiteral("Household (Read-Only)")))
            << m_window.windowTitle().toStdString();
        auto* note = m_window.findChild<QLabel*>(QStringLiteral("readOnlyNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QString::fromLatin1(kOpenElsewhere));
        EXPECT_EQ(m_notices, QStringList{});
        m_notices.clear();
        EXPECT_EQ(m_window.findChild<QWidget*>(QStringLiteral("noticeAlert")), nullptr);
        QWidget* screen = m_window.detailScreen();
        ASSERT_NE(screen, nullptr);
        static const QRegularExpression errorName(QStringLiteral("error|failure"),
                                                  QRegularExpression::CaseInsensitiveOption);
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            EXPECT_FALSE(label->text().contains(QStringLiteral("read-only"), Qt::CaseInsensitive) ||
                         label->text().contains(QStringLiteral("cannot be saved")) ||
                         errorName.match(label->objectName()).hasMatch())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
    }

    void saveScreenshot(const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        const QString file = QStringLiteral("read-only-window-%1x%2-%3.png")
                                 .arg(m_window.width())
                                 .arg(m_window.height())
                                 .arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                            QStringLiteral("-")));
        EXPECT_TRUE(m_window.grab().save(artifacts.filePath(file)));
    }

    // Every sidebar destination, an account's register and an investment account's portfolio,
    // with each tab of the screen's tab widgets.
    void walkEveryDestination() {
        std::vector<std::pair<SidebarDestination, QString>> destinations;
        for (const SidebarDestination::Kind kind : SidebarDestination::fixedKinds())
            destinations.emplace_back(SidebarDestination(kind), SidebarDestination(kind).label().value_or(QString()));
        std::optional<QString> registerAccount;
        std::optional<QString> portfolioAccount;
        for (const ledra::AccountSummary& summary : m_state.accountSummaries()) {
            std::optional<QString>& first =
                ledra::group(summary.account.type) == ledra::AccountGroup::investments ? portfolioAccount
                                                                                       : registerAccount;
            if (!first)
                first = summary.id();
        }
        ASSERT_TRUE(registerAccount && portfolioAccount);
        destinations.emplace_back(SidebarDestination::account(*registerAccount), QStringLiteral("Register"));
        destinations.emplace_back(SidebarDestination::account(*portfolioAccount), QStringLiteral("Portfolio"));
        for (const auto& [destination, name] : destinations) {
            m_state.setSelection(destination);
            expectReadOnlyAndQuiet(name);
            saveScreenshot(name);
            QWidget* screen = m_window.detailScreen();
            if (!screen)
                continue;
            for (QAbstractButton* tab :
                 screen->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^tabButton")))) {
                if (!tab->isVisible())
                    continue;
                tab->click();
                expectReadOnlyAndQuiet(name + QStringLiteral(" / ") + tab->text());
            }
            for (QTabWidget* tabs : screen->findChildren<QTabWidget*>())
                for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
                    if (!tabs->isTabEnabled(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    expectReadOnlyAndQuiet(name + QStringLiteral(" / ") + tabs->tabText(i));
                }
        }
    }

    [[nodiscard]] std::size_t budgetsOfThisYear() const {
        return m_state.vault()->dbWriter().read([](ledra::Connection& connection) {
            return connection.fetchAll("SELECT id FROM budgets WHERE year = ?1", {ledra::LocalDate::today().year})
                .size();
        });
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("Household.ledramac"));
    int m_lock = -1;
    int m_asked = 0;
    QStringList m_notices;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    AppState m_state{m_preferences,
                     AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                           [](int, std::function<void(const quillfen::UpdateCheckOutcome&)>) {},
                                           std::nullopt, [this](const QString&) {
                                               ++m_asked;
                                               return true;
                                           }}};
    MainWindow m_window{m_state, m_preferences};
};

TEST_F(ReadOnlyWindowTest, EveryScreenShowsWhatItReadsWithoutANoticeAndTheVaultIsNotWritten) {
    makeVault(true);
    holdElsewhere();
    const QByteArray before = fileDigest(m_path);
    startReadOnly();
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Home \u2014 Household (Read-Only)"));

    // The home dashboard's budget snapshot shows this month's figures against the year's budget:
    // the one monthly target of $400.00 is what is planned.
    auto* spending = m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseSpending"));
    ASSERT_NE(spending, nullptr);
    EXPECT_TRUE(spending->text().endsWith(QStringLiteral(" of $400.00"))) << spending->text().toStdString();
    EXPECT_EQ(m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseNoBudget")), nullptr);

    walkEveryDestination();
    m_window.resize(1600, 1000);
    m_state.setSelection(SidebarDestination::home());
    expectReadOnlyAndQuiet(QStringLiteral("Home"));
    saveScreenshot(QStringLiteral("Home"));

    m_window.close();
    m_state.checkpointVault();
    EXPECT_EQ(fileDigest(m_path), before) << "the read-only window wrote to the vault";
}

TEST_F(ReadOnlyWindowTest, AYearWithoutABudgetIsShownAsHavingNoneAndNoneIsMade) {
    makeVault(false);
    holdElsewhere();
    startReadOnly();
    const QString noBudget = QStringLiteral("There is no budget for %1 yet.").arg(ledra::LocalDate::today().year);
    auto* none = m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseNoBudget"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), noBudget);
    EXPECT_EQ(m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseSpending")), nullptr);
    expectReadOnlyAndQuiet(QStringLiteral("Home"));
    saveScreenshot(QStringLiteral("Home without a budget"));

    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::budgets));
    expectReadOnlyAndQuiet(QStringLiteral("Budget"));
    auto* budget = qobject_cast<quillfen::BudgetView*>(m_window.detailScreen());
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->findChild<QLabel*>(QStringLiteral("loadingLabel"))->text(), noBudget);
    saveScreenshot(QStringLiteral("Budget without a budget"));
    EXPECT_EQ(budgetsOfThisYear(), 0u);
}

} // namespace
