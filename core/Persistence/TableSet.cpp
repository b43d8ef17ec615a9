/*
 * Keeps either a set of folded names or a flag that stands for every table. Names are folded on
 * insertion and on lookup, so two sets can be compared directly. Once the flag is set, inserts are
 * ignored and nothing here narrows the set again.
 */
#include "Persistence/TableSet.h"

#include <QStringList>

#include <algorithm>
#include <ostream>

namespace ledra {

namespace {

// SQLite folds only ASCII letters when it compares identifiers, so a Unicode lower-casing would
// make two names equal here that SQLite keeps apart.
QString folded(QStringView name) {
    QString result = name.toString();
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return result;
}

} // namespace

TableSet TableSet::everyTable() {
    TableSet set;
    set.m_every = true;
    return set;
}

void TableSet::insert(QStringView name) {
    if (!m_every)
        m_names.insert(folded(name));
}

// A null name is ignored.
void TableSet::insert(const char* utf8Name) {
    if (!m_every && utf8Name)
        m_names.insert(folded(QString::fromUtf8(utf8Name)));
}

void TableSet::insertAll(const TableSet& other) {
    if (other.m_every) {
        setEveryTable();
        return;
    }
    if (!m_every)
        m_names.insert(other.m_names.begin(), other.m_names.end());
}

void TableSet::setEveryTable() {
    m_every = true;
    // Clearing the names keeps the defaulted equality right: two sets that stand for every table
    // compare equal whatever they held before.
    m_names.clear();
}

bool TableSet::contains(QStringView name) const { return m_every || m_names.count(folded(name)) > 0; }

bool TableSet::intersects(const TableSet& other) const {
    // Has to come before the flag test, or an empty set would meet "every table".
    if (isEmpty() || other.isEmpty())
        return false;
    if (m_every || other.m_every)
        return true;
    return std::any_of(m_names.begin(), m_names.end(),
                       [&](const QString& name) { return other.m_names.count(name) > 0; });
}

void PrintTo(const TableSet& tables, std::ostream* os) {
    if (tables.isEveryTable()) {
        *os << "{every table}";
        return;
    }
    QStringList names(tables.names().begin(), tables.names().end());
    *os << '{' << names.join(QStringLiteral(", ")).toStdString() << '}';
}

} // namespace ledra
