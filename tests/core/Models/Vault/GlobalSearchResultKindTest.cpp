/*
 * Holds the list of search result kinds to a fixed table of case names, labels and image names, in
 * order, and checks that each case name parses back to its kind.
 */
#include "Models/Vault/GlobalSearchResultKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ledra;

TEST(GlobalSearchResultKind, CasesInOrderWithTheirLabelsAndImages) {
    struct Row {
        const char* caseName;
        const char* label;
        const char* image;
    };
    const std::vector<Row> rows = {{"transaction", "Transaction", "list.bullet.rectangle"},
                                   {"account", "Account", "building.columns"},
                                   {"recurringBill", "Scheduled Bill", "calendar.badge.clock"},
                                   {"security", "Security", "chart.line.uptrend.xyaxis"},
                                   {"attachment", "Bill / Receipt OCR", "doc.text.viewfinder"}};
    // An assertion that stops the test, because the loop indexes both lists by the same number.
    ASSERT_EQ(allGlobalSearchResultKinds().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GlobalSearchResultKind kind = allGlobalSearchResultKinds()[i];
        SCOPED_TRACE(rows[i].caseName);
        EXPECT_EQ(caseName(kind).toStdString(), rows[i].caseName);
        EXPECT_EQ(parseGlobalSearchResultKind(caseName(kind)), kind);
        EXPECT_EQ(displayName(kind).toStdString(), rows[i].label);
        EXPECT_EQ(systemImage(kind).toStdString(), rows[i].image);
    }
    // Parsing is case-sensitive and takes the case name, "account", not the label shown to users.
    EXPECT_EQ(parseGlobalSearchResultKind(u"Account"), std::nullopt);
}
