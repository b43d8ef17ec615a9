/*
 * Asks for a share price and a valuation date for one stock grant and hands both to the caller's
 * save handler. Each edit of the price re-evaluates whether Save is enabled, and saving checks
 * price and date again before the handler runs. The sheet closes as accepted only when the handler
 * reports no failure; otherwise the message appears in the error line and the input stays.
 */
#include "Views/Investments/ManualSharePriceSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace InvestmentWidgets;

ManualSharePriceSheet::ManualSharePriceSheet(const ledra::StockGrantSummary& summary,
                                             std::optional<ledra::MoneyAmount> storedPrice,
                                             const ledra::LocalDate& today, OnSave onSave, QWidget* parent)
    : SheetFrame(parent), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("manualSharePriceSheet"));
    // The summary is read only while the sheet is being built; no reference to it is kept.
    const ledra::StockGrant& grant = summary.grant;
    setWindowTitle(grant.isPrivateCompany ? QStringLiteral("Update 409A / Preferred Share Price")
                                          : QStringLiteral("Set Manual Share Price"));
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    QLabel* title = plainLabel(windowTitle(), QStringLiteral("priceSheetTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addWidget(makeCaption(grant.name + QStringLiteral(" (") + grant.symbol + QStringLiteral(")"),
                                  QStringLiteral("priceSheetSubtitle"), this));
    auto* form = new QFormLayout;
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("priceField"));
    markUnreadableNumbers(m_price);
    // A missing, zero or negative stored price leaves the field empty, which keeps Save disabled
    // until something is typed.
    if (storedPrice && storedPrice->isPositive())
        m_price->setText(fieldText(*storedPrice));
    form->addRow(QStringLiteral("Price per Share ($)"), m_price);
    m_date = makeDateField(QStringLiteral("valuationDate"), this);
    m_date->setDate(today);
    form->addRow(QStringLiteral("Valuation Date"), m_date);
    column->addLayout(form);
    m_error = makeErrorLine(QStringLiteral("priceSheetError"), this);
    column->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    m_save = button(QStringLiteral("Save Price"), QStringLiteral("savePriceButton"), {}, true);
    // No default button here (an accepting one would become it): Save acts.
    buttons->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {m_save, QDialogButtonBox::ActionRole}}));
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Save is wired to its own check rather than to accept, so a refused date or a failed save
    // leaves the sheet open.
    connect(m_save, &QPushButton::clicked, this, &ManualSharePriceSheet::save);
    connect(m_price, &QLineEdit::textChanged, this, &ManualSharePriceSheet::refresh);
    // The prefilled price was set before the signal was connected, so the button's first state has
    // to be worked out here.
    refresh();
}

// Text that can't be read counts as zero, which the callers treat as no price. The sign is
// dropped: an amount read as -12.50 comes back as 12.50.
ledra::MoneyAmount ManualSharePriceSheet::enteredPrice() const {
    return readTypedAmount(m_price->text()).value_or(ledra::MoneyAmount::zero()).magnitude();
}

void ManualSharePriceSheet::refresh() { m_save->setEnabled(enteredPrice().isPositive()); }

void ManualSharePriceSheet::save() {
    const ledra::MoneyAmount price = enteredPrice();
    // Repeats the button's condition, so a direct call to this method can't pass a zero price to
    // the handler.
    if (!price.isPositive())
        return;
    // Checked before the handler is called, so a date the field refuses never reaches it.
    if (!m_date->hasAcceptableDate()) {
        showError(m_error, m_date->refusalMessage());
        return;
    }
    // The handler returns a message on failure and an empty optional on success. With no handler
    // set, the result is also empty and the sheet simply closes.
    if (const auto failure = m_onSave ? m_onSave(price, m_date->date()) : std::nullopt) {
        showError(m_error, *failure);
        return;
    }
    accept();
}

} // namespace quillfen
