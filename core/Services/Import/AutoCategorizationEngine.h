#pragma once

#include "Models/Import/PayeeCleanupMatcher.h"
#include "Models/Ledger/Payee.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Import/AutoCategorySuggestion.h"

#include <QHash>
#include <QString>

#include <optional>
#include <span>

namespace ledra::AutoCategorizationEngine {

// Pure functions that read raw bank and card payee text: a readable merchant name, the key under
// which one vendor's lines are grouped, a few classifications, and a category suggestion from the
// user's rules, the memorised payees and the built-in merchant table. No state beyond that fixed
// table, no database, no failures; safe to call from any thread.

// "SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA" gives "Blue Bottle Coffee": processor and card
// prefixes go (repeatedly, so "POS DEBIT SQ *..." loses both), then order references, store
// numbers with what follows, telephone numbers and a trailing country code. A result in capitals
// of four or more letters is title-cased; mixed case and short capitals ("IRS", "BP") are kept.
// Blank text gives ""; text the clean-up would empty comes back trimmed instead.
[[nodiscard]] QString cleanMerchantName(QStringView rawPayee);

// Lower-case key shared by one vendor's lines: the built-in merchant's name when the first table
// row with a matching keyword names one ("trader joe's"), otherwise the cleaned name reduced to
// letters, digits, "&" and "'" with single spaces ("philz coffee"). Letters and digits of every
// script are kept, so payees written without Latin letters keep keys of their own. Text made only
// of symbols gives the empty key.
[[nodiscard]] QString vendorGroupingKey(QStringView rawPayee);

// The text is nothing but a bank's generic wording ("POS DEBIT", "ACH CREDIT"), so the memo is the
// better clue to the vendor.
[[nodiscard]] bool isGenericBankDescriptor(QStringView text);

// The line looks like a transfer, a card payment or a brokerage movement rather than spending.
// Pay, salary and anything mentioning "fee" (which includes "coffee") never counts.
[[nodiscard]] bool isLikelyTransferOrCardPayment(QStringView rawPayee, const std::optional<QString>& memo);

// The vendor sells across many categories (Amazon, Target, Walmart, Costco, Sam's Club).
[[nodiscard]] bool isMixedCategoryVendor(QStringView text);

// The category proposal for one statement line. Tried in order: the first user rule that matches
// (its category, or else the memorised payee or the table under its new name); the memorised payee
// of the raw or the cleaned name; the first built-in row with a matching keyword whose sign
// restriction the amount meets (zero passes every row) and whose category the caller's maps know.
// `memorizedPayeesByNormalized` is keyed by Payee::normalize of the names; the category maps go
// from the lower-cased full name ("food : groceries") and from the lower-cased own name
// ("groceries") to the category id. Rules are prepared matchers, built once per rule list.
[[nodiscard]] AutoCategorySuggestion suggest(QStringView rawPayee, const std::optional<QString>& memo,
                                             MoneyAmount amount, std::span<const PayeeCleanupMatcher> userRules,
                                             const QHash<QString, Payee>& memorizedPayeesByNormalized,
                                             const QHash<QString, QString>& categoryByFullName,
                                             const QHash<QString, QString>& categoryByShortName);

} // namespace ledra::AutoCategorizationEngine
