#pragma once

#include "Models/Ledger/UnreadableRowCounts.h"
#include "Services/Common/BackgroundTasks.h"

#include <QObject>
#include <QString>

#include <memory>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Says, once per opened vault, how many of its rows every list leaves out because they cannot be
// read, so that a damaged row does not silently vanish from the register, search and exports. The
// rows are counted on a worker thread once each vault attached has delivered its balances (a read of
// every line, which would otherwise compete with the first screen's reads); a count for a vault that
// has since been replaced is dropped. The sentence goes to the state's notice, after
// any notice already waiting there.
class UnreadableRowsNotice final : public QObject {
public:
    UnreadableRowsNotice(AppState& state, BackgroundTasks::Executor executor = {}, QObject* parent = nullptr);
    ~UnreadableRowsNotice() override;

    // "2 transactions and 1 account in this vault could not be read ...", empty when nothing is left out.
    [[nodiscard]] static QString sentence(const ledra::UnreadableRowCounts& counts);

private:
    void vaultAboutToChange();
    void vaultChanged();
    void count(ledra::LedraVault& vault, int generation);

    AppState& m_state;
    BackgroundTasks::Executor m_executor;
    std::unique_ptr<BackgroundTasks> m_tasks;
    int m_generation = 0;
};

} // namespace quillfen
