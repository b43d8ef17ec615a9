#pragma once

#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/TransactionKind.h"

#include <QString>
#include <QStringList>

#include <vector>

// The order in which every picker of a line's category offers its choices: the categories of the
// line's side first (income for a deposit, expense for a withdrawal or transfer), and, for text
// typed into the picker, the category that is the word before those that merely hold it.
namespace quillfen::CategoryRanking {

// Every category, those of the kind's side first, each part in tree order.
[[nodiscard]] std::vector<ledra::CategoryDisplayItem> sided(const std::vector<ledra::CategoryDisplayItem>& categories,
                                                            ledra::TransactionKind kind);

// Of `sided` (the choices as sided orders them), those whose full name holds the typed text
// (trimmed, any case), best first: the category whose own name is the text ("Insurance", not
// "Mortgage Insurance (PMI)"), then those whose own name holds it as a whole word ("Auto
// Insurance"; "Rent", not "Rental Income"), then the rest, each part in the order given, so the
// kind's side first. All of them for blank text.
[[nodiscard]] std::vector<ledra::CategoryDisplayItem> ranked(std::vector<ledra::CategoryDisplayItem> sided,
                                                             const QString& typed);

// Their full names, as a category picker offers them for the typed text.
[[nodiscard]] QStringList rankedNames(std::vector<ledra::CategoryDisplayItem> sided, const QString& typed);

// The same for a line of the kind, from the categories in tree order.
[[nodiscard]] QStringList rankedNames(const std::vector<ledra::CategoryDisplayItem>& categories,
                                      ledra::TransactionKind kind, const QString& typed);

} // namespace quillfen::CategoryRanking
