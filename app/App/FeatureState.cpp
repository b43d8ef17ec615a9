/*
 * Keeps a feature's observation tokens: start() cancels the old ones before observe() adds new
 * ones through keep(), and cancel() ends and drops them all.
 */
#include "App/FeatureState.h"

#include "App/AppState.h"

namespace quillfen {

FeatureState::FeatureState(AppState& state) : m_state(state) {}

FeatureState::~FeatureState() {
    cancel();
}

void FeatureState::start(ledra::LedraVault& vault) {
    cancel();
    observe(vault);
}

void FeatureState::cancel() {
    for (ledra::ObservationToken& token : m_observations)
        token.cancel();
    m_observations.clear();
}

void FeatureState::stop() {
    // Cancelled first, so that no late delivery refills the lists clear() empties.
    cancel();
    clear();
}

void FeatureState::keep(ledra::ObservationToken token) {
    m_observations.push_back(std::move(token));
}

void FeatureState::reportError(const QString& message) {
    m_state.setErrorMessage(message);
}

} // namespace quillfen
