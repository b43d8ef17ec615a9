#pragma once

namespace quillfen {

class HomeModuleRegistry;

// The modules built from the dashboard's own figures: the balances strip, the vault's health
// among the alerts, the favourite accounts and the recent activity.
void registerHomeSummaryModules(HomeModuleRegistry& registry);

} // namespace quillfen
