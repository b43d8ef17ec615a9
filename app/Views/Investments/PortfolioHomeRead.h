#pragma once

#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Investments/WatchlistWithEntries.h"
#include "Models/Values/LocalDate.h"
#include "Services/Common/BackgroundTasks.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The home dashboard's read of the portfolio's figures, shared by the portfolio modules it builds.
// The dashboard builds its modules again whenever its own figures change (the balances' first
// arrival among them); a module built again while nothing has been written to the vault since the
// last read began takes that read's figures, or waits for the read still running, rather than
// reading the whole portfolio again. The read runs off the GUI thread and is dropped when the vault
// is replaced.
class PortfolioHomeRead final : public QObject {
public:
    struct Figures {
        ledra::PortfolioSnapshot snapshot;
        std::vector<ledra::WatchlistWithEntries> watchlists;
    };
    using Delivery = std::function<void(const BackgroundResult<Figures>&)>;

    explicit PortfolioHomeRead(AppState& state, QObject* parent = nullptr, BackgroundTasks::Executor executor = {});

    // The read kept with `dashboard`, made with it on first use.
    static PortfolioHomeRead& of(QObject& dashboard, AppState& state);

    // Hands `deliver`, on this thread and never before this call returns, figures that include every
    // write made before the call; nothing once `receiver` is gone or the vault has been replaced.
    void request(QObject& receiver, Delivery deliver);
    // How many times the vault has been read for the figures.
    [[nodiscard]] int readCount() const { return m_reads; }

private:
    AppState& m_state;
    BackgroundTasks m_tasks;
    bool m_vaultGone = false;
    bool m_running = false;
    int m_reads = 0;
    // What the last read began at, and the figures of the last read that succeeded.
    ledra::LedraVault* m_vault = nullptr;
    std::uint64_t m_commits = 0;
    ledra::LocalDate m_day;
    std::optional<Figures> m_figures;
    std::vector<std::pair<QPointer<QObject>, Delivery>> m_waiting;
};

} // namespace quillfen
