/*
 * Makes the amounts of a form non-negative on a copy, through one loop over pointers to members.
 */
#include "ImportExport/Documents/ParsedForm1098.h"

namespace ledra {

ParsedForm1098 ParsedForm1098::normalized() const {
    ParsedForm1098 form = *this;
    // An amount that was not found stays empty rather than becoming zero.
    for (std::optional<MoneyAmount> ParsedForm1098::*field :
         {&ParsedForm1098::box1MortgageInterest, &ParsedForm1098::box2OutstandingPrincipal,
          &ParsedForm1098::box5MortgageInsurancePMI, &ParsedForm1098::box6PointsPaid,
          &ParsedForm1098::propertyTaxesPaid, &ParsedForm1098::homeownersInsurancePaid,
          &ParsedForm1098::endingEscrowBalance})
        if (form.*field)
            form.*field = (form.*field)->magnitude();
    return form;
}

} // namespace ledra
