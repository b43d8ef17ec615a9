#pragma once

#include "Models/Import/ImportReviewItem.h"
#include "ViewModels/Import/StatementReviewViewModel.h"

#include <QFrame>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillfen {

class AppState;

// One pending statement line of the review queue: its date, account, number and split badge, the
// payee and category the user may correct, the amount, and the three decisions (match and clear,
// add as new, exclude), with the register entry it matches when there is one. The decisions go
// through the queue's view model; once one went through, the card takes no more clicks and waits
// for the queue's next delivery to take it away.
class StatementReviewCard : public QFrame {
    Q_OBJECT

public:
    StatementReviewCard(AppState& state, StatementReviewViewModel& viewModel, ledra::ImportReviewItem review,
                        QWidget* parent = nullptr);

    [[nodiscard]] const ledra::ImportReviewItem& review() const { return m_review; }
    // A new delivery of the same item: what is shown follows it, while a payee or category the
    // user has changed stays as the user left it.
    void setReview(const ledra::ImportReviewItem& review);
    [[nodiscard]] ReviewCardEdits edits() const;
    [[nodiscard]] bool isDecided() const { return m_decided; }

    // "High Confidence" from a score of 0.9 up, else "Possible Match".
    [[nodiscard]] static QString confidenceText(double matchConfidence);

    // The card's own actions, as its buttons and fields call them.
    void saveEdits();
    void matchAndClear();
    void addNew();
    void exclude();

private:
    void build();
    void showReview();
    void fillCategoryPicker();
    void updateDownloadedAs();
    void finishDecision(bool decided);

    AppState& m_state;
    StatementReviewViewModel& m_viewModel;
    ledra::ImportReviewItem m_review;
    std::optional<QString> m_selectedCategoryId;
    bool m_decided = false;

    QLabel* m_date = nullptr;
    QLabel* m_account = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_splitBadge = nullptr;
    QLineEdit* m_payee = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_downloadedAs = nullptr;
    QLabel* m_memo = nullptr;
    QLabel* m_amount = nullptr;
    QPushButton* m_matchButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QFrame* m_matchLine = nullptr;
    QLabel* m_matchSummary = nullptr;
    QLabel* m_confidence = nullptr;
};

} // namespace quillfen
