/*
 * Gives the expense screens their shared look and texts: colours, list rows, badges, amounts,
 * sheet frames and each account's currency. The free functions keep no state of their own; what
 * has to last between calls sits on the widgets, as the tint that refreshRowTints stores on a
 * label. AccountCurrencies is the exception: it caches currency codes from the vault, and both its
 * money texts and its lookup function go through currencyOf, which fills the cache on demand.
 */
#include "Views/Expenses/ExpenseScreenStyle.h"

#include "Models/Ledger/Account.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace quillfen::expenses {

QColor orange() { return {0xe0, 0x7b, 0x00}; }
QColor teal() { return {0x00, 0x8b, 0x8b}; }
QColor blue() { return {0x1f, 0x6f, 0xd6}; }
QColor green() { return {0x2e, 0x9d, 0x4f}; }
QColor purple() { return {0x8e, 0x44, 0xad}; }
QColor red() { return {0xd0, 0x21, 0x21}; }

// The colour is read at the moment of the call, so a label tinted with it keeps that shade until
// it is tinted again.
QColor secondary(const QWidget& widget) { return widget.palette().color(QPalette::PlaceholderText); }

void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    // Inside a list's viewport a label paints with the Text role, as the view's base asks.
    palette.setColor(QPalette::Text, color);
    label.setPalette(palette);
}

void refreshRowTints(QListWidget& list) {
    const char* kTint = "expenseRowTint";
    const QColor highlighted = list.palette().color(QPalette::HighlightedText);
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        QWidget* widget = list.itemWidget(item);
        if (!widget)
            continue;
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            // Badges draw their own capsule and colour.
            if (!label->styleSheet().isEmpty())
                continue;
            // The first pass stores the label's own colour before a highlight can overwrite it;
            // without that, a deselected row would keep the highlighted colour. Once stored, it
            // wins over a colour set later through setTextColor, so tint a label before its row is
            // first refreshed.
            if (!label->property(kTint).isValid())
                label->setProperty(kTint, label->palette().color(QPalette::Text));
            setTextColor(*label, item->isSelected() ? highlighted : label->property(kTint).value<QColor>());
        }
    }
}

void setRowWidget(QListWidget& list, QListWidgetItem& item, QWidget* row) {
    // The list lays its rows out as wide as its viewport, and no narrower than the widest row's
    // hint: the row asks only for its least width, and never scrolls the list sideways.
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both hints are read once, here, so the row's contents must be in place before the call. The
    // height uses the full hint, so lines are not cut off.
    item.setSizeHint(QSize(row->minimumSizeHint().width(), row->sizeHint().height()));
    // The list takes ownership of the row widget, and the item must already belong to the list.
    list.setItemWidget(&item, row);
}

QLabel* makeBadge(const QString& text, const QColor& color, const QString& objectName) {
    QLabel* badge = makePlainLabel(text, objectName);
    setPointSizeDelta(*badge, -2, true);
    QColor fill = color;
    fill.setAlphaF(0.14);
    // HexArgb keeps the alpha in the colour's name; the plain name() would drop it and paint a
    // solid capsule. The non-empty style sheet is also what makes refreshRowTints pass over
    // badges.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 5px; }")
                             .arg(color.name(), fill.name(QColor::HexArgb)));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

void setPointSizeDelta(QWidget& widget, double delta, bool bold) {
    QFont font = widget.font();
    // A font sized in pixels reports -1 points; its size is then left alone and only the weight
    // changes.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + delta);
    font.setBold(bold);
    widget.setFont(font);
}

QString usd(const ledra::MoneyAmount& amount) { return amount.formatted(QStringLiteral("USD"), false, false); }

QString countText(qsizetype count, const QString& noun) {
    // Only 1 is singular, so 0 gives "0 items"; the noun must form its plural with a plain "s".
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString quoted(const QString& text) { return QStringLiteral("\u201C") + text + QStringLiteral("\u201D"); }

QString statusText(ledra::ExpenseReportStatus status) { return ledra::displayName(status); }

QColor statusColor(ledra::ExpenseReportStatus status, const QWidget& widget) {
    switch (status) {
    case ledra::ExpenseReportStatus::draft:
        return secondary(widget);
    case ledra::ExpenseReportStatus::submitted:
        return blue();
    case ledra::ExpenseReportStatus::partiallyReimbursed:
        return orange();
    case ledra::ExpenseReportStatus::reimbursed:
        return green();
    }
    return secondary(widget);
}

// The sheet must not have a layout yet, since this installs one. The returned pointers do not own
// anything: the widgets and layouts belong to the sheet. The caption stays null when its text is
// empty, so check it before use. This function itself connects only Cancel, to reject.
SheetFrame SheetFrame::make(QDialog& sheet, const QString& title, const QString& caption, const QString& primaryLabel) {
    SheetFrame frame;
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    header->setSpacing(2);
    auto* titleLabel = new NameLabel(title);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    setPointSizeDelta(*titleLabel, 3, true);
    header->addWidget(titleLabel);
    if (!caption.isEmpty()) {
        frame.caption = makePlainLabel(caption, QStringLiteral("sheetCaption"));
        setTextColor(*frame.caption, secondary(sheet));
        setPointSizeDelta(*frame.caption, -1);
        header->addWidget(frame.caption);
    }
    layout->addLayout(header);
    layout->addWidget(makeDivider(&sheet));

    frame.content = new QVBoxLayout;
    frame.content->setContentsMargins(0, 0, 0, 0);
    frame.content->setSpacing(0);
    // The stretch of 1 gives spare height to the content, so header and buttons keep theirs.
    layout->addLayout(frame.content, 1);
    layout->addWidget(makeDivider(&sheet));

    frame.buttons = new QHBoxLayout;
    frame.buttons->setContentsMargins(16, 16, 16, 16);
    frame.buttons->addStretch();
    frame.cancel = new QPushButton(QStringLiteral("Cancel"));
    frame.cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(frame.cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    frame.primary = new QPushButton(primaryLabel);
    frame.primary->setObjectName(QStringLiteral("primaryButton"));
    frame.primary->setDefault(true);
    frame.buttons->addWidget(makeSheetButtonBox(
        &sheet, {{frame.cancel, QDialogButtonBox::RejectRole}, {frame.primary, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(frame.buttons);
    return frame;
}

void showSheetError(QLabel& label, const std::optional<QString>& message) {
    label.setText(message.value_or(QString()));
    // Visibility follows the optional, not the text: a present but empty message still shows the
    // line.
    label.setVisible(message.has_value());
}

void AccountCurrencies::reload() {
    m_loaded = true;
    m_codes.clear();
    try {
        for (const ledra::Account& account : m_vault.accounts().fetchAllAccounts(true))
            m_codes.insert(account.id, account.currencyCode);
    } catch (const std::exception&) {
        // A failed read leaves every amount in dollars; the next unknown id tries again.
        m_loaded = false;
    }
}

QString AccountCurrencies::currencyOf(const QString& accountId) {
    // A known id is answered without touching the vault; a missing one rereads all accounts, which
    // picks up accounts added since the last read.
    if (!m_loaded || !m_codes.contains(accountId))
        reload();
    const QString code = m_codes.value(accountId);
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

QString AccountCurrencies::money(const ledra::MoneyAmount& amount, const QString& accountId) {
    return amount.formatted(currencyOf(accountId), false, false);
}

std::function<QString(const QString&)> AccountCurrencies::lookup() {
    // The function captures this object by pointer, so it must not be called after the object is
    // gone.
    return [this](const QString& accountId) { return currencyOf(accountId); };
}

} // namespace quillfen::expenses
