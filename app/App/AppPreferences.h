#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace quillfen {

// The user's preferences: typed reads and writes over one QSettings store, with the stored key
// names fixed here because the earlier bundle and every later version must agree on them. Reads
// never fail: an absent or unreadable value gives the documented default.
class AppPreferences {
public:
    static constexpr const char* kMaxRollingBackupsKey = "DezaduzuVizEV.pref.maxRollingBackups";
    static constexpr const char* kSkippedUpdateVersionKey = "DezaduzuVizEV.pref.skippedUpdateVersion";
    static constexpr const char* kAddImportedHoldingsToWatchlistKey =
        "DezaduzuVizEV.pref.addImportedHoldingsToWatchlist";
    static constexpr const char* kExcludeReimbursableByDefaultKey =
        "DezaduzuVizEV.pref.excludeReimbursableByDefault";
    static constexpr const char* kRssReaderFontSizeKey = "ledra.rssReader.fontSize";
    static constexpr const char* kRssReaderUseSerifKey = "ledra.rssReader.useSerif";
    static constexpr const char* kLastVaultPathKey = "DezaduzuVizEV.pref.lastVaultPath";
    static constexpr const char* kStartupDestinationKey = "DezaduzuVizEV.pref.startupDestination";
    static constexpr const char* kBackupOnLaunchKey = "DezaduzuVizEV.pref.backupOnLaunch";
    static constexpr const char* kRefreshQuotesOnLaunchKey = "DezaduzuVizEV.pref.refreshQuotesOnLaunch";
    static constexpr const char* kCheckForUpdatesOnLaunchKey = "DezaduzuVizEV.pref.checkForUpdatesOnLaunch";
    static constexpr const char* kAcceptedAgreementVersionKey = "DezaduzuVizEV.pref.acceptedAgreementVersion";
    static constexpr const char* kCloudDriveFolderKey = "DezaduzuVizEV.pref.cloudDriveFolder";
    static constexpr const char* kUpdateHostKey = "DezaduzuVizEV.pref.updateHost";
    static constexpr const char* kQuoteHostKey = "DezaduzuVizEV.pref.quoteHost";
    static constexpr const char* kQuotePathKey = "DezaduzuVizEV.pref.quotePath";
    static constexpr const char* kLegacyDefaultsMigratedKey = "DezaduzuVizEV.pref.legacyDefaultsMigrated";
    // Where the main window was left (this product's own; never copied from the earlier store).
    static constexpr const char* kWindowGeometryKey = "quillfen.window.normalGeometry";
    static constexpr const char* kWindowMaximizedKey = "quillfen.window.maximized";
    static constexpr const char* kWindowScreenKey = "quillfen.window.screen";
    static constexpr const char* kSidebarWidthKey = "quillfen.window.sidebarWidth";

    // A stored backup count below 1 (or none at all) means "keep 10".
    static constexpr int kDefaultMaxRollingBackups = 10;
    static constexpr double kDefaultRssReaderFontSize = 15.0;
    // A stored reader size inside this range is used as stored (the reader's buttons step within
    // 12 to 22 but never pull a larger or smaller stored size back); anything beyond it came from
    // elsewhere and takes the nearest bound rather than laying out at an absurd size.
    static constexpr double kMinRssReaderFontSize = 8.0;
    static constexpr double kMaxRssReaderFontSize = 48.0;
    static constexpr const char* kDefaultStartupDestination = "home";
    static constexpr const char* kDefaultUpdateHost = "updates.quillfen.app";

    // The store of the product's earlier name, whose preferences are copied over once.
    static constexpr const char* kEarlierOrganization = "DezaduzuVizEV";
    static constexpr const char* kEarlierApplication = "Ledra";

    // The application's own store (organisation and application names as set at start-up).
    AppPreferences();
    // A store the caller keeps alive for as long as this object.
    explicit AppPreferences(QSettings& settings);
    // A private store in the given INI file (used by tests and tools).
    explicit AppPreferences(const QString& settingsFilePath);
    ~AppPreferences();
    AppPreferences(const AppPreferences&) = delete;
    AppPreferences& operator=(const AppPreferences&) = delete;

    // The effective count, always at least 1.
    [[nodiscard]] int maxRollingBackups() const;
    void setMaxRollingBackups(int count);

    [[nodiscard]] std::optional<QString> skippedVersion() const;
    // None or empty text removes the key.
    void setSkippedVersion(const std::optional<QString>& version);

    [[nodiscard]] bool addImportedHoldingsToWatchlist() const;
    void setAddImportedHoldingsToWatchlist(bool add);

    [[nodiscard]] bool excludeReimbursableByDefault() const;
    void setExcludeReimbursableByDefault(bool exclude);

    [[nodiscard]] double rssReaderFontSize() const;
    void setRssReaderFontSize(double points);
    [[nodiscard]] bool rssReaderUseSerif() const;
    void setRssReaderUseSerif(bool useSerif);

    [[nodiscard]] std::optional<QString> lastVaultPath() const;
    void setLastVaultPath(const std::optional<QString>& path);

    // The raw text of a sidebar destination; "home" when never stored.
    [[nodiscard]] QString startupDestination() const;
    void setStartupDestination(const QString& destination);

    // The quote service's host (a plain host name, "query1.finance.yahoo.com" unless set) and chart
    // path ("/v8/finance/chart/" unless set), always over https.
    [[nodiscard]] QString quoteHost() const;
    [[nodiscard]] QString quotePath() const;

    [[nodiscard]] bool backupOnLaunch() const;
    void setBackupOnLaunch(bool enabled);
    [[nodiscard]] bool refreshQuotesOnLaunch() const;
    void setRefreshQuotesOnLaunch(bool enabled);
    [[nodiscard]] bool checkForUpdatesOnLaunch() const;
    void setCheckForUpdatesOnLaunch(bool enabled);

    [[nodiscard]] std::optional<QString> acceptedAgreementVersion() const;
    void setAcceptedAgreementVersion(const std::optional<QString>& version);

    // The folder that stands in for the cloud drive; <home>/Cloud Drive/Quillfen unless chosen.
    [[nodiscard]] QString cloudDriveFolder() const;
    [[nodiscard]] static QString defaultCloudDriveFolder();
    // None or empty text returns to the default folder.
    void setCloudDriveFolder(const std::optional<QString>& folder);

    // The host name of the update manifest. A stored value that is not a plain host name is
    // ignored, so the manifest address can only ever be https://<host>/versions/quillfen.json.
    [[nodiscard]] QString updateHost() const;
    void setUpdateHost(const std::optional<QString>& host);

    [[nodiscard]] bool legacyDefaultsMigrated() const;

    // Copies every "DezaduzuVizEV." and "ledra." key of the earlier store that this store lacks,
    // then records that the copy ran, so it runs once even when there was nothing to copy (a null
    // store). Existing values are never overwritten. Returns the number of keys copied.
    int migrateEarlierDefaults(const QSettings* earlierStore);
    // The earlier product's store when it exists on disk; null when it was never written.
    [[nodiscard]] static std::unique_ptr<QSettings>
    openEarlierStore(const QString& organization = QString::fromLatin1(kEarlierOrganization),
                     const QString& application = QString::fromLatin1(kEarlierApplication));

    // Where the main window was left: its rectangle when not maximised (the inside, without the
    // window manager's frame, in the desktop's coordinates), whether it was maximised, and the
    // name of the screen it was on.
    struct WindowPlacement {
        QRect normalGeometry;
        bool maximized = false;
        QString screenName;
        bool operator==(const WindowPlacement&) const = default;
    };
    // None until a window was left, or when the stored rectangle is empty or unreadable.
    [[nodiscard]] std::optional<WindowPlacement> windowPlacement() const;
    void setWindowPlacement(const WindowPlacement& placement);
    // How wide the user left the main window's sidebar; none until the user widened or narrowed
    // it, or when the stored width is no width.
    [[nodiscard]] std::optional<int> sidebarWidth() const;
    void setSidebarWidth(int width);

    // Writes pending changes to disk; true when the store is in good order.
    bool sync();

private:
    [[nodiscard]] bool readBool(const char* key, bool fallback) const;
    [[nodiscard]] std::optional<QString> readText(const char* key) const;
    void writeTextOrRemove(const char* key, const std::optional<QString>& text);

    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings& m_settings;
};

} // namespace quillfen
