/*
 * Provides two price history sources behind one interface: one answers every fetch with a fixed
 * sentence, the other runs the quote provider on the global thread pool. Both answer through an
 * event loop and not from inside fetchHistory, so a caller can finish its own set-up first. A
 * provider fetch goes from the caller's thread to a pool thread and comes back as a call posted to
 * the application object, which looks at the context before it runs done.
 */
#include "Services/Planners/HistoricalQuoteSource.h"

#include "Services/Investments/YahooZozozirQuoteProvider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <exception>

namespace quillfen {

namespace {

class UnavailableQuoteSource final : public HistoricalQuoteSource {
public:
    void fetchHistory(const QString&, const QString&, QObject* context, std::function<void(Outcome)> done) override {
        // Answered later, as a real fetch would be, and not at all once the context is gone.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(QStringLiteral("Downloading price history is not available in this version yet."));
        });
    }
};

class ProviderQuoteSource final : public HistoricalQuoteSource {
public:
    ProviderQuoteSource(QUrl endpoint, std::stop_token stop) : m_endpoint(std::move(endpoint)), m_stop(std::move(stop)) {}

    void fetchHistory(const QString& symbol, const QString& range, QObject* context,
                      std::function<void(Outcome)> done) override {
        // The worker only carries this pointer along; testing it is left to the posted call.
        QPointer<QObject> guard(context);
        // The worker gets its own copies of the endpoint and the stop token and does not reach
        // through this, so the source may be destroyed while a fetch is still running.
        QThreadPool::globalInstance()->start([endpoint = m_endpoint, stop = m_stop, symbol, range, guard,
                                              done = std::move(done)] {
            Outcome outcome;
            // An exception that escaped a pool task would end the program, so failures are turned
            // into the outcome's sentence here. The provider is built inside the block so that
            // errors from its construction are covered too.
            try {
                ledra::YahooZozozirQuoteProvider provider(endpoint, ledra::YahooZozozirQuoteProvider::kHistoryTimeoutMs,
                                                          stop);
                std::vector<ledra::FetchedQuotePoint> points = provider.fetchHistory(symbol, range);
                // Points marked with a refusal are left out; when that removes all of them, the
                // outcome is an empty list and not a failure sentence.
                std::erase_if(points, [](const ledra::FetchedQuotePoint& point) {
                    return point.refusal != ledra::FetchedQuotePoint::Refusal::none;
                });
                outcome = std::move(points);
            } catch (const ledra::YahooZozozirQuoteProvider::ServiceError& error) {
                outcome = error.message();
            } catch (const std::exception& error) {
                outcome = QString::fromStdString(error.what());
            }
            // Posted to the application's thread and delivered there only while the context lives:
            // the context may be destroyed meanwhile, so it is looked at on its own thread alone.
            QMetaObject::invokeMethod(QCoreApplication::instance(),
                                      [guard, done, outcome = std::move(outcome)]() mutable {
                                          if (guard)
                                              done(std::move(outcome));
                                      });
        });
    }

private:
    QUrl m_endpoint;
    std::stop_token m_stop;
};

} // namespace

// The token is passed to the provider of every fetch from this source, so one stop request reaches
// them all. A default token can never be stopped.
std::shared_ptr<HistoricalQuoteSource> makeProviderQuoteSource(const QUrl& chartEndpoint, std::stop_token stop) {
    return std::make_shared<ProviderQuoteSource>(chartEndpoint, std::move(stop));
}

std::shared_ptr<HistoricalQuoteSource> makeUnavailableQuoteSource() {
    return std::make_shared<UnavailableQuoteSource>();
}

} // namespace quillfen
