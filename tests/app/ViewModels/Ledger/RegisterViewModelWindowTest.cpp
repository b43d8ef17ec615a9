/*
 * Compares a view model that reads its rows piece by piece with the complete register fetched from
 * the ledger. The fixture writes a little over two pages of varied lines; each test then takes
 * whole() with the model's own filter as the expected result. Reads out of order, a filter change
 * between reads, and selections that reach rows not yet read must all agree with that list.
 */
#include "ViewModels/Ledger/RegisterViewModel.h"

#include "RegisterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::RegisterEntry;
using ledra::TransactionStatus;
using namespace registertest;

// A register longer than a few screenfuls: rows are read as they are asked for, and must be the
// ledger's own register row for row, whatever was read before.
class RegisterViewModelWindowTest : public ::testing::Test {
protected:
    // Runs after the members below have been constructed, so the vault and the account exist. All
    // lines are stored within one write call.
    void SetUp() override {
        // Two full pages and a part of a third, so the last page is a short one.
        const int lines = RegisterViewModel::kPageSize * 2 + 37;
        vault->dbWriter().write([&](ledra::Connection& connection) {
            for (int i = 0; i < lines; ++i) {
                ledra::TransactionDraft draft;
                draft.accountId = checking.id;
                draft.date = ledra::LocalDate(2024, 1 + i / 60, 1 + (i % 60) / 3);
                draft.payeeName = i % 2 ? QStringLiteral("Fuel Stop") : QStringLiteral("Corner Grocery");
                draft.amount = MoneyAmount::cents(i % 5 == 0 ? 12000 : -1000 - i);
                draft.kind = draft.amount.isNegative() ? ledra::TransactionKind::withdrawal
                                                       : ledra::TransactionKind::deposit;
                draft.status = i % 9 == 4 ? TransactionStatus::voided
                               : i % 4 == 1 ? TransactionStatus::cleared
                                            : TransactionStatus::unreconciled;
                (void)ledra::LedgerService::saveTransactionInDB(draft, connection);
            }
        });
    }

    // The reference for the comparisons: the full register straight from the ledger service,
    // without paging.
    std::vector<RegisterEntry> whole(const ledra::RegisterFilter& filter) {
        return vault->ledger().fetchRegister(checking.id, filter);
    }

    std::unique_ptr<ledra::LedraVault> vault = ledra::LedraVault::makeInMemory();
    ledra::Account checking = addAccount(*vault, QStringLiteral("Checking"));
};

TEST_F(RegisterViewModelWindowTest, ScrollingToTheEndAndBackShowsTheLedgersRows) {
    RegisterViewModel model(*vault, checking.id);
    const std::vector<RegisterEntry> expected = whole(model.currentFilter());
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == static_cast<int>(expected.size()); }));
    // Starting at the last row makes the model read a distant part first and work back towards the
    // rows it began with.
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        ASSERT_NE(model.entryAt(row), nullptr) << row;
        EXPECT_EQ(*model.entryAt(row), expected[static_cast<std::size_t>(row)]) << row;
    }
    // A second pass in steps of 7 checks that rows read before, or read again, are still right.
    for (int row = 0; row < model.rowCount(); row += 7)
        EXPECT_EQ(*model.entryAt(row), expected[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(model.entryAt(model.rowCount()), nullptr);
    EXPECT_EQ(model.entryAt(-1), nullptr);
}

TEST_F(RegisterViewModelWindowTest, AFilterChangeMidScrollShowsTheNewRowsOnly) {
    RegisterViewModel model(*vault, checking.id);
    ASSERT_TRUE(waitFor([&] { return model.rowCount() > RegisterViewModel::kPageSize; }));
    (void)model.entryAt(RegisterViewModel::kPageSize + 5);
    model.setStatusFilter(TransactionStatus::cleared);
    const std::vector<RegisterEntry> cleared = whole(model.currentFilter());
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == static_cast<int>(cleared.size()); }));
    // About two lines in nine are cleared. Row for row equality shows that none of the unfiltered
    // rows is left among them.
    EXPECT_EQ(model.entries(), cleared);
    EXPECT_EQ(model.entryAt(static_cast<int>(cleared.size())), nullptr);

    model.setSearchText(QStringLiteral("fuel"));
    ASSERT_TRUE(waitFor([&] { return model.entries() == whole(model.currentFilter()); }));
    for (const RegisterEntry& row : model.entries())
        EXPECT_EQ(row.transaction.status, TransactionStatus::cleared);
}

TEST_F(RegisterViewModelWindowTest, SelectionTotalsAndSelectAllCoverRowsNotYetRead) {
    RegisterViewModel model(*vault, checking.id);
    const std::vector<RegisterEntry> expected = whole(model.currentFilter());
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == static_cast<int>(expected.size()); }));
    // Positions the table selected, far beyond the rows read so far.
    EXPECT_EQ(model.idsAt({1, model.rowCount() - 1}), (QSet<QString>{expected[1].id(), expected.back().id()}));
    model.selectAllVisible();
    EXPECT_EQ(model.selectedEntryIds().size(), static_cast<qsizetype>(expected.size()));
    // Sums effective amounts, since void lines are among the rows and the selection total leaves
    // them out.
    MoneyAmount net;
    for (const RegisterEntry& row : expected)
        net += row.transaction.effectiveAmount();
    EXPECT_EQ(model.selectedNetTotal(), net);
    std::vector<int> all(expected.size());
    std::iota(all.begin(), all.end(), 0);
    // Selected rows come back as positions in ascending order, here 0 up to the last.
    EXPECT_EQ(model.selectedRows(), all);

    // One row far down, never drawn: still found, with its balance.
    const RegisterEntry& last = expected.back();
    model.setSelectedEntryIds({last.id()});
    EXPECT_EQ(model.selectedRows(), std::vector<int>{static_cast<int>(expected.size()) - 1});
    ASSERT_TRUE(model.singleSelectedEntry().has_value());
    EXPECT_EQ(*model.singleSelectedEntry(), last);

    // A delivery keeps selected rows that are still shown, read or not, and drops the others.
    const auto hidden = std::find_if(expected.rbegin(), expected.rend(), [&](const RegisterEntry& row) {
        return row.transaction.status != last.transaction.status;
    });
    ASSERT_NE(hidden, expected.rend());
    model.setSelectedEntryIds({last.id(), hidden->id()});
    model.setStatusFilter(last.transaction.status);
    // The wait is on the selection itself, because the pruning happens when the filtered rows are
    // delivered.
    ASSERT_TRUE(waitFor([&] { return model.selectedEntryIds() == QSet<QString>{last.id()}; }));
}

} // namespace
} // namespace quillfen
