/*
 * Reads and writes typed preferences through one QSettings reference, bound either to a store the
 * object owns or to one lent by the caller. Getters turn a missing or unusable value into a
 * default or into none, so the checks sit mainly on the reading side and also cover text edited
 * outside the program. Flags pass through readBool, optional texts through readText and
 * writeTextOrRemove, host names through plainHostName. migrateEarlierDefaults fills gaps from an
 * older store, and must run before a getter is asked for a copied value, or that getter answers
 * with its default.
 */
#include "App/AppPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

// The keys separate their parts with dots, not slashes, so QSettings keeps each as one flat name
// instead of nesting groups.
QString keyName(const char* key) {
    return QString::fromLatin1(key);
}

// The prefixes include the final dot, so a key that merely starts with the same letters is not
// copied.
bool isCopiedFromEarlierStore(const QString& key) {
    return key.startsWith(QLatin1String("DezaduzuVizEV.")) || key.startsWith(QLatin1String("ledra."));
}

// A host the manifest address may use: what QUrl accepts as a host, and nothing more (no port,
// path, user name or scheme smuggled in).
std::optional<QString> plainHostName(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('@')))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    // Returns the host as QUrl normalised it, not the text typed: " Example.COM " gives
    // "example.com".
    return url.host();
}

} // namespace

// m_settings binds to *m_ownedSettings, so the header must keep declaring m_ownedSettings first;
// members are initialised in declaration order.
AppPreferences::AppPreferences()
    : m_ownedSettings(std::make_unique<QSettings>()), m_settings(*m_ownedSettings) {}

// m_ownedSettings stays null here, so destroying this object leaves the caller's store alone.
AppPreferences::AppPreferences(QSettings& settings) : m_settings(settings) {}

AppPreferences::AppPreferences(const QString& settingsFilePath)
    : m_ownedSettings(std::make_unique<QSettings>(settingsFilePath, QSettings::IniFormat)),
      m_settings(*m_ownedSettings) {}

AppPreferences::~AppPreferences() = default;

int AppPreferences::maxRollingBackups() const {
    bool ok = false;
    const int stored = m_settings.value(keyName(kMaxRollingBackupsKey)).toInt(&ok);
    // A missing or non-numeric value leaves ok false. Stored 3 gives 3, while 0, -2 or "many" give
    // 10.
    return ok && stored >= 1 ? stored : kDefaultMaxRollingBackups;
}

// Stores the count as given; the lower limit is applied by maxRollingBackups() when it is read.
void AppPreferences::setMaxRollingBackups(int count) {
    m_settings.setValue(keyName(kMaxRollingBackupsKey), count);
}

std::optional<QString> AppPreferences::skippedVersion() const {
    return readText(kSkippedUpdateVersionKey);
}

void AppPreferences::setSkippedVersion(const std::optional<QString>& version) {
    writeTextOrRemove(kSkippedUpdateVersionKey, version);
}

bool AppPreferences::addImportedHoldingsToWatchlist() const {
    return readBool(kAddImportedHoldingsToWatchlistKey, true);
}

void AppPreferences::setAddImportedHoldingsToWatchlist(bool add) {
    m_settings.setValue(keyName(kAddImportedHoldingsToWatchlistKey), add);
}

bool AppPreferences::excludeReimbursableByDefault() const {
    return readBool(kExcludeReimbursableByDefaultKey, false);
}

void AppPreferences::setExcludeReimbursableByDefault(bool exclude) {
    m_settings.setValue(keyName(kExcludeReimbursableByDefaultKey), exclude);
}

double AppPreferences::rssReaderFontSize() const {
    bool ok = false;
    const double stored = m_settings.value(keyName(kRssReaderFontSizeKey)).toDouble(&ok);
    // Text can parse as NaN or infinity with ok true. NaN would pass through std::clamp unchanged,
    // so it is caught first and gives 15; finite sizes are clamped, 60 to 48 and 5 to 8.
    if (!ok || !std::isfinite(stored)) return kDefaultRssReaderFontSize;
    return std::clamp(stored, kMinRssReaderFontSize, kMaxRssReaderFontSize);
}

void AppPreferences::setRssReaderFontSize(double points) {
    // A size that is not finite leaves the previously stored one in place.
    if (!std::isfinite(points)) return;
    m_settings.setValue(keyName(kRssReaderFontSizeKey),
                        std::clamp(points, kMinRssReaderFontSize, kMaxRssReaderFontSize));
}

bool AppPreferences::rssReaderUseSerif() const {
    return readBool(kRssReaderUseSerifKey, true);
}

void AppPreferences::setRssReaderUseSerif(bool useSerif) {
    m_settings.setValue(keyName(kRssReaderUseSerifKey), useSerif);
}

std::optional<QString> AppPreferences::lastVaultPath() const {
    return readText(kLastVaultPathKey);
}

void AppPreferences::setLastVaultPath(const std::optional<QString>& path) {
    writeTextOrRemove(kLastVaultPathKey, path);
}

QString AppPreferences::startupDestination() const {
    return readText(kStartupDestinationKey).value_or(QString::fromLatin1(kDefaultStartupDestination));
}

// Empty text removes the key, so the next read gives "home" again.
void AppPreferences::setStartupDestination(const QString& destination) {
    writeTextOrRemove(kStartupDestinationKey, destination);
}

bool AppPreferences::backupOnLaunch() const {
    return readBool(kBackupOnLaunchKey, true);
}

void AppPreferences::setBackupOnLaunch(bool enabled) {
    m_settings.setValue(keyName(kBackupOnLaunchKey), enabled);
}

bool AppPreferences::refreshQuotesOnLaunch() const {
    return readBool(kRefreshQuotesOnLaunchKey, true);
}

void AppPreferences::setRefreshQuotesOnLaunch(bool enabled) {
    m_settings.setValue(keyName(kRefreshQuotesOnLaunchKey), enabled);
}

bool AppPreferences::checkForUpdatesOnLaunch() const {
    return readBool(kCheckForUpdatesOnLaunchKey, true);
}

void AppPreferences::setCheckForUpdatesOnLaunch(bool enabled) {
    m_settings.setValue(keyName(kCheckForUpdatesOnLaunchKey), enabled);
}

std::optional<QString> AppPreferences::acceptedAgreementVersion() const {
    return readText(kAcceptedAgreementVersionKey);
}

void AppPreferences::setAcceptedAgreementVersion(const std::optional<QString>& version) {
    writeTextOrRemove(kAcceptedAgreementVersionKey, version);
}

// The default is worked out at each read and not stored, so it follows the home directory until a
// folder is chosen.
QString AppPreferences::cloudDriveFolder() const {
    return readText(kCloudDriveFolderKey).value_or(defaultCloudDriveFolder());
}

QString AppPreferences::defaultCloudDriveFolder() {
    return QDir(QDir::homePath()).filePath(QStringLiteral("Cloud Drive/Quillfen"));
}

void AppPreferences::setCloudDriveFolder(const std::optional<QString>& folder) {
    writeTextOrRemove(kCloudDriveFolderKey, folder);
}

QString AppPreferences::quoteHost() const {
    if (const auto stored = readText(kQuoteHostKey))
        if (const auto host = plainHostName(*stored)) return *host;
    return QStringLiteral("query1.finance.yahoo.com");
}

QString AppPreferences::quotePath() const {
    // One absolute path of plain segments; anything else falls back to the service's own.
    if (const auto stored = readText(kQuotePathKey)) {
        const QString path = stored->trimmed();
        // The path is parsed behind a throwaway host to see how QUrl splits it. Without a leading
        // slash, "x/y" would run into the host and make it "hx".
        const QUrl probe(QStringLiteral("https://h") + path, QUrl::StrictMode);
        // The parsed path must equal the text exactly, which refuses whatever QUrl would split off
        // or rewrite: "/a?b=1" parses to the path "/a" and is refused. ".." is tested separately
        // because it could climb out of the given path.
        if (path.startsWith(u'/') && probe.isValid() && probe.path() == path && !path.contains(QLatin1String("..")) &&
            !probe.hasQuery() && !probe.hasFragment())
            return path;
    }
    return QStringLiteral("/v8/finance/chart/");
}

// The host is checked again on reading, since the stored text may not have come through
// setUpdateHost().
QString AppPreferences::updateHost() const {
    if (const auto stored = readText(kUpdateHostKey))
        if (const auto host = plainHostName(*stored)) return *host;
    return QString::fromLatin1(kDefaultUpdateHost);
}

void AppPreferences::setUpdateHost(const std::optional<QString>& host) {
    // None, empty text and an unacceptable host all remove the key, so a bad entry brings back the
    // default host instead of keeping the previous one.
    if (!host || !plainHostName(*host)) {
        m_settings.remove(keyName(kUpdateHostKey));
        return;
    }
    m_settings.setValue(keyName(kUpdateHostKey), *plainHostName(*host));
}

bool AppPreferences::legacyDefaultsMigrated() const {
    return readBool(kLegacyDefaultsMigratedKey, false);
}

int AppPreferences::migrateEarlierDefaults(const QSettings* earlierStore) {
    if (legacyDefaultsMigrated()) return 0;
    int copied = 0;
    if (earlierStore != nullptr) {
        const QStringList keys = earlierStore->allKeys();
        for (const QString& key : keys) {
            // Skipping keys already present protects newer choices and also makes a repeated run
            // harmless: keys copied by an interrupted run are passed over and not counted.
            if (!isCopiedFromEarlierStore(key) || m_settings.contains(key)) continue;
            m_settings.setValue(key, earlierStore->value(key));
            ++copied;
        }
    }
    // Set after the loop, so a run that stops midway is tried again at the next call.
    m_settings.setValue(keyName(kLegacyDefaultsMigratedKey), true);
    m_settings.sync();
    return copied;
}

std::unique_ptr<QSettings> AppPreferences::openEarlierStore(const QString& organization,
                                                            const QString& application) {
    // Gives up only when both names are empty; one of them alone is still looked up.
    if (organization.isEmpty() && application.isEmpty()) return nullptr;
    auto store = std::make_unique<QSettings>(organization, application);
    // QSettings happily describes a file that does not exist; only a store that was really
    // written by the earlier product counts.
    if (!QFileInfo::exists(store->fileName())) return nullptr;
    return store;
}

bool AppPreferences::sync() {
    m_settings.sync();
    // QSettings::sync() returns nothing, so success has to be read from the status afterwards.
    return m_settings.status() == QSettings::NoError;
}

// The rectangle alone decides whether there is a placement. A missing maximised flag reads as
// false and a missing screen as an empty name.
std::optional<AppPreferences::WindowPlacement> AppPreferences::windowPlacement() const {
    const QVariant stored = m_settings.value(keyName(kWindowGeometryKey));
    if (stored.typeId() != QMetaType::QRect)
        return std::nullopt;
    const QRect geometry = stored.toRect();
    // QRect is valid only with a width and height of at least 1, so a window of no size is never
    // restored.
    if (!geometry.isValid())
        return std::nullopt;
    return WindowPlacement{geometry, readBool(kWindowMaximizedKey, false), readText(kWindowScreenKey).value_or(QString())};
}

void AppPreferences::setWindowPlacement(const WindowPlacement& placement) {
    m_settings.setValue(keyName(kWindowGeometryKey), placement.normalGeometry);
    m_settings.setValue(keyName(kWindowMaximizedKey), placement.maximized);
    // An empty screen name removes the key and windowPlacement() reads that back as empty, so the
    // value survives the round trip.
    writeTextOrRemove(kWindowScreenKey, placement.screenName);
}

std::optional<int> AppPreferences::sidebarWidth() const {
    bool read = false;
    const int width = m_settings.value(keyName(kSidebarWidthKey)).toInt(&read);
    // Zero and negative widths count as none, because setSidebarWidth() stores whatever it is
    // given.
    if (!read || width <= 0)
        return std::nullopt;
    return width;
}

void AppPreferences::setSidebarWidth(int width) { m_settings.setValue(keyName(kSidebarWidthKey), width); }

// Handles both a real bool and text. " Yes " is trimmed and lowered to "yes" and gives true; "on"
// is not in either list and gives the fallback, which differs from key to key.
bool AppPreferences::readBool(const char* key, bool fallback) const {
    const QVariant stored = m_settings.value(keyName(key));
    if (!stored.isValid()) return fallback;
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    // INI stores keep everything as text; accept the spellings a person or another tool writes
    // and fall back for anything else instead of reading junk as true.
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    return fallback;
}

// Absent and empty read the same, so callers need to handle only one "not set" case.
std::optional<QString> AppPreferences::readText(const char* key) const {
    const QVariant stored = m_settings.value(keyName(key));
    if (!stored.isValid()) return std::nullopt;
    QString text = stored.toString();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The counterpart of readText(): empty text is never stored, and removing the key lets the
// getter's default apply again.
void AppPreferences::writeTextOrRemove(const char* key, const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        m_settings.remove(keyName(key));
    else
        m_settings.setValue(keyName(key), *text);
}

} // namespace quillfen
