/*
 * Builds the form that logs one market value of an asset and hands it to the vault's loan service.
 * The constructor lays out two sections of fields and ties the frame's saveRequested signal to
 * save(). There the typed amount is checked, a record is built from the fields and stored, the
 * caller's callback is run and the sheet closes. A refused amount or an exception from the vault
 * shows a message instead and leaves the sheet open with its fields as they were.
 */
#include "Views/Loans/AssetValuationSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Views/Common/DateField.h"

#include "Models/Loans/AssetValuation.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Ledger/AmountFieldValidator.h"
#include "Views/Loans/LoanCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace quillfen {

using ledra::MoneyAmount;

// These texts are data as well as labels: save() writes the chosen one into the record's source.
// The constructor also selects "Appraisal" by its text, so a changed wording there has to be
// changed in both places.
QStringList AssetValuationSheet::sourceOptions() {
    return {QStringLiteral("Purchase Price"),      QStringLiteral("Appraisal"),
            QStringLiteral("County Assessment"),   QStringLiteral("Zillow / Redfin Estimate"),
            QStringLiteral("KBB / Vehicle Value"), QStringLiteral("Manual Estimate")};
}

// The base class is initialised before the members, so asset.name can still be read for the
// subtitle although asset is moved into m_asset afterwards. The body has to use m_asset.
AssetValuationSheet::AssetValuationSheet(ledra::LedraVault& vault, ledra::Account asset,
                                         std::optional<MoneyAmount> latestValue, std::function<void()> onSaved,
                                         QWidget* parent)
    : LoanSheetFrame(QStringLiteral("Log Asset Valuation"),
                     QStringLiteral("Track historical market value & home equity for ") + asset.name +
                         QStringLiteral("."),
                     QStringLiteral("Save Valuation"), QSize(480, 420), parent),
      m_vault(vault), m_asset(std::move(asset)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("assetValuationSheet"));
    QFormLayout* snapshot = addSection(QStringLiteral("Valuation Snapshot"));
    m_date = makeDateField(QStringLiteral("valuationDateField"), this);
    m_date->setDate(ledra::LocalDate::today());
    snapshot->addRow(QStringLiteral("Valuation Date"), m_date);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("marketValueField"));
    m_value->setPlaceholderText(numberFieldText(QStringLiteral("485000.00")));
    markUnreadableNumbers(m_value);
    m_value->setValidator(new AmountFieldValidator(m_value));
    // Only a positive latest value is filled in. With none, or with zero or less, the field stays
    // empty and shows the placeholder.
    if (latestValue && latestValue->isPositive())
        m_value->setText(fieldText(*latestValue));
    snapshot->addRow(QStringLiteral("Market Value"), m_value);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("sourcePicker"));
    m_source->addItems(sourceOptions());
    m_source->setCurrentText(QStringLiteral("Appraisal"));
    snapshot->addRow(QStringLiteral("Valuation Source"), m_source);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("Optional e.g. Refinance appraisal or annual assessment"));
    snapshot->addRow(QStringLiteral("Notes"), m_notes);

    QFormLayout* sync = addSection(QStringLiteral("Net Worth Sync"));
    m_sync = new QCheckBox(QStringLiteral("Post valuation adjustment to ") + m_asset.name + QStringLiteral(" register"),
                           this);
    m_sync->setObjectName(QStringLiteral("syncLedgerSwitch"));
    // Ticked from the start, so a save asks for the register adjustment unless the user clears the
    // box.
    m_sync->setChecked(true);
    sync->addRow(m_sync);
    // The date condition in this text is not tested in the sheet: save() passes the box's state on
    // whatever date is chosen.
    QLabel* note =
        makeCaptionText(QStringLiteral("When enabled and this is the latest valuation date, Quillfen records "
                                       "a valuation adjustment entry in ") +
                            m_asset.name + QStringLiteral(" so your Net Worth updates automatically."),
                        QStringLiteral("syncNote"), this);
    note->setWordWrap(true);
    sync->addRow(note);
    connect(this, &LoanSheetFrame::saveRequested, this, &AssetValuationSheet::save);
}

void AssetValuationSheet::save() {
    const std::optional<MoneyAmount> parsed = readTypedAmount(m_value->text());
    // The test for an unreadable amount comes first because the others dereference parsed. The
    // sign is dropped, so -250000, if it parses, counts as 250000. Zero is refused, while an
    // amount equal to largestLoanAmount() is accepted.
    if (!parsed || !parsed->magnitude().isPositive() || parsed->magnitude() > largestLoanAmount()) {
        showError(QStringLiteral("Please enter a valid market value."));
        return;
    }
    // Each save makes a new id, so logging the same date twice yields two separate records. The
    // valuation date is the day the user picked; createdAt is the UTC moment of saving, and the
    // two may be far apart.
    const ledra::AssetValuation valuation{.id = ledra::newRecordId(),
                                          .accountId = m_asset.id,
                                          .valuationDate = m_date->date(),
                                          .marketValue = parsed->magnitude(),
                                          .source = m_source->currentText(),
                                          .notes = m_notes->text(),
                                          .createdAt = QDateTime::currentDateTimeUtc()};
    try {
        (void)m_vault.loans().addAssetValuation(valuation, m_sync->isChecked());
    } catch (const std::exception& error) {
        // Returning here skips the callback and accept(), so a failed store is not reported as
        // saved and the user can try again.
        showError(errorDescription(error));
        return;
    }
    // The callback may be empty, and calling an empty std::function throws. It runs after the
    // record is stored and before the sheet closes.
    if (m_onSaved)
        m_onSaved();
    accept();
}

} // namespace quillfen
