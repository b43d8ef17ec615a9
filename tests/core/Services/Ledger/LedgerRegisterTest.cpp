/*
 * Checks what the ledger builds when it reads an account: the order of the lines, running
 * balances, labels, search and date filters, the range of figures, and an observation that
 * delivers the register again after commits. Most tests save drafts, adjust stored columns with
 * SQL, then read through registerOf() and pick out ids, balances or single entries. For damaged or
 * unusual rows, storedLines() reads the same account through the record mapping and its result is
 * compared with that of readLines(). Creation times are crafted after saving and before reading,
 * because saves can share a millisecond and the order would then depend on ids.
 */
#include "LedgerFixture.h"

#include "Persistence/DatabaseError.h"

#include <QObject>
#include <QTest>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace ledra::testing {
namespace {

class LedgerRegisterTest : public LedgerFixture {
protected:
    // The filter's arguments, as the tests pass them, are search text, status, kind, first day,
    // last day and newest first. The default filter gives every readable line, oldest first.
    std::vector<RegisterEntry> registerOf(const Account& account, const RegisterFilter& filter = {}) {
        return m_ledger.fetchRegister(account.id, filter);
    }

    static std::vector<MoneyAmount> balances(const std::vector<RegisterEntry>& entries) {
        std::vector<MoneyAmount> result;
        for (const RegisterEntry& e : entries)
            result.push_back(e.runningBalance);
        return result;
    }

    static std::vector<QString> ids(const std::vector<RegisterEntry>& entries) {
        std::vector<QString> result;
        for (const RegisterEntry& e : entries)
            result.push_back(e.id());
        return result;
    }

    // Returns a reference into the vector it was given, so the result lasts no longer than that
    // vector. When the id is not found it records a failure and returns m_missing, so the test
    // goes on without dereferencing end().
    const RegisterEntry& entryFor(const std::vector<RegisterEntry>& entries, const QString& id) {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const RegisterEntry& e) { return e.id() == id; });
        EXPECT_NE(it, entries.end()) << "no register entry " << id.toStdString();
        return it != entries.end() ? *it : m_missing;
    }

    // Holds just what both ways of reading can supply. Running balances and labels exist only in
    // the register, so they stay out of the comparison.
    struct Line {
        Transaction transaction;
        std::vector<TransactionSplit> splits;
        bool operator==(const Line&) const = default;
    };
    // The account's lines as the record mapping reads each stored row, in register order; rows it
    // refuses are left out.
    std::vector<Line> storedLines(const Account& account) {
        // Lines and split lines are read inside one read call.
        return m_writer->read([&](Connection& c) {
            std::vector<Line> lines;
            // The sort keys are those the register is expected to follow, since the vectors are
            // compared element by element: date, then creation time, then id.
            for (const SqlRow& row : c.fetchAll("SELECT * FROM transactions WHERE account_id = ?1"
                                                " ORDER BY date, created_at, id",
                                                {account.id})) {
                Line line;
                // A refused line is skipped before its split lines are looked up, so they
                // disappear with it. A DatabaseError of another sort fails the test but does not
                // stop the loop.
                try {
                    line.transaction = Transaction::fromRow(row);
                } catch (const DatabaseError& error) {
                    EXPECT_TRUE(error.isUnreadableRow());
                    continue;
                }
                // Equal sort_order values fall back to rowid, which keeps tied split lines in a
                // fixed order.
                for (const SqlRow& splitRow : c.fetchAll("SELECT * FROM transaction_splits WHERE transaction_id = ?1"
                                                         " ORDER BY sort_order, rowid",
                                                         {line.transaction.id})) {
                    // A refused split line is dropped alone; its line and the other split lines
                    // stay.
                    try {
                        line.splits.push_back(TransactionSplit::fromRow(splitRow));
                    } catch (const DatabaseError& error) {
                        EXPECT_TRUE(error.isUnreadableRow());
                    }
                }
                lines.push_back(line);
            }
            return lines;
        });
    }
    // Reads through the register with the default filter, so no line is hidden by a search or date
    // bound.
    std::vector<Line> readLines(const Account& account) {
        std::vector<Line> lines;
        for (const RegisterEntry& entry : registerOf(account))
            lines.push_back({entry.transaction, entry.splits});
        return lines;
    }

    // Checking opens with 100.00, so each balance expected for it starts from 10000 cents and not
    // from zero.
    Account m_checking = makeAccount(QStringLiteral("Checking"), cents(10000));
    Account m_savings = makeAccount(QStringLiteral("Savings"));
    // What entryFor() returns for an id it cannot find. It is a member so that the reference
    // outlives the call.
    RegisterEntry m_missing;
};

TEST_F(LedgerRegisterTest, RunningBalancesSkipVoidLinesAndStayTrueUnderFiltersAndReversal) {
    const Transaction rent = save(draft(m_checking, cents(-3000)));
    TransactionDraft refund = draft(m_checking, cents(5000), {}, TransactionKind::deposit);
    refund.status = TransactionStatus::voided;
    const Transaction voided = save(refund);
    TransactionDraft coffee = draft(m_checking, cents(-2000));
    coffee.status = TransactionStatus::cleared;
    const Transaction cleared = save(coffee);
    // Saves within one millisecond would fall back to id order; these were a moment apart.
    craft("UPDATE transactions SET created_at = CASE id WHEN ?1 THEN '2024-03-01 09:00:00.001' "
          "WHEN ?2 THEN '2024-03-01 09:00:00.002' ELSE '2024-03-01 09:00:00.003' END",
          {rent.id, voided.id});

    const std::vector<RegisterEntry> ascending = registerOf(m_checking);
    EXPECT_EQ(ids(ascending), (std::vector<QString>{rent.id, voided.id, cleared.id})) << "one day keeps save order";
    // From 10000, the rent of 3000 leaves 7000, the void deposit of 5000 adds nothing, and the
    // coffee of 2000 leaves 5000.
    EXPECT_EQ(balances(ascending), (std::vector<MoneyAmount>{cents(7000), cents(7000), cents(5000)}));

    const std::vector<RegisterEntry> descending = registerOf(m_checking, RegisterFilter({}, {}, {}, {}, {}, true));
    EXPECT_EQ(ids(descending), (std::vector<QString>{cleared.id, voided.id, rent.id}));
    // Each line keeps the balance it has in date order. Reversal turns the list round and does not
    // add up again from the newest line.
    EXPECT_EQ(balances(descending), (std::vector<MoneyAmount>{cents(5000), cents(7000), cents(7000)}));

    const std::vector<RegisterEntry> onlyCleared =
        registerOf(m_checking, RegisterFilter({}, TransactionStatus::cleared, {}, {}, {}, false));
    EXPECT_EQ(ids(onlyCleared), std::vector<QString>{cleared.id});
    // The balance still counts the hidden rent: 10000 - 3000 - 2000 = 5000. Adding up only the
    // lines shown would give 8000.
    EXPECT_EQ(balances(onlyCleared), std::vector<MoneyAmount>{cents(5000)});

    const std::vector<RegisterEntry> deposits =
        registerOf(m_checking, RegisterFilter({}, {}, TransactionKind::deposit, {}, {}, false));
    // A void line is still in the register, so a filter on its kind finds it.
    EXPECT_EQ(ids(deposits), std::vector<QString>{voided.id});
}

// The extremes the register's money columns are sized by: every line's amount, a void one's too
// (it shows struck out), and the balance after each line in register order, a void line adding
// nothing, from the account's opening balance. Lines saved out of date order still add up in date order.
TEST_F(LedgerRegisterTest, FigureRangeHoldsTheExtremeAmountsAndBalancesInRegisterOrder) {
    const Account empty = makeAccount(QStringLiteral("Empty"));
    // With no lines there are no extremes, and the result equals a default-built range.
    EXPECT_EQ(m_ledger.fetchRegisterFigureRange(empty.id), RegisterFigureRange{});

    const Account account = makeAccount(QStringLiteral("Everyday"));
    // Saves a line on the given day of January 2024. The calls below run through days 4, 1, 3 and
    // 2, so save order and date order differ.
    const auto on = [&](int day, MoneyAmount amount, TransactionKind kind, bool isVoid = false) {
        TransactionDraft d = draft(account, amount, QStringLiteral("Shop"), kind);
        d.date = LocalDate(2024, 1, day);
        if (isVoid)
            d.status = TransactionStatus::voided;
        save(d);
    };
    on(4, cents(25000), TransactionKind::deposit);
    on(1, cents(100000), TransactionKind::deposit);
    on(3, cents(-900000), TransactionKind::withdrawal, true);
    on(2, cents(-150000), TransactionKind::withdrawal);
    // Balances in date order: 1,000.00, -500.00, -500.00 (the void line), -250.00.
    const RegisterFigureRange range = m_ledger.fetchRegisterFigureRange(account.id);
    EXPECT_EQ(range.lowestAmount, cents(-900000));
    EXPECT_EQ(range.highestAmount, cents(100000));
    // Counting the void line would bring the lowest balance to 100000 - 150000 - 900000 = -950000.
    EXPECT_EQ(range.lowestBalance, cents(-50000));
    // Adding up in save order would pass through 25000 + 100000 = 125000 and give too high a
    // figure here.
    EXPECT_EQ(range.highestBalance, cents(100000));

    // An opening balance starts the running balance: 2,000,000.00 then 1,999,000.00 and 2,000,500.00.
    const Account opened = makeAccount(QStringLiteral("Opened"), cents(200'000'000));
    // The sign of the amount picks the kind, so a negative amount is saved as a withdrawal and a
    // positive one as a deposit.
    for (const auto& [day, amount] : {std::pair(2, cents(-100'000)), std::pair(3, cents(150'000))}) {
        TransactionDraft d = draft(opened, amount, QStringLiteral("Shop"),
                                   amount.isNegative() ? TransactionKind::withdrawal : TransactionKind::deposit);
        d.date = LocalDate(2024, 1, day);
        save(d);
    }
    const RegisterFigureRange fromOpening = m_ledger.fetchRegisterFigureRange(opened.id);
    EXPECT_EQ(fromOpening.lowestAmount, cents(-100'000));
    EXPECT_EQ(fromOpening.highestAmount, cents(150'000));
    EXPECT_EQ(fromOpening.lowestBalance, cents(199'900'000));
    EXPECT_EQ(fromOpening.highestBalance, cents(200'050'000));

    // The balances start at the opening balance: a card opened owing 12,000.00 stays below zero,
    // at -12,345.67 after a charge and -12,295.67 after a payment.
    const Account card = makeAccount(QStringLiteral("Card"), cents(-1200000));
    TransactionDraft charge = draft(card, cents(-34567), QStringLiteral("Hardware"));
    charge.date = LocalDate(2024, 1, 1);
    save(charge);
    // This draft keeps the fixture's date of 2024-03-01, so the payment follows the charge of 1
    // January.
    save(draft(card, cents(5000), QStringLiteral("Payment"), TransactionKind::deposit));
    // The values are lowest amount, highest amount, lowest balance and highest balance. The
    // highest balance is -1234567 + 5000 = -1229567, not the opening -1200000: a balance counts
    // only once a line has been added to it.
    EXPECT_EQ(m_ledger.fetchRegisterFigureRange(card.id),
              (RegisterFigureRange{cents(-34567), cents(5000), cents(-1234567), cents(-1229567)}));

    // A line whose stored amount is no whole number of cents is one the register leaves out: it
    // moves neither the amounts nor the balances.
    TransactionDraft unreadable = draft(card, cents(-99999999), QStringLiteral("Damaged"));
    unreadable.date = LocalDate(2024, 1, 1);
    const QString damaged = save(unreadable).id;
    m_writer->write([&](Connection& c) { c.execute("UPDATE transactions SET amount = 2.5 WHERE id = ?1", {damaged}); });
    EXPECT_EQ(m_ledger.fetchRegisterFigureRange(card.id),
              (RegisterFigureRange{cents(-34567), cents(5000), cents(-1234567), cents(-1229567)}));
}

TEST_F(LedgerRegisterTest, LinesStandByDateThenSaveTimeThenId) {
    TransactionDraft later = draft(m_checking, cents(-100));
    later.date = LocalDate(2024, 3, 5);
    const Transaction a = save(later);
    TransactionDraft earlier = draft(m_checking, cents(-200));
    earlier.date = LocalDate(2024, 3, 1);
    const Transaction b = save(earlier);
    // Saving the same draft twice gives two lines alike in date and content, which only creation
    // time and id can put in order. The line dated 1 March was saved between them and must still
    // come first.
    const Transaction c = save(later);
    // The WHERE clause keeps the third line as saved; without it, the ELSE branch would stamp that
    // one too.
    craft("UPDATE transactions SET created_at = CASE id WHEN ?1 THEN '2024-03-05 09:00:00.001' "
          "ELSE '2024-03-05 09:00:00.002' END WHERE id IN (?1, ?2)",
          {a.id, c.id});
    EXPECT_EQ(ids(registerOf(m_checking)), (std::vector<QString>{b.id, a.id, c.id}));

    // Lines saved in the same millisecond fall back to their ids.
    craft("UPDATE transactions SET created_at = '2024-03-05 09:00:00.000' WHERE id IN (?1, ?2)", {a.id, c.id});
    // Which of the two ids is lower differs from run to run, so the expected order is worked out
    // from the ids themselves.
    const QString first = std::min(a.id, c.id), second = std::max(a.id, c.id);
    EXPECT_EQ(ids(registerOf(m_checking)), (std::vector<QString>{b.id, first, second}));
}

TEST_F(LedgerRegisterTest, LinesOfOneMomentStandInIdOrderAndKeepTheirOwnSplits) {
    // A bulk write stamps many lines with the same millisecond.
    std::vector<QString> saved;
    // The amounts run from -100 to -700 and each memo carries its index, so a split line attached
    // to the wrong line shows up in both.
    for (int i = 0; i < 7; ++i) {
        TransactionDraft d = draft(m_checking, cents(-100 * (i + 1)));
        d.splits = {splitLine(cents(-100 * (i + 1)), std::nullopt, QStringLiteral("line %1").arg(i))};
        saved.push_back(save(d).id);
    }
    // No WHERE clause: every line gets the same creation time, which leaves the id as the only key
    // that separates them.
    craft("UPDATE transactions SET created_at = '2024-03-01 09:00:00.000'");
    std::vector<QString> expected = saved;
    std::sort(expected.begin(), expected.end());

    const std::vector<RegisterEntry> entries = registerOf(m_checking);
    EXPECT_EQ(ids(entries), expected);
    // The balances depend on the order of the ids, so they are added up again along the list
    // instead of being written out.
    MoneyAmount balance = m_checking.openingBalance;
    for (const RegisterEntry& e : entries) {
        SCOPED_TRACE(e.id().toStdString());
        balance += e.transaction.amount;
        EXPECT_EQ(e.runningBalance, balance);
        // An assertion rather than an expectation, because the next lines index the first split.
        ASSERT_EQ(e.splits.size(), 1u);
        EXPECT_EQ(e.splits[0].transactionId, e.id());
        EXPECT_EQ(e.splits[0].amount, e.transaction.amount);
        // The position in save order is the index that was written into this line's memo.
        const auto index = std::find(saved.begin(), saved.end(), e.id()) - saved.begin();
        EXPECT_EQ(e.splits[0].memo, QStringLiteral("line %1").arg(index));
    }
}

TEST_F(LedgerRegisterTest, LabelsNameTransfersSplitsCategoriesAndTags) {
    const Category food =
        m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    const Category groceries =
        m_categories.createCategory(QStringLiteral("Groceries"), food.id, CategoryKind::expense, false, std::nullopt);
    const Category temporary = m_categories.createCategory(QStringLiteral("Temporary"), std::nullopt,
                                                           CategoryKind::expense, false, std::nullopt);
    const Classification work = m_categories.createClassification(QStringLiteral("Work"), std::nullopt);

    const Transaction out = save(transfer(m_checking, m_savings, cents(-2500)));
    const Transaction external = save(draft(m_checking, cents(-500), {}, TransactionKind::transfer));
    const Transaction ghost = save(draft(m_checking, cents(-100), {}, TransactionKind::transfer));
    // The line is made to name an account that does not exist, hence craftUnchecked in place of
    // craft. The line above it has no transfer account at all, and the two get different labels.
    craftUnchecked("UPDATE transactions SET transfer_account_id = 'GHOST' WHERE id = ?1", {ghost.id});
    TransactionDraft twoLines = draft(m_checking, cents(-3000));
    twoLines.splits = {splitLine(cents(-1000), food.id), splitLine(cents(-2000), groceries.id)};
    const Transaction twoSplit = save(twoLines);
    TransactionDraft oneLine = draft(m_checking, cents(-700));
    oneLine.splits = {splitLine(cents(-700))};
    const Transaction oneSplit = save(oneLine);
    TransactionDraft categorised = draft(m_checking, cents(-900));
    categorised.categoryId = groceries.id;
    categorised.classificationId = work.id;
    const Transaction tagged = save(categorised);
    // The draft is reused for a second line, so the tag set for the first has to be cleared or it
    // would show up here as well.
    categorised.categoryId = temporary.id;
    categorised.classificationId.reset();
    const Transaction orphaned = save(categorised);
    // Deleted after the line was saved with it, so the line has lost its category by the time the
    // register is read, and its label falls back to "Uncategorized".
    m_categories.deleteCategory(temporary.id);

    std::vector<RegisterEntry> entries = registerOf(m_checking);
    EXPECT_EQ(entryFor(entries, out.id).categoryLabel, QStringLiteral("Transfer \u2192 Savings"));
    EXPECT_EQ(entryFor(entries, out.id).transferAccountName, QStringLiteral("Savings"));
    EXPECT_EQ(entryFor(entries, external.id).categoryLabel, QStringLiteral("Transfer \u2192 External Account"));
    EXPECT_EQ(entryFor(entries, ghost.id).categoryLabel, QStringLiteral("Transfer \u2192 Deleted Account"));
    EXPECT_EQ(entryFor(entries, ghost.id).transferAccountName, std::nullopt);
    EXPECT_EQ(entryFor(entries, twoSplit.id).categoryLabel, QStringLiteral("Split (2 items)"));
    // Refers into entries, so it must not be used once entries is assigned again further down.
    const std::vector<TransactionSplit>& splits = entryFor(entries, twoSplit.id).splits;
    ASSERT_EQ(splits.size(), 2u);
    // The split ids come from the draft, and the saved rows must keep both those ids and their
    // order.
    EXPECT_EQ(splits[0].id, twoLines.splits[0].id);
    EXPECT_EQ(splits[1].id, twoLines.splits[1].id);
    EXPECT_EQ(entryFor(entries, oneSplit.id).categoryLabel, QStringLiteral("Split (1 items)"));
    EXPECT_EQ(entryFor(entries, oneSplit.id).splits.size(), 1u);
    EXPECT_EQ(entryFor(entries, tagged.id).categoryLabel, QStringLiteral("Food : Groceries"));
    EXPECT_EQ(entryFor(entries, tagged.id).classificationLabel, QStringLiteral("Work"));
    EXPECT_EQ(entryFor(entries, orphaned.id).categoryLabel, QStringLiteral("Uncategorized"));
    EXPECT_EQ(entryFor(entries, orphaned.id).classificationLabel, std::nullopt);

    const std::vector<RegisterEntry> savings = registerOf(m_savings);
    ASSERT_EQ(savings.size(), 1u);
    // The receiving leg shows the arrow the other way round and names the account the money came
    // from.
    EXPECT_EQ(savings[0].categoryLabel, QStringLiteral("Transfer \u2190 Checking"));

    m_accounts.deleteAccount(m_savings.id);
    entries = registerOf(m_checking);
    // After a real deletion the surviving leg reads "External Account". "Deleted Account" is what
    // the crafted line above gets, whose id names no account.
    EXPECT_EQ(entryFor(entries, out.id).categoryLabel, QStringLiteral("Transfer \u2192 External Account"));
}

TEST_F(LedgerRegisterTest, SearchLooksAtTextsAmountsAndSplitLinesButNotTagsOrDates) {
    const Category food =
        m_categories.createCategory(QStringLiteral("Food"), std::nullopt, CategoryKind::expense, false, std::nullopt);
    const Category groceries =
        m_categories.createCategory(QStringLiteral("Groceries"), food.id, CategoryKind::expense, false, std::nullopt);
    const Classification work = m_categories.createClassification(QStringLiteral("Work"), std::nullopt);

    // This line has no category, so the needle "uncategorized" finds it through its label.
    save(draft(m_checking, cents(-1234), QStringLiteral("Corner Grocery")));
    TransactionDraft hardware = draft(m_checking, cents(-3000), QStringLiteral("Hardware Store"));
    // The parts, -1000 and -2000, add up to the line's -3000. The first can be found only by its
    // memo and the second only by its category.
    hardware.splits = {splitLine(cents(-1000), std::nullopt, QStringLiteral("nails")),
                       splitLine(cents(-2000), groceries.id)};
    save(hardware);
    TransactionDraft rent = draft(m_checking, cents(-123450), QStringLiteral("Landlord"));
    rent.memo = QStringLiteral("March rent");
    rent.number = QStringLiteral("1001");
    rent.categoryId = food.id;
    rent.classificationId = work.id;
    save(rent);
    // The other leg is in Savings, so a search of Checking can find this transfer once at most.
    save(transfer(m_checking, m_savings, cents(-2500), QStringLiteral("Move")));

    using Payees = std::set<QString>;
    // The payees found are gathered in a set, so a case says which lines match and nothing about
    // their order.
    struct Case {
        const char* needle;
        Payees expected;
    };
    // The needle "food" also finds the hardware line, because the label of its Groceries split
    // begins with the parent's name. "work" is the rent's tag and "2024" is part of the dates, and
    // neither is searched.
    const Case cases[] = {
        {"", {"Corner Grocery", "Hardware Store", "Landlord", "Move"}},
        {"  GROCER ", {"Corner Grocery", "Hardware Store"}}, // payee; a split line's category label
        {"uncategorized", {"Corner Grocery"}},
        {"split", {"Hardware Store"}},
        {"savings", {"Move"}}, // the transfer's label
        {"nails", {"Hardware Store"}},
        {"MARCH", {"Landlord"}},
        {"1001", {"Landlord"}},
        {"234.5", {"Landlord"}},        // edit text -1234.50
        {"-$1,234.50", {"Landlord"}},   // currency text
        {"$12.34", {"Corner Grocery"}}, // currency text only: the edit text has no symbol
        {"food", {"Landlord", "Hardware Store"}},
        {"work", {}},
        {"2024", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        Payees found;
        for (const RegisterEntry& e : registerOf(m_checking, RegisterFilter(c.needle, {}, {}, {}, {}, false)))
            found.insert(e.transaction.payeeName);
        EXPECT_EQ(found, c.expected);
    }
}

// A search finds what it finds in the case-folded texts: ASCII letters in either case, wherever they
// stand in the text, and other letters as they fold, also to ASCII (the Kelvin sign to "k").
TEST_F(LedgerRegisterTest, SearchFindsTextsAsLowerCasedWhereverTheMatchStands) {
    // The Kelvin sign is not ASCII but folds to an ASCII k, so comparing ASCII letters alone would
    // miss that payee. All five lines also share the amount -1.00 and have no category, so a
    // needle that occurs in the amount or the "Uncategorized" label would match every one of them.
    for (const QString& payee : {QStringLiteral("Corner Grocery"), QStringLiteral("\u212Aiosk"),
                                 QStringLiteral("Caf\u00e9 No\u00ebl"), QStringLiteral("Zq"),
                                 QStringLiteral("\u00c9cole AT THE END")})
        save(draft(m_checking, cents(-100), payee));
    using Payees = std::set<QString>;
    struct Case {
        const char* needle;
        Payees expected;
    };
    const Case cases[] = {
        {"CORNER", {"Corner Grocery"}},       // at the start
        {"r g", {"Corner Grocery"}},          // across a space
        {"OCERY", {"Corner Grocery"}},        // up to the end
        {"kiosk", {"\u212Aiosk"}},            // the Kelvin sign folds to k
        {"cafe", {}},                         // an accent is a letter of its own
        {"CAF\u00c9", {"Caf\u00e9 No\u00ebl"}}, // a search with other letters, in either case
        {"zq", {"Zq"}},                       // a text shorter than a word of four characters
        {"the end", {"\u00c9cole AT THE END"}}, // after a letter that is not ASCII
        {"\u00e9cole", {"\u00c9cole AT THE END"}},
        {"zqx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        Payees found;
        // The needles hold letters beyond ASCII, so they are decoded explicitly as UTF-8.
        for (const RegisterEntry& e :
             registerOf(m_checking, RegisterFilter(QString::fromUtf8(c.needle), {}, {}, {}, {}, false)))
            found.insert(e.transaction.payeeName);
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(LedgerRegisterTest, DateBoundsAreInclusive) {
    save(draft(m_checking, cents(-100))); // dated 2024-03-01
    struct Case {
        const char* name;
        std::optional<LocalDate> start;
        std::optional<LocalDate> end;
        std::size_t expected;
    };
    // Each bound is tried on the line's own day and one day beyond it. 2024 is a leap year, so the
    // day before 1 March is 29 February.
    const Case cases[] = {
        {"start on the day", LocalDate(2024, 3, 1), std::nullopt, 1},
        {"start the day after", LocalDate(2024, 3, 2), std::nullopt, 0},
        {"end on the day", std::nullopt, LocalDate(2024, 3, 1), 1},
        {"end the day before", std::nullopt, LocalDate(2024, 2, 29), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registerOf(m_checking, RegisterFilter({}, {}, {}, c.start, c.end, false)).size(), c.expected);
    }
}

// A long register is read in whichever way costs least for the account's share of the vault: in
// stored order put in place, or line by line in register order. Every way gives the rows exactly as
// the record mapping reads them, damaged ones left out.
TEST_F(LedgerRegisterTest, EveryWayOfReadingTheRegisterGivesTheRowsTheRecordMappingReads) {
    // The classification is inserted with a known id so that the draft below can name it.
    craft("INSERT INTO classifications (id, name, sort_order) VALUES ('T1', 'Work', 0)");
    TransactionDraft full = draft(m_checking, cents(-1234), QStringLiteral("Cafe"));
    full.number = QStringLiteral("101");
    full.memo = QStringLiteral("beans");
    full.fitid = QStringLiteral("F9");
    full.classificationId = QStringLiteral("T1");
    full.isReimbursable = true;
    const Transaction fullLine = save(full);
    TransactionDraft legacyDraft = draft(m_checking, cents(-500), QStringLiteral("Old"));
    legacyDraft.date = LocalDate(2024, 2, 1);
    const Transaction legacy = save(legacyDraft);
    // The times lack milliseconds, one of them has a T in the middle, the memo is a blob and the
    // date has no leading zeros. The date is ordered as text, where '2024-2-1' comes after
    // '2024-03-01', so this February line does not stand first.
    craft("UPDATE transactions SET created_at = '2023-07-04T05:06:07', updated_at = '2024-02-29 23:59:59', "
          "memo = CAST('blob memo' AS BLOB), date = '2024-2-1' WHERE id = ?1",
          {legacy.id});
    (void)save(transfer(m_checking, m_savings, cents(-2500)));

    // Split lines whose stored order is not their sort order, two of them tied, one unreadable, and a
    // row naming its line by a blob, which no comparison with the line's text id matches.
    TransactionDraft split = draft(m_checking, cents(-600), QStringLiteral("Market"));
    // The fourth split line is saved with 0, so the parts still add up to -600 before it is
    // damaged.
    split.splits = {splitLine(cents(-100), std::nullopt, QStringLiteral("a")),
                    splitLine(cents(-200), std::nullopt, QStringLiteral("b")),
                    splitLine(cents(-300), std::nullopt, QStringLiteral("c")),
                    splitLine(cents(0), std::nullopt, QStringLiteral("damaged"))};
    const Transaction splitLineSaved = save(split);
    // The orders 0, 1, 2 of a, b, c become 2, 1, 0. The next statement sets a to 0 as well, which
    // ties it with c.
    craft("UPDATE transaction_splits SET sort_order = 2 - sort_order WHERE memo IN ('a', 'b', 'c')");
    craft("UPDATE transaction_splits SET sort_order = 0 WHERE memo = 'a'");
    craft("UPDATE transaction_splits SET amount = 'lots' WHERE memo = 'damaged'");
    // If a reader did match the blob to the line's id, a further split line of -1 would appear and
    // the comparison would fail.
    craftUnchecked("INSERT INTO transaction_splits (id, transaction_id, sort_order, amount) VALUES ('BLOB-ID', "
                   "CAST(?1 AS BLOB), 0, -1)",
                   {splitLineSaved.id});
    // An unreadable line is left out with its split lines.
    TransactionDraft damaged = draft(m_checking, cents(-700), QStringLiteral("Damaged"));
    damaged.splits = {splitLine(cents(-700))};
    const Transaction damagedLine = save(damaged);
    craft("UPDATE transactions SET amount = 'twelve' WHERE id = ?1", {damagedLine.id});

    // These are functions, not stored results, so both ways of reading run again after the other
    // account has been filled.
    const auto asStored = [&] { return storedLines(m_checking); };
    const auto asRead = [&] { return readLines(m_checking); };

    const std::vector<Line> expected = asStored();
    // Five lines are stored in Checking and the one with the amount 'twelve' is refused. That
    // leaves the full line, the old one, the transfer leg and the split line.
    ASSERT_EQ(expected.size(), 4u);
    const Line& splitExpected = *std::find_if(
        expected.begin(), expected.end(), [&](const Line& line) { return line.transaction.id == splitLineSaved.id; });
    std::vector<QString> memos;
    for (const TransactionSplit& s : splitExpected.splits)
        memos.push_back(s.memo.value_or(QString()));
    // a and c share sort order 0 and a was stored first, then comes b with 1. The damaged split
    // line is gone.
    EXPECT_EQ(memos, (std::vector<QString>{"a", "c", "b"}));
    EXPECT_EQ(asRead(), expected);
    // Compares with the value save() returned, which does not pass through storedLines(), so an
    // error common to both ways of reading would still show.
    EXPECT_EQ(entryFor(registerOf(m_checking), fullLine.id).transaction, fullLine);

    // Then as a small part of a vault whose other account holds most of the lines and split lines.
    for (int i = 0; i < 30; ++i) {
        // Savings gets 30 lines with 60 split lines, while Checking is untouched. The rows
        // expected for it are therefore the same as before.
        TransactionDraft other = draft(m_savings, cents(-200));
        other.splits = {splitLine(cents(-100)), splitLine(cents(-100))};
        (void)save(other);
    }
    EXPECT_EQ(asStored(), expected);
    EXPECT_EQ(asRead(), expected);
}

// Kind and status names and memos repeat down a register, and the reader remembers those it has
// met; each line must still be read, or left out, on its own stored values.
TEST_F(LedgerRegisterTest, NamesAndMemosMetBeforeDoNotDecideALaterLine) {
    struct Case {
        TransactionKind kind;
        const char* status;
        std::optional<QString> memo;
    };
    // The order matters: a name or memo appears first in its usual form, then in another case,
    // with a trailing space or beside an unknown status, and "cleared" returns after those. A
    // reader that reused an earlier answer too freely would differ from the record mapping.
    const std::vector<Case> cases = {
        {TransactionKind::withdrawal, "cleared", QStringLiteral("rent")},
        {TransactionKind::deposit, "reconciled", QStringLiteral("rent")},
        {TransactionKind::withdrawal, "void", std::nullopt},
        {TransactionKind::deposit, "unreconciled", QStringLiteral("Rent")},
        {TransactionKind::withdrawal, "Cleared", QStringLiteral("rent")},
        {TransactionKind::withdrawal, "cleared ", QStringLiteral("caf\u00e9")},
        {TransactionKind::deposit, "bogus", QStringLiteral("rent")},
        {TransactionKind::withdrawal, "cleared", QStringLiteral("caf\u00e9")},
        {TransactionKind::deposit, "cleared", QString()},
    };
    // Hides the fixture's ids() function inside this test.
    std::vector<QString> ids;
    for (const Case& c : cases) {
        // The sign follows the kind, so the line can be saved before its stored text is changed.
        TransactionDraft line = draft(m_checking, c.kind == TransactionKind::deposit ? cents(300) : cents(-300));
        line.kind = c.kind;
        line.memo = c.memo;
        // Pushed before the SQL runs, because the statement takes both the id and the minute from
        // this vector: the first line is stamped 09:01 and the ninth 09:09.
        ids.push_back(save(line).id);
        // Saved in order, so the register reads them in this order.
        craft("UPDATE transactions SET status = ?2, created_at = ?3 WHERE id = ?1",
              {ids.back(), QString::fromLatin1(c.status),
               QStringLiteral("2024-03-01 09:%1:00.000").arg(ids.size(), 2, 10, QLatin1Char('0'))});
    }
    // A kind the reader has met, stored in another case, and a memo it has met, stored as a blob.
    craft("UPDATE transactions SET kind = 'Deposit' WHERE id = ?1", {ids[3]});
    // Replaces the empty memo of the last case with the bytes of "rent", which earlier lines hold
    // as text.
    craft("UPDATE transactions SET memo = CAST('rent' AS BLOB) WHERE id = ?1", {ids[8]});

    const std::vector<Line> expected = storedLines(m_checking);
    // These bounds keep the comparison meaningful: at least one of the nine lines must be refused,
    // and more than three must remain. Two empty lists would otherwise be equal as well.
    EXPECT_LT(expected.size(), cases.size());
    EXPECT_GT(expected.size(), 3u);
    EXPECT_EQ(readLines(m_checking), expected);
}

TEST_F(LedgerRegisterTest, AnEmptyAccountHasAnEmptyRegisterAndAMissingOneFails) {
    // An account that exists but has no lines is not an error.
    EXPECT_TRUE(registerOf(m_savings).empty());
    const std::optional<LedraError> error =
        ledraErrorOf([&] { (void)m_ledger.fetchRegister(QStringLiteral("NOPE"), {}); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QStringLiteral("Account not found (NOPE)."));
}

TEST_F(LedgerRegisterTest, ABalanceBeyondTheMoneyRangeIsAnErrorNotAWrappedValue) {
    const Transaction a = save(draft(m_checking, cents(1), {}, TransactionKind::deposit));
    const Transaction b = save(draft(m_checking, cents(1), {}, TransactionKind::deposit));
    // Each amount is half the largest 64-bit value, rounded down, plus one: 4611686018427387904.
    // One of them still fits on top of the opening 10000, but two make 9223372036854775808, one
    // beyond the maximum even without the opening balance. The failure therefore comes from
    // adding, not from reading a row.
    craft("UPDATE transactions SET amount = ?1 WHERE id IN (?2, ?3)",
          {std::int64_t{std::numeric_limits<std::int64_t>::max() / 2 + 1}, a.id, b.id});
    try {
        (void)registerOf(m_checking);
        // Reached only if the register returned without throwing.
        ADD_FAILURE() << "the register added up a balance that does not fit";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "The amount is too large to calculate with.");
    }
}

TEST_F(LedgerRegisterTest, TheObservationDeliversAfterEachCommitAndReportsAFailedBuild) {
    // The callbacks hold references to the vectors. Context and vectors are declared before the
    // token, so they are destroyed after it.
    QObject context;
    std::vector<std::vector<RegisterEntry>> values;
    std::vector<QString> errors;
    const ObservationToken token = m_ledger.observeRegister(
        m_checking.id, RegisterFilter({}, {}, {}, {}, {}, false), &context,
        [&](const std::vector<RegisterEntry>& value) { values.push_back(value); },
        [&](const QString& error) { errors.push_back(error); });
    // Waiting this way keeps Qt's event loop running, so queued deliveries can arrive, and gives
    // up after 10 seconds. The first value comes without any commit and shows the empty register.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }, 10000));
    EXPECT_TRUE(values[0].empty());

    const Transaction line = save(draft(m_checking, cents(-100)));
    // One save must bring one further value. The wait is asserted because the lines after it index
    // values[1].
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }, 10000));
    ASSERT_EQ(values[1].size(), 1u);
    EXPECT_EQ(values[1][0].transaction, line);

    // Deleting the account is also a commit, but the register can no longer be built after it. The
    // failure has to arrive through the error callback, with the same message that fetchRegister
    // gives for an unknown account.
    m_accounts.deleteAccount(m_checking.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }, 10000));
    EXPECT_EQ(errors[0], QStringLiteral("Account not found (") + m_checking.id + QStringLiteral(")."));
}

} // namespace
} // namespace ledra::testing
