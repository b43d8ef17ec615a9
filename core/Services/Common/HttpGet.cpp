#include "Services/Common/HttpGet.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <atomic>
#include <memory>

namespace ledra {

namespace {

bool isHttpScheme(const QString& scheme) { return scheme == QLatin1String("http") || scheme == QLatin1String("https"); }

// An address on the local link (169.254.0.0/16, fe80::/10), where cloud machines keep their
// metadata service and routers their set-up pages: never a feed, a quote server or an update host,
// and refused like a file: address, whether asked for or reached by a redirect.
bool isLinkLocal(const QUrl& url) {
    QString host = url.host();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    QHostAddress address;
    if (!address.setAddress(host))
        return false;
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        return (ipv4 >> 16) == 0xA9FEu;
    return address.isLinkLocal();
}

bool isAllowedTarget(const QUrl& url) { return HttpGet::isWebAddress(url) && !isLinkLocal(url); }

// Qt's sentence for an answer that cannot be decompressed (damaged, or one that would grow beyond
// the safety limit, a "zip bomb") ends in an empty reason.
QString describeTransportError(const QNetworkReply& reply) {
    if (reply.errorString().startsWith(QLatin1String("Decompression failed")))
        return QStringLiteral("The server's answer could not be decompressed: it is damaged, or it would grow "
                              "larger than allowed.");
    return reply.errorString();
}

HttpGetResult failure(HttpGetResult::Outcome outcome, QString text, int status = 0) {
    HttpGetResult result;
    result.outcome = outcome;
    result.status = status;
    result.errorText = std::move(text);
    return result;
}

} // namespace

bool HttpGet::isWebAddress(const QUrl& url) {
    return url.isValid() && isHttpScheme(url.scheme().toLower()) && !url.host().isEmpty();
}

HttpGet::HttpGet(QNetworkAccessManager& network, const QUrl& url, HttpGetLimits limits, QObject* parent,
                 bool onlyFromCache)
    : QObject(parent), m_network(&network), m_limits(limits), m_onlyFromCache(onlyFromCache) {
    if (!isAllowedTarget(url)) {
        // Reported later, like every other outcome, so a caller may connect after construction.
        QTimer::singleShot(0, this, [this] {
            finish(failure(HttpGetResult::Outcome::refusedAddress,
                           QStringLiteral("Only http and https addresses off the local link can be fetched.")));
        });
        return;
    }

    startRequest(url);

    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_pastDeadline = true;
        if (m_reply)
            m_reply->abort();
    });
    m_deadline.start(m_limits.deadlineMs);
}

void HttpGet::startRequest(const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", kUserAgent);
    // Redirects are followed here, not by Qt, so that each target is checked before anything is
    // sent to it: never down from https to http, never to another scheme or the local link.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_limits.transferTimeoutMs);
    if (m_onlyFromCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);

    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (!m_tooLarge && (received > m_limits.maxBodyBytes || total > m_limits.maxBodyBytes)) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &HttpGet::onReplyFinished);
}

bool HttpGet::followRedirect(QNetworkReply& reply, int status) {
    if (status < 300 || status > 399 || !reply.hasRawHeader("Location") || m_pastDeadline || m_tooLarge)
        return false;
    const QUrl from = reply.url();
    const QUrl target = from.resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
    const bool downgrade =
        from.scheme().toLower() == QLatin1String("https") && target.scheme().toLower() != QLatin1String("https");
    if (!isAllowedTarget(target) || downgrade || ++m_redirects > kMaxRedirects) {
        m_refusedRedirect = true;
        return false;
    }
    m_reply = nullptr;
    reply.deleteLater();
    startRequest(target);
    return true;
}

HttpGet::~HttpGet() {
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpGet::onReplyFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    if (followRedirect(*reply, status))
        return;
    m_deadline.stop();
    HttpGetResult result;
    if (m_refusedRedirect) {
        result = failure(HttpGetResult::Outcome::refusedAddress,
                         QStringLiteral("The server redirected to an address that is not allowed."));
    } else if (m_tooLarge) {
        result = failure(HttpGetResult::Outcome::tooLarge, QStringLiteral("The server's answer is too large."));
    } else if (m_pastDeadline || error == QNetworkReply::TimeoutError ||
               error == QNetworkReply::OperationCanceledError) {
        result = failure(HttpGetResult::Outcome::timedOut, QStringLiteral("The server did not answer in time."));
    } else if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError) {
        result = failure(HttpGetResult::Outcome::refusedAddress,
                         QStringLiteral("The server redirected to an address that is not allowed."));
    } else if (!statusAttribute.isValid()) {
        result = error != QNetworkReply::NoError
                     ? failure(HttpGetResult::Outcome::transportFailed, describeTransportError(*reply))
                     : failure(HttpGetResult::Outcome::badStatus, QStringLiteral("The answer is not an HTTP reply."));
    } else if (status >= 300 && status <= 399 && reply->hasRawHeader("Location")) {
        // A redirect that was not followed: to a scheme other than http or https, or too many.
        result = failure(HttpGetResult::Outcome::refusedAddress,
                         QStringLiteral("The server redirected to an address that is not allowed."), status);
    } else if (status < 200 || status > 299) {
        result = failure(HttpGetResult::Outcome::badStatus, QStringLiteral("The server returned HTTP %1.").arg(status),
                         status);
    } else if (error != QNetworkReply::NoError) {
        result = failure(HttpGetResult::Outcome::transportFailed, describeTransportError(*reply), status);
    } else {
        QByteArray body = reply->read(m_limits.maxBodyBytes + 1);
        if (body.size() > m_limits.maxBodyBytes) {
            result = failure(HttpGetResult::Outcome::tooLarge, QStringLiteral("The server's answer is too large."));
        } else {
            result.outcome = HttpGetResult::Outcome::ok;
            result.status = status;
            result.body = std::move(body);
        }
    }
    m_reply = nullptr;
    reply->deleteLater();
    finish(std::move(result));
}

void HttpGet::finish(HttpGetResult result) {
    if (m_done)
        return;
    m_done = true;
    Q_EMIT finished(result);
}

void HttpGet::fetchAll(const std::vector<Request>& requests,
                       const std::function<void(std::size_t index, HttpGetResult result)>& onEach, std::stop_token stop,
                       const HttpCacheUse& cache) {
    const auto reportStopped = [&](const std::vector<bool>& reported) {
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (!reported[i])
                onEach(i, failure(HttpGetResult::Outcome::transportFailed, QStringLiteral("The request was stopped.")));
    };
    if (requests.empty())
        return;
    // Work stopped before its fetch began sends nothing.
    if (stop.stop_requested()) {
        reportStopped(std::vector<bool>(requests.size(), false));
        return;
    }
    QNetworkAccessManager network;
    if (!cache.directory.isEmpty()) {
        auto* diskCache = new QNetworkDiskCache(&network);
        diskCache->setCacheDirectory(cache.directory);
        diskCache->setMaximumCacheSize(cache.maxBytes);
        network.setCache(diskCache);
    }
    // Makes sure the thread has an event dispatcher, and processes its events while the GETs run.
    QEventLoop loop;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    std::size_t pending = requests.size();
    std::vector<bool> reported(requests.size(), false);
    std::vector<std::unique_ptr<HttpGet>> gets;
    gets.reserve(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto get =
            std::make_unique<HttpGet>(network, requests[i].url, requests[i].limits, nullptr, cache.onlyFromCache);
        QObject::connect(get.get(), &HttpGet::finished, &loop, [&, i](const HttpGetResult& result) {
            reported[i] = true;
            --pending;
            onEach(i, result);
        });
        gets.push_back(std::move(get));
    }
    // The stop wakes this thread from the thread that asks for it, without an event: once the
    // application object is being destroyed, which is when its destructor waits for the global
    // thread pool, Qt delivers no event to any thread, so a timer or a queued call would never
    // end the wait and the process would wait for the slowest server. The application asks its
    // workers' fetches to stop before that.
    std::atomic<bool> stopped = false;
    const std::stop_callback onStop(stop, [&] {
        stopped = true;
        dispatcher->wakeUp();
    });
    while (pending > 0 && !stopped)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (pending == 0)
        return;
    gets.clear();
    reportStopped(reported);
}

HttpGetResult HttpGet::fetch(const QUrl& url, HttpGetLimits limits, std::stop_token stop) {
    HttpGetResult out;
    fetchAll(
        {Request{url, limits}}, [&out](std::size_t, HttpGetResult result) { out = std::move(result); },
        std::move(stop));
    return out;
}

} // namespace ledra
