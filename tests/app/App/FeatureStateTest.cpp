#include "App/FeatureState.h"

#include "App/Import/ImportQueueState.h"
#include "AppTestSupport.h"
#include "Persistence/LedraVault.h"

#include <gtest/gtest.h>

using quillfen::testing::AppStateFixture;
using quillfen::testing::CountingFeatureState;

namespace {

TEST(FeatureStateTest, StartsWithEachVaultStopsWithItAndARestartOnTheSameVaultKeepsTheLists) {
    AppStateFixture fixture(false);
    auto& feature = fixture.state().addFeatureState<CountingFeatureState>();
    EXPECT_EQ(feature.starts, 0); // nothing to observe yet
    EXPECT_EQ(&fixture.state().feature<CountingFeatureState>(), &feature);

    fixture.attachInMemoryVault();
    EXPECT_EQ(feature.starts, 1);
    // The first attach has nothing of an earlier vault to clear away, but clears all the same.
    const int clearsAtFirstAttach = feature.clears;

    // "Show Closed" restarts the observations on the same vault: the lists stay until replaced.
    fixture.state().setIncludeClosedAccounts(true);
    fixture.state().startObservations();
    EXPECT_EQ(feature.starts, 2);
    EXPECT_EQ(feature.clears, clearsAtFirstAttach);

    fixture.attachInMemoryVault();
    EXPECT_EQ(feature.starts, 3);
    EXPECT_EQ(feature.clears, clearsAtFirstAttach + 1);
}

TEST(FeatureStateTest, AFeatureAddedWhileAVaultIsOpenStartsAtOnce) {
    AppStateFixture fixture;
    auto& feature = fixture.state().addFeatureState<CountingFeatureState>();
    EXPECT_EQ(feature.starts, 1);
    // The application's own feature states are there from the start.
    EXPECT_TRUE(fixture.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().isEmpty());
}

} // namespace
