/*
 * Holds the typed state of one tax form record and turns it into a record to store. The
 * constructor fills the texts from an existing record, or just the year for a new one. build()
 * checks the year, then the issuer, then the shown boxes, and stops at the first failure; save()
 * stores the result through the tax service. Whether m_existing is set decides the wording, the id
 * and which stored fields survive an edit.
 */
#include "ViewModels/Tax/TaxFormManualEditorModel.h"

#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Models/Records/RecordSupport.h"

#include <QDateTime>
#include <QUuid>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::TaxFormType;
using Field = TaxFormManualEditorModel::Field;

TaxFormManualEditorModel::TaxFormManualEditorModel(std::int64_t defaultTaxYear,
                                                   std::optional<ledra::TaxFormRecord> existing)
    : m_existing(std::move(existing)) {
    // A new record takes only the year from the caller; the form type stays W-2 and the other
    // texts stay empty.
    if (!m_existing) {
        taxYearText = QString::number(defaultTaxYear);
        return;
    }
    const ledra::TaxFormRecord& r = *m_existing;
    taxYearText = QString::number(r.taxYear);
    formType = r.formType;
    issuerName = r.issuerName;
    last4 = r.accountOrEINLast4.value_or(QString());
    notes = r.notes.value_or(QString());
    m_texts = TaxFormBoxTexts::fromRecord(r);
}

QString TaxFormManualEditorModel::title() const {
    return isEditing() ? QStringLiteral("Edit Tax Form Record") : QStringLiteral("Add Tax Form Record");
}

QString TaxFormManualEditorModel::saveLabel() const {
    return isEditing() ? QStringLiteral("Save Changes") : QStringLiteral("Save Form");
}

// The list serves twice: the sheet shows these boxes in this order, and build() refuses unreadable
// text in just these. A box left out for a type is therefore neither shown nor checked, though its
// text still reaches the record through applyTo().
std::vector<TaxFormManualEditorModel::Box> TaxFormManualEditorModel::boxes(TaxFormType type) {
    const Box federal{Field::federalWithheld, QStringLiteral("Federal Tax Withheld ($)")};
    const Box state{Field::stateWithheld, QStringLiteral("State Tax Withheld ($)")};
    const Box gross{Field::grossIncome, QStringLiteral("Gross / Box 1 Income ($)")};
    switch (type) {
    case TaxFormType::w2:
        return {{Field::grossIncome, QStringLiteral("Box 1: Wages, Tips, Other ($)")},
                federal,
                state,
                {Field::socialSecurity, QStringLiteral("Box 4: Social Security Tax ($)")},
                {Field::medicare, QStringLiteral("Box 6: Medicare Tax ($)")},
                {Field::preTax, QStringLiteral("Box 12: Pre-Tax 401(k)/HSA ($)")}};
    case TaxFormType::form1099DIV:
        return {gross,
                federal,
                state,
                {Field::qualifiedDividends, QStringLiteral("Box 1b: Qualified Dividends ($)")},
                {Field::longTermGains, QStringLiteral("Box 2a: Capital Gain Distributions ($)")}};
    case TaxFormType::form1099B:
        return {{Field::shortTermGains, QStringLiteral("Net Short-Term Gain / Loss ($)")},
                {Field::longTermGains, QStringLiteral("Net Long-Term Gain / Loss ($)")},
                federal,
                state};
    case TaxFormType::form1098:
        return {{Field::mortgageInterest, QStringLiteral("Box 1: Mortgage Interest ($)")},
                {Field::propertyTaxes, QStringLiteral("Box 10: Property Taxes ($)")}};
    case TaxFormType::form1040:
        // The state total is left out for a return, which is why build() handles that figure
        // separately.
        return {{Field::grossIncome, QStringLiteral("Total / Gross Income ($)")},
                {Field::agi, QStringLiteral("Line 11: Adjusted Gross Income (AGI) ($)")},
                {Field::taxableIncome, QStringLiteral("Line 15: Taxable Income ($)")},
                {Field::totalFederalTax, QStringLiteral("Line 24: Total Federal Tax ($)")},
                federal,
                {Field::refundOrOwed, QStringLiteral("Refund (+) or Owed (-) ($)")}};
    case TaxFormType::form1099INT:
    case TaxFormType::form1099NEC:
    case TaxFormType::form1099R:
    case TaxFormType::other:
        return {gross, federal, state};
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so a
    // compiler can warn when a new form type is not handled.
    return {};
}

TaxFormManualEditorModel::Built TaxFormManualEditorModel::build() const {
    bool readable = false;
    // The flag turns false for empty text, stray characters and numbers too large for 64 bits, so
    // "20x4" is refused instead of being read as 0.
    const std::int64_t year = ledra::trimmedOfSpacesAndTabs(taxYearText).toLongLong(&readable, 10);
    if (!readable || year < 2010 || year > 2100)
        return {std::nullopt, QStringLiteral("Please enter a valid 4-digit tax year.")};
    const QString issuer = issuerName.trimmed();
    if (issuer.isEmpty())
        return {std::nullopt, QStringLiteral("Please enter an employer, payer, or institution name.")};
    // Only shown boxes can refuse a save, because the user could not see or correct a hidden one.
    for (const Box& box : boxes(formType))
        if (QString refusal = TaxFormBoxTexts::refusal(box.label, m_texts[box.field]); !refusal.isEmpty())
            return {std::nullopt, refusal};

    // An edit starts from the stored record, so that a hidden box whose text does not read keeps
    // its stored figure.
    ledra::TaxFormRecord r = m_existing ? *m_existing : ledra::TaxFormRecord{};
    // An edit keeps its id. A new record gets a fresh one on each call, so two calls of build()
    // describe two different records.
    r.id = m_existing ? m_existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    r.taxYear = year;
    r.formType = formType;
    r.issuerName = issuer;
    r.accountOrEINLast4 = ledra::nilIfBlank(last4);
    r.notes = ledra::nilIfBlank(notes);
    // Must come after the copy of the stored record, whose figures remain wherever a text does not
    // read, and before the state total is set below, because it writes that figure too.
    m_texts.applyTo(r);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_existing) {
        // The sheet has no box for it: an edit keeps the stored figure.
        r.totalStateTax = m_existing->totalStateTax;
        r.sourceFileName = m_existing->sourceFileName;
        r.attachmentId = m_existing->attachmentId;
        r.createdAt = m_existing->createdAt;
    } else {
        // Clears whatever applyTo() took from the state total's text, so a new record starts
        // without that figure.
        r.totalStateTax.reset();
        r.createdAt = now;
    }
    // A new record gets the same instant for both times; an edit moves only this one.
    r.updatedAt = now;
    return {r, std::nullopt};
}

std::optional<ledra::TaxFormRecord> TaxFormManualEditorModel::save(ledra::TaxIntelligenceService& service) {
    Built built = build();
    if (!built.record) {
        m_error = built.error;
        return std::nullopt;
    }
    try {
        // Returns the record the service hands back, which the caller should use in place of the
        // built one.
        return service.saveFormRecord(*built.record);
    } catch (const std::exception& error) {
        m_error = errorDescription(error);
        return std::nullopt;
    }
}

} // namespace quillfen
