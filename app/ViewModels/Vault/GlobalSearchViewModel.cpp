/*
 * Runs the vault search behind the search sheet and turns a chosen hit into navigation. setQuery
 * stores the text, takes a new generation number and starts a background task, whose result comes
 * back through showResult. content derives what to show from the query, the hits, the busy flag
 * and the error, while navigate changes AppState and then asks for the sheet to close.
 */
#include "ViewModels/Vault/GlobalSearchViewModel.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Persistence/LedraVault.h"
#include "Services/Vault/MaintenanceService.h"

namespace quillfen {

namespace {

// The blank test of the prompt: only spaces and tabs, as typed text rarely holds anything else.
bool isBlankForPrompt(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

} // namespace

GlobalSearchViewModel::GlobalSearchViewModel(AppState& state, ledra::LedraVault& vault,
                                             BackgroundTasks::Executor executor, QObject* parent)
    : QObject(parent), m_state(state), m_maintenance(vault.maintenance()), m_tasks(*this, std::move(executor)) {
    // m_maintenance refers to a service of the current vault, so the tasks are shut down before
    // AppState changes vaults.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_tasks.shutdown(); });
}

void GlobalSearchViewModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();

    // Typing "re" and then "rent" gives generations 1 and 2. If the search for "re" ends last, its
    // 1 no longer equals m_generation and showResult drops it.
    const std::uint64_t generation = ++m_generation;
    // The service finds nothing for blank text (trimmed of white space and line breaks) without
    // reading; answering here also overtakes any search still running for earlier text.
    if (query.trimmed().isEmpty()) {
        showResult(generation, {std::vector<ledra::GlobalSearchHit>{}, {}});
        return;
    }
    setSearching(true);
    // The work captures the service and its own copy of the text, not this object, because m_query
    // may change while the search runs.
    m_tasks.run<std::vector<ledra::GlobalSearchHit>>(
        [&maintenance = m_maintenance, query] { return maintenance.globalSearch(query, kHitLimit); },
        [this, generation](BackgroundResult<std::vector<ledra::GlobalSearchHit>> result) {
            showResult(generation, std::move(result));
        });
}

void GlobalSearchViewModel::showResult(std::uint64_t generation,
                                       BackgroundResult<std::vector<ledra::GlobalSearchHit>> result) {
    if (generation != m_generation)
        return;
    // Comes after the generation test, so an overtaken search cannot clear the busy flag while its
    // successor is still running.
    setSearching(false);
    std::optional<QString> error;
    std::vector<ledra::GlobalSearchHit> hits;
    if (result.succeeded())
        hits = std::move(*result.value);
    else
        error = result.errorMessage;
    // Hits and error share one signal, so both must be unchanged before it can be skipped. A
    // failure leaves the local hits empty, which removes the earlier ones from view.
    if (hits == m_hits && error == m_searchError)
        return;
    m_hits = std::move(hits);
    m_searchError = std::move(error);
    Q_EMIT hitsChanged();
}

void GlobalSearchViewModel::setSearching(bool searching) {
    if (searching == m_isSearching)
        return;
    m_isSearching = searching;
    Q_EMIT isSearchingChanged();
}

GlobalSearchViewModel::Content GlobalSearchViewModel::content() const {
    // This test is narrower than the one in setQuery: a query of a single line break is not blank
    // here, yet it is answered with no hits there, so it shows noMatches instead of the prompt.
    if (isBlankForPrompt(m_query))
        return Content::prompt;
    // Tested before the busy flag, so the previous text's hits stay on view while the next search
    // runs.
    if (!m_hits.empty())
        return Content::hits;
    // Must precede the error test, since setQuery leaves the last error in place until the new
    // result arrives.
    if (m_isSearching)
        return Content::searching;
    if (m_searchError)
        return Content::failed;
    return Content::noMatches;
}

void GlobalSearchViewModel::navigate(const ledra::GlobalSearchHit& hit) {
    if (m_navigated)
        return;
    // Stays set even when the hit has no account or attachment and the sheet merely closes.
    m_navigated = true;
    switch (hit.kind) {
    case ledra::GlobalSearchResultKind::transaction:
        // The register opens at the account with the line selected.
        if (hit.targetAccountId) {
            // The id "tx_42" is passed on as "42", and one without the prefix goes unchanged. It
            // is set before the selection, so it is already in AppState when the selection
            // changes.
            m_state.setRevealedTransactionId(hit.id.startsWith(QStringLiteral("tx_")) ? hit.id.mid(3) : hit.id);
            m_state.setSelection(SidebarDestination::account(*hit.targetAccountId));
        }
        break;
    case ledra::GlobalSearchResultKind::account:
        if (hit.targetAccountId)
            m_state.setSelection(SidebarDestination::account(*hit.targetAccountId));
        break;
    case ledra::GlobalSearchResultKind::recurringBill:
        m_state.setSelection(SidebarDestination(SidebarDestination::Kind::billsAndDeposits));
        break;
    case ledra::GlobalSearchResultKind::security:
        m_state.setSelection(SidebarDestination(SidebarDestination::Kind::investments));
        break;
    case ledra::GlobalSearchResultKind::attachment:
        // A missing file is said in AppState's notice, which outlives the sheet.
        if (hit.attachment)
            m_state.openAttachmentInPreview(*hit.attachment);
        break;
    }
    Q_EMIT dismissRequested();
}

} // namespace quillfen
