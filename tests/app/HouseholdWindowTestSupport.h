#pragma once

// What the tests of a screen at the window's sizes share: the main window on a fresh in-memory
// vault filled with the sample household (as "Load Sample Demo Data" fills it), a second brokerage
// with a long name holding a security with a long name and a six-figure position, and a mortgage
// of a long name. The checks of its tables and charts are those of ScreenFitChecks.h.

#include "AppTestSupport.h"
#include "LoanScreensTestSupport.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/Security.h"
#include "ScreenFitChecks.h"
#include "Services/Investments/InvestmentService.h"
#include "Views/Shell/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace quillfen::testing {

class HouseholdWindowTest : public ::testing::Test {
protected:
    // The window shown on the sample household with the long names and the mortgage added, at
    // `size`, or none for the size the application opens it at on its screen.
    void showHousehold(std::optional<QSize> size = MainWindow::kMinimumSize) {
        m_fixture.preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
        m_fixture.preferences().setCheckForUpdatesOnLaunch(false);
        m_fixture.preferences().setBackupOnLaunch(false);
        m_fixture.preferences().setRefreshQuotesOnLaunch(false);
        if (size)
            m_window.resize(*size);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fixture.state().hasVault(); }));
        m_fixture.attachInMemoryVault();
        ASSERT_TRUE(m_fixture.vault().seedSampleDataIfEmpty());
        const ledra::LocalDate today = ledra::LocalDate::today();
        m_longBrokerage =
            m_fixture.addAccount(QStringLiteral("Fidelity Rollover Traditional IRA (Spousal Beneficiary)"),
                                 ledra::AccountType::retirement, ledra::MoneyAmount::dollars(250'000));
        auto& investments = m_fixture.vault().investments();
        const ledra::Security fund = investments.saveSecurity(ledra::Security::make(
            ledra::newRecordId(), QStringLiteral("IXUSX"),
            QStringLiteral("iShares Core MSCI Total International Developed Markets Equity Index Fund"),
            ledra::SecurityType::mutualFund, ledra::AssetClass::fixedIncome, QStringLiteral("USD"), false, std::nullopt,
            QDateTime::currentDateTimeUtc()));
        (void)investments.saveTransaction(ledra::InvestmentTransaction::make(
            ledra::newRecordId(), m_longBrokerage, fund.id, today.addingDays(-700), ledra::InvestmentAction::buy,
            *ledra::ShareQuantity::parsing(QStringLiteral("1825.1234")), ledra::MoneyAmount::dollars(57),
            ledra::MoneyAmount::zero(), ledra::MoneyAmount::zero(), ledra::CostBasisMethod::fifo, std::nullopt,
            std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()));
        (void)investments.recordPrice(fund.id, today.addingDays(-30),
                                      *ledra::MoneyAmount::parsing(QStringLiteral("51.10")), QStringLiteral("manual"));
        (void)investments.recordPrice(fund.id, today, *ledra::MoneyAmount::parsing(QStringLiteral("52.3456")),
                                      QStringLiteral("manual"));
        loantest::MortgageSpec mortgage;
        mortgage.name = QStringLiteral("Lakeside Cottage First Mortgage with Escrow");
        (void)loantest::addMortgage(m_fixture, mortgage);
        ASSERT_TRUE(m_fixture.waitFor([&] { return m_fixture.state().accountSummaries().size() >= 8; }));
    }

    void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Shows a destination at a window size, built anew so that it reads the present locale.
    void visit(const SidebarDestination& destination, QSize size) {
        m_window.resize(size);
        m_fixture.state().setSelection(SidebarDestination::home());
        settle();
        m_fixture.state().setSelection(destination);
        settle();
        ASSERT_EQ(m_window.size(), size);
    }

    // The check at the window's least size, on a laptop and on a large screen, in US English and
    // in German; the locale is given back after.
    template <typename Check> void atEverySize(Check check) {
        const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
        for (const QLocale& locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
            QLocale::setDefault(locale);
            for (const QSize size : {MainWindow::kMinimumSize, QSize(1366, 768), QSize(1600, 1000)}) {
                SCOPED_TRACE(where(size).toStdString());
                check(size);
            }
        }
    }

    [[nodiscard]] QString where(QSize size) const {
        return QStringLiteral("%1 %2x%3").arg(QLocale().name()).arg(size.width()).arg(size.height());
    }

    // The window's picture, named by the screen, the locale and the size.
    void saveScreenshot(const QString& screen) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        const QString file = QStringLiteral("%1-%2-%3x%4.png")
                                 .arg(screen, QLocale().name())
                                 .arg(m_window.width())
                                 .arg(m_window.height());
        EXPECT_TRUE(m_window.grab().save(artifacts.filePath(file)));
    }

    AppStateFixture m_fixture{false};
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
    QString m_longBrokerage;
};

} // namespace quillfen::testing
