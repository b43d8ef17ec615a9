// What the planning screens show when the vault refuses a write: the failure, never a silent
// success or a screen that waits for ever.
#include "Views/Bills/BillsAndDepositsView.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Budget/BudgetItemEditorSheet.h"
#include "Views/Budget/BudgetView.h"

#include "BillsTestSupport.h"
#include "Persistence/LedraVault.h"
#include "ScratchDisk.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/CategoryService.h"

#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::AppStateFixture;

namespace {

constexpr const char* kReadOnly = "This vault is read-only: changes cannot be saved.";

TEST(PlanningFailuresTest, RefusedWritesAreShown) {
    const bool superuser = ::geteuid() == 0;
    const ledra::testing::ScratchDisk disk(16384);
    if (superuser && !disk.mounted())
        GTEST_SKIP() << "permissions do not bind the superuser, and no file system can be mounted here";
    QTemporaryDir dir;
    const QString path =
        superuser ? disk.path(QStringLiteral("Plan.ledramac")) : dir.filePath(QStringLiteral("Plan.ledramac"));
    const auto today = ledra::LocalDate::today();
    QString seriesId;
    QString itemId;
    {
        auto vault = ledra::LedraVault::open(path);
        const QString account =
            vault->accounts()
                .createAccount(QStringLiteral("Checking"), ledra::AccountType::checking, QStringLiteral("USD"),
                               std::nullopt, std::nullopt, 100_dollars, ledra::LocalDate(2024, 1, 1), std::nullopt,
                               std::nullopt, false, std::nullopt)
                .id;
        seriesId =
            quillfen::testing::addSeries(*vault, account, QStringLiteral("Gas"), -30_dollars, today.addingDays(3)).id;
        const ledra::Budget budget = vault->budgets().ensureActiveBudget(today.year);
        QString category;
        for (const auto& item : vault->categories().fetchCategoryDisplayItems(false))
            if (item.category.kind == ledra::CategoryKind::expense) {
                category = item.id();
                break;
            }
        itemId =
            vault->budgets()
                .saveBudgetItem(ledra::BudgetItem::make(QStringLiteral("ITEM-RO"), budget.id, category,
                                                        ledra::BudgetCadence::monthly, 50_dollars, std::nullopt, false))
                .id;
    }
    if (superuser)
        ASSERT_TRUE(disk.setReadOnly(true));
    else
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    AppStateFixture fixture(false);
    fixture.state().openVault(path);
    ASSERT_TRUE(fixture.state().isVaultReadOnly());
    ASSERT_TRUE(fixture.waitForAccounts(1));
    const auto series = fixture.vault().bills().fetchAllSeries(true).front();

    // A series that cannot be deleted: the screen says so, the editor stays open with the reason.
    fixture.state().setErrorMessage(std::nullopt);
    BillsAndDepositsView bills(fixture.state(), fixture.vault());
    bills.deleteSeries(series);
    EXPECT_EQ(fixture.state().errorMessage(), QString::fromLatin1(kReadOnly));
    RecurringSeriesEditorSheet editor(fixture.state(), fixture.vault(), series, {});
    editor.open();
    editor.deleteSeries();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(), QString::fromLatin1(kReadOnly));

    // The year's budget shows; removing a target is refused with the reason. A year without a
    // budget, which a read-only vault cannot make, says it has none, not "Loading budget…" for
    // ever, and raises no Notice for a write nobody asked for.
    fixture.state().setErrorMessage(std::nullopt);
    BudgetView budget(fixture.state(), fixture.vault());
    budget.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return budget.report().has_value(); }));
    EXPECT_EQ(fixture.state().errorMessage(), std::nullopt);
    budget.removeTarget(budget.report()->expenseItems.front().item);
    EXPECT_EQ(fixture.state().errorMessage(), QString::fromLatin1(kReadOnly));
    fixture.state().setErrorMessage(std::nullopt);
    budget.shiftMonth(13 - budget.selectedMonth());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !budget.report().has_value(); }));
    EXPECT_EQ(fixture.state().errorMessage(), std::nullopt);
    EXPECT_EQ(budget.findChild<QLabel*>(QStringLiteral("loadingLabel"))->text(),
              QStringLiteral("There is no budget for %1 yet.").arg(today.year + 1));

    // The target editor's Remove that fails keeps the sheet open with the reason.
    ledra::Budget thisYear;
    thisYear.id = QStringLiteral("unused");
    ledra::BudgetItem item;
    item.id = itemId;
    BudgetItemEditorSheet targets(fixture.state(), fixture.vault(), thisYear, item, {});
    targets.open();
    targets.remove();
    EXPECT_TRUE(targets.isVisible());
    EXPECT_EQ(targets.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(), QString::fromLatin1(kReadOnly));
    (void)seriesId;
}

} // namespace
