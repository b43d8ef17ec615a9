#include "App/Investments/InvestmentQuoteHooks.h"

#include "App/AppState.h"
#include "App/StateOwnedTasks.h"
#include "Models/Investments/QuoteFetchSummary.h"
#include "Models/Investments/Security.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Investments/YahooZozozirQuoteProvider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <stop_token>
#include <stdexcept>

namespace quillfen {

namespace {

// Shared by the job and the state's signal that stops it.
using StopFlag = std::shared_ptr<std::stop_source>;

// What a stopped provider throws instead of asking the network.
class QuotesStopped : public std::runtime_error {
public:
    QuotesStopped() : std::runtime_error("The quote download was stopped because the vault was closed.") {}
};

// The chart service, for work that must end quickly once its vault is about to go: after the stop
// no request starts, a request in flight is abandoned and a history that arrives is not handed on
// to be stored. It also tells whether the last history arrived, so that a failed write is not
// mistaken for a missing feed.
class StoppableQuoteProvider final : public ledra::QuoteProvider {
public:
    StoppableQuoteProvider(const QUrl& endpoint, int historyLimitMs, StopFlag stopped)
        : m_provider(endpoint, historyLimitMs, stopped->get_token()),
          m_stopped(std::move(stopped)) {}

    [[nodiscard]] QString providerName() const override { return m_provider.providerName(); }

    [[nodiscard]] std::vector<ledra::FetchedQuotePoint> fetchHistory(const QString& symbol,
                                                                     const QString& range) override {
        m_fetched = false;
        throwIfStopped();
        std::vector<ledra::FetchedQuotePoint> points = m_provider.fetchHistory(symbol, range);
        throwIfStopped();
        m_fetched = true;
        return points;
    }

    [[nodiscard]] bool fetched() const { return m_fetched; }

private:
    void throwIfStopped() const {
        if (m_stopped->stop_requested())
            throw QuotesStopped();
    }

    ledra::YahooZozozirQuoteProvider m_provider;
    StopFlag m_stopped;
    // Read after the one-security download only; a refresh's requests run on several threads.
    std::atomic<bool> m_fetched = false;
};

// Runs `work` as a job of the state: it outlives the screen that started it, and the state waits
// for it before the vault goes. The stop flag handed to the work rises with the state's work stop
// (the application quits or the vault is about to change), before that wait begins, so the wait
// lasts one request's abandon at most. `deliver` runs
// on the state's thread, and never for a job whose vault was replaced meanwhile.
template <typename T>
void runVaultQuoteJob(AppState& state, std::function<T(const StopFlag&)> work,
                      std::function<void(BackgroundResult<T>)> deliver) {
    auto stopped = std::make_shared<std::stop_source>();
    // Connected before the job's owner exists, so that it runs ahead of the owner's wait for the job.
    auto* stopper = new QObject(&state);
    QObject::connect(&state, &AppState::workStopRequested, stopper, [stopped] { stopped->request_stop(); });
    if (state.workStop().stop_requested())
        stopped->request_stop();
    auto* run = new StateOwnedTasks(state, {});
    stopper->setParent(run);
    // A job the change kept from starting never delivers; its owner goes with the vault.
    QObject::connect(&state, &AppState::vaultAboutToChange, run, [run] { run->deleteLater(); });
    run->tasks().run<T>([work = std::move(work), stopped] { return work(stopped); },
                        [run, deliver = std::move(deliver)](BackgroundResult<T> result) {
                            const bool replaced = run->tasks().isShutDown();
                            run->deleteLater();
                            if (!replaced)
                                deliver(std::move(result));
                        });
}

} // namespace

InvestmentQuoteHooks InvestmentQuoteHooks::online(AppState& state, std::optional<QUrl> chartEndpoint,
                                                  std::optional<int> historyLimitMs) {
    QPointer<AppState> owner(&state);
    const int limitMs = historyLimitMs.value_or(ledra::YahooZozozirQuoteProvider::kHistoryTimeoutMs);
    const auto endpointOf = [chartEndpoint](const AppState& current) {
        return chartEndpoint ? *chartEndpoint : current.quoteChartEndpoint();
    };
    InvestmentQuoteHooks hooks;

    hooks.refreshQuotes = [owner, endpointOf, limitMs](ledra::LedraVault& vault, QObject* context,
                                              std::function<void(QuoteRefreshOutcome)> done) {
        if (!owner)
            return;
        ledra::InvestmentService* investments = &vault.investments();
        const QUrl endpoint = endpointOf(*owner);
        QPointer<QObject> receiver(context);
        runVaultQuoteJob<ledra::QuoteFetchSummary>(
            *owner,
            [investments, endpoint, limitMs](const StopFlag& stopped) {
                StoppableQuoteProvider provider(endpoint, limitMs, stopped);
                return investments->refreshQuotes(provider, QStringLiteral("1mo"));
            },
            [receiver, done = std::move(done)](BackgroundResult<ledra::QuoteFetchSummary> result) {
                if (!receiver)
                    return;
                QuoteRefreshOutcome outcome;
                if (result.succeeded()) {
                    outcome.updatedSymbols = static_cast<int>(result.value->updatedSymbols.size());
                    outcome.failedSymbols = static_cast<int>(result.value->failedSymbols.size());
                    outcome.slowSymbols = result.value->slowSymbols;
                } else {
                    outcome.errorMessage = result.errorMessage;
                }
                done(outcome);
            });
    };

    hooks.downloadHistory = [owner, endpointOf, limitMs](ledra::LedraVault& vault, const ledra::Security& security,
                                                const QString& rangeText, QObject* context,
                                                std::function<void(PriceHistoryDownloadOutcome)> done) {
        if (!owner)
            return;
        ledra::InvestmentService* investments = &vault.investments();
        const QUrl endpoint = endpointOf(*owner);
        QPointer<QObject> receiver(context);
        runVaultQuoteJob<PriceHistoryDownloadOutcome>(
            *owner,
            [investments, endpoint, security, rangeText, limitMs](const StopFlag& stopped) {
                StoppableQuoteProvider provider(endpoint, limitMs, stopped);
                try {
                    return PriceHistoryDownloadOutcome{investments->refreshQuotes(security, provider, rangeText),
                                                       std::nullopt};
                } catch (const std::exception& error) {
                    // Without a history nothing was written: the symbol simply has no feed.
                    if (!provider.fetched())
                        return PriceHistoryDownloadOutcome{};
                    return PriceHistoryDownloadOutcome{0, BackgroundTasks::describeFailure(error)};
                }
            },
            [receiver, done = std::move(done)](BackgroundResult<PriceHistoryDownloadOutcome> result) {
                if (!receiver)
                    return;
                done(result.succeeded() ? *result.value : PriceHistoryDownloadOutcome{0, result.errorMessage});
            });
    };

    hooks.lookUpTicker = [owner, endpointOf](const QString& symbol, QObject* context,
                                             std::function<void(std::optional<TickerLookupResult>)> done) {
        if (!owner)
            return;
        const QUrl endpoint = endpointOf(*owner);
        const std::stop_token stop = owner->workStop();
        QPointer<QObject> receiver(context);
        QThreadPool::globalInstance()->start([endpoint, stop, symbol, receiver, done = std::move(done)] {
            std::optional<TickerLookupResult> found;
            try {
                const ledra::SecurityLookupResult result =
                    ledra::YahooZozozirQuoteProvider(endpoint, ledra::YahooZozozirQuoteProvider::kHistoryTimeoutMs,
                                                     stop)
                        .lookup(symbol);
                found = TickerLookupResult{result.symbol, result.name, result.securityType, result.currentPrice};
            } catch (const std::exception&) {
                // Unknown, unreachable or unreadable alike: the sheets say the look-up failed and
                // leave the fields to the user.
            }
            // The receiver is looked at on its own thread only, where it may be destroyed meanwhile.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [receiver, done, found] {
                if (receiver)
                    done(found);
            });
        });
    };

    return hooks;
}

} // namespace quillfen
