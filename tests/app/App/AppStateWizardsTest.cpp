/*
 * Runs AppState against vaults in memory and on disk, checking how the household name and the
 * onboarding sheet follow the attached vault. A name edit goes through AppState and is read back
 * from the vault. The start-up tests write preferences first, because bootstrapIfNeeded() acts on
 * the last vault path and the accepted agreement version it finds there.
 */
#include "App/AppState.h"

#include "App/AppSheet.h"
#include "AppTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quillfen::AppPreferences;
using quillfen::AppSheet;
using quillfen::AppState;
using quillfen::UpdateCheckOutcome;

namespace {

class AppStateWizardsTest : public testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Order matters: the preferences file lives in this directory and m_state is built from
    // m_preferences, so members are destroyed in reverse, with the directory removed last.
    QTemporaryDir m_dir;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    // Both callables drop the callback they are given, so nothing handed to them ever runs during
    // a test.
    AppState m_state{m_preferences,
                     AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                           [](int, std::function<void(const UpdateCheckOutcome&)>) {}, std::nullopt, {}}};
};

TEST_F(AppStateWizardsTest, TheHouseholdNameIsReadAtAttachAndRenamedThroughTheVault) {
    auto vault = ledra::LedraVault::makeInMemory();
    vault->wizards().saveDisplayName(QStringLiteral("Rivera"));
    m_state.attachVault(std::move(vault));
    EXPECT_EQ(m_state.displayName(), QStringLiteral("Rivera"));

    // Created after the attach, so only changes made by the edits below are counted.
    QSignalSpy changes(&m_state, &AppState::displayNameChanged);
    m_state.updateDisplayName(QStringLiteral("  The Riveras "));
    EXPECT_EQ(m_state.displayName(), QStringLiteral("The Riveras"));
    EXPECT_EQ(m_state.vault()->wizards().fetchHouseholdName(), QStringLiteral("The Riveras"));
    // Equal to the trimmed name already stored, so the signal count stays at 1.
    m_state.updateDisplayName(QStringLiteral("The Riveras"));
    EXPECT_EQ(changes.count(), 1);
    // Only spaces: trimming leaves nothing, and the name becomes nullopt, not an empty string.
    m_state.updateDisplayName(QStringLiteral("   "));
    EXPECT_EQ(m_state.displayName(), std::nullopt);

    m_state.attachVault(ledra::LedraVault::makeInMemory());
    EXPECT_EQ(m_state.displayName(), std::nullopt);
}

TEST_F(AppStateWizardsTest, StartUpAsksForOnboardingOnlyOnceTheAgreementIsAccepted) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    m_preferences.setCheckForUpdatesOnLaunch(false);
    // Creates the vault file and closes it at once, leaving onboarding unmarked for start-up to
    // find.
    ledra::LedraVault::open(vaultPath).reset();

    m_state.bootstrapIfNeeded();
    EXPECT_TRUE(m_state.isShowing(AppSheet::agreement));
    EXPECT_FALSE(m_state.isShowing(AppSheet::onboardingWizard));
    m_state.acceptAgreement();
    EXPECT_TRUE(m_state.isShowing(AppSheet::onboardingWizard));
}

TEST_F(AppStateWizardsTest, StartUpWithTheAgreementAcceptedAndAfterANewVault) {
    const QString vaultPath = path(QStringLiteral("Home.ledramac"));
    m_preferences.setLastVaultPath(vaultPath);
    m_preferences.setAcceptedAgreementVersion(QStringLiteral("1.0"));
    m_preferences.setCheckForUpdatesOnLaunch(false);
    {
        // The block closes this vault before start-up opens the same file.
        auto vault = ledra::LedraVault::open(vaultPath);
        vault->wizards().markOnboardingCompleted(std::nullopt);
    }
    m_state.bootstrapIfNeeded();
    EXPECT_FALSE(m_state.isShowing(AppSheet::onboardingWizard));

    // Completion is stored in each vault, so a new one asks again although Home.ledramac was done.
    m_state.createVault(path(QStringLiteral("Fresh.ledramac")));
    EXPECT_TRUE(m_state.isShowing(AppSheet::onboardingWizard));
}

} // namespace
