#include "Views/Shell/ToastOverlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quillfen {

namespace {
constexpr int kBottomMargin = 24;
constexpr int kMaximumWidth = 560;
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
    setGeometry((host->width() - width) / 2, host->height() - height - kBottomMargin, width, height);
}

} // namespace quillfen
