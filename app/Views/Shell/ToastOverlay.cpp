#include "Views/Shell/ToastOverlay.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace quillfen {

namespace {
constexpr int kBottomMargin = 24;
constexpr int kMaximumWidth = 560;
// What keeps the toast apart from a button it stands above.
constexpr int kButtonGap = 8;
} // namespace

ToastOverlay::ToastOverlay(QWidget& host) : QWidget(&host) {
    setObjectName(QStringLiteral("toast"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("toastLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_undoButton = new QPushButton(QStringLiteral("Undo"), this);
    m_undoButton->setObjectName(QStringLiteral("toastUndoButton"));
    // Over a sheet too: Return belongs to the sheet's default button, never to the toast's Undo.
    m_undoButton->setAutoDefault(false);
    connect(m_undoButton, &QPushButton::clicked, this, &ToastOverlay::undoRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(12);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_undoButton);

    host.installEventFilter(this);
    hide();
}

void ToastOverlay::showMessage(const std::optional<QString>& message, bool showsUndo) {
    m_label->setText(message.value_or(QString()));
    m_undoButton->setVisible(message && showsUndo);
    setVisible(message.has_value());
    if (!message) return;
    place();
    raise();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::place() {
    const QWidget* host = parentWidget();
    const int widest = std::max(1, std::min(kMaximumWidth, host->width() - 2 * kBottomMargin));
    // A wrapping label asks for a guessed width, not its text's: measure the one line it needs
    // and wrap only when that does not fit.
    const QMargins margins = layout()->contentsMargins();
    int oneLine = margins.left() + margins.right() + m_label->fontMetrics().horizontalAdvance(m_label->text()) + 2;
    if (m_undoButton->isVisibleTo(this))
        oneLine += layout()->spacing() + m_undoButton->sizeHint().width();
    m_label->setWordWrap(oneLine > widest);
    layout()->activate();
    const int width = std::min(std::max(oneLine, minimumSizeHint().width()), widest);
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(placeClearOfButtons(QRect((host->width() - width) / 2, host->height() - height - kBottomMargin,
                                          width, height)));
}

QRect ToastOverlay::placeClearOfButtons(QRect place) const {
    const QWidget* host = parentWidget();
    // Where each button the host shows now stands in it, as far as what holds it (a scrolled
    // page, say) lets it show.
    std::vector<QRect> buttons;
    for (const QAbstractButton* button : host->findChildren<QAbstractButton*>()) {
        if (isAncestorOf(button) || !button->isVisibleTo(host))
            continue;
        QRect shown(button->mapTo(host, QPoint(0, 0)), button->size());
        for (const QWidget* at = button->parentWidget(); at && at != host; at = at->parentWidget())
            shown &= QRect(at->mapTo(host, QPoint(0, 0)), at->size());
        if (!shown.isEmpty())
            buttons.push_back(shown);
    }
    // Up above the buttons it would cover, as often as it meets more of them on the way.
    const QRect bottom = place;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& button : buttons) {
            if (!place.intersects(button.adjusted(-kButtonGap, -kButtonGap, kButtonGap, kButtonGap)))
                continue;
            place.moveBottom(button.top() - kButtonGap - 1);
            moved = true;
        }
        if (place.top() < 0)
            return bottom; // no room clear of them all: where a toast always stands
    }
    return place;
}

} // namespace quillfen
