#include "LedgerFixture.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/LedgerRows.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace ledra::testing {
namespace {

// The register screen reads the register a screenful at a time; every screenful must be exactly the
// matching stretch of the whole register, running balances included.
class LedgerRegisterWindowTest : public LedgerFixture {
protected:
    void SetUp() override {
        const Category food = m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense,
                                                          false, std::nullopt);
        // 41 lines over a few days: several on one day, some saved in one millisecond (as a bulk
        // write of an older version did), void lines, split lines and both legs of transfers, one
        // of them to no account, one to an account that is gone, and a line whose category is gone.
        std::vector<QString> ids;
        for (int i = 0; i < 41; ++i) {
            TransactionDraft d =
                i % 7 == 3 ? transfer(m_checking, m_savings, cents(-1000 - i))
                           : draft(m_checking, cents((i % 3 == 0 ? 500 : -300) - i),
                                   i % 4 == 0 ? QStringLiteral("Corner Grocery") : QStringLiteral("Fuel Stop"),
                                   i % 3 == 0 ? TransactionKind::deposit : TransactionKind::withdrawal);
            d.date = LocalDate(2024, 3, 1 + i / 9);
            if (i % 5 == 1)
                d.status = TransactionStatus::voided;
            if (i % 6 == 2)
                d.status = TransactionStatus::cleared;
            if (i % 4 == 2 && d.kind != TransactionKind::transfer) {
                d.splits = {splitLine(cents(-100), food.id, QStringLiteral("bread")),
                            splitLine(d.amount - cents(-100), std::nullopt, QStringLiteral("milk %1").arg(i))};
            }
            ids.push_back(save(d).id);
        }
        craftUnchecked("UPDATE transactions SET transfer_account_id = NULL WHERE id = ?1", {ids[3]});
        craftUnchecked("UPDATE transactions SET transfer_account_id = 'gone' WHERE id = ?1", {ids[10]});
        craftUnchecked("UPDATE transactions SET category_id = 'gone' WHERE id = ?1", {ids[5]});
        save(transfer(m_savings, m_checking, cents(2500)));
        // Money coming in from no account and from one that is gone.
        for (const SqlValue& from : {SqlValue(), SqlValue(QStringLiteral("gone"))}) {
            const Transaction sent = save(transfer(m_savings, m_checking, cents(-700)));
            craftUnchecked("UPDATE transactions SET transfer_account_id = ?3 WHERE account_id = ?1"
                           " AND transfer_transaction_id = ?2",
                           {m_checking.id, sent.id, from});
        }
        // The oldest and the newest line are split three ways, a split line of each saying so.
        for (const LocalDate& day : {LocalDate(2024, 2, 20), LocalDate(2024, 3, 20)}) {
            TransactionDraft d = draft(m_checking, cents(-900), QStringLiteral("Far Stall"));
            d.date = day;
            d.splits = {splitLine(cents(-300), food.id),
                        splitLine(cents(-300), std::nullopt, QStringLiteral("both ends")), splitLine(cents(-300))};
            save(d);
        }
        save(draft(m_checking, cents(-1250), QStringLiteral("Caf\u00e9 No\u00ebl")));
        // The Kelvin sign folds to an ASCII "k": in the first eight bytes and after them.
        save(draft(m_checking, cents(-990), QStringLiteral("\u212Aiosk Corner")));
        save(draft(m_checking, cents(-980), QStringLiteral("Corner b\u212Aiosk")));
        craft("UPDATE transactions SET created_at = '2024-03-02 08:00:00.000' WHERE date = '2024-03-02'");
    }

    // The window's rows read in screenfuls of `pageSize`, one read per screenful.
    std::vector<RegisterEntry> readInPages(const RegisterWindow& window, int pageSize) {
        std::vector<RegisterEntry> rows = window.firstRows;
        for (int offset = static_cast<int>(rows.size()); offset < window.rowCount; offset += pageSize) {
            std::vector<RegisterEntry> page = m_ledger.fetchRegisterRows(m_checking.id, window, offset, pageSize);
            EXPECT_FALSE(page.empty()) << "no rows at " << offset;
            if (page.empty())
                break;
            rows.insert(rows.end(), page.begin(), page.end());
        }
        return rows;
    }

    // A line of $7 whose first split line holds `memo` and `categoryId`; nothing else in it is
    // found by a search for "grocer".
    static TransactionDraft splitOnly(const Account& account, LocalDate date, const QString& memo,
                                      const std::optional<QString>& categoryId = {}) {
        TransactionDraft d = draft(account, cents(-700), QStringLiteral("Fuel Stop"));
        d.date = date;
        d.splits = {splitLine(cents(-200), categoryId, memo), splitLine(cents(-500))};
        return d;
    }

    // Lines only their split lines keep under a search for "grocer": the oldest and the newest, one
    // right after a line kept for its payee, two in a row, and one kept by its split's category;
    // the newest has three split lines, the only line whose label a search for "split (3" finds.
    // A transfer marked split shows its transfer label all the same.
    void addLinesKeptByTheirSplitLinesAlone() {
        const Category groceries = m_categories.createCategory(QStringLiteral("Groceries"), std::nullopt,
                                                               CategoryKind::expense, false, std::nullopt);
        save(splitOnly(m_checking, LocalDate(2024, 2, 1), QStringLiteral("grocer bag")));
        TransactionDraft newest = splitOnly(m_checking, LocalDate(2024, 4, 1), QStringLiteral("Grocer bag"));
        newest.splits.push_back(splitLine(cents(-100)));
        newest.splits[1].amount = cents(-400);
        save(newest);
        save(splitOnly(m_checking, LocalDate(2024, 3, 1), QStringLiteral("a GROCER")));
        save(splitOnly(m_checking, LocalDate(2024, 3, 4), QStringLiteral("grocers")));
        save(splitOnly(m_checking, LocalDate(2024, 3, 4), QStringLiteral("grocer")));
        save(splitOnly(m_checking, LocalDate(2024, 3, 2), QStringLiteral("bag"), groceries.id));
        craft("UPDATE transactions SET is_split = 1 WHERE id = (SELECT min(id) FROM transactions"
              " WHERE kind = 'transfer' AND account_id = ?1)",
              {m_checking.id});
    }

    Account m_checking = makeAccount(QStringLiteral("Checking"), cents(10000));
    Account m_savings = makeAccount(QStringLiteral("Savings"));
};

// The fixture's vault copied into a file, which the given number of readers read.
class VaultFileCopy {
public:
    VaultFileCopy(DbWriter& source, int readerCount = 4)
        : m_writer(copied(source, m_dir.filePath(QStringLiteral("Home.ledramac")), readerCount)) {}

    [[nodiscard]] QString path() const { return *m_writer->path(); }
    [[nodiscard]] DbWriter& writer() { return *m_writer; }
    [[nodiscard]] LedgerService& ledger() { return m_ledger; }

private:
    static std::unique_ptr<DbWriter> copied(DbWriter& source, const QString& path, int readerCount) {
        source.backup(path);
        DbWriter::Configuration configuration;
        configuration.maximumReaderCount = readerCount;
        return DbWriter::open(path, configuration);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DbWriter> m_writer;
    LedgerService m_ledger{*m_writer};
};

// Filters and searches over every kind of line the fixture holds.
std::vector<RegisterFilter> registerFilters() {
    return {
        RegisterFilter({}, {}, {}, {}, {}, false),
        RegisterFilter({}, {}, {}, {}, {}, true),
        RegisterFilter({}, TransactionStatus::cleared, {}, {}, {}, true),
        RegisterFilter({}, TransactionStatus::voided, {}, {}, {}, false),
        RegisterFilter(QStringLiteral(" grocer"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("MILK 1"), {}, {}, {}, {}, false),
        RegisterFilter(QStringLiteral("Transfer"), {}, {}, {}, {}, true),
        RegisterFilter({}, {}, TransactionKind::deposit, {}, {}, true),
        RegisterFilter({}, TransactionStatus::unreconciled, TransactionKind::withdrawal, {}, {}, false),
        RegisterFilter({}, {}, {}, LocalDate(2024, 3, 2), LocalDate(2024, 3, 3), true),
        RegisterFilter(QStringLiteral("no such line"), {}, {}, {}, {}, true),
        // Labels, split lines and amounts are searched too.
        RegisterFilter(QStringLiteral("BREAD"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("food"), {}, {}, {}, {}, false),
        RegisterFilter(QStringLiteral("uncategorized"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("split (2"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("\u2192 savings"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("\u2190 savings"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("external account"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("\u2192 deleted"), {}, {}, {}, {}, false),
        RegisterFilter(QStringLiteral("\u2190 deleted"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("\u2190 external"), {}, {}, {}, {}, false),
        // Kept through their split lines: the register's first and last lines.
        RegisterFilter(QStringLiteral("both ends"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("split (3"), {}, {}, {}, {}, false),
        RegisterFilter(QStringLiteral("-10"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("$4"), {}, TransactionKind::deposit, {}, {}, false),
        RegisterFilter(QStringLiteral("Stop"), TransactionStatus::cleared, {}, {}, {}, true),
        // Lines the dates or kind leave out still count in the balances of the lines kept after them.
        RegisterFilter(QStringLiteral("grocer"), {}, {}, LocalDate(2024, 3, 3), {}, false),
        RegisterFilter(QStringLiteral("o"), {}, TransactionKind::withdrawal, {}, LocalDate(2024, 3, 4), true),
        RegisterFilter(QStringLiteral("NO\u00cbL"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("caf"), {}, {}, {}, {}, true),
        RegisterFilter(QStringLiteral("KIOSK"), {}, {}, {}, {}, true),
        // Matches that start in the first eight bytes and past them, up to the text's end.
        RegisterFilter(QStringLiteral("r g"), {}, {}, {}, {}, false),
        RegisterFilter(QStringLiteral("OCERY"), {}, {}, {}, {}, true),
    };
}

TEST_F(LedgerRegisterWindowTest, ScreenfulsAreTheWholeRegisterCutAtEveryBoundary) {
    for (const RegisterFilter& filter : registerFilters()) {
        SCOPED_TRACE(::testing::PrintToString(filter));
        const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
        for (const int pageSize : {1, 4, 7, 100}) {
            SCOPED_TRACE(pageSize);
            const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, filter, pageSize);
            EXPECT_EQ(window.rowCount, static_cast<int>(whole.size()));
            EXPECT_EQ(readInPages(window, pageSize), whole);
        }
    }
}

// Each screenful takes its balances from a row next to it, the one before it or the one after it,
// as scrolling down or up reads them; the rows are the whole register's all the same.
TEST_F(LedgerRegisterWindowTest, ScreenfulsTakeTheirBalancesFromTheScreenfulBesideThem) {
    for (const RegisterFilter& filter : registerFilters()) {
        SCOPED_TRACE(::testing::PrintToString(filter));
        const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
        for (const int pageSize : {1, 7}) {
            SCOPED_TRACE(pageSize);
            const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, filter, pageSize);
            std::vector<RegisterEntry> down = window.firstRows;
            while (static_cast<int>(down.size()) < window.rowCount) {
                const LedgerService::BalanceAnchor above{down.back().id(), down.back().runningBalance};
                const auto page =
                    m_ledger.fetchRegisterRows(m_checking.id, window, static_cast<int>(down.size()), pageSize, above);
                ASSERT_FALSE(page.empty());
                down.insert(down.end(), page.begin(), page.end());
            }
            EXPECT_EQ(down, whole);
            const int lastStart = (window.rowCount - 1) / pageSize * pageSize;
            std::vector<RegisterEntry> up = m_ledger.fetchRegisterRows(m_checking.id, window, lastStart, pageSize);
            for (int offset = lastStart - pageSize; offset >= 0; offset -= pageSize) {
                const LedgerService::BalanceAnchor below{up.front().id(), up.front().runningBalance};
                auto page = m_ledger.fetchRegisterRows(m_checking.id, window, offset, pageSize, below);
                ASSERT_EQ(page.size(), static_cast<std::size_t>(pageSize));
                up.insert(up.begin(), page.begin(), page.end());
            }
            EXPECT_EQ(up, whole);
        }
    }
    // An anchor whose line is gone gives way to the sum over the index.
    const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, {}, 5);
    const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, {});
    EXPECT_EQ(m_ledger.fetchRegisterRows(m_checking.id, window, 5, 5,
                                         LedgerService::BalanceAnchor{QStringLiteral("gone"), cents(1)}),
              std::vector<RegisterEntry>(whole.begin() + 5, whole.begin() + 10));
}

// A line whose date or amount is text is left out of the window as the whole register leaves it
// out: not counted, not shown, not in any balance, and the screen shows the other lines.
TEST_F(LedgerRegisterWindowTest, AnUnreadableLineIsLeftOutOfTheWindowAsOfTheRegister) {
    // Every line the ledger writes (plain, split, transfers both ways) is in the stored
    // forms, so a sound account is counted and summed without testing each line.
    const auto testsEachLine = [&] {
        return m_writer->read([&](Connection& c) { return LedgerRows::readableLineTest(c, m_checking.id) != nullptr; });
    };
    EXPECT_FALSE(testsEachLine());
    const std::vector<RegisterEntry> before = m_ledger.fetchRegister(m_checking.id, {});
    ASSERT_GT(before.size(), 20u);
    const QString badDate = before[3].id();
    const QString badAmount = before[12].id();
    craftUnchecked("UPDATE transactions SET date = 'not a date' WHERE id = ?1", {badDate});
    craftUnchecked("UPDATE transactions SET amount = 'twelve' WHERE id = ?1", {badAmount});
    // Damage the window's own columns do not show: a date in the stored shape that is no date, an
    // instant that is no instant, a flag that is no number.
    craftUnchecked("UPDATE transactions SET date = '2024-13-01' WHERE id = ?1", {before[6].id()});
    craftUnchecked("UPDATE transactions SET updated_at = 20240101 WHERE id = ?1", {before[9].id()});
    craftUnchecked("UPDATE transactions SET created_at = '2024-02-30 09:00:00.000' WHERE id = ?1", {before[15].id()});
    craftUnchecked("UPDATE transactions SET is_reimbursable = 'no' WHERE id = ?1", {before[18].id()});
    // Not in the stored forms, but read all the same: shown, counted and summed.
    craftUnchecked("UPDATE transactions SET date = '2024-3-1' WHERE id = ?1", {before[7].id()});
    craftUnchecked("UPDATE transactions SET created_at = '2024-01-01T09:00:00' WHERE id = ?1", {before[10].id()});
    craftUnchecked("UPDATE transactions SET kind = CAST(kind AS BLOB) WHERE id = ?1", {before[11].id()});
    const std::vector<RegisterEntry> shown = m_ledger.fetchRegister(m_checking.id, {});
    ASSERT_EQ(shown.size(), before.size() - 6);
    EXPECT_TRUE(testsEachLine());
    for (const RegisterFilter& filter : registerFilters()) {
        SCOPED_TRACE(::testing::PrintToString(filter));
        const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
        for (const int pageSize : {4, 100}) {
            SCOPED_TRACE(pageSize);
            const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, filter, pageSize);
            EXPECT_EQ(window.rowCount, static_cast<int>(whole.size()));
            EXPECT_EQ(readInPages(window, pageSize), whole);
            EXPECT_EQ(m_ledger.fetchRegisterIds(m_checking.id, window).size(), whole.size());
        }
    }
    // The newest line's balance leaves both out: the opening balance and the other lines.
    MoneyAmount balance = m_checking.openingBalance;
    for (const RegisterEntry& row : shown)
        balance += row.transaction.effectiveAmount();
    EXPECT_EQ(m_ledger.fetchRegisterWindow(m_checking.id, RegisterFilter({}, {}, {}, {}, {}, true), 1).firstRows.at(0).runningBalance,
              balance);
}

TEST_F(LedgerRegisterWindowTest, ScrollingToTheEndAndBackReadsTheSameRows) {
    const RegisterFilter newestFirst({}, {}, {}, {}, {}, true);
    const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, newestFirst, 10);
    const std::vector<RegisterEntry> tail = m_ledger.fetchRegisterRows(m_checking.id, window, window.rowCount - 10, 10);
    const std::vector<RegisterEntry> head = m_ledger.fetchRegisterRows(m_checking.id, window, 0, 10);
    EXPECT_EQ(head, window.firstRows);
    const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, newestFirst);
    EXPECT_EQ(tail, std::vector<RegisterEntry>(whole.end() - 10, whole.end()));
    // The oldest line's balance is the opening balance plus that line alone.
    EXPECT_EQ(tail.back().runningBalance, m_checking.openingBalance + tail.back().transaction.effectiveAmount());
    // Past the end there is nothing; a stretch that runs over the end stops there.
    EXPECT_TRUE(m_ledger.fetchRegisterRows(m_checking.id, window, window.rowCount, 10).empty());
    EXPECT_EQ(m_ledger.fetchRegisterRows(m_checking.id, window, window.rowCount - 3, 10).size(), 3u);
}

TEST_F(LedgerRegisterWindowTest, IdsAndSummariesCoverTheWholeFilterNotJustTheLoadedRows) {
    const RegisterFilter cleared({}, TransactionStatus::cleared, {}, {}, {}, true);
    const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, cleared, 2);
    std::vector<QString> expected;
    for (const RegisterEntry& entry : m_ledger.fetchRegister(m_checking.id, cleared))
        expected.push_back(entry.id());
    EXPECT_EQ(m_ledger.fetchRegisterIds(m_checking.id, window), expected);
    const RegisterWindow searched =
        m_ledger.fetchRegisterWindow(m_checking.id, RegisterFilter(QStringLiteral("fuel"), {}, {}, {}, {}, false), 2);
    EXPECT_EQ(static_cast<int>(m_ledger.fetchRegisterIds(m_checking.id, searched).size()), searched.rowCount);

    MoneyAmount net;
    bool reconciled = false;
    QSet<QString> all;
    for (const RegisterEntry& entry : m_ledger.fetchRegister(m_checking.id, {})) {
        all.insert(entry.id());
        net += entry.transaction.effectiveAmount();
        reconciled = reconciled || entry.transaction.status == TransactionStatus::reconciled;
    }
    const LedgerService::LinesSummary summary = m_ledger.summarizeLines(all);
    EXPECT_EQ(summary.netAmount, net);
    EXPECT_EQ(summary.anyReconciled, reconciled);
    EXPECT_EQ(m_ledger.summarizeLines({}).netAmount, MoneyAmount());
}

// A screenful of a search is read by the window's ids: a line deleted or damaged since the window
// was made is left out of its place, and every other row keeps its place's balance.
TEST_F(LedgerRegisterWindowTest, AScreenfulLeavesOutLinesGoneOrDamagedSinceTheWindow) {
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst);
        const RegisterFilter search(QStringLiteral("grocer"), {}, {}, {}, {}, newestFirst);
        const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, search, 6);
        ASSERT_GE(window.rowCount, 6);
        const std::vector<RegisterEntry> before = window.firstRows;
        craft("DELETE FROM transactions WHERE id = ?1", {before[1].id()});
        craftUnchecked("UPDATE transactions SET created_at = 'later' WHERE id = ?1", {before[4].id()});
        std::vector<RegisterEntry> expected = before;
        expected.erase(expected.begin() + 4);
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(m_ledger.fetchRegisterRows(m_checking.id, window, 0, 6), expected);
        EXPECT_EQ(m_ledger.fetchRegisterRows(m_checking.id, window, 2, 3),
                  std::vector<RegisterEntry>(before.begin() + 2, before.begin() + 4));
        craft("DELETE FROM transactions WHERE id = ?1", {before[4].id()});
    }
}

// A screenful's split lines are those of the whole register, in sort order whatever their stored
// order (ties in stored order), and one that cannot be read is left out, with or without a filter.
TEST_F(LedgerRegisterWindowTest, AScreenfulsSplitLinesAreTheRegistersDamagedOnesLeftOut) {
    craft("UPDATE transaction_splits SET sort_order = 1 - sort_order");
    craft("UPDATE transaction_splits SET sort_order = 0 WHERE memo = 'bread' AND transaction_id ="
          " (SELECT transaction_id FROM transaction_splits WHERE memo = 'milk 6')");
    craft("UPDATE transaction_splits SET amount = 'lots' WHERE memo = 'milk 14'");
    const auto memos = [](const RegisterEntry& entry) {
        QStringList texts;
        for (const TransactionSplit& split : entry.splits)
            texts << split.memo.value_or(QString());
        return texts.join(u',');
    };
    for (const RegisterFilter& filter :
         {RegisterFilter({}, {}, {}, {}, {}, true), RegisterFilter(QStringLiteral("bread"), {}, {}, {}, {}, false)}) {
        SCOPED_TRACE(::testing::PrintToString(filter));
        const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
        QStringList shown;
        for (const RegisterEntry& entry : whole)
            if (entry.transaction.isSplit)
                shown << memos(entry);
        EXPECT_TRUE(shown.contains(QStringLiteral("milk 2,bread")));
        EXPECT_TRUE(shown.contains(QStringLiteral("bread,milk 6")));
        EXPECT_TRUE(shown.contains(QStringLiteral("bread")));
        const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, filter, 5);
        EXPECT_EQ(readInPages(window, 5), whole);
    }
}

// A search reads every line; one it cannot read is left out, as the whole register leaves it out,
// while a balance beyond the money range fails the search with that error as it was raised, and
// once those lines are gone the search works again.
TEST_F(LedgerRegisterWindowTest, ASearchLeavesOutALineItCannotReadAndFailsOnABalanceOutOfRange) {
    const RegisterFilter search(QStringLiteral("grocer"), {}, {}, {}, {}, true);
    const auto failure = [&]() -> std::string {
        try {
            (void)m_ledger.fetchRegisterWindow(m_checking.id, search, 10);
        } catch (const DatabaseError& error) {
            return error.description().toStdString();
        } catch (const std::overflow_error& error) {
            return error.what();
        }
        return "no failure";
    };
    const std::string leftOut = "no failure";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"UPDATE transactions SET status = 'lost' WHERE id = ?1", leftOut},
        {"UPDATE transactions SET kind = 'lost' WHERE id = ?1", leftOut},
        {"UPDATE transactions SET date = 'someday' WHERE id = ?1", leftOut},
        // Three lines of 2^62 each: no other lines of the account bring that back into range.
        {"UPDATE transactions SET status = 'cleared', amount = 4611686018427387904 WHERE id IN"
         " (SELECT id FROM transactions WHERE account_id = (SELECT account_id FROM transactions WHERE id = ?1)"
         " LIMIT 3)",
         "The amount is too large to calculate with."},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        const std::vector<RegisterEntry> lines = m_ledger.fetchRegister(m_checking.id, {});
        ASSERT_FALSE(lines.empty());
        const QString id = lines.front().id();
        craftUnchecked(sql, {id});
        EXPECT_EQ(failure(), expected);
        if (expected == leftOut) {
            EXPECT_EQ(readInPages(m_ledger.fetchRegisterWindow(m_checking.id, search, 4), 4),
                      m_ledger.fetchRegister(m_checking.id, search));
        }
        craft("DELETE FROM transactions WHERE id = ?1 OR amount = 4611686018427387904", {id});
    }
    const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, search);
    const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, search, 4);
    EXPECT_EQ(window.rowCount, static_cast<int>(whole.size()));
    EXPECT_EQ(readInPages(window, 4), whole);
}

// The search, and a filter without one, read the status, amount, kind and date of every line, also
// of the lines they leave out, and leave out one they cannot read, whether or not they would keep
// it otherwise, as the whole register does. An amount is stored as a whole number: text or a
// fraction there is as unreadable as an unknown status.
TEST_F(LedgerRegisterWindowTest, AnUnreadableLineIsLeftOutOfTheSearchWhetherOrNotItWouldBeKept) {
    const std::vector<RegisterFilter> filters = {
        RegisterFilter(QStringLiteral("grocer"), {}, {}, {}, {}, true),
        RegisterFilter({}, {}, TransactionKind::deposit, {}, {}, false),
    };
    const auto failure = [&](const RegisterFilter& filter) -> std::string {
        try {
            (void)m_ledger.fetchRegisterWindow(m_checking.id, filter, 10);
        } catch (const DatabaseError& error) {
            return error.description().toStdString();
        }
        return "no failure";
    };
    std::vector<QString> kept, leftOut;
    for (const RegisterEntry& entry : m_ledger.fetchRegister(m_checking.id, {})) {
        const Transaction& line = entry.transaction;
        if (line.kind != TransactionKind::transfer && !line.isSplit)
            (line.payeeName == QStringLiteral("Corner Grocery") ? kept : leftOut).push_back(line.id);
    }
    const std::vector<const char*> crafted = {
        "UPDATE transactions SET status = 'lost' WHERE id = ?1",
        "UPDATE transactions SET kind = 'lost' WHERE id = ?1",
        "UPDATE transactions SET date = 'someday' WHERE id = ?1",
        "UPDATE transactions SET date = 20240301 WHERE id = ?1",
        "UPDATE transactions SET amount = 'twelve' WHERE id = ?1",
        "UPDATE transactions SET amount = '' WHERE id = ?1",
        "UPDATE transactions SET amount = 12.5 WHERE id = ?1",
        "UPDATE transactions SET amount = x'00' WHERE id = ?1",
    };
    ASSERT_GE(kept.size(), crafted.size());
    ASSERT_GE(leftOut.size(), crafted.size());
    for (std::size_t i = 0; i < crafted.size(); ++i) {
        for (const QString& id : {kept[i], leftOut[i]}) {
            SCOPED_TRACE(std::string(crafted[i]) + (id == kept[i] ? " on a line the search keeps" : " on another"));
            craftUnchecked(crafted[i], {id});
            for (const RegisterFilter& filter : filters) {
                SCOPED_TRACE(::testing::PrintToString(filter));
                EXPECT_EQ(failure(filter), "no failure");
                const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
                EXPECT_TRUE(std::none_of(whole.begin(), whole.end(),
                                         [&](const RegisterEntry& row) { return row.id() == id; }));
                const RegisterWindow window = m_ledger.fetchRegisterWindow(m_checking.id, filter, 10);
                EXPECT_EQ(window.rowCount, static_cast<int>(whole.size()));
                EXPECT_EQ(readInPages(window, 10), whole);
            }
            craft("DELETE FROM transactions WHERE id = ?1", {id});
        }
    }
    for (const RegisterFilter& filter : filters)
        EXPECT_EQ(failure(filter), "no failure");
}

// A file vault reads on a pool of connections: each of them searches alike, also side by side.
TEST_F(LedgerRegisterWindowTest, EveryReaderOfAFileVaultSearchesAlike) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<LedraVault> vault = LedraVault::open(dir.filePath(QStringLiteral("Home.ledramac")));
    const Account account = vault->accounts().createAccount(
        QStringLiteral("Checking"), AccountType::checking, QStringLiteral("USD"), std::nullopt, std::nullopt,
        cents(5000), LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    for (int i = 0; i < 30; ++i) {
        TransactionDraft d = draft(account, cents(-100 - i),
                                   i % 3 == 0 ? QStringLiteral("Corner Grocery") : QStringLiteral("Fuel Stop"));
        d.date = LocalDate(2024, 3, 1 + i % 20);
        if (i % 4 == 1)
            d.splits = {splitLine(cents(-50), std::nullopt, QStringLiteral("grocery bag")),
                        splitLine(d.amount - cents(-50))};
        vault->ledger().saveTransaction(d);
    }
    const RegisterFilter search(QStringLiteral("grocer"), {}, {}, {}, {}, true);
    const std::vector<RegisterEntry> whole = vault->ledger().fetchRegister(account.id, search);
    ASSERT_GT(whole.size(), 10u);
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                try {
                    const RegisterWindow window = vault->ledger().fetchRegisterWindow(account.id, search, 100);
                    if (window.rowCount != static_cast<int>(whole.size()) || window.firstRows != whole)
                        ++wrong;
                } catch (...) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// An amount's currency text is that of its own account's currency, search after search, its digits
// included.
TEST_F(LedgerRegisterWindowTest, AmountsAreSearchedInTheirOwnAccountsCurrency) {
    const Account euros = m_accounts.createAccount(
        QStringLiteral("Euros"), AccountType::checking, QStringLiteral("EUR"), std::nullopt, std::nullopt, {},
        LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt);
    save(draft(euros, cents(-1234), QStringLiteral("Bakery")));
    for (const Account& account : {m_checking, euros, m_checking, euros}) {
        for (const QString& symbol :
             {QStringLiteral("$"), QStringLiteral("\u20ac"), QStringLiteral("$1"), QStringLiteral("\u20ac12.3")}) {
            const RegisterFilter filter(symbol, {}, {}, {}, {}, true);
            SCOPED_TRACE(::testing::PrintToString(filter));
            const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(account.id, filter);
            EXPECT_EQ(whole.empty(), symbol.startsWith(u'$') != (account.id == m_checking.id));
            EXPECT_EQ(m_ledger.fetchRegisterWindow(account.id, filter, 100).firstRows, whole);
        }
    }
}

TEST_F(LedgerRegisterWindowTest, AMissingAccountFailsAndAnEmptyOneHasNoRows) {
    EXPECT_THROW((void)m_ledger.fetchRegisterWindow(QStringLiteral("nope"), {}, 10), LedraError);
    const Account empty = makeAccount(QStringLiteral("Empty"));
    const RegisterWindow window = m_ledger.fetchRegisterWindow(empty.id, {}, 10);
    EXPECT_EQ(window.rowCount, 0);
    EXPECT_TRUE(window.firstRows.empty());
}

// A file vault walks a search's split lines on a second reader beside its lines, or first when
// that reader, the write lock or a pool thread is not to be had at once: the window is the same on
// every path, ids and all.
TEST_F(LedgerRegisterWindowTest, AFileVaultSearchesAlikeWhereverItsSplitLinesAreWalked) {
    addLinesKeptByTheirSplitLinesAlone();
    VaultFileCopy copy(*m_writer);
    VaultFileCopy oneReader(*m_writer, 1);
    std::vector<RegisterFilter> filters = registerFilters();
    for (const char* search :
         {"grocer", "GROCER BAG", "groceries", "bag", "bread", "split", "split (0", "split (3", "(2 items)", "7.00"})
        for (const bool descending : {true, false})
            filters.emplace_back(QString::fromLatin1(search), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 descending);
    filters.emplace_back(QStringLiteral("grocer"), std::nullopt, std::nullopt, LocalDate(2024, 3, 2), std::nullopt,
                         true);
    std::vector<RegisterWindow> windows;
    for (const RegisterFilter& filter : filters) {
        SCOPED_TRACE(::testing::PrintToString(filter));
        const std::vector<RegisterEntry> whole = m_ledger.fetchRegister(m_checking.id, filter);
        const RegisterWindow window = copy.ledger().fetchRegisterWindow(m_checking.id, filter, 100);
        EXPECT_EQ(window.rowCount, static_cast<int>(whole.size()));
        EXPECT_EQ(window.firstRows, whole);
        EXPECT_EQ(oneReader.ledger().fetchRegisterWindow(m_checking.id, filter, 100), window);
        EXPECT_EQ(m_ledger.fetchRegisterWindow(m_checking.id, filter, 100), window);
        windows.push_back(window);
    }
    const auto searchesAlike = [&] {
        for (std::size_t i = 0; i < filters.size(); ++i)
            EXPECT_EQ(copy.ledger().fetchRegisterWindow(m_checking.id, filters[i], 100), windows[i])
                << ::testing::PrintToString(filters[i]);
    };

    {
        SCOPED_TRACE("while this process writes");
        std::promise<void> writing;
        std::promise<void> mayFinish;
        std::thread writer([&] {
            copy.writer().write([&](Connection&) {
                writing.set_value();
                mayFinish.get_future().wait();
            });
        });
        writing.get_future().wait();
        searchesAlike();
        mayFinish.set_value();
        writer.join();
    }
    {
        SCOPED_TRACE("while another process writes");
        Connection other = Connection::open(copy.path(), Connection::Mode::ReadWrite);
        other.exec("BEGIN IMMEDIATE");
        searchesAlike();
        other.exec("ROLLBACK");
    }
    {
        SCOPED_TRACE("while every pool thread is busy");
        QThreadPool& pool = *QThreadPool::globalInstance();
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> busy{0};
        const int threads = pool.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool.start([&busy, released] {
                ++busy;
                released.wait();
            });
        while (busy < threads)
            std::this_thread::yield();
        searchesAlike();
        release.set_value();
        while (pool.activeThreadCount() > 0)
            std::this_thread::yield();
    }
    searchesAlike();
}

// A failure in either walk of a file vault's search is the one a search that walks the split lines
// first would raise, as it was raised; the other walk has ended by then, and once the cause is gone
// the vault searches as before. A line that cannot be read fails neither.
TEST_F(LedgerRegisterWindowTest, AFileVaultSearchFailsAsOneWalkingItsSplitLinesFirst) {
    VaultFileCopy copy(*m_writer);
    VaultFileCopy oneReader(*m_writer, 1);
    const RegisterFilter search(QStringLiteral("grocer"), {}, {}, {}, {}, true);
    const auto failure = [&](VaultFileCopy& vault) -> std::string {
        try {
            (void)vault.ledger().fetchRegisterWindow(m_checking.id, search, 10);
        } catch (const DatabaseError& error) {
            return error.description().toStdString();
        }
        return "no failure";
    };
    const QString lineId = m_ledger.fetchRegister(m_checking.id, {}).back().id();
    const auto craftBoth = [&](const char* sql) {
        for (VaultFileCopy* vault : {&copy, &oneReader})
            vault->writer().withWriteConnection([&](Connection& c) {
                c.exec("PRAGMA foreign_keys = OFF");
                if (std::strstr(sql, "?1"))
                    c.execute(sql, {lineId});
                else
                    c.exec(sql);
            });
    };
    const char* unreadableLine = "UPDATE transactions SET status = 'lost' WHERE id = ?1";
    const char* readableLine = "UPDATE transactions SET status = 'unreconciled' WHERE id = ?1";
    const char* noSplitLines = "ALTER TABLE transaction_splits RENAME TO split_lines_away";
    const char* splitLinesBack = "ALTER TABLE split_lines_away RENAME TO transaction_splits";
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
        {{unreadableLine, readableLine}},
        {{noSplitLines, splitLinesBack}},
        {{unreadableLine, readableLine}, {noSplitLines, splitLinesBack}},
    };
    for (const auto& changes : cases) {
        SCOPED_TRACE(changes.size() == 2 ? "both" : changes[0].first);
        for (const auto& change : changes)
            craftBoth(change.first);
        const std::string raised = failure(copy);
        EXPECT_EQ(raised, failure(oneReader));
        // An unreadable line alone is left out of the search, as of the whole register.
        EXPECT_EQ(raised == "no failure", changes[0].first == unreadableLine && changes.size() == 1);
        for (const auto& change : changes)
            craftBoth(change.second);
        const std::vector<RegisterEntry> whole = copy.ledger().fetchRegister(m_checking.id, search);
        EXPECT_EQ(copy.ledger().fetchRegisterWindow(m_checking.id, search, 100).firstRows, whole);
    }
}

// The two walks of a search see one commit, however often another process commits: here it moves
// the only memo a search finds from one line's split line to another's.
TEST_F(LedgerRegisterWindowTest, AFileVaultSearchSeesOneCommitInBothWalks) {
    const Account cash = makeAccount(QStringLiteral("Cash"));
    save(splitOnly(cash, LocalDate(2024, 3, 1), QStringLiteral("grocer bag")));
    save(splitOnly(cash, LocalDate(2024, 3, 2), QStringLiteral("plain")));
    VaultFileCopy copy(*m_writer);
    std::atomic<bool> stop{false};
    std::atomic<int> moves{0};
    std::thread elsewhere([&] {
        Connection other = Connection::open(copy.path(), Connection::Mode::ReadWrite);
        other.exec("PRAGMA synchronous = OFF");
        sqlite3_busy_timeout(other.handle(), 5000);
        while (!stop) {
            other.exec("UPDATE transaction_splits SET memo = CASE memo WHEN 'plain' THEN 'grocer bag' ELSE 'plain' END"
                       " WHERE memo IN ('plain', 'grocer bag')");
            ++moves;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    while (moves == 0)
        std::this_thread::yield();
    const RegisterFilter search(QStringLiteral("grocer"), {}, {}, {}, {}, true);
    int wrong = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int i = 0; i < 1500 && std::chrono::steady_clock::now() < deadline; ++i) {
        const RegisterWindow window = copy.ledger().fetchRegisterWindow(cash.id, search, 10);
        // The line kept is the one whose split lines, as the first rows read them, hold the memo.
        const bool one =
            window.rowCount == 1 && window.firstRows.size() == 1 &&
            std::any_of(window.firstRows[0].splits.begin(), window.firstRows[0].splits.end(),
                        [](const TransactionSplit& split) { return split.memo == QStringLiteral("grocer bag"); });
        wrong += one ? 0 : 1;
    }
    stop = true;
    elsewhere.join();
    EXPECT_GT(moves.load(), 10);
    EXPECT_EQ(wrong, 0);
}

// A live search follows a change to a split line alone: what the second reader reads counts for
// the refresh as much as what the first reads.
TEST_F(LedgerRegisterWindowTest, ALiveFileVaultSearchFollowsAChangeToASplitLineAlone) {
    const Account cash = makeAccount(QStringLiteral("Cash"));
    const Transaction line = save(splitOnly(cash, LocalDate(2024, 3, 1), QStringLiteral("plain")));
    VaultFileCopy copy(*m_writer);
    QObject context;
    std::vector<RegisterWindow> values;
    std::vector<QString> errors;
    const ObservationToken token = copy.ledger().observeRegisterWindow(
        cash.id, RegisterFilter(QStringLiteral("grocer"), {}, {}, {}, {}, true), 10, &context,
        [&](const RegisterWindow& window) { values.push_back(window); },
        [&](const QString& error) { errors.push_back(error); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }, 10000));
    EXPECT_EQ(values[0].rowCount, 0);
    copy.writer().write(
        [](Connection& c) { c.exec("UPDATE transaction_splits SET memo = 'grocer bag' WHERE memo = 'plain'"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }, 10000));
    EXPECT_EQ(values[1].rowCount, 1);
    ASSERT_EQ(values[1].firstRows.size(), 1u);
    EXPECT_EQ(values[1].firstRows[0].id(), line.id);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace ledra::testing
