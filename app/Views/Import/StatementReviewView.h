#pragma once

#include "Services/Common/BackgroundTasks.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QDialog;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class PayeeRulesSheet;
class StatementReviewCard;
class StatementReviewViewModel;

// The "Statements to Read" screen: the pending statement lines of every account, live, one review
// card each, with the account filter, Accept All, the payee rules sheet, the statement import and
// auto-categorise sheets (raised through AppState), and the way into the PDF statement workbench
// when the queue is empty. The queue follows its observation while the screen is shown; cards are
// built a page at a time as the list is scrolled, so a long statement does not build every card,
// and a page a few cards per turn of the event loop.
class StatementReviewView : public QWidget {
    Q_OBJECT

public:
    // Builds the PDF statement workbench for the account given (none: the user picks); the screen
    // presents the dialog and lowers its flag when it finishes.
    using PDFWorkbenchFactory =
        std::function<QDialog*(AppState& state, ledra::LedraVault& vault,
                               const std::optional<QString>& preselectedAccountId, QWidget* parent)>;

    static constexpr int kCardPageSize = 40;
    // The cards built in one turn of the event loop, about a screenful; the rest of a page follows
    // in the next turns, so that building a page never holds the window up.
    static constexpr int kCardsPerTurn = 6;

    // The executor is for tests; by default accept-all runs on the thread pool.
    StatementReviewView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr,
                        BackgroundTasks::Executor executor = {});
    ~StatementReviewView() override;

    [[nodiscard]] StatementReviewViewModel& viewModel() const { return *m_viewModel; }
    // Until one is set, "Import PDF Statement…" is disabled: there is nothing to open.
    void setPDFWorkbenchFactory(PDFWorkbenchFactory factory);

    [[nodiscard]] bool showingPayeeRules() const;
    [[nodiscard]] bool showingPDFWorkbench() const;
    // The cards built so far, in list order.
    [[nodiscard]] std::vector<StatementReviewCard*> cards() const;

    void openPayeeRules();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeToolBar();
    QWidget* makeHeader();
    QWidget* makeEmptyState();
    void fillAccountPicker();
    void syncCards();
    void scheduleSync();
    void updateAcceptAll();
    void loadMoreIfScrolledDown();
    void openPDFWorkbench(const std::optional<QString>& preselectedAccountId);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    StatementReviewViewModel* m_viewModel = nullptr;
    PDFWorkbenchFactory m_workbenchFactory;
    int m_cardLimit = kCardPageSize;
    // A later turn will build the cards this one left.
    bool m_syncScheduled = false;
    QTimer* m_syncTimer = nullptr;

    QToolBar* m_toolBar = nullptr;
    QAction* m_acceptAllAction = nullptr;
    QAction* m_acceptAllProgressAction = nullptr;
    QComboBox* m_accountPicker = nullptr;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_cardList = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_pdfButton = nullptr;
    QHash<QString, StatementReviewCard*> m_cards;
    QPointer<PayeeRulesSheet> m_payeeRulesSheet;
    QPointer<QDialog> m_pdfWorkbench;
};

} // namespace quillfen
