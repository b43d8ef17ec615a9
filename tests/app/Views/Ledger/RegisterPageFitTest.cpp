// The register and Reconcile's matching step at the window's least size, on a laptop and on a large
// screen, in US English and in German, in the faces the tests draw in and (a run of its own, see
// tests/CMakeLists.txt) in Noto Sans, the sans-serif of many desktops: the columns never scroll
// sideways, whatever face, size or figures, with the vertical scroll bar and without it, and every
// figure shows whole while the names give way.

#include "HouseholdWindowTestSupport.h"
#include "Models/Ledger/Category.h"
#include "Services/Ledger/CategoryService.h"
#include "ViewModels/Ledger/ReconciliationCandidatesModel.h"
#include "ViewModels/Ledger/ReconciliationViewModel.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"
#include "Views/Ledger/RegisterView.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using Column = RegisterTableModel::Column;

// Names as long as users and banks write them: 80 characters each, and a Chinese payee without a
// space to break at.
const QString kOwingCard = QStringLiteral("Sapphire Preferred Visa Signature Rewards Card Opened With a Balance Owed 441766");
const QString kMillions = QStringLiteral("Family Trust Operating Account at Northside Community Credit Union Premier 88201");
const QString kShort = QStringLiteral("Holiday Club Savings Account at Riverside Savings Bank, Opened This Year 0012345");
const QString kJoint = QStringLiteral("Household Everyday Joint Checking Account at First National Bank Springfield 420");
const QString kLongPayee = QStringLiteral("Oakridge Properties Residential Leasing Management and Maintenance Services LLC.");
const QString kLongCategory = QStringLiteral("Groceries, Weekly Farmers Market Produce, Bakery, Deli Counter & Household Items");
const QString kChineseAccount = QString::fromUtf8("中国工商银行北京市朝阳区建国门外大街支行个人活期储蓄账户");
const QString kChinesePayee = QString::fromUtf8("北京朝阳区建国门外大街国际贸易中心地下一层美食广场连锁餐饮管理有限公司");

class RegisterPageFitTest : public testing::HouseholdWindowTest {
protected:
    void SetUp() override {
        showHousehold();
        if (HasFatalFailure())
            return;
        auto& vault = m_fixture.vault();
        m_longCategory =
            vault.categories().createCategory(kLongCategory, std::nullopt, ledra::CategoryKind::expense, false, std::nullopt).id;
        ASSERT_EQ(kOwingCard.size(), 80);
        ASSERT_EQ(kMillions.size(), 80);
        ASSERT_EQ(kShort.size(), 80);
        ASSERT_EQ(kJoint.size(), 80);
        ASSERT_EQ(kLongCategory.size(), 80);
        // Opened owing $12,000.00: a charge takes it to -$12,345.67, its widest balance.
        m_owing = m_fixture.addAccount(kOwingCard, ledra::AccountType::creditCard, MoneyAmount::cents(-1'200'000));
        // In the millions: $12,345,678.90 opening, a payroll of $1,234,567.89 and forty payments
        // of a long payee, enough lines for the vertical scroll bar at every size.
        m_millions = m_fixture.addAccount(kMillions, ledra::AccountType::checking, MoneyAmount::cents(1'234'567'890));
        // Too short for a vertical scroll bar: one line.
        m_short = m_fixture.addAccount(kShort, ledra::AccountType::savings, MoneyAmount::dollars(250));
        m_joint = m_fixture.addAccount(kJoint, ledra::AccountType::checking, MoneyAmount::cents(8'010'045));
        save(m_owing, MoneyAmount::cents(-34'567), kLongPayee, m_longCategory);
        save(m_owing, MoneyAmount::cents(-4'250), kChinesePayee, m_longCategory);
        save(m_millions, MoneyAmount::cents(123'456'789), QStringLiteral("Acme Corp Payroll"), std::nullopt);
        for (int day = 1; day <= 40; ++day)
            save(m_millions, MoneyAmount::cents(-185'000 - day), day % 3 ? kLongPayee : kChinesePayee, m_longCategory,
                 ledra::LocalDate(2024, 2 + day / 28, 1 + day % 28));
        save(m_short, MoneyAmount::cents(2'500), QStringLiteral("Interest"), std::nullopt);
        save(m_joint, MoneyAmount::cents(-12'345), kLongPayee, m_longCategory);
        save(m_joint, MoneyAmount::cents(-6'420), kChinesePayee, m_longCategory);
        save(m_joint, MoneyAmount::cents(245'000), QStringLiteral("Payroll"), std::nullopt);
        ASSERT_TRUE(m_fixture.waitFor([&] { return m_fixture.state().accountSummaries().size() >= 12; }));
    }

    void save(const QString& account, MoneyAmount amount, const QString& payee, const std::optional<QString>& category,
              ledra::LocalDate date = ledra::LocalDate(2024, 3, 1)) {
        ledra::TransactionDraft draft;
        draft.accountId = account;
        draft.date = date;
        draft.payeeName = payee;
        draft.memo = QStringLiteral("Monthly housing payment and the weekly farmers market");
        draft.amount = amount;
        draft.kind = amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
        draft.categoryId = category;
        (void)m_fixture.vault().ledger().saveTransaction(draft);
    }

    [[nodiscard]] QString accountNamed(const QString& name) {
        for (const auto& summary : m_fixture.state().accountSummaries())
            if (summary.account.name == name)
                return summary.id();
        ADD_FAILURE() << "no account " << name.toStdString();
        return {};
    }

    // The register of the account shown at the size, its rows and its figures' extremes come.
    RegisterView* showRegister(const QString& account, QSize size) {
        visit(SidebarDestination::account(account), size);
        auto* view = qobject_cast<RegisterView*>(m_window.detailScreen());
        if (!view) {
            ADD_FAILURE() << "no register";
            return nullptr;
        }
        EXPECT_TRUE(m_fixture.waitFor(
            [&] { return view->viewModel().hasDelivered() && view->viewModel().figureRange().has_value(); }));
        settle();
        return view;
    }

    QString m_longCategory;
    QString m_owing;
    QString m_millions;
    QString m_short;
    QString m_joint;
};

// The table holds all its columns in its viewport: no room to scroll sideways, the balance ends
// inside the edge, and every figure in sight (dates, references, amounts, balances) fits its cell.
void expectColumnsFit(const QTableView& table) {
    EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0) << "scrolls sideways";
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << "shows a sideways scroll bar";
    const QHeaderView* header = table.horizontalHeader();
    EXPECT_LE(header->length(), table.viewport()->width())
        << "the columns are wider than the viewport by " << header->length() - table.viewport()->width() << " px";
    const int last = header->logicalIndex(header->count() - 1);
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), table.viewport()->width())
        << "the last column is cut";
    quillfen::testing::expectFiguresFitTheirCells(*table.parentWidget());
}

TEST_F(RegisterPageFitTest, EveryRegisterFitsItsPageAtEveryWindowAndTextSize) {
    // Where the register needs its vertical scroll bar: always, never, or as the window's height
    // decides (the sample's registers).
    enum class Rows { scroll, noScroll, either };
    const struct Case {
        QString account;
        QString file;
        Rows rows;
    } cases[] = {
        {QStringLiteral("Primary Checking"), QStringLiteral("primary-checking"), Rows::either},
        {QStringLiteral("High-Yield Savings"), QStringLiteral("high-yield-savings"), Rows::either},
        {QStringLiteral("Sapphire Rewards"), QStringLiteral("sapphire-rewards"), Rows::either},
        {kOwingCard, QStringLiteral("opened-owing"), Rows::either},
        {kMillions, QStringLiteral("millions"), Rows::scroll},
        {kShort, QStringLiteral("one-line"), Rows::noScroll},
    };
    const QString face = QFontInfo(m_window.font()).family();
    // The desktop's text size, and the larger one many desktops set (a date of 3/13/2024 needs more
    // than the date column's start width there).
    const QFont desktop = QApplication::font();
    const auto restore = qScopeGuard([desktop] { QApplication::setFont(desktop); });
    for (const qreal points : {desktop.pointSizeF(), 11.0}) {
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        const QString named = QStringLiteral("%1-%2pt").arg(face.simplified().replace(' ', '-')).arg(points);
        atEverySize([&](QSize size) {
            for (const Case& c : cases) {
                SCOPED_TRACE((named + QLatin1Char(' ') + c.account).toStdString());
                RegisterView* view = showRegister(accountNamed(c.account), size);
                ASSERT_NE(view, nullptr);
                QTableView* table = view->table();
                ASSERT_TRUE(table->isVisible());
                if (c.rows == Rows::scroll)
                    EXPECT_TRUE(table->verticalScrollBar()->isVisible()) << "the case needs the vertical scroll bar";
                if (c.rows == Rows::noScroll)
                    EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "the case needs room for every line";
                expectColumnsFit(*table);
                // The names took what the figures left, no more and no less, each never below its
                // title while the room holds both titles, and half of it when it does not.
                const QHeaderView* header = table->horizontalHeader();
                const int names = header->sectionSize(static_cast<int>(Column::payeeMemo)) +
                                  header->sectionSize(static_cast<int>(Column::category));
                EXPECT_EQ(header->length(), table->viewport()->width()) << "a gap at the right";
                for (const Column name : {Column::payeeMemo, Column::category})
                    EXPECT_GE(header->sectionSize(static_cast<int>(name)),
                              std::min(header->sectionSizeHint(static_cast<int>(name)), names / 2));
                saveScreenshot(QStringLiteral("register-fit-%1-%2").arg(c.file, named));
            }
        });
    }
}

TEST_F(RegisterPageFitTest, ReconcileShowsEveryLinesTickDateAndAmountWhileNamesGiveWay) {
    const QString face = QFontInfo(m_window.font()).family();
    atEverySize([&](QSize size) {
        SCOPED_TRACE(face.toStdString());
        ASSERT_NE(showRegister(m_joint, size), nullptr);
        m_fixture.state().requestSheet(AppSheet::reconciliation);
        settle();
        auto* sheet = m_window.findChild<ReconciliationWizardSheet*>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());
        sheet->findChild<QPushButton*>(QStringLiteral("continueButton"))->click();
        settle();
        ASSERT_EQ(sheet->viewModel().step(), ReconciliationViewModel::Step::clearTransactions);
        auto* table = sheet->findChild<QTableView*>(QStringLiteral("candidateTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->model()->rowCount(), 3);
        expectColumnsFit(*table);
        // The tick, the date and the amount of every line in sight; the payee and the category
        // shortened at their end with the whole text as tool tip.
        using Candidate = ReconciliationCandidatesModel::Column;
        const QHeaderView* header = table->horizontalHeader();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            for (const Candidate column : {Candidate::cleared, Candidate::date, Candidate::amount}) {
                const QRect cell = table->visualRect(table->model()->index(row, static_cast<int>(column)));
                EXPECT_TRUE(table->viewport()->rect().contains(cell)) << "column " << static_cast<int>(column) << " cut";
            }
            for (const Candidate column : {Candidate::payee, Candidate::category}) {
                const QModelIndex index = table->model()->index(row, static_cast<int>(column));
                EXPECT_EQ(index.data(Qt::ToolTipRole).toString().toStdString(), index.data().toString().toStdString());
            }
        }
        EXPECT_LT(header->sectionSize(static_cast<int>(Candidate::category)),
                  table->fontMetrics().horizontalAdvance(kLongCategory))
            << "the long category keeps its whole width";
        // The title names the whole account where it fits and gives way at its end where it does not.
        auto* title = sheet->findChild<QLabel*>(QStringLiteral("titleLabel"));
        ASSERT_NE(title, nullptr);
        const QString whole = QStringLiteral("Reconcile ") + kJoint;
        EXPECT_EQ(title->property("wholeName").toString(), whole);
        EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
        quillfen::testing::expectLabelWhole(*title, "the sheet's title");
        EXPECT_LE(title->geometry().right(), sheet->width());
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        EXPECT_TRUE(sheet->grab().save(artifacts.filePath(QStringLiteral("reconcile-match-%1-%2-%3x%4.png")
                                                               .arg(face.simplified().replace(' ', '-'), QLocale().name())
                                                               .arg(size.width())
                                                               .arg(size.height()))));
        sheet->reject();
        settle();
        EXPECT_FALSE(m_fixture.state().isShowing(AppSheet::reconciliation));
    });
}

TEST_F(RegisterPageFitTest, TheLastLineDeletedLeavesTheEmptyStateWholeOnThePage) {
    const QString face = QFontInfo(m_window.font()).family();
    int made = 0;
    atEverySize([&](QSize size) {
        for (const QString& name : {kShort, kChineseAccount}) {
            SCOPED_TRACE((face + QLatin1Char(' ') + name).toStdString());
            // A fresh account each time (its name unique, as the sidebar asks), whose one line goes.
            const QString account = m_fixture.addAccount(name.left(name.size() - 2) + QString::number(10 + made++),
                                                         ledra::AccountType::savings, MoneyAmount::dollars(250));
            save(account, MoneyAmount::cents(2'500), QStringLiteral("Interest"), std::nullopt);
            ASSERT_TRUE(m_fixture.waitFor([&] {
                const auto& summaries = m_fixture.state().accountSummaries();
                return std::any_of(summaries.begin(), summaries.end(),
                                   [&](const auto& summary) { return summary.id() == account; });
            }));
            RegisterView* view = showRegister(account, size);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(m_fixture.waitFor([&] { return view->viewModel().rowCount() == 1; }));
            // Deleted as the user does: the line selected, the Delete command, the question answered.
            view->setConfirmHandler([](QWidget*, const ConfirmationRequest&) { return true; });
            view->viewModel().setSelectedEntryIds({view->viewModel().entryAt(0)->id()});
            view->deleteSelection();
            ASSERT_TRUE(m_fixture.waitFor([&] { return view->viewModel().rowCount() == 0; }));
            settle();
            ASSERT_EQ(qobject_cast<RegisterView*>(m_window.detailScreen()), view);
            EXPECT_FALSE(view->table()->isVisible());
            auto* description = view->findChild<QLabel*>(QStringLiteral("emptyDescription"));
            auto* action = view->findChild<QPushButton*>(QStringLiteral("emptyStateAction"));
            ASSERT_NE(description, nullptr);
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(description->isVisible());
            EXPECT_TRUE(action->isVisible());
            EXPECT_EQ(description->text(), QStringLiteral("Add your first transaction to ") +
                                               view->accountSummary().account.name + QStringLiteral(" using Ctrl+N."));
            EXPECT_EQ(action->text(), QStringLiteral("New Transaction"));
            // The page keeps to the register's room, its sentence and button whole and in sight.
            EXPECT_LE(view->minimumSizeHint().width(), view->width()) << "the empty state widens the register";
            const QWidget* page = description->parentWidget();
            for (const QWidget* shown : {static_cast<const QWidget*>(description), static_cast<const QWidget*>(action)}) {
                const QRect within = QRect(shown->mapTo(view, QPoint()), shown->size());
                EXPECT_TRUE(view->rect().contains(within)) << "outside the register: " << shown->objectName().toStdString();
                EXPECT_FALSE(shown->visibleRegion().isEmpty()) << "hidden: " << shown->objectName().toStdString();
            }
            EXPECT_GE(description->height(), description->heightForWidth(description->width()))
                << "the sentence is cut";
            quillfen::testing::expectLabelsAndButtonsWhole(*page, "the empty state");
            saveScreenshot(QStringLiteral("register-fit-emptied-%1").arg(face.simplified().replace(' ', '-')));
        }
    });
}

} // namespace
} // namespace quillfen
