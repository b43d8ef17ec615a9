/*
 * Lets the user enter or change a security in a form and stores it, with an optional price. The
 * constructor fills the form from an existing record, and a ticker look-up can overwrite some of
 * its fields later. save reads the widgets back, writes the security first and then the price
 * under the stored id, and tells the caller before it closes. m_priceTouched links these steps: it
 * separates a price that was merely offered from one that should be recorded.
 */
#include "Views/Investments/SecurityEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"

#include "Models/Investments/AssetClass.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The recent price history shows this many of the newest prices.
constexpr int kShownPrices = 5;

QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Gives the look-up and save the same form of a ticker, for example " vti " becomes "VTI".
QString trimmedUpper(const QString& text) { return text.trimmed().toUpper(); }

} // namespace

SecurityEditorSheet::SecurityEditorSheet(AppState&, ledra::LedraVault& vault, std::optional<ledra::Security> existing,
                                         SavedHandler onSaved, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_existing(std::move(existing)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("securityEditorSheet"));
    setFixedSize(480, 520);
    const QString title =
        m_existing ? QStringLiteral("Edit ") + m_existing->symbol : QStringLiteral("Add Security & Quote");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    auto* heading = plainLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    column->addWidget(heading);

    auto* details = new QGroupBox(QStringLiteral("Security Details"));
    auto* detailsForm = new QFormLayout(details);
    auto* tickerRow = new QWidget;
    auto* tickerLayout = new QHBoxLayout(tickerRow);
    tickerLayout->setContentsMargins(0, 0, 0, 0);
    m_symbol = new QLineEdit;
    m_symbol->setObjectName(QStringLiteral("securitySymbol"));
    m_symbol->setPlaceholderText(QStringLiteral("e.g. VTI, AAPL, FXAIX"));
    m_lookupButton = new QPushButton(QStringLiteral("Look Up"));
    m_lookupButton->setAutoDefault(false);
    tickerLayout->addWidget(m_symbol, 1);
    tickerLayout->addWidget(m_lookupButton);
    detailsForm->addRow(QStringLiteral("Ticker Symbol"), tickerRow);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("securityName"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Vanguard Total Stock Market ETF"));
    detailsForm->addRow(QStringLiteral("Security Name"), m_name);
    m_type = new QComboBox;
    // The enum value is stored as item data, so reading and selecting a type does not depend on
    // the order of the entries. The asset class box works the same way.
    for (ledra::SecurityType type : ledra::allSecurityTypes())
        m_type->addItem(displayName(type), static_cast<int>(type));
    detailsForm->addRow(QStringLiteral("Type"), m_type);
    m_assetClass = new QComboBox;
    for (ledra::AssetClass assetClass : ledra::allAssetClasses())
        m_assetClass->addItem(displayName(assetClass), static_cast<int>(assetClass));
    detailsForm->addRow(QStringLiteral("Asset Class"), m_assetClass);
    m_watchlist = new QCheckBox(QStringLiteral("Show on Watchlist"));
    // The default for a new security; an existing one replaces it with its own flag below.
    m_watchlist->setChecked(true);
    detailsForm->addRow(m_watchlist);
    column->addWidget(details);

    auto* priceBox = new QGroupBox(QStringLiteral("Record Manual Market Price"));
    auto* priceForm = new QFormLayout(priceBox);
    m_price = new QLineEdit;
    m_price->setObjectName(QStringLiteral("manualPrice"));
    m_price->setPlaceholderText(QStringLiteral("Optional e.g. 299.50"));
    markUnreadableNumbers(m_price);
    priceForm->addRow(QStringLiteral("Price per Share"), m_price);
    m_priceDate = makeDateField(QStringLiteral("manualPriceDate"));
    priceForm->addRow(QStringLiteral("Price Date"), m_priceDate);
    column->addWidget(priceBox);

    // The form is filled before any signal is connected, so none of this counts as a user edit.
    if (m_existing) {
        m_symbol->setText(m_existing->symbol);
        m_name->setText(m_existing->name);
        m_type->setCurrentIndex(m_type->findData(static_cast<int>(m_existing->securityType)));
        m_assetClass->setCurrentIndex(m_assetClass->findData(static_cast<int>(m_existing->assetClass)));
        m_watchlist->setChecked(m_existing->isWatchlist);
        try {
            // A failed read leaves the list empty; the editor then opens with no offered price and
            // no history box.
            m_recentPrices = vault.investments().fetchPrices(m_existing->id, kShownPrices);
        } catch (const std::exception&) {
        }
        // Offers the first entry as the latest price, which relies on the newest price coming
        // first.
        if (!m_recentPrices.empty())
            m_price->setText(fieldText(m_recentPrices.front().price));
    }
    if (!m_recentPrices.empty()) {
        auto* historyBox = new QGroupBox(QStringLiteral("Recent Price History"));
        auto* rows = new QVBoxLayout(historyBox);
        for (size_t index = 0; index < m_recentPrices.size(); ++index) {
            const auto& price = m_recentPrices[index];
            auto* row = new QHBoxLayout;
            row->addWidget(plainLabel(price.date.formattedShort()));
            row->addStretch();
            row->addWidget(plainLabel(price.source));
            row->addWidget(plainLabel(price.price.formatted(QStringLiteral("USD"))));
            rows->addLayout(row);
        }
        column->addWidget(historyBox);
    }
    m_error = makeErrorLine(QStringLiteral("securityError"), nullptr);
    column->addWidget(m_error);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    m_save = new QPushButton(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("saveSecurityButton"));
    m_save->setDefault(true);
    buttons->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {m_save, QDialogButtonBox::AcceptRole}}));
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SecurityEditorSheet::save);
    connect(m_lookupButton, &QPushButton::clicked, this, &SecurityEditorSheet::lookupTicker);
    connect(m_symbol, &QLineEdit::textChanged, this, &SecurityEditorSheet::updateButtons);
    // The price offered from history counts as the user's only once they touch it.
    connect(m_price, &QLineEdit::textEdited, this, [this] { m_priceTouched = true; });
    // The field emits only for the user's own edits (typing, the calendar, the arrow keys).
    connect(m_priceDate, &DateField::dateChanged, this, [this] { m_priceTouched = true; });
    // The symbol may have been filled before textChanged was connected, so the buttons are brought
    // up to date once by hand.
    updateButtons();
}

// Uses isHidden so that the error can be read even while the sheet itself is not on screen.
QString SecurityEditorSheet::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// An empty text hides the line, so showError(QString()) is how an earlier error is cleared.
void SecurityEditorSheet::showError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// A blank ticker blocks both buttons, and a running look-up blocks only its own, so the user can
// save without waiting for the answer.
void SecurityEditorSheet::updateButtons() {
    const bool blank = m_symbol->text().trimmed().isEmpty();
    m_lookupButton->setEnabled(!blank && !m_isLookingUp);
    m_lookupButton->setText(m_isLookingUp ? QStringLiteral("\u2026") : QStringLiteral("Look Up"));
    m_save->setEnabled(!blank);
}

// Puts the ticker in upper case, asks for its details and returns. The answer arrives in the
// callback, which fills the form but stores nothing.
void SecurityEditorSheet::lookupTicker() {
    const QString symbol = trimmedUpper(m_symbol->text());
    if (symbol.isEmpty() || m_isLookingUp)
        return;
    m_symbol->setText(symbol);
    // Set before updateButtons, which reads it to disable the button and show the ellipsis.
    m_isLookingUp = true;
    showError(QString());
    updateButtons();
    // The symbol is captured by value because the user can edit the field meanwhile, and the
    // message has to name the ticker that was asked for.
    const auto done = [this, symbol](std::optional<TickerLookupResult> result) {
        m_isLookingUp = false;
        updateButtons();
        // A failed look-up leaves the name, type and price as they were and only shows the
        // message.
        if (!result) {
            showError(QStringLiteral("Could not look up \"") + symbol +
                      QStringLiteral("\" online\u2014you can still save it manually."));
            return;
        }
        m_symbol->setText(result->symbol);
        m_name->setText(result->name);
        m_type->setCurrentIndex(m_type->findData(static_cast<int>(result->securityType)));
        // Without a current price, the price and date fields keep what they hold.
        if (result->currentPrice) {
            m_price->setText(fieldText(*result->currentPrice));
            m_priceDate->setDate(ledra::LocalDate::today());
            // Set by hand, because setText does not send textEdited and the date field reports
            // only the user's own edits. Without it, editing an existing security would drop the
            // price that was looked up.
            m_priceTouched = true;
        }
    };
    if (!m_lookup) {
        // With no look-up set, the failure is queued, so the callback runs after this method has
        // returned, while m_isLookingUp is still true.
        QMetaObject::invokeMethod(
            this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    m_lookup(symbol, this, done);
}

// The steps run in a fixed order: check the date, store the security, record the price, call the
// handler, close. The price comes after the security because it needs the stored id.
void SecurityEditorSheet::save() {
    // A new security's typed price is the user's own; an edited one records only a changed price.
    const bool wantsPrice = !m_existing || m_priceTouched;
    const auto price = readTypedAmount(m_price->text().trimmed());
    // The price is optional: an empty field, zero or a negative amount records nothing, and the
    // security is still saved.
    const bool recordsPrice = wantsPrice && price && price->isPositive();
    // Checked before anything is stored, so that a refused date leaves the vault as it was.
    if (recordsPrice && !m_priceDate->hasAcceptableDate()) {
        showError(m_priceDate->refusalMessage());
        m_priceDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Editing starts from a copy of the existing record, so values the form does not show, such as
    // the id and the currency, are kept. A new record gets a fresh id, and its empty symbol and
    // name and its default type, class and flag are replaced from the form below.
    ledra::Security record =
        m_existing ? *m_existing
                   : ledra::Security::make(ledra::newRecordId().toUpper(), QString(), QString(),
                                           ledra::SecurityType::stock, ledra::AssetClass::usEquity,
                                           QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc());
    record.symbol = trimmedUpper(m_symbol->text());
    record.name = m_name->text().trimmed();
    record.securityType = static_cast<ledra::SecurityType>(m_type->currentData().toInt());
    record.assetClass = static_cast<ledra::AssetClass>(m_assetClass->currentData().toInt());
    record.isWatchlist = m_watchlist->isChecked();
    ledra::Security stored;
    try {
        // The returned record is used from here on, both for the price's id and for the handler.
        stored = m_vault.investments().saveSecurity(record);
    } catch (const std::exception& error) {
        // The sheet stays open with its fields unchanged, so the user can correct them and save
        // again.
        showError(errorDescription(error));
        return;
    }
    if (recordsPrice) {
        try {
            (void)m_vault.investments().recordPrice(stored.id, m_priceDate->date(), *price, QStringLiteral("manual"));
        } catch (const std::exception& error) {
            showError(errorDescription(error));
            return;
        }
    }
    // Called only after every requested write has succeeded, and before the sheet closes. The
    // handler may be left unset.
    if (m_onSaved)
        m_onSaved(stored);
    accept();
}

} // namespace quillfen
