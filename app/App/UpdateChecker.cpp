/*
 * Downloads a version manifest and turns it into one outcome: a newer release, up to date, or
 * failed. check() starts the request, onReplyFinished() sorts the reply into a failure or a
 * decoded manifest, and outcomeForManifest() does the comparing without touching the network.
 * m_reply marks the current check, so a reply that is no longer the current one is ignored.
 * m_replyTooLarge carries the size verdict from the progress handler to the finish handler.
 */
#include "App/UpdateChecker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

// The build number is stamped in by the build (QUILLFEN_BUILD_NUMBER); a plain developer build
// has none and counts as build 1.
#ifndef QUILLFEN_BUILD_NUMBER
#define QUILLFEN_BUILD_NUMBER ""
#endif

namespace quillfen {

UpdateChecker::UpdateChecker(QUrl manifestUrl, QObject* parent)
    : UpdateChecker(std::move(manifestUrl), currentAppVersion(), currentBuildNumber(), parent) {}

UpdateChecker::UpdateChecker(QUrl manifestUrl, QString currentVersion, int currentBuild, QObject* parent)
    : QObject(parent), m_manifestUrl(std::move(manifestUrl)), m_currentVersion(std::move(currentVersion)),
      m_currentBuild(currentBuild) {}

UpdateChecker::~UpdateChecker() {
    abandonRunningCheck();
}

QUrl UpdateChecker::manifestUrlForHost(const QString& host) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // Strict mode rejects a host with invalid characters instead of trying to correct it, which
    // leaves the address invalid.
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QString::fromLatin1(kManifestPath));
    return url;
}

QString UpdateChecker::currentAppVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(kFallbackAppVersion) : version;
}

int UpdateChecker::currentBuildNumber() {
    bool ok = false;
    const int build = QString::fromLatin1(QUILLFEN_BUILD_NUMBER).toInt(&ok, 10);
    return ok ? build : 1;
}

int UpdateChecker::compareVersions(QStringView left, QStringView right) {
    const auto components = [](QStringView version) {
        QList<qint64> numbers;
        for (const QStringView piece : version.split(u'.')) {
            bool ok = false;
            const qint64 number = piece.toLongLong(&ok, 10);
            numbers.append(ok ? number : 0);
        }
        return numbers;
    };
    const QList<qint64> a = components(left);
    const QList<qint64> b = components(right);
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

UpdateCheckOutcome UpdateChecker::outcomeForManifest(const RemoteVersionManifest& manifest,
                                                     const QString& currentVersion, int currentBuild,
                                                     int maxInstalledTaxYear) {
    const int order = compareVersions(manifest.version, currentVersion);
    // The build number decides only between equal versions. Running 1.2 build 5, a manifest with
    // 1.2.0 build 7 is an update; one with 1.1 build 9 is not, and neither is 1.2 without a build.
    if (order > 0 || (order == 0 && manifest.build && *manifest.build > currentBuild))
        return UpdateCheckOutcome::updateAvailable({manifest, currentVersion, currentBuild});

    UpdateCheckOutcome::UpToDate upToDate{currentVersion, currentBuild, manifest.version, std::nullopt,
                                          std::nullopt};
    if (manifest.latestTaxTableYear && *manifest.latestTaxTableYear > maxInstalledTaxYear)
        upToDate.newerTaxYear = manifest.latestTaxTableYear;
    // The address is handled apart from the year, so it can be set while newerTaxYear is empty.
    if (manifest.taxTableURL)
        upToDate.taxTableURL = RemoteVersionManifest::openableAddress(*manifest.taxTableURL);
    return UpdateCheckOutcome::upToDate(std::move(upToDate));
}

void UpdateChecker::check(int maxInstalledTaxYear) {
    abandonRunningCheck();

    // A new manager per check is the ephemeral session: its cookie jar, credentials and
    // connection cache die with it, and it never had a disk cache.
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_manifestUrl);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Follow redirects, but never from https down to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Without a timeout a server that accepts the connection and then says nothing would leave
    // the check running for ever.
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setRawHeader("Accept", "application/json");

    // The flag may still be set from an earlier check and would make this one fail as too large.
    m_replyTooLarge = false;
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // Qt reports a total of -1 when the length is unknown, so the bytes received are tested as
        // well. A declared length above 262144 stops the download at the first progress report
        // that carries it.
        if (reply == m_reply && !m_replyTooLarge &&
            (received > kMaxManifestBytes || total > kMaxManifestBytes)) {
            // Set before abort(), because abort() emits finished at once and onReplyFinished()
            // then reads the flag from inside this call.
            m_replyTooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, maxInstalledTaxYear] { onReplyFinished(reply, maxInstalledTaxYear); });
}

void UpdateChecker::abandonRunningCheck() {
    if (m_reply) {
        // Disconnected first, because abort() emits finished and would otherwise report the
        // abandoned check as one that timed out.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
    m_reply = nullptr;
    if (m_network) m_network->deleteLater();
    m_network = nullptr;
}

void UpdateChecker::onReplyFinished(QNetworkReply* reply, int maxInstalledTaxYear) {
    if (reply != m_reply) return;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    QByteArray body;
    if (!m_replyTooLarge && statusAttribute.isValid() && status >= 200 && status <= 299 &&
        reply->error() == QNetworkReply::NoError) {
        // One byte more than the limit is requested, so a body of exactly 262144 bytes passes
        // while a longer one shows itself by filling the extra byte.
        body = reply->read(kMaxManifestBytes + 1);
        if (body.size() > kMaxManifestBytes) m_replyTooLarge = true;
    }

    std::optional<UpdateCheckOutcome> outcome;
    // The order of these tests matters. A download stopped for its size ends as a cancelled
    // operation and would otherwise be reported as a timeout. Qt also reports a status such as 404
    // as an error, so testing the status earlier lets the message give the HTTP number.
    if (m_replyTooLarge) {
        outcome = UpdateCheckOutcome::failed(
            QStringLiteral("The update server's answer is too large to be update information."));
    } else if (statusAttribute.isValid() && (status < 200 || status > 299)) {
        outcome = UpdateCheckOutcome::failed(QStringLiteral("Update server returned HTTP %1.").arg(status));
    } else if (reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        // Nothing else cancels a check that is still wanted, so this is the transfer timeout.
        outcome = UpdateCheckOutcome::failed(QStringLiteral("The update server did not answer in time."));
    } else if (reply->error() != QNetworkReply::NoError) {
        outcome = UpdateCheckOutcome::failed(reply->errorString());
    } else {
        QString decodeError;
        if (const auto manifest = RemoteVersionManifest::fromJson(body, &decodeError))
            outcome = outcomeForManifest(*manifest, m_currentVersion, m_currentBuild, maxInstalledTaxYear);
        else
            outcome = UpdateCheckOutcome::failed(decodeError);
    }

    // Release the session before reporting, so a listener may start the next check at once.
    m_reply = nullptr;
    // Deletion is deferred because this runs inside a signal of the reply, which is owned by the
    // manager and destroyed with it.
    m_network->deleteLater();
    m_network = nullptr;
    Q_EMIT finished(*outcome);
}

} // namespace quillfen
