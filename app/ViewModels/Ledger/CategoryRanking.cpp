/*
 * Orders categories for a picker in two stable steps: `sided` puts the line's own side first, and
 * `ranked` then sorts the matches for the typed text into three groups. Because both keep the
 * incoming order within a group, the side's categories stay ahead in each group. The rankedNames
 * overloads chain these steps and return full names.
 */
#include "ViewModels/Ledger/CategoryRanking.h"

#include "Models/Ledger/CategoryKind.h"

#include <QRegularExpression>

#include <iterator>

namespace quillfen::CategoryRanking {

std::vector<ledra::CategoryDisplayItem> sided(const std::vector<ledra::CategoryDisplayItem>& categories,
                                              ledra::TransactionKind kind) {
    const auto side =
        kind == ledra::TransactionKind::deposit ? ledra::CategoryKind::income : ledra::CategoryKind::expense;
    std::vector<ledra::CategoryDisplayItem> ordered;
    ordered.reserve(categories.size());
    // Two passes keep the given order within each side: for a deposit, Food (expense), Salary
    // (income), Rent (expense) become Salary, Food, Rent.
    for (const auto& item : categories)
        if (item.category.kind == side)
            ordered.push_back(item);
    for (const auto& item : categories)
        if (item.category.kind != side)
            ordered.push_back(item);
    return ordered;
}

std::vector<ledra::CategoryDisplayItem> ranked(std::vector<ledra::CategoryDisplayItem> sided, const QString& typed) {
    const QString query = typed.trimmed();
    if (query.isEmpty())
        return sided;
    // Lookarounds are used instead of \b because the text may begin or end with a non-word
    // character: "(PMI)" after a space has no \b before its parenthesis. Escaping makes such
    // characters match literally.
    const QRegularExpression wholeWord(
        QStringLiteral("(?<!\\w)") + QRegularExpression::escape(query) + QStringLiteral("(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    std::vector<ledra::CategoryDisplayItem> named;
    std::vector<ledra::CategoryDisplayItem> words;
    std::vector<ledra::CategoryDisplayItem> others;
    for (auto& item : sided) {
        if (!item.fullName().contains(query, Qt::CaseInsensitive))
            continue;
        // The filter above looks at the full name, but the grouping looks at the category's own
        // name; a match found only in the rest of the full name lands in `others`.
        if (item.category.name.trimmed().compare(query, Qt::CaseInsensitive) == 0)
            named.push_back(std::move(item));
        else
            (wholeWord.match(item.category.name).hasMatch() ? words : others).push_back(std::move(item));
    }
    named.insert(named.end(), std::make_move_iterator(words.begin()), std::make_move_iterator(words.end()));
    named.insert(named.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return named;
}

QStringList rankedNames(std::vector<ledra::CategoryDisplayItem> sided, const QString& typed) {
    QStringList names;
    for (const auto& item : ranked(std::move(sided), typed))
        names.push_back(item.fullName());
    return names;
}

QStringList rankedNames(const std::vector<ledra::CategoryDisplayItem>& categories, ledra::TransactionKind kind,
                        const QString& typed) {
    return rankedNames(sided(categories, kind), typed);
}

} // namespace quillfen::CategoryRanking
