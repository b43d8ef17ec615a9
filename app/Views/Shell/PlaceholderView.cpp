/*
 * Shows a title above a dimmed message, centred in the page. The two labels are the only store of
 * the texts: the setter writes to the title label and the getters read back from the labels.
 */
#include "Views/Shell/PlaceholderView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

PlaceholderView::PlaceholderView(const QString& title, const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderView"));
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("placeholderTitle"));
    // The title comes from the caller, so text such as "<b>Cash</b>" must appear as typed, not as
    // bold.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("placeholderMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // A palette role rather than a fixed colour, so the dimmed text follows the palette.
    m_message->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addStretch();
}

// Static, so the message can be built before the page that takes it.
QString PlaceholderView::notAvailableMessage(const QString& name) {
    return name + QStringLiteral(" is not available in this version yet.");
}

void PlaceholderView::setTitle(const QString& title) {
    m_title->setText(title);
}

QString PlaceholderView::title() const {
    return m_title->text();
}

QString PlaceholderView::message() const {
    return m_message->text();
}

} // namespace quillfen
