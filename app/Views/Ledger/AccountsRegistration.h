#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

// How a request for a new account starts the editor (the request's mode).
enum class NewAccountMode { plain = 0, investment = 1 };

// The account editor, for a new account and for the account a request names.
void registerAccountsSheets(SheetRegistry& registry);
// All Accounts.
void registerAccountsScreens(ScreenRegistry& registry);

} // namespace quillfen
