#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace ledra {

// How long a GET may take and how much it may bring back.
struct HttpGetLimits {
    // The transfer fails when no data arrives for this long.
    int transferTimeoutMs = 20 * 1000;
    // The most body bytes read; a larger answer is aborted as it arrives.
    qint64 maxBodyBytes = 5 * 1024 * 1024;
    // The whole request, slow drips included, ends after this long.
    int deadlineMs = 60 * 1000;
};

// A standard HTTP disk cache for a series of GETs (QNetworkDiskCache): fresh answers are served
// from it, stale ones revalidated with their ETag or Last-Modified, as Cache-Control says.
struct HttpCacheUse {
    // The cache's folder; no cache when empty.
    QString directory{};
    qint64 maxBytes = 10 * 1024 * 1024;
    // Answers only from the cache, stale or not, and sends nothing: a GET it cannot answer fails
    // as transportFailed.
    bool onlyFromCache = false;
};

// What one GET came back with. Only `ok` carries a body.
struct HttpGetResult {
    enum class Outcome {
        ok,
        // Not an http or https address, or a redirect to one.
        refusedAddress,
        transportFailed,
        timedOut,
        tooLarge,
        // An HTTP status outside 200 to 299, or an answer without one.
        badStatus,
    };

    Outcome outcome = Outcome::transportFailed;
    // The HTTP status, 0 when there was none.
    int status = 0;
    QByteArray body{};
    // A sentence for the log or a message line; empty for `ok`.
    QString errorText{};

    [[nodiscard]] bool ok() const { return outcome == Outcome::ok; }
};

// One GET through a QNetworkAccessManager, asynchronous on the thread that owns the manager:
// finished() follows exactly once, never from inside the constructor. Only http and https are
// fetched and followed, never an address on the local link (169.254.x.x, fe80::), and a redirect
// is checked before anything goes to its target: never from https down to http, at most five,
// and every request carries the one User-Agent below. Deleting the object abandons the request
// silently.
class HttpGet : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kUserAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)";
    static constexpr int kMaxRedirects = 5;

    // An absolute http or https address with a host.
    [[nodiscard]] static bool isWebAddress(const QUrl& url);

    // With onlyFromCache the request is answered from the manager's cache alone.
    HttpGet(QNetworkAccessManager& network, const QUrl& url, HttpGetLimits limits, QObject* parent = nullptr,
            bool onlyFromCache = false);
    ~HttpGet() override;

    // Runs the GETs side by side on the calling thread with a manager of their own and returns when
    // all have finished; onEach sees each result in the order they finish. For worker threads: the
    // calling thread's other events are processed meanwhile. Once `stop` is requested the GETs still
    // running are abandoned at once, each reported as transportFailed, and after it none is sent.
    // Nothing else ends the wait early: a fetch on a worker of the global thread pool must be given
    // a stop that is requested before the application object goes, or a server that never answers
    // holds the process's exit (Qt delivers no event, not even a time-out's, once that destructor
    // runs). With a cache folder the manager keeps and consults its answers there.
    struct Request {
        QUrl url;
        HttpGetLimits limits;
    };
    static void fetchAll(const std::vector<Request>& requests,
                         const std::function<void(std::size_t index, HttpGetResult result)>& onEach,
                         std::stop_token stop = {}, const HttpCacheUse& cache = {});
    // One GET, waited for on the calling thread.
    [[nodiscard]] static HttpGetResult fetch(const QUrl& url, HttpGetLimits limits, std::stop_token stop = {});

Q_SIGNALS:
    void finished(const ledra::HttpGetResult& result);

private:
    void finish(HttpGetResult result);
    void startRequest(const QUrl& url);
    void onReplyFinished();
    // Starts the request to the redirect's target when the answer is one and the target is allowed;
    // false otherwise (m_refusedRedirect set when refused).
    bool followRedirect(QNetworkReply& reply, int status);

    QNetworkAccessManager* m_network;
    HttpGetLimits m_limits;
    bool m_onlyFromCache = false;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    int m_redirects = 0;
    bool m_done = false;
    bool m_tooLarge = false;
    bool m_refusedRedirect = false;
    bool m_pastDeadline = false;
};

} // namespace ledra
