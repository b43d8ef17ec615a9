#pragma once

#include <QString>
#include <QStringView>

#include <iosfwd>
#include <set>

namespace ledra {

// A set of table names, or "every table" when the exact set is unknown (a schema change, a failed
// fetch). Names compare as SQLite compares them: ASCII letters without regard to case.
class TableSet {
public:
    TableSet() = default;
    [[nodiscard]] static TableSet everyTable();

    void insert(QStringView name);
    void insert(const char* utf8Name);
    void insertAll(const TableSet& other);
    void setEveryTable();

    [[nodiscard]] bool isEveryTable() const { return m_every; }
    [[nodiscard]] bool isEmpty() const { return !m_every && m_names.empty(); }
    [[nodiscard]] bool contains(QStringView name) const;
    // True when a change to `other` may affect what was read from this set. An empty set meets nothing,
    // not even "every table".
    [[nodiscard]] bool intersects(const TableSet& other) const;
    // The folded names; empty when the set stands for every table.
    [[nodiscard]] const std::set<QString>& names() const { return m_names; }

    bool operator==(const TableSet&) const = default;

private:
    bool m_every = false;
    std::set<QString> m_names;
};

void PrintTo(const TableSet& tables, std::ostream* os);

} // namespace ledra
