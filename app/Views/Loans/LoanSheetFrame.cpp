/*
 * Lays out the shell a loan sheet fills in: header, scrolling form and button bar, stacked without
 * gaps and parted by dividers. A derived sheet calls addSection() for its groups of rows and puts
 * its own widgets into the returned layouts, then uses setTitle(), showError() and headerBox() as
 * its state changes. Cancel rejects the dialog directly, while the save button only emits
 * saveRequested(), so the sheet itself saves and closes.
 */
#include "Views/Loans/LoanSheetFrame.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Loans/LoanCards.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

LoanSheetFrame::LoanSheetFrame(const QString& title, const QString& subtitle, const QString& saveLabel, QSize size,
                               QWidget* parent)
    : SheetFrame(parent) {
    setModal(true);
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A title naming a loan of a long name shortens with an ellipsis; its tool tip holds it whole.
    m_title = new NameLabel(title, header);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    setWindowTitle(title);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    titles->addWidget(makeCaptionText(subtitle, QStringLiteral("subtitleLabel"), header));
    headerRow->addLayout(titles, 1);
    m_headerBox = makePlainLabel(QString(), QStringLiteral("headerBox"), header);
    m_headerBox->setTextFormat(Qt::PlainText);
    m_headerBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden, it takes no room in the header until a sheet has something to show in it.
    m_headerBox->hide();
    headerRow->addWidget(m_headerBox);
    layout->addWidget(header);
    layout->addWidget(makeDivider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(scroll);
    m_form = new QVBoxLayout(form);
    m_form->setContentsMargins(20, 8, 20, 8);
    m_form->setSpacing(12);
    m_error = makeErrorLine(QStringLiteral("errorLabel"), form);
    m_form->addWidget(m_error);
    // addSection() counts on the error line and this stretch being the last two items of the form.
    m_form->addStretch();
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);
    layout->addWidget(makeDivider(this));

    auto* bar = new QWidget(this);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(16, 10, 16, 10);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(saveLabel, bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    m_buttonBox =
        makeSheetButtonBox(bar, {{cancel, QDialogButtonBox::RejectRole}, {m_save, QDialogButtonBox::AcceptRole}});
    buttons->addWidget(m_buttonBox);
    layout->addWidget(bar);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &LoanSheetFrame::saveRequested);
}

// Sections keep the order of the calls. A fresh form holds two items, the error line and the
// stretch, so the first section goes in at 2 - 2 = 0; the form then holds three, and the next goes
// in at 1, below the first.
QFormLayout* LoanSheetFrame::addSection(const QString& title, SectionColumn column) {
    auto* group = new QGroupBox(plainMenuText(title), m_form->parentWidget());
    auto* rows = new QFormLayout(group);
    if (column == SectionColumn::whole) {
        // Before the error line and the closing stretch.
        m_form->insertWidget(m_form->count() - 2, group);
        return rows;
    }
    // The row of two columns is made once, at the first left or right section, and stays at that
    // place in the form. Later left and right sections join the same columns, even if a
    // whole-width section came in between.
    if (!m_left) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(16);
        m_left = new QVBoxLayout;
        m_right = new QVBoxLayout;
        for (QVBoxLayout* side : {m_left, m_right}) {
            side->setSpacing(m_form->spacing());
            side->addStretch();
            pair->addLayout(side, 1);
        }
        m_form->insertLayout(m_form->count() - 2, pair);
    }
    QVBoxLayout* side = column == SectionColumn::left ? m_left : m_right;
    // Before the column's closing stretch, so both columns start at the top.
    side->insertWidget(side->count() - 1, group);
    return rows;
}

void LoanSheetFrame::addRemoveButton(QPushButton* remove) {
    // Keeps Return from pressing a button that deletes.
    remove->setAutoDefault(false);
    m_buttonBox->addButton(remove, QDialogButtonBox::DestructiveRole);
}

void LoanSheetFrame::setTitle(const QString& title) {
    m_title->setName(title);
    // The window's own title names the sheet too, not just the application.
    setWindowTitle(title);
}

// Without a message the line is emptied and hidden, so an earlier error does not linger.
void LoanSheetFrame::showError(const std::optional<QString>& message) {
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}

} // namespace quillfen
