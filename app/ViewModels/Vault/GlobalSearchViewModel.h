#pragma once

#include "Models/Vault/GlobalSearchHit.h"
#include "Services/Common/BackgroundTasks.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
class MaintenanceService;
} // namespace ledra

namespace quillfen {

class AppState;

// The search mode of the global search sheet: every change of the query searches the vault for at
// most 40 hits, off the GUI thread; choosing a hit takes the main window to where it belongs.
// Each search carries a generation number and only the newest one's result is shown, so hits for
// text the user has already typed past never replace those of the current text.
class GlobalSearchViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(std::vector<ledra::GlobalSearchHit> hits READ hits NOTIFY hitsChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(std::optional<QString> searchError READ searchError NOTIFY hitsChanged)

public:
    static constexpr int kHitLimit = 40;

    // What the area under the search bar shows.
    enum class Content {
        // The query is blank: the invitation to search.
        prompt,
        // The first result for this text is still on its way.
        searching,
        noMatches,
        // The search failed; searchError says why.
        failed,
        hits,
    };

    GlobalSearchViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor = {},
                          QObject* parent = nullptr);

    [[nodiscard]] const QString& query() const { return m_query; }
    // Searches for the text as typed; text that is blank once trimmed finds nothing without a read.
    void setQuery(const QString& query);
    // The clear button shows for any text, spaces included.
    [[nodiscard]] bool showsClearButton() const { return !m_query.isEmpty(); }

    [[nodiscard]] const std::vector<ledra::GlobalSearchHit>& hits() const { return m_hits; }
    [[nodiscard]] bool isSearching() const { return m_isSearching; }
    [[nodiscard]] const std::optional<QString>& searchError() const { return m_searchError; }
    [[nodiscard]] Content content() const;

    // Goes where the hit belongs (its account, the bills, the investments) or opens its document,
    // then asks for the sheet to close. Only the first choice counts: the sheet is on its way out.
    void navigate(const ledra::GlobalSearchHit& hit);

Q_SIGNALS:
    void queryChanged();
    void hitsChanged();
    void isSearchingChanged();
    void dismissRequested();

private:
    void setSearching(bool searching);
    void showResult(std::uint64_t generation, BackgroundResult<std::vector<ledra::GlobalSearchHit>> result);

    AppState& m_state;
    ledra::MaintenanceService& m_maintenance;
    QString m_query;
    std::vector<ledra::GlobalSearchHit> m_hits;
    std::optional<QString> m_searchError;
    bool m_isSearching = false;
    bool m_navigated = false;
    std::uint64_t m_generation = 0;
    // Last, so it is the first to go: running work ends before anything else of this object does.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
