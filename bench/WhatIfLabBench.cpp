/*
 * Times one change of the extra monthly debt payment in the what-if lab, together with reading the
 * avalanche plan that results. The in-memory vault, its 20 debts and the model are set up before
 * the timed loop, so only the setter and the plan's reading count.
 */
#include "BenchApplication.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using ledra::AccountType;
using ledra::LocalDate;
using ledra::MoneyAmount;

// Target: one step of the lab's extra-payment slider, which builds the avalanche and the snowball
// plans for 20 debts (simulated over the debts the lab read when it opened), under 10 ms.
void BM_WhatIfLabSliderStep20Debts(benchmark::State& state) {
    quillfen::bench::ensureApplication();
    QTemporaryDir folder;
    quillfen::AppPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
    quillfen::AppState appState(preferences);
    auto vault = ledra::LedraVault::makeInMemory();
    const LocalDate opened(2024, 1, 1);
    // Every fourth debt is a loan, giving 5 loans and 15 credit cards, with balances from -800 to
    // -18,850 dollars.
    for (int i = 0; i < 20; ++i) {
        const AccountType type = i % 4 == 0 ? AccountType::loan : AccountType::creditCard;
        (void)vault->accounts().createAccount(QStringLiteral("Debt %1").arg(i), type, QStringLiteral("USD"),
                                              std::nullopt, std::nullopt, MoneyAmount::dollars(-(800 + 950 * i)),
                                              opened, std::nullopt, 8.0 + i, false, std::nullopt);
    }
    // A fixed today keeps the result independent of the day the benchmark runs.
    quillfen::WhatIfScenarioLabModel model(appState, *vault, std::nullopt, quillfen::LabScenario::extraDebt,
                                           [] { return LocalDate(2025, 6, 15); });
    model.seedLiveDefaults();
    double extra = 50;
    for (auto _ : state) {
        // Each pass sets a value different from the last: 75, 100 and so on up to 2,000, then back
        // to 50.
        extra = extra >= 2000 ? 50 : extra + 25;
        model.setExtraDebtMonthly(extra);
        benchmark::DoNotOptimize(model.avalanchePlan().plan->totalMonths);
    }
    if (!model.avalanchePlan().plan || model.avalanchePlan().plan->itemResults.size() != 20)
        state.SkipWithError("the plan does not hold the 20 debts");
}
BENCHMARK(BM_WhatIfLabSliderStep20Debts)->Unit(benchmark::kMillisecond);

} // namespace
