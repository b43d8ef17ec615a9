#pragma once

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

// Accounts stand in for "records" here: a table with a foreign key and no service needed.
inline void addAccounts(DbWriter& writer, const QString& prefix, int count) {
    writer.write([&](Connection& c) {
        for (int i = 0; i < count; ++i)
            c.execute("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) "
                      "VALUES (?1, ?2, 'checking', '2024-01-01', '2024-01-01 00:00:00.000', "
                      "'2024-01-01 00:00:00.000')",
                      {prefix + QString::number(i), prefix + QStringLiteral(" account ") + QString::number(i)});
    });
}

inline std::vector<std::string> accountNames(Connection& c) {
    std::vector<std::string> names;
    for (const SqlRow& row : c.fetchAll("SELECT name FROM accounts ORDER BY name"))
        names.push_back(row.text(u"name").value_or(QString()).toStdString());
    return names;
}

inline std::vector<std::string> accountNames(DbWriter& writer) {
    return writer.read([](Connection& c) { return accountNames(c); });
}

// Read through a connection of its own that SQLite tidies up after (its log files go when it closes).
inline std::vector<std::string> accountNamesInFile(const QString& path) {
    Connection c = Connection::open(path, Connection::Mode::ReadWrite);
    return accountNames(c);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("could not write a test file");
}

// Every entry of the folder, hidden ones included, sorted by name.
inline std::vector<std::string> folderEntries(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

} // namespace ledra::testing
