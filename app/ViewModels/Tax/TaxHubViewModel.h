#pragma once

#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxFormType.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxTableUpdatePackage.h"
#include "Models/Values/LocalDate.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class TaxHubState;

// The tax hub's sections, in picker order; the raw text is the tab's title.
enum class TaxHubTab { overview, formsVault, optimizer };
[[nodiscard]] QString rawText(TaxHubTab tab);
[[nodiscard]] std::optional<TaxHubTab> taxHubTab(const QString& rawText);

// The tax hub screen's own state (tab, chosen year, form-type filter) and what it derives from the
// live snapshot: the year in force, its summary and the forms the table lists. The answers of the
// hub's sheets come back here; each toast claims only what was stored.
class TaxHubViewModel : public QObject {
    Q_OBJECT

public:
    using TodayProvider = std::function<ledra::LocalDate()>;

    TaxHubViewModel(AppState& state, ledra::LedraVault& vault, TodayProvider today = &ledra::LocalDate::today,
                    QObject* parent = nullptr);

    [[nodiscard]] AppState& appState() const { return m_state; }
    [[nodiscard]] ledra::LedraVault& vault() const { return m_vault; }

    // The snapshot, or the empty one before the first delivery.
    [[nodiscard]] const ledra::TaxHubSnapshot& snapshot() const;

    [[nodiscard]] TaxHubTab selectedTab() const { return m_tab; }
    void setSelectedTab(TaxHubTab tab);
    // None is "All Years".
    [[nodiscard]] std::optional<std::int64_t> selectedYear() const { return m_year; }
    void setSelectedYear(std::optional<std::int64_t> year);
    [[nodiscard]] std::optional<ledra::TaxFormType> formTypeFilter() const { return m_filter; }
    void setFormTypeFilter(std::optional<ledra::TaxFormType> filter);

    // The chosen year; else the newest year with data; else the year of the filing season (the
    // year before until April 15), or the newest year before it with a table of its own (built in
    // or stored) when it has none, so the year shown is the year of the table in use.
    [[nodiscard]] std::int64_t effectiveSingleYear() const;
    // The year a new form is proposed for: the chosen year, else the filing season's.
    [[nodiscard]] std::int64_t newFormYear() const;
    // The year the all-years banner offers beside the one in force: the filing season's, or,
    // when that is the year in force, the other of this year and the year before.
    [[nodiscard]] std::int64_t otherYear() const;
    // The snapshot's summary of the year in force, or a default one computed for it.
    [[nodiscard]] ledra::TaxYearComputedSummary activeSummary() const;
    // The snapshot's summary of the year, or a default one computed for it.
    [[nodiscard]] ledra::TaxYearComputedSummary summaryFor(std::int64_t year) const;
    // The snapshot's forms of the chosen year and type, in snapshot order.
    [[nodiscard]] std::vector<ledra::TaxFormRecord> filteredForms() const;

    // Answers of the hub's sheets and of the optimizer.
    void workbenchImported(const std::vector<std::int64_t>& years);
    void newFormSaved(const ledra::TaxFormRecord& form);
    void formUpdated(const ledra::TaxFormRecord& form);
    void bracketScheduleSaved(const QString& message);
    void taxPackageInstalled(const ledra::TaxPackageImportResult& result);
    // Deletes through the tax service; a failure shows in "Notice" instead of the toast. True
    // when the form is gone.
    bool deleteForm(const ledra::TaxFormRecord& form);
    // Opens the form's archived document, or says it cannot be found.
    void openArchivedDocument(const QString& attachmentId);

Q_SIGNALS:
    // The snapshot or the hub's own state changed: every region redraws.
    void changed();

private:
    AppState& m_state;
    ledra::LedraVault& m_vault;
    TaxHubState& m_taxState;
    TodayProvider m_today;
    TaxHubTab m_tab = TaxHubTab::overview;
    std::optional<std::int64_t> m_year;
    std::optional<ledra::TaxFormType> m_filter;
};

} // namespace quillfen
