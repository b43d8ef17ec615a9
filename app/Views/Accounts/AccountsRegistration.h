#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

// The account editor, for a new account and for the account a request names.
void registerAccountsSheets(SheetRegistry& registry);
// All Accounts.
void registerAccountsScreens(ScreenRegistry& registry);

} // namespace quillfen
