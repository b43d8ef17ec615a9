#pragma once

#include "App/FeatureState.h"
#include "Models/Tax/TaxHubModels.h"

#include <optional>

namespace quillfen {

// The tax hub's live snapshot: every year's summary, the forms, the stored schedules and the
// trends, rebuilt after each commit to the tax tables (and the property-cost records) of the
// open vault.
class TaxHubState : public FeatureState {
    Q_OBJECT
    Q_PROPERTY(std::optional<ledra::TaxHubSnapshot> taxHubSnapshot READ taxHubSnapshot NOTIFY taxHubSnapshotChanged)

public:
    using FeatureState::FeatureState;

    // None until the first delivery; screens show TaxHubSnapshot::empty() meanwhile.
    [[nodiscard]] const std::optional<ledra::TaxHubSnapshot>& taxHubSnapshot() const { return m_snapshot; }
    // The snapshot, or TaxHubSnapshot::empty() while there is none.
    [[nodiscard]] const ledra::TaxHubSnapshot& snapshotInUse() const;

Q_SIGNALS:
    void taxHubSnapshotChanged();

protected:
    void observe(ledra::LedraVault& vault) override;
    void clear() override;

private:
    void setSnapshot(const std::optional<ledra::TaxHubSnapshot>& snapshot);

    std::optional<ledra::TaxHubSnapshot> m_snapshot;
};

} // namespace quillfen
