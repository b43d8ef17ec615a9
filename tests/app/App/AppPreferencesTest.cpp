/*
 * Exercises AppPreferences against an INI file in a temporary directory, from both sides of the
 * file. Some tests call the setters and then look at the raw keys through a separate QSettings
 * object; others plant raw values and read them through a newly built AppPreferences. Together
 * they fix the key names, the defaults, and the rule that a value the getters can't accept yields
 * a usable one instead. The migration tests add a second settings store and check that its keys
 * are copied once, guarded by a stored marker.
 */
#include "App/AppPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

using quillfen::AppPreferences;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own empty directory
// and no stored keys. Tests that need stored values must write them first.
class AppPreferencesTest : public testing::Test {
protected:
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }
    // What another process (or a later version) would read from the file.
    QVariant storedValue(const char* key) {
        // QSettings can hold changes in memory, so the preferences are synced before a second
        // object reads the path. A key that isn't there comes back as an invalid QVariant, which
        // is how the tests tell a removed key from one stored with an empty value.
        m_preferences.sync();
        return QSettings(settingsPath(), QSettings::IniFormat).value(QString::fromLatin1(key));
    }
    // Bypasses the setters, so a test can plant text that a setter would refuse. The local
    // QSettings writes its change out when it is destroyed at the end of the function; build the
    // AppPreferences that should see the value after this call.
    void store(const char* key, const QVariant& value) {
        QSettings raw(settingsPath(), QSettings::IniFormat);
        raw.setValue(QString::fromLatin1(key), value);
    }

    // Must stay declared before m_preferences, whose initializer calls settingsPath() and so reads
    // m_dir. Members are destroyed in reverse order, so the preferences are also gone before the
    // directory is deleted.
    QTemporaryDir m_dir;
    AppPreferences m_preferences{settingsPath()};
};

TEST_F(AppPreferencesTest, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(m_preferences.maxRollingBackups(), 10);
    // Settings with no sensible default report std::nullopt rather than an empty string, so
    // callers can tell "never set" from a value.
    EXPECT_EQ(m_preferences.skippedVersion(), std::nullopt);
    EXPECT_TRUE(m_preferences.addImportedHoldingsToWatchlist());
    EXPECT_FALSE(m_preferences.excludeReimbursableByDefault());
    EXPECT_EQ(m_preferences.rssReaderFontSize(), 15.0);
    EXPECT_TRUE(m_preferences.rssReaderUseSerif());
    EXPECT_EQ(m_preferences.lastVaultPath(), std::nullopt);
    EXPECT_EQ(m_preferences.startupDestination(), QStringLiteral("home"));
    EXPECT_TRUE(m_preferences.backupOnLaunch());
    EXPECT_TRUE(m_preferences.refreshQuotesOnLaunch());
    EXPECT_TRUE(m_preferences.checkForUpdatesOnLaunch());
    EXPECT_EQ(m_preferences.acceptedAgreementVersion(), std::nullopt);
    // This default depends on the home directory of whoever runs the test, so the expectation is
    // built at run time instead of being a fixed string.
    EXPECT_EQ(m_preferences.cloudDriveFolder(), QDir::homePath() + QStringLiteral("/Cloud Drive/Quillfen"));
    EXPECT_EQ(m_preferences.updateHost(), QStringLiteral("updates.quillfen.app"));
    EXPECT_FALSE(m_preferences.legacyDefaultsMigrated());
}

// The key names are shared with the earlier product and with every later version, so each setter
// must write exactly its key, and the getter must read back what was written.
TEST_F(AppPreferencesTest, SettersWriteTheirExactKeys) {
    // One row per setting: the literal key, a call to the setter, the value expected in the file
    // and a call to the getter. The keys are spelled out here rather than taken from the class
    // constants, so changing a constant by accident makes the row fail.
    struct Case {
        const char* key;
        std::function<void(AppPreferences&)> write;
        QVariant stored;
        std::function<QVariant(const AppPreferences&)> read;
    };
    // Each written value differs from the default, for example 4 backups against 10 and a font
    // size of 18 against 15. A setter that did nothing would therefore be noticed. The readers
    // that dereference an optional rely on the setter having stored a value.
    const std::vector<Case> cases = {
        {"DezaduzuVizEV.pref.maxRollingBackups", [](auto& p) { p.setMaxRollingBackups(4); }, 4,
         [](const auto& p) { return p.maxRollingBackups(); }},
        {"DezaduzuVizEV.pref.skippedUpdateVersion",
         [](auto& p) { p.setSkippedVersion(QStringLiteral("2.1")); }, QStringLiteral("2.1"),
         [](const auto& p) { return *p.skippedVersion(); }},
        {"DezaduzuVizEV.pref.addImportedHoldingsToWatchlist",
         [](auto& p) { p.setAddImportedHoldingsToWatchlist(false); }, false,
         [](const auto& p) { return p.addImportedHoldingsToWatchlist(); }},
        {"DezaduzuVizEV.pref.excludeReimbursableByDefault",
         [](auto& p) { p.setExcludeReimbursableByDefault(true); }, true,
         [](const auto& p) { return p.excludeReimbursableByDefault(); }},
        {"ledra.rssReader.fontSize", [](auto& p) { p.setRssReaderFontSize(18.0); }, 18.0,
         [](const auto& p) { return p.rssReaderFontSize(); }},
        {"ledra.rssReader.useSerif", [](auto& p) { p.setRssReaderUseSerif(false); }, false,
         [](const auto& p) { return p.rssReaderUseSerif(); }},
        {"DezaduzuVizEV.pref.lastVaultPath",
         [](auto& p) { p.setLastVaultPath(QStringLiteral("/v/My.ledramac")); },
         QStringLiteral("/v/My.ledramac"), [](const auto& p) { return *p.lastVaultPath(); }},
        {"DezaduzuVizEV.pref.startupDestination",
         [](auto& p) { p.setStartupDestination(QStringLiteral("budgets")); }, QStringLiteral("budgets"),
         [](const auto& p) { return p.startupDestination(); }},
        {"DezaduzuVizEV.pref.backupOnLaunch", [](auto& p) { p.setBackupOnLaunch(false); }, false,
         [](const auto& p) { return p.backupOnLaunch(); }},
        {"DezaduzuVizEV.pref.refreshQuotesOnLaunch", [](auto& p) { p.setRefreshQuotesOnLaunch(false); },
         false, [](const auto& p) { return p.refreshQuotesOnLaunch(); }},
        {"DezaduzuVizEV.pref.checkForUpdatesOnLaunch", [](auto& p) { p.setCheckForUpdatesOnLaunch(false); },
         false, [](const auto& p) { return p.checkForUpdatesOnLaunch(); }},
        {"DezaduzuVizEV.pref.acceptedAgreementVersion",
         [](auto& p) { p.setAcceptedAgreementVersion(QStringLiteral("1.0")); }, QStringLiteral("1.0"),
         [](const auto& p) { return *p.acceptedAgreementVersion(); }},
        {"DezaduzuVizEV.pref.cloudDriveFolder",
         [](auto& p) { p.setCloudDriveFolder(QStringLiteral("/mnt/cloud")); }, QStringLiteral("/mnt/cloud"),
         [](const auto& p) { return p.cloudDriveFolder(); }},
        {"DezaduzuVizEV.pref.updateHost",
         [](auto& p) { p.setUpdateHost(QStringLiteral("mirror.example.org")); },
         QStringLiteral("mirror.example.org"), [](const auto& p) { return p.updateHost(); }},
    };
    // All rows share m_preferences, so values pile up in one file. That does no harm, because each
    // row looks only at its own key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.write(m_preferences);
        // Compared as text because an INI file keeps no types: false may come back as the string
        // "false". Converting both sides makes the bool, number and string rows comparable.
        EXPECT_EQ(storedValue(c.key).toString(), c.stored.toString());
        EXPECT_EQ(c.read(m_preferences).toString(), c.stored.toString());
        // A fresh reader over the same file agrees.
        EXPECT_EQ(c.read(AppPreferences(settingsPath())).toString(), c.stored.toString());
    }
}

TEST_F(AppPreferencesTest, StoredBackupCountBelowOneOrUnreadableMeansTen) {
    // 1 is the smallest count accepted, and 25 shows that the default of 10 isn't an upper limit.
    // Text is judged by whether it converts: "7" gives 7, while "lots" gives the default.
    const std::vector<std::pair<QVariant, int>> cases = {{0, 10}, {-3, 10}, {QStringLiteral("lots"), 10},
                                                         {1, 1},  {25, 25}, {QStringLiteral("7"), 7}};
    for (const auto& [stored, effective] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        store(AppPreferences::kMaxRollingBackupsKey, stored);
        // A new object is built for each row, so the result comes from the value just stored and
        // not from anything an earlier reader kept.
        EXPECT_EQ(AppPreferences(settingsPath()).maxRollingBackups(), effective);
    }
}

TEST_F(AppPreferencesTest, SkippedVersionIsRemovedForNoneOrEmpty) {
    m_preferences.setSkippedVersion(QStringLiteral("3.0"));
    // Without this check the next expectation could pass simply because the key had never been
    // written.
    ASSERT_TRUE(storedValue(AppPreferences::kSkippedUpdateVersionKey).isValid());
    m_preferences.setSkippedVersion(QString());
    EXPECT_FALSE(storedValue(AppPreferences::kSkippedUpdateVersionKey).isValid());

    // The key has to be stored again, since the first half removed it; otherwise the std::nullopt
    // case would have nothing to remove.
    m_preferences.setSkippedVersion(QStringLiteral("3.0"));
    m_preferences.setSkippedVersion(std::nullopt);
    EXPECT_FALSE(storedValue(AppPreferences::kSkippedUpdateVersionKey).isValid());
    EXPECT_EQ(m_preferences.skippedVersion(), std::nullopt);
}

// Values written by hand or by another tool must not flip a setting or break the layout.
TEST_F(AppPreferencesTest, UnreadableStoredValuesFallBackToDefaults) {
    store(AppPreferences::kAddImportedHoldingsToWatchlistKey, QStringLiteral("banana"));
    // The default here is false, which makes this the telling case: QVariant::toBool() turns any
    // text other than empty, "0" or "false" into true, so a plain conversion would switch the
    // setting on.
    store(AppPreferences::kExcludeReimbursableByDefaultKey, QStringLiteral("banana"));
    // The counterpart to the unreadable values: "0" is a readable false and must win over the
    // default of true.
    store(AppPreferences::kRssReaderUseSerifKey, QStringLiteral("0"));
    store(AppPreferences::kUpdateHostKey, QStringLiteral("evil.example/steal?x="));
    AppPreferences preferences(settingsPath());
    EXPECT_TRUE(preferences.addImportedHoldingsToWatchlist());
    EXPECT_FALSE(preferences.excludeReimbursableByDefault());
    EXPECT_FALSE(preferences.rssReaderUseSerif());
    EXPECT_EQ(preferences.updateHost(), QStringLiteral("updates.quillfen.app"));

    const std::vector<std::pair<QString, double>> fontSizes = {
        {QStringLiteral("nan"), 15.0}, {QStringLiteral("inf"), 15.0}, {QStringLiteral("big"), 15.0},
        {QStringLiteral("400"), 48.0}, {QStringLiteral("2"), 8.0},    {QStringLiteral("13.5"), 13.5},
        {QStringLiteral("30"), 30.0},  {QStringLiteral("5"), 8.0}};
    for (const auto& [stored, effective] : fontSizes) {
        SCOPED_TRACE(stored.toStdString());
        store(AppPreferences::kRssReaderFontSizeKey, stored);
        EXPECT_EQ(AppPreferences(settingsPath()).rssReaderFontSize(), effective);
    }
}

TEST_F(AppPreferencesTest, QuoteHostAndPathFallBackToTheService) {
    EXPECT_EQ(m_preferences.quoteHost(), QStringLiteral("query1.finance.yahoo.com"));
    EXPECT_EQ(m_preferences.quotePath(), QStringLiteral("/v8/finance/chart/"));
    store(AppPreferences::kQuoteHostKey, QStringLiteral("quotes.example.org"));
    store(AppPreferences::kQuotePathKey, QStringLiteral("/v9/chart/"));
    EXPECT_EQ(AppPreferences(settingsPath()).quoteHost(), QStringLiteral("quotes.example.org"));
    EXPECT_EQ(AppPreferences(settingsPath()).quotePath(), QStringLiteral("/v9/chart/"));
    // One row per rule: the path must start with a slash, must not contain a ".." segment and must
    // not carry a query. A path that breaks a rule is replaced whole by the default, not repaired.
    for (const QString& badPath : {QStringLiteral("v9/chart/"), QStringLiteral("/a/../b/"), QStringLiteral("/a?x=1")}) {
        store(AppPreferences::kQuotePathKey, badPath);
        EXPECT_EQ(AppPreferences(settingsPath()).quotePath(), QStringLiteral("/v8/finance/chart/"))
            << badPath.toStdString();
    }
    store(AppPreferences::kQuoteHostKey, QStringLiteral("evil.example/path"));
    EXPECT_EQ(AppPreferences(settingsPath()).quoteHost(), QStringLiteral("query1.finance.yahoo.com"));
}

TEST_F(AppPreferencesTest, UpdateHostAcceptsOnlyAPlainHostName) {
    for (const QString& bad : {QStringLiteral("host.example/path"), QStringLiteral("user@host.example"),
                               QStringLiteral("has space.example"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        // A good host is stored first so that the bad one has something to displace. Setting a bad
        // host removes the key and brings back the default; it doesn't leave the mirror in force.
        m_preferences.setUpdateHost(QStringLiteral("mirror.example.org"));
        m_preferences.setUpdateHost(bad);
        EXPECT_FALSE(storedValue(AppPreferences::kUpdateHostKey).isValid());
        EXPECT_EQ(m_preferences.updateHost(), QStringLiteral("updates.quillfen.app"));
    }
}

// Adds a second INI file beside the preferences file, standing for the earlier store, so both
// disappear with the same temporary directory.
class EarlierDefaultsMigrationTest : public AppPreferencesTest {
protected:
    QString earlierPath() const { return m_dir.filePath(QStringLiteral("earlier.ini")); }
};

TEST_F(EarlierDefaultsMigrationTest, CopiesMissingPrefixedKeysOnceWithoutOverwriting) {
    {
        // The block ends this writer before the file is opened again below, so its values have
        // been written out by then.
        QSettings earlier(earlierPath(), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("DezaduzuVizEV.pref.maxRollingBackups"), 3);
        earlier.setValue(QStringLiteral("DezaduzuVizEV.pref.skippedUpdateVersion"), QStringLiteral("0.8"));
        earlier.setValue(QStringLiteral("ledra.rssReader.fontSize"), 19.0);
        earlier.setValue(QStringLiteral("ledra.rssReader.useSerif"), false);
        // This key and the next lack the prefixes of the four above, so they must be neither
        // copied nor counted.
        earlier.setValue(QStringLiteral("NSWindow Frame main"), QStringLiteral("0 0 800 600"));
        earlier.setValue(QStringLiteral("otherApp.setting"), 1);
    }
    m_preferences.setSkippedVersion(QStringLiteral("1.5"));

    QSettings earlier(earlierPath(), QSettings::IniFormat);
    // Four keys carry a known prefix, but skippedUpdateVersion already has the local value 1.5, so
    // 4 - 1 = 3 are copied.
    EXPECT_EQ(m_preferences.migrateEarlierDefaults(&earlier), 3);

    EXPECT_EQ(m_preferences.maxRollingBackups(), 3);
    EXPECT_EQ(m_preferences.skippedVersion(), QStringLiteral("1.5"));
    EXPECT_EQ(m_preferences.rssReaderFontSize(), 19.0);
    EXPECT_FALSE(m_preferences.rssReaderUseSerif());
    EXPECT_FALSE(storedValue("NSWindow Frame main").isValid());
    EXPECT_FALSE(storedValue("otherApp.setting").isValid());
    EXPECT_TRUE(AppPreferences(settingsPath()).legacyDefaultsMigrated());

    // Once done, later changes in the earlier store and local removals stay as they are.
    earlier.setValue(QStringLiteral("DezaduzuVizEV.pref.lastVaultPath"),
                     QStringLiteral("/old/vault.ledramac"));
    // A count of 0 reads back as 10. Were the second migration to copy again, the earlier store's
    // 3 could return.
    m_preferences.setMaxRollingBackups(0);
    EXPECT_EQ(m_preferences.migrateEarlierDefaults(&earlier), 0);
    EXPECT_EQ(m_preferences.lastVaultPath(), std::nullopt);
    EXPECT_EQ(m_preferences.maxRollingBackups(), 10);
}

TEST_F(EarlierDefaultsMigrationTest, NoEarlierStoreStillSetsTheMarker) {
    // A null store is a valid argument meaning there is nothing to copy. The marker is still set,
    // so a store that turns up later isn't migrated.
    EXPECT_EQ(m_preferences.migrateEarlierDefaults(nullptr), 0);
    EXPECT_EQ(storedValue(AppPreferences::kLegacyDefaultsMigratedKey).toString(), QStringLiteral("true"));
    EXPECT_TRUE(m_preferences.legacyDefaultsMigrated());
}

TEST_F(EarlierDefaultsMigrationTest, EarlierStoreIsFoundOnlyWhenItWasWritten) {
    // This test goes through the user's real settings location, so a random organization name
    // keeps it apart from existing settings and from other runs.
    const QString organization =
        QStringLiteral("QuillfenTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString application = QStringLiteral("Ledra");
    EXPECT_EQ(AppPreferences::openEarlierStore(organization, application), nullptr);

    QString writtenFile;
    {
        QSettings written(organization, application);
        written.setValue(QStringLiteral("ledra.rssReader.fontSize"), 20.0);
        written.sync();
        // The path is kept because the file lies outside m_dir and has to be removed by hand at
        // the end.
        writtenFile = written.fileName();
    }
    const auto earlier = AppPreferences::openEarlierStore(organization, application);
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(m_preferences.migrateEarlierDefaults(earlier.get()), 1);
    EXPECT_EQ(m_preferences.rssReaderFontSize(), 20.0);

    QFile::remove(writtenFile);
    // rmdir() deletes only an empty directory, so the settings file has to go first.
    QDir().rmdir(QFileInfo(writtenFile).absolutePath());
}

} // namespace
