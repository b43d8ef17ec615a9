/*
 * Runs the register's table model over a real in-memory vault and a live view model instead of a
 * stub. Two saved lines travel from the vault through the view model into the model, and the
 * checks read them back as cells. Rows are delivered rather than present at once, so each change
 * is followed by a wait on the row count.
 */
#include "ViewModels/RegisterTableModel.h"

#include "../RegisterTestSupport.h"
#include "ViewModels/RegisterViewModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using namespace registertest;
using Column = RegisterTableModel::Column;

TEST(RegisterTableModelTest, CellsShowPaymentsDepositsAndBalancesAndFollowDeliveries) {
    auto vault = ledra::LedraVault::makeInMemory();
    const auto account = addAccount(*vault, QStringLiteral("Checking"), ledra::AccountType::checking,
                                    MoneyAmount::dollars(10));
    saveLine(*vault, account.id, {MoneyAmount::dollars(-40), QString(), {2024, 3, 1}});
    saveLine(*vault, account.id, {MoneyAmount::cents(250), QStringLiteral("Refund"), {2024, 3, 2},
                                  ledra::TransactionStatus::cleared, QStringLiteral("store")});
    RegisterViewModel viewModel(*vault, account.id);
    RegisterTableModel model(viewModel, QStringLiteral("USD"));
    // Attached before the first wait so that the row insertions are checked as they happen; Fatal
    // aborts on an inconsistent model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 2; }));

    auto cell = [&](int row, Column column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, static_cast<int>(column)), role);
    };
    // Newest first: the refund, then the untitled payment that took the balance below zero.
    EXPECT_EQ(cell(0, Column::payeeMemo).toString(), QStringLiteral("Refund \u2014 store"));
    EXPECT_EQ(cell(0, Column::cleared).toString(), QStringLiteral("C"));
    EXPECT_EQ(cell(0, Column::deposit).toString(), MoneyAmount::cents(250).formatted("USD"));
    EXPECT_TRUE(cell(0, Column::payment).toString().isEmpty());
    EXPECT_EQ(cell(1, Column::payeeMemo).toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(cell(1, Column::payment).toString(), MoneyAmount::dollars(40).formatted("USD"));
    // The raw role compares the number without its formatting: opening 10 minus 40 gives -30,
    // before the later refund of 2.50.
    EXPECT_EQ(cell(1, Column::balance, RegisterTableModel::RawValueRole).toLongLong(),
              MoneyAmount::dollars(-30).rawValue());
    EXPECT_EQ(model.headerData(static_cast<int>(Column::category), Qt::Horizontal).toString(),
              QStringLiteral("Category / Transfer"));

    // Lower-case "refund" still finds "Refund", and the untitled payment drops out.
    viewModel.setSearchText(QStringLiteral("refund"));
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 1; }));
}

} // namespace
} // namespace quillfen
