/*
 * Fills an in-memory ledger, puts a RegisterTableModel on top of a RegisterViewModel and reads the
 * cells back through Qt's model interface. Rows are delivered some time after the view model is
 * built, so each test waits for the expected row count before it looks at a cell. The first test
 * covers the column texts and a search that shortens the table; the second covers the roles that
 * stand for badges, markers and void styling. Attachments take another path: their ids are handed
 * to the table model directly.
 */
#include "ViewModels/Ledger/RegisterTableModel.h"

#include "RegisterTestSupport.h"
#include "ViewModels/Ledger/RegisterViewModel.h"

#include "Services/Ledger/CategoryService.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>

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
    // The vault, the view model, the table model and the tester each work on the one before, so
    // this declaration order lets them be destroyed from the last back to the first.
    RegisterViewModel viewModel(*vault, account.id);
    RegisterTableModel model(viewModel, QStringLiteral("USD"));
    // In Fatal mode the tester aborts the run as soon as the model breaks the QAbstractItemModel
    // contract, for instance by wrong row signals when a delivery arrives.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The cells below are read by row number, so the test stops here if the two rows do not come.
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 2; }));

    auto cell = [&](int row, Column column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, static_cast<int>(column)), role);
    };
    // Newest first: the refund, then the untitled payment that took the balance below zero.
    EXPECT_EQ(cell(0, Column::payeeMemo).toString(), QStringLiteral("Refund \u2014 store"));
    EXPECT_EQ(cell(0, Column::cleared).toString(), QStringLiteral("C"));
    EXPECT_EQ(cell(0, Column::deposit).toString(), QStringLiteral("$2.50"));
    EXPECT_TRUE(cell(0, Column::payment).toString().isEmpty());
    EXPECT_EQ(cell(1, Column::payeeMemo).toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(cell(1, Column::payment).toString(), QStringLiteral("$40.00"));
    // The opening 10 dollars less 40 gives -30. The raw role hands out the amount's integer, so
    // the currency format plays no part in the comparison.
    EXPECT_EQ(cell(1, Column::balance, RegisterTableModel::RawValueRole).toLongLong(),
              MoneyAmount::dollars(-30).rawValue());
    EXPECT_EQ(model.headerData(static_cast<int>(Column::category), Qt::Horizontal).toString(),
              QStringLiteral("Category / Transfer"));

    // A search typed into the view model reaches the table through the next delivery. The
    // lower-case text still finds "Refund", and the untitled row goes.
    viewModel.setSearchText(QStringLiteral("refund"));
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 1; }));
}

// The markers and badges a line carries, as the row delegate draws them.
TEST(RegisterTableModelTest, RowsCarryTheirBadgesAndMarkers) {
    auto vault = ledra::LedraVault::makeInMemory();
    const auto account = addAccount(*vault, QStringLiteral("Checking"));
    const auto savings = addAccount(*vault, QStringLiteral("Savings"), ledra::AccountType::savings);
    const auto tag = vault->categories().createClassification(QStringLiteral("Work"), std::nullopt);

    ledra::TransactionDraft flagged;
    flagged.accountId = account.id;
    flagged.date = {2024, 3, 1};
    flagged.payeeName = QStringLiteral("Airline");
    flagged.amount = MoneyAmount::dollars(-300);
    flagged.isReimbursable = true;
    flagged.classificationId = tag.id;
    const QString flaggedId = vault->ledger().saveTransaction(flagged).id;

    // Only one split line is reimbursable; the badge still shows, worded for a split.
    ledra::TransactionDraft split = flagged;
    // The copy brings along the flag and the tag of the first draft. Both are cleared here, so
    // that a badge on this row can come from its split lines alone.
    split.payeeName = QStringLiteral("Hotel");
    split.isReimbursable = false;
    split.classificationId = std::nullopt;
    split.amount = MoneyAmount::dollars(-100);
    // The lines add up to the transaction, -60 and -40 for -100, and the first one carries the
    // reimbursable flag.
    split.splits = {ledra::TransactionSplitDraft(QStringLiteral("a"), std::nullopt, std::nullopt, std::nullopt,
                                                 MoneyAmount::dollars(-60), false, true, std::nullopt),
                    ledra::TransactionSplitDraft(QStringLiteral("b"), std::nullopt, std::nullopt, std::nullopt,
                                                 MoneyAmount::dollars(-40), false, false, std::nullopt)};
    const QString splitId = vault->ledger().saveTransaction(split).id;
    // This line names the savings account as its other side, which is what gives the row its
    // transfer marker.
    const QString transferId =
        saveLine(*vault, account.id, {MoneyAmount::dollars(-20), QString(), {2024, 3, 1},
                                      ledra::TransactionStatus::unreconciled, std::nullopt, savings.id})
            .id;
    // Saved as a plain deposit of 15 dollars first and voided afterwards by its id.
    const QString voidId = saveLine(*vault, account.id, {MoneyAmount::dollars(15), QString(), {2024, 3, 5}}).id;
    (void)vault->ledger().setVoid(voidId, true);

    RegisterViewModel viewModel(*vault, account.id);
    RegisterTableModel model(viewModel, QStringLiteral("USD"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitFor([&] { return model.rowCount() == 4; }));
    model.setAttachedTransactionIds({flaggedId});
    // Three of the four lines share the date 2024-03-01, so rows are found by id and the test does
    // not lean on the order within a day. An id that is not shown gives -1.
    auto rowOf = [&](const QString& id) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.entryAt(row)->id() == id) return row;
        return -1;
    };
    auto cell = [&](const QString& id, int role, Column column = Column::payeeMemo) {
        return model.data(model.index(rowOf(id), static_cast<int>(column)), role);
    };
    using Marker = RegisterTableModel::KindMarker;
    // The two QVariant members stay unset for a line without that badge, so the model must return
    // no value at all there.
    struct Case {
        const char* name;
        QString id;
        bool attached;
        QVariant reimbursable;
        Marker marker;
        QVariant tag;
        bool isVoid;
    };
    const std::vector<Case> cases = {
        {"flagged line", flaggedId, true, QStringLiteral("Marked as reimbursable work expense"), Marker::none,
         QStringLiteral("Work"), false},
        {"split", splitId, false, QStringLiteral("Contains reimbursable work split items"), Marker::split, {}, false},
        {"transfer", transferId, false, {}, Marker::transfer, {}, false},
        {"void", voidId, false, {}, Marker::none, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row of -1 would give an invalid index whose empty values could pass for missing
        // badges, so the row is checked before its roles.
        ASSERT_GE(rowOf(c.id), 0);
        EXPECT_EQ(cell(c.id, RegisterTableModel::HasAttachmentRole).toBool(), c.attached);
        EXPECT_EQ(cell(c.id, RegisterTableModel::ReimbursableRole), c.reimbursable);
        EXPECT_EQ(cell(c.id, RegisterTableModel::KindMarkerRole).toInt(), static_cast<int>(c.marker));
        EXPECT_EQ(cell(c.id, RegisterTableModel::ClassificationRole), c.tag);
        EXPECT_EQ(cell(c.id, RegisterTableModel::IsVoidRole).toBool(), c.isVoid);
    }
    // A void deposit is struck through and greyed, never green; the balance is not the line's.
    EXPECT_TRUE(cell(voidId, Qt::FontRole, Column::deposit).value<QFont>().strikeOut());
    // Styling is decided per column: the same void row is grey in its deposit cell and red in its
    // balance cell. The balance there is 100 - 300 - 100 - 20 = -320, as the voided 15 does not
    // count.
    EXPECT_EQ(cell(voidId, Qt::ForegroundRole, Column::deposit).value<QBrush>().color(), QColor(Qt::gray));
    // The running balance after the void line is below zero: red, never greyed.
    EXPECT_EQ(cell(voidId, Qt::ForegroundRole, Column::balance).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(cell(voidId, Qt::FontRole, Column::balance).value<QFont>().strikeOut());
    // The line was saved with an empty payee, and the role gives the same placeholder that the
    // payee column shows.
    EXPECT_EQ(cell(voidId, RegisterTableModel::PayeeRole).toString(), QStringLiteral("Untitled"));

    // The paperclip follows the attachments as the central state reports them.
    model.setAttachedTransactionIds({});
    EXPECT_FALSE(cell(flaggedId, RegisterTableModel::HasAttachmentRole).toBool());
}

} // namespace
} // namespace quillfen
