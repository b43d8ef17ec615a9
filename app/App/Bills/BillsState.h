#pragma once

#include "App/FeatureState.h"
#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Values/LocalDate.h"

#include <vector>

namespace quillfen {

// The bills' live list: the pending occurrences of the next 30 days, for the home dashboard and the
// sidebar. When a vault becomes current it first enters the bills that automatic entry says are due.
class BillsState : public FeatureState {
    Q_OBJECT
    Q_PROPERTY(std::vector<ledra::ScheduledOccurrence> upcomingOccurrences READ upcomingOccurrences NOTIFY
                   upcomingOccurrencesChanged)

public:
    static constexpr int kUpcomingDays = 30;

    using FeatureState::FeatureState;

    [[nodiscard]] const std::vector<ledra::ScheduledOccurrence>& upcomingOccurrences() const {
        return m_upcomingOccurrences;
    }

    // Enters the due occurrences of automatic-entry series as of `today` and says how many in the
    // toast ("Auto-entered 2 scheduled bills"; nothing when none was due). A failure is shown in the
    // Notice; the entries made before it stay. A read-only vault is left as it is.
    void enterDueBills(ledra::LedraVault& vault, const ledra::LocalDate& today);

Q_SIGNALS:
    void upcomingOccurrencesChanged();

protected:
    void observe(ledra::LedraVault& vault) override;
    void clear() override;

private:
    void setUpcomingOccurrences(const std::vector<ledra::ScheduledOccurrence>& occurrences);

    std::vector<ledra::ScheduledOccurrence> m_upcomingOccurrences;
};

} // namespace quillfen
