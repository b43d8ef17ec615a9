#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kinds of tax document. Stored as the case name in `tax_form_records`.
enum class TaxFormType { w2, form1099INT, form1099DIV, form1099B, form1099NEC, form1099R, form1098, form1040, other };

[[nodiscard]] constexpr std::array<TaxFormType, 9> allTaxFormTypes() {
    return {TaxFormType::w2,          TaxFormType::form1099INT, TaxFormType::form1099DIV,
            TaxFormType::form1099B,   TaxFormType::form1099NEC, TaxFormType::form1099R,
            TaxFormType::form1098,    TaxFormType::form1040,    TaxFormType::other};
}

[[nodiscard]] QString caseName(TaxFormType type);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<TaxFormType> parseTaxFormType(QStringView text);
// "Form W-2 (Wages)", "Form 1099-INT (Interest)", ...
[[nodiscard]] QString displayName(TaxFormType type);
// "W-2", "1099-INT", ..., "Other".
[[nodiscard]] QString shortLabel(TaxFormType type);
// The symbol name shown beside the form ("briefcase.fill", ...).
[[nodiscard]] QString systemImage(TaxFormType type);

void PrintTo(TaxFormType type, std::ostream* out);

} // namespace ledra
