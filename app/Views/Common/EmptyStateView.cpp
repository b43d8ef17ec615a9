/*
 * Stacks a symbol, a title and a sentence between two equal stretches, which keep the group in the
 * middle at any height. The labels are built once; setContent refills them, and the getters read
 * the text back from them, so no separate copy can drift.
 */
#include "Views/Common/EmptyStateView.h"

#include "Views/Common/SymbolIcon.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

EmptyStateView::EmptyStateView(QWidget* parent) : QWidget(parent) {
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    // A label's default format guesses whether its text is markup; plain text shows it as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // A 10 point font becomes 13 point here.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("emptyStateDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch();
}

void EmptyStateView::setContent(const QString& title, const QString& symbol, const QString& description) {
    m_icon->setPixmap(symbolIcon(symbol, *style()).pixmap(40, 40));
    m_title->setText(title);
    m_description->setText(description);
    // A hidden label takes no room in the layout, so the symbol and title stay centred.
    m_description->setVisible(!description.isEmpty());
}

QString EmptyStateView::title() const { return m_title->text(); }

QString EmptyStateView::description() const { return m_description->text(); }

} // namespace quillfen
