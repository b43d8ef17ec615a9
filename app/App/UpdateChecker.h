#pragma once

#include "App/RemoteVersionManifest.h"
#include "App/UpdateCheckOutcome.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace quillfen {

// Fetches the update manifest and compares it with the running build. Each check uses a fresh
// network session that keeps no cookies and no cache, so one check cannot be tied to the next.
// Runs on the thread that owns it (the GUI thread) and reports through finished(); nothing it
// downloads is ever run or saved.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kManifestPath = "/versions/quillfen.json";
    static constexpr const char* kFallbackAppVersion = "0.9.0";
    // A manifest is a few hundred bytes; a much larger answer is not one and is not read.
    static constexpr qint64 kMaxManifestBytes = 256 * 1024;
    static constexpr int kTransferTimeoutMs = 30 * 1000;

    // Checks against the given manifest address as this build (currentAppVersion() and
    // currentBuildNumber()).
    explicit UpdateChecker(QUrl manifestUrl, QObject* parent = nullptr);
    UpdateChecker(QUrl manifestUrl, QString currentVersion, int currentBuild, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // https://<host>/versions/quillfen.json
    [[nodiscard]] static QUrl manifestUrlForHost(const QString& host);
    // The application's version, or "0.9.0" when none was set.
    [[nodiscard]] static QString currentAppVersion();
    // The build number compiled in, or 1 when it is missing or not a decimal integer.
    [[nodiscard]] static int currentBuildNumber();

    // Dotted-number comparison: components compared as integers, a missing or non-numeric
    // component counting as 0, so "1.10" > "1.2" and "1.2" == "1.2.0". Negative, zero or positive.
    [[nodiscard]] static int compareVersions(QStringView left, QStringView right);
    // The outcome of a manifest that was fetched and decoded.
    [[nodiscard]] static UpdateCheckOutcome outcomeForManifest(const RemoteVersionManifest& manifest,
                                                               const QString& currentVersion,
                                                               int currentBuild, int maxInstalledTaxYear);

    [[nodiscard]] QUrl manifestUrl() const { return m_manifestUrl; }
    [[nodiscard]] QString currentVersion() const { return m_currentVersion; }
    [[nodiscard]] int currentBuild() const { return m_currentBuild; }
    [[nodiscard]] bool isRunning() const { return m_reply != nullptr; }

    // Starts a check; finished() follows once, later, on this object's thread. A check started
    // while another runs replaces it: the older one is abandoned and reports nothing.
    void check(int maxInstalledTaxYear);

Q_SIGNALS:
    void finished(const quillfen::UpdateCheckOutcome& outcome);

private:
    void abandonRunningCheck();
    void onReplyFinished(QNetworkReply* reply, int maxInstalledTaxYear);

    QUrl m_manifestUrl;
    QString m_currentVersion;
    int m_currentBuild = 1;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_replyTooLarge = false;
};

} // namespace quillfen
