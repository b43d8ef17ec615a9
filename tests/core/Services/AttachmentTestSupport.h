/*
 * Opens migrated vault files at a path the test chooses and fills them with accounts, transactions
 * and recurring series. The make functions only build records in memory, so a test can still
 * change fields; store() then writes them. The file helpers read, write and list folders, so a
 * test can compare what is on disk before and after an operation.
 */
#pragma once

// Vaults in a temporary folder and the owner rows attachments hang on, for the attachment and
// maintenance tests.

#include "Models/Bills/RecurringSeries.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultMigrations.h"
#include "RecordRows.h"
#include "Services/Ledger/AccountService.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ledra::testing {

// A migrated vault file in a folder of its own.
inline std::unique_ptr<DbWriter> openTestVault(const QString& path) {
    // The migration runs before the writer is handed out, so callers find the tables in place. The
    // folder of `path` is the caller's to provide and to keep until the writer is gone.
    auto writer = DbWriter::open(path);
    writer->withWriteConnection([](Connection& connection) { VaultMigrations::migrate(connection); });
    return writer;
}

// Goes through the service and not through SQL, so the returned account is the one the service
// created, with the id that the make functions below need.
inline Account createAccount(AccountService& accounts, const QString& name,
                             const std::optional<QString>& institution = std::nullopt,
                             MoneyAmount openingBalance = MoneyAmount()) {
    return accounts.createAccount(name, AccountType::checking, QStringLiteral("USD"), institution, std::nullopt,
                                  openingBalance, LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false,
                                  std::nullopt);
}

inline Transaction makeTransaction(const QString& accountId, const QString& payee, MoneyAmount amount,
                                   LocalDate date = LocalDate(2024, 3, 1)) {
    Transaction t;
    t.id = newRecordId();
    t.accountId = accountId;
    t.date = date;
    t.payeeName = payee;
    t.amount = amount;
    t.kind = amount.rawValue() < 0 ? TransactionKind::withdrawal : TransactionKind::deposit;
    t.createdAt = currentTimestamp();
    // Copied and not read from the clock again, so both times are equal and the record looks
    // unedited.
    t.updatedAt = t.createdAt;
    return t;
}

inline RecurringSeries makeSeries(const QString& accountId, const QString& name) {
    RecurringSeries s;
    s.id = newRecordId();
    s.accountId = accountId;
    s.name = name;
    s.payeeName = name;
    s.amount = MoneyAmount::dollars(-80);
    // Started in January with the next due date in April: a series that has already run for a
    // while.
    s.startDate = LocalDate(2024, 1, 15);
    s.nextDueDate = LocalDate(2024, 4, 15);
    s.createdAt = currentTimestamp();
    s.updatedAt = s.createdAt;
    return s;
}

// Stores the record exactly as it stands, id included, so the caller's object can be used
// afterwards to look the row up.
inline void store(DbWriter& writer, const Transaction& t) {
    writer.write([&](Connection& c) { testsupport::insertRecordRow(c, Transaction::kTableName, t.toRow()); });
}
inline void store(DbWriter& writer, const RecurringSeries& s) {
    writer.write([&](Connection& c) { testsupport::insertRecordRow(c, RecurringSeries::kTableName, s.toRow()); });
}

// A file that cannot be opened reads as empty, the same as a file of zero bytes. Check that it
// exists where the difference matters.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content of an existing file but creates no folders. ASSERT_TRUE needs a function
// returning void and leaves this helper alone; the calling test carries on, marked as failed.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every file and folder under `root`, relative to it, sorted: a whole tree to compare before and
// after something that must not touch it.
inline QStringList treeOf(const QString& root) {
    QStringList entries;
    const QDir dir(root);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        // Each entry carries its size, so a file that grew or shrank changes the list: a
        // three-byte b.txt in folder a appears as "a/b.txt 3". A link gets -1, because size()
        // would report the file it points to.
        entries << info.fileName() + QStringLiteral(" ") + QString::number(info.isSymLink() ? -1 : info.size());
        // isDir() is also true for a link to a folder. Links are not followed, so one that points
        // back up the tree cannot make the recursion endless.
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : treeOf(info.filePath()))
                entries << info.fileName() + u'/' + inner;
    }
    return entries;
}

} // namespace ledra::testing
