#include "AppTestSupport.h"
#include "TabWalkTestSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Budget/BudgetService.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"
#include "Views/Budget/BudgetItemEditorSheet.h"
#include "Views/Planners/WhatIfScenarioLabSheet.h"

#include <QComboBox>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quillfen::LabScenario;
using quillfen::WhatIfScenarioLabSheet;
using quillfen::testing::tabWalk;

// Each workspace of the what-if lab: Tab takes its inputs row by row, each row left to right, the
// row's caption naming its first field.
TEST(GridSheetsTabOrderTest, EveryWhatIfLabWorkspaceTabsThroughItsInputsRowByRow) {
    quillfen::testing::AppStateFixture fixture;
    const struct {
        LabScenario scenario;
        QStringList fields;
    } cases[] = {
        // The account picker shows only once the vault has a savings account.
        {LabScenario::savingsWithdrawal, {"Withdrawal Amount", "Assumed APY (%)", "6 months"}},
        {LabScenario::lumpSum,
         {"Lump-Sum Amount", "1 Year", "Highest Debt APR (%)", "HYSA APY (%)", "Invest Return (%)"}},
        {LabScenario::emergencyRunway, {"Monthly Essential Costs", "Use 90-Day Avg ($3,500.00)", "3 Months"}},
        // The banking-cash button shows only once there is banking cash.
        {LabScenario::apyUpgrade, {"Savings Balance", "Current APY (%)", "Target APY (%)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scenario));
        WhatIfScenarioLabSheet sheet(fixture.state(), fixture.vault(), std::nullopt, c.scenario);
        ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
        QWidget* inputs = nullptr;
        for (auto* group : sheet.findChildren<QGroupBox*>(QStringLiteral("inputsGroup")))
            if (group->isVisible())
                inputs = group;
        ASSERT_NE(inputs, nullptr);
        QWidget* first = nullptr;
        for (QWidget* w : inputs->findChildren<QWidget*>())
            if (!first && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && !w->focusProxy())
                first = w;
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(tabWalk(static_cast<int>(c.fields.size())), c.fields);
    }
}

// A seasonal budget line: the month fields in three columns, Tab taking them in calendar order.
TEST(GridSheetsTabOrderTest, TheSeasonalMonthsTabInCalendarOrder) {
    quillfen::testing::AppStateFixture fixture;
    QWidget window;
    window.resize(1600, 1000);
    const ledra::Budget budget = fixture.vault().budgets().ensureActiveBudget(2026);
    quillfen::BudgetItemEditorSheet sheet(fixture.state(), fixture.vault(), budget, std::nullopt, {}, &window);
    auto* cadence = sheet.findChild<QComboBox*>(QStringLiteral("cadencePicker"));
    ASSERT_NE(cadence, nullptr);
    cadence->setCurrentIndex(cadence->findText(QStringLiteral("Seasonal (Per Month)")));
    ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    ASSERT_TRUE(quillfen::testing::focusField(sheet, months.front()));
    EXPECT_EQ(tabWalk(12), months);
}

} // namespace
