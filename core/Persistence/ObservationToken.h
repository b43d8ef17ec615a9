#pragma once

#include <memory>

namespace ledra {

class ValueObservationBase;

// Keeps an observation alive. Move-only; cancelling it, or destroying it, stops the observation:
// once cancel() has returned on the observation's context thread, no value or error is delivered.
class ObservationToken {
public:
    ObservationToken() = default;
    explicit ObservationToken(std::shared_ptr<ValueObservationBase> observation);
    ObservationToken(ObservationToken&& other) noexcept;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;
    ~ObservationToken();

    void cancel();
    // True until cancel(), destruction, or the destruction of the observation's context object.
    [[nodiscard]] bool isActive() const;

private:
    std::shared_ptr<ValueObservationBase> m_observation;
};

} // namespace ledra
