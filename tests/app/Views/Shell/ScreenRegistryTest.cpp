#include "Views/Shell/ScreenRegistry.h"

#include "AppTestSupport.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/PlaceholderView.h"

#include <gtest/gtest.h>

using quillfen::PlaceholderView;
using quillfen::ScreenRegistry;
using quillfen::SidebarDestination;

namespace {

// Every fixed destination shows its registered screen, or the page saying it is not there yet:
// never a blank area.
TEST(ScreenRegistryTest, EachDestinationShowsItsRegisteredScreenOrTheNotAvailablePage) {
    quillfen::testing::AppStateFixture fixture;
    quillfen::MainWindow window(fixture.state(), fixture.preferences());
    const ScreenRegistry registry = ScreenRegistry::application();
    int registered = 0;
    for (const SidebarDestination::Kind kind : SidebarDestination::fixedKinds()) {
        const SidebarDestination destination(kind);
        SCOPED_TRACE(destination.rawValue().toStdString());
        fixture.state().setSelection(destination);
        QWidget* screen = window.detailScreen();
        ASSERT_NE(screen, nullptr);
        auto* placeholder = qobject_cast<PlaceholderView*>(screen);
        if (registry.find(kind)) {
            ++registered;
            EXPECT_EQ(placeholder, nullptr);
        } else {
            ASSERT_NE(placeholder, nullptr);
            EXPECT_EQ(placeholder->message(), PlaceholderView::notAvailableMessage(*destination.label()));
        }
    }
    // Home, All Accounts, Statements to Read, Categories & Tags, Expense Reports, Loans & Debt,
    // Bills & Deposits, Cash Flow Forecast, Budget, Tax Hub, Planners & Calculators, Investments,
    // Reports.
    EXPECT_EQ(registered, 13);
}

} // namespace
