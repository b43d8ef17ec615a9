/*
 * Keeps the texts of each search result kind in one table, which the name, title, image and print
 * functions read by value and the parser reads by case name. A new kind needs a row here as well
 * as an entry in the header's enum and list.
 */
#include "Models/Vault/GlobalSearchResultKind.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    GlobalSearchResultKind value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
};

// The case name is the stored form, so changing one leaves saved values unreadable; the display
// name is free to change.
constexpr Case kCases[] = {
    {GlobalSearchResultKind::transaction, "transaction", "Transaction", "list.bullet.rectangle"},
    {GlobalSearchResultKind::account, "account", "Account", "building.columns"},
    {GlobalSearchResultKind::recurringBill, "recurringBill", "Scheduled Bill", "calendar.badge.clock"},
    {GlobalSearchResultKind::security, "security", "Security", "chart.line.uptrend.xyaxis"},
    {GlobalSearchResultKind::attachment, "attachment", "Bill / Receipt OCR", "doc.text.viewfinder"},
};

} // namespace

QString caseName(GlobalSearchResultKind value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<GlobalSearchResultKind> parseGlobalSearchResultKind(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(GlobalSearchResultKind value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

QString systemImage(GlobalSearchResultKind value) { return QString::fromLatin1(rowOf(kCases, value).systemImage); }

// Prints the case name, not the title: an attachment shows as "attachment", not "Bill / Receipt
// OCR".
void PrintTo(GlobalSearchResultKind value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
