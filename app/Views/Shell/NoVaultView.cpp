/*
 * Lays out a centred title, a sentence and two buttons in the constructor, and opens or creates
 * nothing itself. A click only leaves the page as a signal, so the page's user must connect to
 * both signals.
 */
#include "Views/Shell/NoVaultView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

NoVaultView::NoVaultView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noVaultView"));

    auto* title = new QLabel(QStringLiteral("No Vault Open"), this);
    title->setObjectName(QStringLiteral("noVaultTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scales the size the label already has, so the title keeps its proportion to the surrounding
    // text: 10 points become 16.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);

    auto* message = new QLabel(
        QStringLiteral("Open an existing vault, or create a new one to start keeping your records."), this);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    // Without wrapping, the whole sentence on one line would set the page's least width.
    message->setWordWrap(true);

    m_openButton = new QPushButton(QStringLiteral("Open Vault\u2026"), this);
    m_openButton->setObjectName(QStringLiteral("openVaultButton"));
    m_newButton = new QPushButton(QStringLiteral("New Vault\u2026"), this);
    m_newButton->setObjectName(QStringLiteral("newVaultButton"));
    m_openButton->setDefault(true);
    // Signal to signal, with no slot between; the checked flag of clicked is dropped.
    connect(m_openButton, &QPushButton::clicked, this, &NoVaultView::openVaultRequested);
    connect(m_newButton, &QPushButton::clicked, this, &NoVaultView::newVaultRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_newButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    // Shares the spare height equally with the last stretch, keeping the group centred.
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addStretch();
}

} // namespace quillfen
