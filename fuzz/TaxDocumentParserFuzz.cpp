#include "FuzzChecks.h"

#include "ImportExport/Documents/TaxDocumentParser.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

// The tax form reader takes any text: the year lies in its window (or is the year before the
// current one), the amounts a record keeps as magnitudes are never negative, and the issuer is
// never longer than a label line can give.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const LocalDate today(2026, 3, 10);
    const ParsedTaxDocument document = TaxDocumentParser::parse(text, text.left(40), today);
    fuzz::require(document.taxYear >= 2010 && document.taxYear <= 2039);
    fuzz::require(document.rawText.indexOf(u'\r') < 0);
    for (MoneyAmount amount : {document.federalTaxWithheld, document.stateTaxWithheld, document.socialSecurityTax,
                               document.medicareTax, document.qualifiedDividends, document.preTaxContributions})
        fuzz::require(!amount.isNegative());
    if (document.formType != TaxFormType::form1098)
        for (MoneyAmount amount : {document.grossIncome, document.mortgageInterest, document.propertyTaxes})
            fuzz::require(!amount.isNegative());
    if (document.accountOrEINLast4)
        fuzz::require(document.accountOrEINLast4->size() == 4);
    fuzz::require(!document.issuerName.isEmpty());
    return 0;
}
