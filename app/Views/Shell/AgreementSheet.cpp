/*
 * Builds a window-modal dialog with the agreement's paragraphs in a scrolling column above a row
 * of buttons. The mode changes just the buttons: Accept and Decline for a decision, a single Close
 * for reading. In both modes the button box turns a click into QDialog's accept or reject, so the
 * opener learns the outcome from the dialog's result; nothing is stored or acted on here.
 */
#include "Views/Shell/AgreementSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

AgreementSheet::AgreementSheet(Mode mode, QWidget* parent) : SheetFrame(parent) {
    setObjectName(QStringLiteral("agreementSheet"));
    setWindowTitle(QStringLiteral("Agreement & Privacy"));
    setWindowModality(Qt::WindowModal);

    auto* title = new QLabel(QStringLiteral("Quillfen Agreement & Privacy"), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the platform's own font size instead of set to a fixed one: 10 points become 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);

    // Made without a parent because the scroll area takes ownership of it in setWidget below.
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(10);
    for (const QString& paragraph : paragraphs()) {
        auto* label = new QLabel(paragraph, body);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        bodyLayout->addWidget(label);
    }
    // Takes up the spare height of a tall sheet, so the paragraphs stay together at the top
    // instead of spreading out.
    bodyLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(body);
    // Lets the body follow the width of the sheet; the wrapped labels then break their lines anew
    // when it is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* buttons = new QDialogButtonBox(this);
    // The two button members are set in this branch alone and stay null in review mode.
    if (mode == Mode::decide) {
        m_declineButton = buttons->addButton(QStringLiteral("Decline"), QDialogButtonBox::RejectRole);
        m_declineButton->setObjectName(QStringLiteral("declineButton"));
        m_acceptButton = buttons->addButton(QStringLiteral("Accept"), QDialogButtonBox::AcceptRole);
        m_acceptButton->setObjectName(QStringLiteral("acceptButton"));
        m_acceptButton->setDefault(true);
    } else {
        // The standard Close button has the reject role, so closing the text after reading ends in
        // reject() like Decline does.
        QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setDefault(true);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);
    layout->addWidget(title);
    // The text alone stretches, so the title and the buttons stay in view while it scrolls.
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(560, 460);
}

QStringList AgreementSheet::paragraphs() {
    return {
        QStringLiteral("Quillfen keeps your financial records in one file on this computer, the vault. There is no "
                       "account to create and nothing to sign in to, and your records are never sent to us or to "
                       "anyone else."),
        QStringLiteral("Quillfen uses the network for three things only: stock quotes from a public quote service, "
                       "the news feeds that you add yourself, and a small update file on the Quillfen web site that "
                       "says whether a newer version exists. None of these requests carries your records, and you "
                       "can turn off the update check at start-up in Settings."),
        QStringLiteral("Quillfen helps you keep track of your money. It does not give financial, tax or legal "
                       "advice; check important figures, such as tax estimates, with a professional before relying "
                       "on them."),
        QStringLiteral("You are responsible for keeping copies of your vault. Quillfen can make rolling backups "
                       "beside it, at start-up and whenever you ask."),
        QStringLiteral("By choosing Accept you agree to use Quillfen on these terms (version 1.0). If you decline, "
                       "Quillfen quits."),
    };
}

} // namespace quillfen
