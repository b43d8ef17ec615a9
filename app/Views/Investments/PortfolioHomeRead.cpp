/*
 * Serves the portfolio figures to several receivers with as few vault reads as possible. request()
 * compares the vault, its commit count and the day with those of the last read: a match joins the
 * running read or gets the kept figures, and a mismatch starts a new read. Results return through
 * a callback that serves the receivers bound to that read and, if it is the latest, those that
 * joined later. Once the vault is about to change, the waiting list and figures are dropped and
 * requests do nothing.
 */
#include "Views/Investments/PortfolioHomeRead.h"

#include "App/AppState.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"

namespace quillfen {

namespace {

const QString kObjectName = QStringLiteral("portfolioHomeRead");

} // namespace

PortfolioHomeRead::PortfolioHomeRead(AppState& state, QObject* parent, BackgroundTasks::Executor executor)
    : QObject(parent), m_state(state), m_tasks(*this, std::move(executor)) {
    setObjectName(kObjectName);
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        m_vaultGone = true;
        m_tasks.shutdown();
        m_figures.reset();
        m_waiting.clear();
    });
}

PortfolioHomeRead& PortfolioHomeRead::of(QObject& dashboard, AppState& state) {
    // The class has no Q_OBJECT macro, so qobject_cast cannot be used on it; dynamic_cast does the
    // type check, and the object name confirms the match.
    for (QObject* child : dashboard.children())
        if (auto* read = dynamic_cast<PortfolioHomeRead*>(child); read && child->objectName() == kObjectName)
            return *read;
    return *new PortfolioHomeRead(state, &dashboard);
}

void PortfolioHomeRead::request(QObject& receiver, Delivery deliver) {
    ledra::LedraVault* vault = m_state.vault();
    if (!vault || m_vaultGone)
        return;
    const std::uint64_t commits = vault->dbWriter().commitCount();
    const ledra::LocalDate today = ledra::LocalDate::today();
    // Figures read at commit count 7 serve later requests on the same day until a write raises the
    // count to 8. A new day also makes them stale, since the snapshot is computed for a given day.
    const bool current = vault == m_vault && commits == m_commits && today == m_day;
    if (current && m_running) {
        m_waiting.emplace_back(&receiver, std::move(deliver));
        return;
    }
    if (current && m_figures) {
        BackgroundResult<Figures> kept{*m_figures, {}};
        QMetaObject::invokeMethod(
            &receiver, [deliver = std::move(deliver), kept = std::move(kept)] { deliver(kept); },
            Qt::QueuedConnection);
        return;
    }
    // A read of figures older than this request may still be running: its result goes to those who
    // asked for it, and this one to the modules that ask from now on.
    m_waiting.emplace_back(&receiver, std::move(deliver));
    m_vault = vault;
    m_commits = commits;
    m_day = today;
    m_figures.reset();
    m_running = true;
    ++m_reads;
    // Moving the list out binds these receivers to this read. Requests that join while it runs
    // collect in the emptied m_waiting, and the callback picks them up.
    auto waiting = std::exchange(m_waiting, {});
    m_tasks.run<Figures>(
        [vault, today] {
            Figures figures;
            figures.snapshot = vault->investments().fetchPortfolioSnapshot(std::nullopt, today);
            // A failure here costs only the watchlists. The snapshot is fetched outside the try,
            // so its failure ends the whole read.
            try {
                figures.watchlists = vault->investments().fetchWatchlistsWithEntries();
            } catch (const std::exception&) {
            }
            return figures;
        },
        [this, waiting = std::move(waiting), commits, today](BackgroundResult<Figures> result) mutable {
            // The figures are this request's, and the last read's only if no later read began.
            const bool latest = commits == m_commits && today == m_day && m_running;
            if (latest) {
                m_running = false;
                if (result.value)
                    m_figures = result.value;
                for (auto& [receiver, deliver] : m_waiting)
                    waiting.emplace_back(std::move(receiver), std::move(deliver));
                m_waiting.clear();
            }
            for (auto& [receiver, deliver] : waiting)
                if (receiver)
                    deliver(result);
        });
}

} // namespace quillfen
