/*
 * Stops an observation when the token holding it is cancelled, destroyed or assigned over; moving
 * the token passes that duty on.
 */
#include "Persistence/ObservationToken.h"

#include "Persistence/ValueObservation.h"

namespace ledra {

ObservationToken::ObservationToken(std::shared_ptr<ValueObservationBase> observation)
    : m_observation(std::move(observation)) {}

ObservationToken::ObservationToken(ObservationToken&& other) noexcept = default;

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept {
    if (this != &other) {
        cancel();
        m_observation = std::move(other.m_observation);
    }
    return *this;
}

ObservationToken::~ObservationToken() { cancel(); }

void ObservationToken::cancel() {
    // The member is emptied before the call, so a second cancel(), or the destructor after it,
    // finds null and does nothing.
    if (auto observation = std::exchange(m_observation, nullptr))
        observation->cancel();
}

bool ObservationToken::isActive() const { return m_observation && !m_observation->isCancelled(); }

} // namespace ledra
