#include "Views/Import/StatementReviewCard.h"

#include "App/AppState.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr double kHighConfidence = 0.9;

void scaleFont(QWidget* widget, qreal factor, QFont::Weight weight = QFont::Normal) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    widget->setFont(font);
}

QLabel* caption(const QString& objectName, qreal factor = 0.85, QFont::Weight weight = QFont::Normal) {
    QLabel* label = makePlainLabel(QString(), objectName);
    scaleFont(label, factor, weight);
    return label;
}

QLabel* secondaryCaption(const QString& objectName, qreal factor = 0.85) {
    QLabel* label = caption(objectName, factor);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

StatementReviewCard::StatementReviewCard(AppState& state, StatementReviewViewModel& viewModel,
                                         ledra::ImportReviewItem review, QWidget* parent)
    : QFrame(parent), m_state(state), m_viewModel(viewModel), m_review(std::move(review)) {
    setObjectName(QStringLiteral("reviewCard"));
    build();
    // The fields start from what the item holds now; later deliveries leave them to the user.
    m_payee->setText(m_review.item.cleanedPayee);
    m_selectedCategoryId = m_review.item.suggestedCategoryId;
    showReview();
    connect(&m_state, &AppState::categoriesChanged, this, &StatementReviewCard::fillCategoryPicker);
}

void StatementReviewCard::build() {
    setStyleSheet(QStringLiteral("QFrame#reviewCard { background: palette(base); border: 1px solid "
                                 "rgba(128, 128, 128, 0.35); border-radius: 11px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* mainRow = new QHBoxLayout;
    mainRow->setSpacing(14);
    layout->addLayout(mainRow);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    mainRow->addLayout(left);
    mainRow->addStretch();

    // The facts and the fields wrap onto further rows where the card is narrow, so that the amount
    // and the decisions keep their place at the right, inside the card.
    auto* factsRow = new QWidget(this);
    auto* facts = new FlowLayout(factsRow, 8, 4);
    m_date = makePlainLabel(QString(), QStringLiteral("dateLabel"));
    scaleFont(m_date, 1.0, QFont::DemiBold);
    m_account = caption(QStringLiteral("accountBadge"));
    m_account->setWordWrap(true);
    m_account->setStyleSheet(QStringLiteral("background: rgba(128, 128, 128, 0.18); border-radius: 8px; "
                                            "padding: 2px 7px;"));
    m_number = secondaryCaption(QStringLiteral("numberLabel"));
    m_splitBadge = caption(QStringLiteral("splitBadge"), 0.75, QFont::Medium);
    m_splitBadge->setStyleSheet(QStringLiteral("color: #8e44ad; background: rgba(142, 68, 173, 0.14); "
                                               "border-radius: 7px; padding: 2px 6px;"));
    for (QWidget* widget : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_account),
                            static_cast<QWidget*>(m_number), static_cast<QWidget*>(m_splitBadge)})
        facts->addWidget(widget);
    left->addWidget(factsRow);

    auto* fieldsRow = new QWidget(this);
    auto* fields = new FlowLayout(fieldsRow, 10, 6);
    m_payee = new QLineEdit;
    m_payee->setObjectName(QStringLiteral("payeeField"));
    m_payee->setPlaceholderText(QStringLiteral("Payee"));
    m_payee->setMinimumWidth(200);
    m_payee->setMaximumWidth(260);
    // Beside a wide category picker a long payee gives way, whole once the user edits it.
    shortenLongName(m_payee);
    connect(m_payee, &QLineEdit::returnPressed, this, &StatementReviewCard::saveEdits);
    connect(m_payee, &QLineEdit::textChanged, this, &StatementReviewCard::updateDownloadedAs);
    fields->addWidget(m_payee);
    // Scrolling down the queue over a card passes its picker by (the wheel policy): the wheel
    // would otherwise change, and save, the card's category on the way past.
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("categoryPicker"));
    m_category->setAccessibleName(QStringLiteral("Category"));
    // The picker keeps its width whatever the longest category, beside a payee field that keeps
    // its own: a long name gives way with an ellipsis, whole in its tool tip and in the open list.
    m_category->setFixedWidth(210);
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_category->setMinimumContentsLength(16);
    makeSearchable(m_category);
    // Only the user's choices save: a refill of the list changes the index without being one.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_category->itemData(index);
        m_selectedCategoryId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        saveEdits();
    });
    fields->addWidget(m_category);
    left->addWidget(fieldsRow);

    // Bank texts are long: they wrap within the column.
    m_downloadedAs = secondaryCaption(QStringLiteral("downloadedAsLabel"), 0.75);
    m_downloadedAs->setWordWrap(true);
    left->addWidget(m_downloadedAs);
    m_memo = secondaryCaption(QStringLiteral("memoLabel"));
    m_memo->setWordWrap(true);
    left->addWidget(m_memo);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->setAlignment(Qt::AlignTop | Qt::AlignRight);
    mainRow->addLayout(right);
    m_amount = makePlainLabel(QString(), QStringLiteral("amountLabel"));
    scaleFont(m_amount, 1.25, QFont::Bold);
    m_amount->setAlignment(Qt::AlignRight);
    right->addWidget(m_amount, 0, Qt::AlignRight);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    m_matchButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Match && Clear"));
    m_matchButton->setObjectName(QStringLiteral("matchButton"));
    // The doubled ampersand is a plain "&", not a shortcut marker.
    m_matchButton->setAccessibleName(QStringLiteral("Match & Clear"));
    // The prominent action of a matched line.
    scaleFont(m_matchButton, 1.0, QFont::DemiBold);
    connect(m_matchButton, &QPushButton::clicked, this, &StatementReviewCard::matchAndClear);
    m_addButton = new QPushButton(QStringLiteral("Add New"));
    m_addButton->setObjectName(QStringLiteral("addNewButton"));
    connect(m_addButton, &QPushButton::clicked, this, &StatementReviewCard::addNew);
    m_excludeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString());
    m_excludeButton->setObjectName(QStringLiteral("excludeButton"));
    m_excludeButton->setToolTip(QStringLiteral("Exclude from register"));
    m_excludeButton->setAccessibleName(QStringLiteral("Exclude from register"));
    connect(m_excludeButton, &QPushButton::clicked, this, &StatementReviewCard::exclude);
    // The card's fields are saved with it; each of its actions books or leaves out the line.
    for (QWidget* control : std::initializer_list<QWidget*>{m_payee, m_category, m_matchButton, m_addButton, m_excludeButton})
        markWritesVault(m_state, control);
    for (QPushButton* button : {m_matchButton, m_addButton, m_excludeButton}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    right->addLayout(actions);

    m_matchLine = new QFrame;
    m_matchLine->setObjectName(QStringLiteral("matchLine"));
    m_matchLine->setStyleSheet(
        QStringLiteral("QFrame#matchLine { background: rgba(0, 122, 255, 0.08); border-radius: 7px; }"));
    auto* matchRow = new QHBoxLayout(m_matchLine);
    matchRow->setContentsMargins(10, 6, 10, 6);
    matchRow->setSpacing(8);
    auto* seal = new QLabel;
    seal->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(14, 14));
    matchRow->addWidget(seal);
    QLabel* matchTitle = caption(QStringLiteral("matchTitle"), 0.85, QFont::Medium);
    matchTitle->setText(QStringLiteral("Matches existing register entry:"));
    matchRow->addWidget(matchTitle);
    // The matched entry's payee may be long: the summary wraps, taking the room the row leaves.
    m_matchSummary = secondaryCaption(QStringLiteral("matchSummary"));
    m_matchSummary->setWordWrap(true);
    matchRow->addWidget(m_matchSummary, 1);
    m_confidence = caption(QStringLiteral("confidenceLabel"), 0.75, QFont::DemiBold);
    m_confidence->setStyleSheet(QStringLiteral("color: #007aff;"));
    matchRow->addWidget(m_confidence);
    layout->addWidget(m_matchLine);
}

void StatementReviewCard::setReview(const ledra::ImportReviewItem& review) {
    if (review == m_review)
        return;
    // A field the user has not touched follows the item (clean-up rules run again, say); one being
    // edited keeps the user's text, which a later save stores.
    const bool payeeUntouched = m_payee->text() == m_review.item.cleanedPayee;
    const bool categoryUntouched = m_selectedCategoryId == m_review.item.suggestedCategoryId;
    m_review = review;
    if (payeeUntouched)
        showText(m_payee, m_review.item.cleanedPayee);
    if (categoryUntouched)
        m_selectedCategoryId = m_review.item.suggestedCategoryId;
    showReview();
}

void StatementReviewCard::showReview() {
    const ledra::ImportQueueItem& item = m_review.item;
    showText(m_date, item.date.formattedShort());
    showText(m_account, m_review.accountName);
    m_number->setVisible(item.number.has_value());
    if (item.number)
        showText(m_number, QStringLiteral("#") + *item.number);
    const size_t splitCount = item.decodedSplits().size();
    m_splitBadge->setVisible(splitCount > 0);
    showText(m_splitBadge, QStringLiteral("Split (%1)").arg(static_cast<qulonglong>(splitCount)));

    // A transfer, or a line of several categories, is not booked under one category.
    m_category->setVisible(!item.suggestedTransferAccountId && splitCount == 0);
    fillCategoryPicker();
    updateDownloadedAs();
    const bool hasMemo = item.memo && !item.memo->isEmpty();
    m_memo->setVisible(hasMemo);
    if (hasMemo)
        showText(m_memo, *item.memo);

    showText(m_amount, item.amount.formatted(m_review.currencyCode, true, false));
    m_amount->setStyleSheet(item.amount.rawValue() > 0 ? QStringLiteral("color: #2e9d4f;") : QString());

    const auto& matched = m_review.matchedTransaction;
    m_matchButton->setVisible(matched.has_value());
    m_matchLine->setVisible(matched.has_value());
    if (matched) {
        showText(m_matchSummary, matched->date.formattedShort() + QStringLiteral(" \u2022 ") + matched->payeeName +
                                     QStringLiteral(" \u2022 ") +
                                     matched->amount.formatted(m_review.currencyCode, false, false));
        showText(m_confidence, confidenceText(item.matchConfidence));
    }
}

void StatementReviewCard::fillCategoryPicker() {
    const QSignalBlocker blocker(m_category);
    m_category->clear();
    m_category->addItem(QStringLiteral("Uncategorized"));
    int current = m_selectedCategoryId ? -1 : 0;
    for (const auto& category : m_state.categories()) {
        m_category->addItem(category.fullName(), category.id());
        if (m_selectedCategoryId == category.id())
            current = m_category->count() - 1;
    }
    // A suggestion the list does not offer (a hidden category) is still what the line would be
    // booked with, so it is named rather than shown as a blank choice.
    if (current < 0 && m_selectedCategoryId == m_review.item.suggestedCategoryId && m_review.suggestedCategoryLabel) {
        m_category->addItem(*m_review.suggestedCategoryLabel, *m_selectedCategoryId);
        current = m_category->count() - 1;
    }
    m_category->setCurrentIndex(current);
}

void StatementReviewCard::updateDownloadedAs() {
    const bool differs = m_review.item.rawPayee != m_payee->text();
    m_downloadedAs->setVisible(differs);
    showText(m_downloadedAs, QStringLiteral("Downloaded as: ") + m_review.item.rawPayee);
}

ReviewCardEdits StatementReviewCard::edits() const { return {m_payee->text(), m_selectedCategoryId}; }

QString StatementReviewCard::confidenceText(double matchConfidence) {
    return matchConfidence >= kHighConfidence ? QStringLiteral("High Confidence") : QStringLiteral("Possible Match");
}

void StatementReviewCard::saveEdits() {
    if (m_decided)
        return;
    (void)m_viewModel.saveEdits(m_review, edits());
}

void StatementReviewCard::matchAndClear() {
    if (m_decided)
        return;
    finishDecision(m_viewModel.matchAndClear(m_review, edits()));
}

void StatementReviewCard::addNew() {
    if (m_decided)
        return;
    finishDecision(m_viewModel.addNew(m_review, edits()));
}

void StatementReviewCard::exclude() {
    if (m_decided)
        return;
    finishDecision(m_viewModel.exclude(m_review));
}

void StatementReviewCard::finishDecision(bool decided) {
    if (!decided)
        return;
    m_decided = true;
    // The item has left the queue; the card stays only until the next delivery removes it.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_payee), static_cast<QWidget*>(m_category), static_cast<QWidget*>(m_matchButton),
          static_cast<QWidget*>(m_addButton), static_cast<QWidget*>(m_excludeButton)})
        widget->setEnabled(false);
}

} // namespace quillfen
