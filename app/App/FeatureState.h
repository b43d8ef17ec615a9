#pragma once

#include "Persistence/ObservationToken.h"

#include <QObject>
#include <QString>

#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The live lists of one feature: observations of the open vault that only that feature's screens
// read (the import queue's pending counts, the expense snapshot), kept out of AppState so that it
// holds only what every screen shares. AppState owns each feature state, starts it when a vault is
// attached and stops it when the vault goes, all in one place; a screen reads it as
// `state.feature<ImportQueueState>()` and follows its own change signals.
//
// A feature joins with one class derived from this one, in `app/App/<Domain>/` - observe() starts
// its observations on the vault and hands each token to keep(), clear() empties its lists - and
// one line in AppState's constructor: `addFeatureState<MyFeatureState>();`.
class FeatureState : public QObject {
    Q_OBJECT

public:
    explicit FeatureState(AppState& state);
    ~FeatureState() override;

    // Replaces the observations with new ones on the vault. The lists keep their values until the
    // first deliveries replace them, so a restart on the same vault does not flicker.
    void start(ledra::LedraVault& vault);
    // Stops the observations: once it returns, nothing more is delivered.
    void cancel();
    // Stops the observations and empties the lists: nothing of the vault that goes stays on show.
    void stop();

protected:
    virtual void observe(ledra::LedraVault& vault) = 0;
    virtual void clear() = 0;
    void keep(ledra::ObservationToken token);
    // What an observation says when it fails: the main window's "Notice" alert shows it.
    void reportError(const QString& message);
    [[nodiscard]] AppState& appState() const { return m_state; }

private:
    AppState& m_state;
    std::vector<ledra::ObservationToken> m_observations;
};

} // namespace quillfen
