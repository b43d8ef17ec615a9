#pragma once

#include "Models/Import/ImportReviewItem.h"
#include "Persistence/ObservationToken.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Import/AcceptAllPendingResult.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// One entry of the queue's account picker: "All Accounts (12)" selects none.
struct ReviewAccountChoice {
    QString label;
    std::optional<QString> accountId;

    bool operator==(const ReviewAccountChoice&) const = default;
};

void PrintTo(const ReviewAccountChoice& choice, std::ostream* out);

// What a review card holds for its item: the payee as typed and the chosen category.
struct ReviewCardEdits {
    QString payee;
    std::optional<QString> categoryId;

    bool operator==(const ReviewCardEdits&) const = default;
};

// The "Statements to Read" queue: the first pending items of the filter's account (of every account
// without a filter), as many as the screen shows, as the observation delivers them; accept-all on a
// worker with its progress flag, and the decisions of the cards. However long the queue, only those
// items are read and held: the counts come from AppState. Every failure is shown through AppState's
// errorMessage.
//
// A queue item is posted at most once. A card's decision that went through is remembered, and a
// second click on the same item (before the observation has taken its card away) does nothing; the
// import service itself refuses to decide or edit an item that is no longer pending, which covers
// a card racing an accept-all. Match and Add store the card's edits first and stop when that
// fails, so an item is never posted with a payee or category other than the one on screen.
class StatementReviewViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> filterAccountId READ filterAccountId WRITE setFilterAccountId NOTIFY
                   filterAccountIdChanged)
    Q_PROPERTY(bool isAcceptingAll READ isAcceptingAll NOTIFY isAcceptingAllChanged)

public:
    // Without an executor, accept-all goes to Qt's global thread pool.
    StatementReviewViewModel(AppState& state, ledra::LedraVault& vault, BackgroundTasks::Executor executor = {},
                             QObject* parent = nullptr);
    ~StatementReviewViewModel() override;

    [[nodiscard]] AppState& appState() const { return m_state; }

    // (Re)starts the observation of the filter's first pending items; a change of the filter or of
    // the limit restarts it while it runs.
    void startObservation();
    // The list keeps what was last delivered.
    void stopObservation();
    [[nodiscard]] bool isObserving() const { return m_observation.isActive(); }

    // Exactly as last delivered: newest first, then by id.
    [[nodiscard]] const std::vector<ledra::ImportReviewItem>& reviewItems() const { return m_reviewItems; }
    // The delivered items of the filter's account, in the same order; all of them without a filter.
    [[nodiscard]] std::vector<ledra::ImportReviewItem> filteredItems() const;
    // How many items are delivered at most: the screen raises it as it shows more cards.
    [[nodiscard]] int itemLimit() const { return m_itemLimit; }
    void setItemLimit(int limit);
    static constexpr int kDefaultItemLimit = 40;
    // The pending items of the filter's account (of every account), from AppState's counts.
    [[nodiscard]] qint64 pendingCount() const;

    [[nodiscard]] const std::optional<QString>& filterAccountId() const { return m_filterAccountId; }
    void setFilterAccountId(std::optional<QString> accountId);
    // "All Accounts (N)" counting every pending item, then each listed account with pending
    // items, as "Name (count)" from AppState's counts.
    [[nodiscard]] std::vector<ReviewAccountChoice> accountChoices() const;

    [[nodiscard]] bool isAcceptingAll() const { return m_isAcceptingAll; }
    [[nodiscard]] bool canAcceptAll() const;
    // Accepts the filter's items (every account's without a filter) on a worker. The toast and any
    // error reach AppState even when this screen has gone by then.
    void acceptAll();
    // "Posted 3 new & matched 1 existing transaction".
    [[nodiscard]] static QString acceptAllToast(const ledra::AcceptAllPendingResult& result);

    // The toolbar and the empty state: the sheets AppState presents, and the PDF workbench, which
    // the screen presents for the account of the filter.
    void requestAutoCategorize();
    void requestImportStatement();
    void requestPDFWorkbench();

    // The card decisions; each answers whether the item was decided (or, for saveEdits, stored).
    // A call for an item already decided here does nothing and answers false.
    bool saveEdits(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits);
    bool matchAndClear(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits);
    bool addNew(const ledra::ImportReviewItem& review, const ReviewCardEdits& edits);
    bool exclude(const ledra::ImportReviewItem& review);
    [[nodiscard]] bool isDecided(const QString& itemId) const { return m_decidedIds.contains(itemId); }

Q_SIGNALS:
    void reviewItemsChanged();
    void filterAccountIdChanged();
    void accountChoicesChanged();
    void isAcceptingAllChanged();
    void pdfWorkbenchRequested(const std::optional<QString>& preselectedAccountId);

private:
    void setReviewItems(const std::vector<ledra::ImportReviewItem>& items);
    void setAcceptingAll(bool accepting);
    // Runs one service call, showing its failure; false when it threw.
    template <typename Call> bool attempt(Call&& call);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::ObservationToken m_observation;
    std::vector<ledra::ImportReviewItem> m_reviewItems;
    std::optional<QString> m_filterAccountId;
    int m_itemLimit = kDefaultItemLimit;
    bool m_isAcceptingAll = false;
    QSet<QString> m_decidedIds;
    // Set when the vault is about to go: an accept-all result that arrives later answers a vault
    // that is no longer open and is dropped.
    std::shared_ptr<bool> m_vaultGone = std::make_shared<bool>(false);
    // Runs each accept-all. The run belongs to the state, not to this screen: leaving the screen
    // neither waits for the write nor drops it, and only a change of vault waits for it.
    BackgroundTasks::Executor m_executor;
};

} // namespace quillfen
