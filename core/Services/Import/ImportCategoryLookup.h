#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace ledra {

class Connection;

// The categories a name from imported data can resolve to: the visible categories keyed by their
// lower-cased full name ("food : groceries") and by their lower-cased own name ("groceries"). On a
// duplicate key the first category in display order wins. Built once per import operation.
class ImportCategoryLookup {
public:
    [[nodiscard]] static ImportCategoryLookup build(Connection& connection);

    [[nodiscard]] const QHash<QString, QString>& byFullName() const { return m_byFullName; }
    [[nodiscard]] const QHash<QString, QString>& byShortName() const { return m_byShortName; }

    // The category of a name that is already lower-cased: by full name first, then by own name.
    // The name is not trimmed, so a full name with stray blanks finds nothing.
    [[nodiscard]] std::optional<QString> resolve(const QString& lowerCasedName) const;

private:
    QHash<QString, QString> m_byFullName;
    QHash<QString, QString> m_byShortName;
};

} // namespace ledra
