/*
 * Exercises the tax hub screen from stored data to visible text: forms go into the vault, the
 * app's snapshot picks them up, and the view shows them by year and by tab. Typically a test saves
 * its forms, waits for the snapshot, calls show() and then steers the view by clicks or through
 * its model. A change of year or tab can replace widgets, so settle() runs before anything is
 * looked up again. Tests that depend on the filing season pass in a fixed date as today, because
 * the year in force follows from that date, the years with data and the tables at hand.
 */
#include "Views/Tax/TaxHubView.h"

#include "ChartScreenTestSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Shell/SheetRegistry.h"
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::TaxFormType;

namespace {

// Searches at any depth and gives null when nothing has that name, so the tests use it to check
// that a part is absent as well as present.
QWidget* childNamed(const QWidget& root, const QString& name) { return root.findChild<QWidget*>(name); }

// Items without text are left out: a combo box counts its separators as items with empty text, and
// those are no entries a user can choose.
QStringList pickerEntries(const TaxHubView& view) {
    auto* picker = view.findChild<QComboBox*>(QStringLiteral("taxYearPicker"));
    QStringList entries;
    for (int i = 0; i < picker->count(); ++i)
        if (!picker->itemText(i).isEmpty())
            entries << picker->itemText(i);
    return entries;
}

// Lets the deferred removal of a replaced tab run.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Uses a state and an empty in-memory vault of its own, because the fixture below waits for a
// snapshot in SetUp() and so rules out the case tested here.
TEST(TaxHubViewBeforeSnapshotTest, ShowsTheCurrentYearAndTheEmptyLifetimeView) {
    quillfen::testing::AppStateFixture app(false);
    auto vault = ledra::LedraVault::makeInMemory();
    // Two clocks are at work: the fixed date passed in decides the year in force, while the
    // picker's entry comes from the real calendar, so the two years may differ.
    TaxHubView view(app.state(), *vault, nullptr, [] { return ledra::LocalDate(2027, 1, 1); });
    // Before the first snapshot the picker lists the empty snapshot's year, the calendar's.
    const QString thisYear = QString::number(ledra::LocalDate::today().year);

    EXPECT_EQ(pickerEntries(view), (QStringList{QStringLiteral("All Years"), thisYear + QStringLiteral(" Tax Year")}));
    // The year in force is the filing season's: the year before until April 15.
    EXPECT_EQ(view.model().effectiveSingleYear(), 2026);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("filingStatusBadge"))->text(),
              QStringLiteral("Married Filing Jointly"));
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("customBracketsBadge"))->isHidden());

    EXPECT_TRUE(showsText(view, QStringLiteral("Cumulative Gross Income (No Years)")));
    EXPECT_TRUE(showsText(view, QStringLiteral("0 tax years • 0 archived forms")));
    EXPECT_TRUE(showsText(view, QStringLiteral("0.0%")));
    EXPECT_TRUE(showsText(view, QStringLiteral("No Tax Returns or Forms Imported Yet")));
    EXPECT_EQ(childNamed(view, QStringLiteral("taxLedger")), nullptr);
}

// Holds the app and the one view a test works on. A failed wait in SetUp() keeps the test body
// from running, so each body starts with a snapshot present.
class TaxHubViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }
    // Builds a new view on every call and destroys the former one, so a reference from an earlier
    // call is no longer valid. The date is copied into the callback, because the view may ask for
    // it after this call has ended. Without a date the view is built with its default clock.
    TaxHubView& show(std::optional<ledra::LocalDate> today = std::nullopt) {
        m_view = today ? std::make_unique<TaxHubView>(app.state(), app.vault(), nullptr, [day = *today] { return day; })
                       : std::make_unique<TaxHubView>(app.state(), app.vault());
        m_view->resize(1200, 800);
        m_view->show();
        return *m_view;
    }

    TaxFixture app;
    // Declared after app and so destroyed before it, since the view refers to the app's state and
    // vault.
    std::unique_ptr<TaxHubView> m_view;
};

TEST_F(TaxHubViewTest, LedgerListsThreeYearsNewestFirstAndARowChoosesItsYear) {
    app.save(form(2022, TaxFormType::w2, QStringLiteral("Acme"), 60000, 6000));
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 70000, 7000));
    app.save(form(2024, TaxFormType::w2, QStringLiteral("Acme"), 80000, 8000));
    ASSERT_TRUE(app.waitForForms(3));
    TaxHubView& view = show();

    EXPECT_TRUE(showsText(view, QStringLiteral("Cumulative Gross Income (2022–2024)")));
    EXPECT_TRUE(showsText(view, QStringLiteral("3 tax years • 3 archived forms")));
    std::vector<qint64> years;
    // findChildren() follows the order of the child widgets, so the collected years check the
    // order of the rows and not just their number.
    for (QWidget* row : view.findChildren<QWidget*>(QStringLiteral("ledgerRow")))
        years.push_back(row->property("taxYear").toLongLong());
    EXPECT_EQ(years, (std::vector<qint64>{2024, 2023, 2022}));
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("yearChip")).size(), 3);
    EXPECT_NE(childNamed(view, QStringLiteral("incomeTaxChart")), nullptr);
    EXPECT_NE(childNamed(view, QStringLiteral("rateChart")), nullptr);
    // Under "All Years" the year in force is the newest year with data.
    EXPECT_EQ(view.model().effectiveSingleYear(), 2024);

    QWidget* row2023 = view.findChildren<QWidget*>(QStringLiteral("ledgerRow"))[1];
    QTest::mouseClick(row2023, Qt::LeftButton);
    settle();
    EXPECT_EQ(view.model().selectedYear(), 2023);
    ASSERT_NE(childNamed(view, QStringLiteral("singleYearOverview")), nullptr);
    EXPECT_TRUE(showsText(view, QStringLiteral("2023 Gross Income")));
    // Comparing the two truth values checks both directions: the 2023 chip must be highlighted and
    // the other two must not.
    for (QWidget* chip : view.findChildren<QWidget*>(QStringLiteral("yearChip")))
        EXPECT_EQ(chip->property("highlighted").toBool(), chip->property("taxYear").toLongLong() == 2023);
    EXPECT_EQ(view.findChild<QComboBox*>(QStringLiteral("taxYearPicker"))->currentText(),
              QStringLiteral("2023 Tax Year"));

    // A chip chooses its year too.
    QTest::mouseClick(view.findChildren<QWidget*>(QStringLiteral("yearChip"))[0], Qt::LeftButton);
    settle();
    // The chip at index 0 is 2022, so the chips run oldest first, opposite to the ledger, whose
    // rows run 2024, 2023, 2022.
    EXPECT_EQ(view.model().selectedYear(), 2022);
}

TEST_F(TaxHubViewTest, AYearWithoutFormsShowsTheEmptyBannerAndEmptyBrackets) {
    TaxHubView& view = show();
    view.model().setSelectedYear(2021);
    settle();
    EXPECT_TRUE(showsText(view, QStringLiteral("No Tax Forms Imported for 2021 Yet")));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("headroomText"))->text(),
              QStringLiteral("Add W-2, 1099, or 1040 income for 2021 to see how your taxable income fills each "
                             "bracket."));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("filingStatusBadge"))->text(),
              QStringLiteral("Married Filing Jointly"));
    const auto rows = view.findChildren<QWidget*>(QStringLiteral("bracketRow"));
    EXPECT_EQ(rows.size(), 7);
    // With no income there is no tax and nothing withheld; the resulting balance of zero is
    // labelled a refund, not an amount due.
    EXPECT_TRUE(showsText(view, QStringLiteral("Est. Federal Refund")));
    // No trend points: no trends card.
    EXPECT_EQ(childNamed(view, QStringLiteral("multiYearTrendsCard")), nullptr);
}

TEST_F(TaxHubViewTest, AYearWithIncomeShowsItsTilesAndCards) {
    app.save(form(2024, TaxFormType::w2, QStringLiteral("Example Employer"), 120000, 20000));
    ASSERT_TRUE(app.waitForForms(1));
    TaxHubView& view = show();
    view.model().setSelectedYear(2024);
    settle();
    // Filing jointly in 2024: 120,000 of wages less the standard deduction of 29,200 leaves 90,800
    // taxable, 3,500 short of the 12 % bracket's top at 94,300.
    EXPECT_TRUE(showsText(view, QStringLiteral("2024 Gross Income")));
    EXPECT_TRUE(showsText(view, QStringLiteral("$120,000.00")));
    EXPECT_FALSE(showsText(view, QStringLiteral("No Tax Forms Imported for 2024 Yet")));
    const QString headroom = view.findChild<QLabel*>(QStringLiteral("headroomText"))->text();
    EXPECT_TRUE(headroom.startsWith(QStringLiteral("You have "))) << headroom.toStdString();
    EXPECT_TRUE(headroom.contains(QStringLiteral("$3,500.00"))) << headroom.toStdString();
    EXPECT_TRUE(showsText(view, QStringLiteral("Applied Deduction (Standard)")));
    EXPECT_TRUE(showsText(view, QStringLiteral("-$29,200.00")));
    EXPECT_NE(childNamed(view, QStringLiteral("multiYearTrendsCard")), nullptr);
}

TEST_F(TaxHubViewTest, OptimizerTabOffersTheYearInForceUnderAllYears) {
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 50000));
    ASSERT_TRUE(app.waitForForms(1));
    TaxHubView& view = show(ledra::LocalDate(2026, 6, 30));
    // Index 2 is the optimizer tab. The year in force is 2023, the only one with data, while 30
    // June 2026 lies past April 15 and makes 2026 the season's year.
    view.findChild<QTabBar*>(QStringLiteral("taxHubTabs"))->setCurrentIndex(2);
    settle();
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("optimizerBannerText"))->text(),
              QStringLiteral("Showing Optimization Calculator for 2023 Tax Year (pick any specific year above to "
                             "compare its brackets & limits)."));
    auto* switchTo = view.findChild<QPushButton*>(QStringLiteral("switchYearButton"));
    ASSERT_NE(switchTo, nullptr);
    // The button names the other year: the filing season's.
    EXPECT_EQ(switchTo->text(), QStringLiteral("Switch to 2026"));
    switchTo->click();
    settle();
    // The switch chooses 2026 as a specific year and stays on the optimizer, so the banner meant
    // for All Years has to go.
    EXPECT_EQ(view.model().selectedYear(), 2026);
    EXPECT_EQ(view.model().selectedTab(), TaxHubTab::optimizer);
    EXPECT_EQ(childNamed(view, QStringLiteral("allYearsOptimizerBanner")), nullptr);
}

// A state rate outside 0 to 100 %, which only a file damaged outside the program holds, costs its
// year the state estimate, not the whole hub: the header says so for that year only.
TEST_F(TaxHubViewTest, AStoredStateRateThatIsNoRateCostsItsYearTheStateEstimateAndTheHeaderSaysSo) {
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 70000, 7000));
    app.save(form(2024, TaxFormType::w2, QStringLiteral("Acme"), 80000, 8000));
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    // The UPDATE below changes only rows that exist, so 2024 needs a stored profile first; without
    // one it would match nothing and the rate would stay valid.
    for (const std::int64_t year : {2023, 2024})
        (void)app.vault().taxHub().saveProfile(ledra::TaxYearProfile{.taxYear = year, .updatedAt = moment});
    app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("UPDATE tax_year_profiles SET effective_state_rate_pct = 1e20 WHERE tax_year = 2024");
    });
    // The wait ends only when the app's snapshot carries the damaged rate. contains() comes before
    // at(), because 2024 may not be in the snapshot yet.
    ASSERT_TRUE(app.waitFor([&] {
        const auto& snapshot = app.tax().taxHubSnapshot();
        return snapshot && snapshot->summariesByYear.contains(2024) &&
               !snapshot->summariesByYear.at(2024).profile.hasValidStateRate();
    }));
    // A copy, so a later refresh cannot change what is compared. For 2023 the sum is 70,000.00 ×
    // 0.0495 = 3,465.00, which is 346,500 cents; for 2024 the estimate is zero.
    const ledra::TaxHubSnapshot snapshot = *app.tax().taxHubSnapshot();
    EXPECT_EQ(snapshot.summariesByYear.at(2024).estimatedStateTax, ledra::MoneyAmount());
    // 4.95 % of 2023's 70,000.00.
    EXPECT_EQ(snapshot.summariesByYear.at(2023).estimatedStateTax, ledra::MoneyAmount::cents(346500));

    TaxHubView& view = show(ledra::LocalDate(2025, 1, 10));
    auto* line = view.findChild<QLabel*>(QStringLiteral("stateRateLine"));
    ASSERT_NE(line, nullptr);
    view.model().setSelectedYear(2024);
    settle();
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text(), QStringLiteral("2024's stored state tax rate is not a rate from 0% to 100%, so the hub "
                                           "estimates no state tax from it; enter the rate again in the Optimizer"));
    for (const QSize size : {QSize(1310, 1000), QSize(730, 680)}) {
        view.resize(size);
        settle();
        // heightForWidth() is the height the wrapped text needs at the label's present width; a
        // lower label would cut off part of the sentence.
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << size.width();
        EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-state-rate-%1.png").arg(size.width())));
    }
    view.model().setSelectedYear(2023);
    settle();
    EXPECT_TRUE(line->isHidden());
}

// The built-in tables end with 2026: a later year borrows them, and the hub, its optimizer's
// switch and the bracket editor say so, until the vault holds a schedule of that year.
TEST_F(TaxHubViewTest, AYearWithoutTablesOfItsOwnSaysWhoseTablesItUses) {
    const QString line2027 =
        QStringLiteral("2027 uses the 2026 tables, the newest built in; install a tax-table package for 2027");
    // One date together with what the hub must show on it, before and after the switch button is
    // pressed. An empty line or lineAfterSwitch stands for a hidden label, and inForce is the year
    // used while All Years is chosen.
    struct Case {
        ledra::LocalDate today;
        std::int64_t inForce;
        QString line; // empty: no line
        QString switchText;
        QString lineAfterSwitch;
    };
    // Runs one case on a fresh view: read the header line, open the optimizer, press the switch,
    // read the line again and compare it with the bracket editor's. The vault is not reset between
    // cases, so each builds on the data stored before it and their order matters.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        TaxHubView& view = show(c.today);
        settle();
        EXPECT_EQ(view.model().effectiveSingleYear(), c.inForce);
        auto* line = view.findChild<QLabel*>(QStringLiteral("borrowedTablesLine"));
        ASSERT_NE(line, nullptr);
        // A hidden label may still hold text, so it is read as empty and one comparison covers
        // both the text and its absence.
        EXPECT_EQ(line->isHidden() ? QString() : line->text(), c.line);
        view.model().setSelectedTab(TaxHubTab::optimizer);
        settle();
        auto* switchTo = view.findChild<QPushButton*>(QStringLiteral("switchYearButton"));
        ASSERT_NE(switchTo, nullptr);
        EXPECT_EQ(switchTo->text(), c.switchText);
        switchTo->click();
        settle();
        EXPECT_EQ(line->isHidden() ? QString() : line->text(), c.lineAfterSwitch);
        if (!c.lineAfterSwitch.isEmpty()) {
            // The whole line shows at the widest main area and at the smallest window's.
            for (const QSize size : {QSize(1310, 1000), QSize(730, 680)}) {
                view.resize(size);
                settle();
                EXPECT_GE(line->height(), line->heightForWidth(line->width())) << size.width();
                EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-borrowed-tables-%1.png").arg(size.width())));
            }
        }
        // The bracket editor of the year shown carries the same line.
        view.findChild<QPushButton*>(QStringLiteral("editBracketsButton"))->click();
        auto* editor = view.findChild<TaxBracketScheduleEditorSheet*>();
        ASSERT_NE(editor, nullptr);
        auto* editorLine = editor->findChild<QLabel*>(QStringLiteral("borrowedTablesLine"));
        EXPECT_EQ(editorLine->isHidden() ? QString() : editorLine->text(), c.lineAfterSwitch);
        if (!c.lineAfterSwitch.isEmpty()) {
            EXPECT_TRUE(saveScreenshot(*editor, QStringLiteral("tax-bracket-editor-borrowed-tables.png")));
        }
        // The editor is closed and cleared away before the next case, whose show() destroys the
        // view it was found under.
        editor->reject();
        settle();
    };
    // Nothing stored: 2026 is in force in and after its season, and 2027 is offered on 2026's tables.
    check({{2027, 1, 1}, 2026, {}, QStringLiteral("Switch to 2027 (2026 tables)"), line2027});
    // On 16 April the season has moved on to 2027, but with neither data nor tables of its own
    // that year is only offered, not put in force.
    check({{2027, 4, 16}, 2026, {}, QStringLiteral("Switch to 2027 (2026 tables)"), line2027});

    // A 2027 form puts 2027 in force, still on 2026's tables.
    app.save(form(2027, TaxFormType::w2, QStringLiteral("Acme"), 50000));
    ASSERT_TRUE(app.waitForForms(1));
    // 2027 is now the newest year with data, so the button offers 2026 instead. That year has its
    // own tables, and the line is gone after the switch.
    check({{2027, 1, 1}, 2027, line2027, QStringLiteral("Switch to 2026"), {}});

    // An installed 2027 package is the year's own table: no line anywhere.
    (void)app.vault().taxHub().importUpdatePackage(ledra::TaxIntelligenceService::decodeUpdatePackage(
        app.vault().taxHub().exportUpdatePackageData({2027}, QStringLiteral("2027"), std::nullopt, std::nullopt)));
    // One year's package holds four schedules, so a count of 4 means the import has reached the
    // snapshot.
    ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot()->schedules.size() == 4; }));
    check({{2027, 1, 1}, 2027, {}, QStringLiteral("Switch to 2026"), {}});
    // After April 15 the season's year and the year in force are both 2027, yet the button offers
    // 2026 and not the year already shown.
    check({{2027, 4, 16}, 2027, {}, QStringLiteral("Switch to 2026"), {}});
}

TEST_F(TaxHubViewTest, FormsTableFiltersAndCounts) {
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 50000, 5000));
    app.save(form(2024, TaxFormType::form1099INT, QStringLiteral("Bank"), 300));
    ASSERT_TRUE(app.waitForForms(2));
    TaxHubView& view = show();
    view.model().setSelectedTab(TaxHubTab::formsVault);
    settle();
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("yearScope"))->text(),
              QStringLiteral("Viewing All Years (2 total)"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("formsShownCount"))->text(), QStringLiteral("2 forms shown"));
    // The 5,000 comes from the W-2 alone, as the 1099-INT was saved without an amount withheld.
    EXPECT_TRUE(showsText(view, QStringLiteral("Fed Withheld $5,000.00")));

    view.model().setSelectedYear(2024);
    settle();
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("formsShownCount"))->text(), QStringLiteral("1 form shown"));
    // The number on the button counts the forms of all years, so it stays 2 while the table is
    // down to one.
    EXPECT_EQ(view.findChild<QPushButton*>(QStringLiteral("showAllYearsButton"))->text(),
              QStringLiteral("Show All Years (2 total)"));

    // The filter survives a change of tab; a type not on file gives the empty state.
    view.model().setFormTypeFilter(TaxFormType::form1098);
    // The filter is read back from the model, which outlasts the tabs' widgets, so going away and
    // back must leave it in place.
    view.model().setSelectedTab(TaxHubTab::overview);
    view.model().setSelectedTab(TaxHubTab::formsVault);
    settle();
    EXPECT_EQ(view.model().formTypeFilter(), TaxFormType::form1098);
    EXPECT_NE(childNamed(view, QStringLiteral("formsEmptyState")), nullptr);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("formsShownCount"))->text(), QStringLiteral("0 forms shown"));
}

TEST_F(TaxHubViewTest, ViewingAMissingArchivedDocumentSaysSo) {
    TaxHubView& view = show();
    view.model().openArchivedDocument(QStringLiteral("no-such-attachment"));
    EXPECT_EQ(app.state().errorMessage(), QStringLiteral("Could not find the archived tax document."));
}

TEST_F(TaxHubViewTest, DeletingAFormAsksAndToastsOnlyWhenItIsGone) {
    const auto stored = app.save(form(2024, TaxFormType::form1098, QStringLiteral("Lender"), 0));
    ASSERT_TRUE(app.waitForForms(1));
    TaxHubView& view = show();
    std::vector<ConfirmationRequest> asked;
    // Answers yes for the user and keeps each request, so its wording can be checked afterwards.
    view.setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return true;
    });

    // A failed delete shows its error and no success toast.
    app.vault().dbWriter().write([](ledra::Connection& c) {
        // A temporary trigger belongs to the connection that made it, so it is created through the
        // vault's writer for the deletion to meet it. RAISE(ABORT) makes the DELETE fail and
        // undoes it, which leaves the record in place for the second attempt.
        c.execute("CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON tax_form_records "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    view.confirmDelete(stored);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Delete Tax Form Record?"));
    EXPECT_EQ(asked[0].confirmLabel, QStringLiteral("Delete Form"));
    EXPECT_TRUE(app.state().errorMessage().has_value());
    EXPECT_FALSE(app.state().toastMessage().has_value());

    app.vault().dbWriter().write([](ledra::Connection& c) { c.execute("DROP TRIGGER temp.refuse_delete"); });
    // Clears the first attempt's error, so that it does not linger into the second one.
    app.state().setErrorMessage(std::nullopt);
    view.confirmDelete(stored);
    // The toast is made of the year 2024 and the form type 1098.
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Removed 2024 1098"));
    EXPECT_TRUE(app.waitForForms(0));
}

TEST_F(TaxHubViewTest, SheetAnswersChooseYearsAndToastWhatWasStored) {
    TaxHubView& view = show();
    // The answers are handed straight to the model and nothing is saved in this test, so the years
    // and toasts below follow from the arguments.
    TaxHubViewModel& model = view.model();
    model.setSelectedYear(2024);

    model.newFormSaved(form(2022, TaxFormType::w2, QStringLiteral("Example Employer"), 1));
    EXPECT_EQ(model.selectedYear(), 2022);
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved 2022 W-2 from Example Employer"));

    // Unlike a new form, an updated one leaves the chosen year alone: this form is for 2023 and
    // the view stays on 2022.
    model.formUpdated(form(2023, TaxFormType::form1099DIV, QStringLiteral("Broker"), 1));
    EXPECT_EQ(model.selectedYear(), 2022);
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Updated 2023 1099-DIV"));

    // Of the two imported years the later one is chosen. An empty import has no year to offer, so
    // 2025 stays.
    model.workbenchImported({2023, 2025});
    EXPECT_EQ(model.selectedYear(), 2025);
    model.workbenchImported({});
    EXPECT_EQ(model.selectedYear(), 2025);

    // The later year, 2026, is chosen here too. The count decides the wording: 8 schedules, but 1
    // schedule.
    model.taxPackageInstalled({QStringLiteral("P"), 8, {2025, 2026}});
    EXPECT_EQ(model.selectedYear(), 2026);
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Installed 8 tax schedules for 2025, 2026"));
    model.taxPackageInstalled({QStringLiteral("P"), 1, {2026}});
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Installed 1 tax schedule for 2026"));
}

TEST_F(TaxHubViewTest, InterviewButtonAsksForTheInterviewSheet) {
    TaxHubView& view = show();
    view.findChild<QPushButton*>(QStringLiteral("interviewButton"))->click();
    // The button files its request in the app's state; the registry below supplies the factory
    // that turns such a request into a dialog.
    const auto wanted = app.state().requestedSheets();
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), AppSheet::taxRetirementWizard), wanted.end());

    // The request opens the interview itself.
    const SheetRegistry registry = SheetRegistry::application();
    const SheetRegistry::Factory* make = registry.find(AppSheet::taxRetirementWizard);
    ASSERT_NE(make, nullptr);
    // The unique_ptr destroys the sheet at the end of the test body, before the fixture's view
    // that was passed to its factory.
    std::unique_ptr<QDialog> sheet((*make)(SheetContext{app.state(), {}, &view, {}}));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("taxRetirementInterviewSheet"));
    EXPECT_TRUE(showsText(*sheet, QStringLiteral("Who are we planning for?")));
}

} // namespace

namespace {

TEST_F(TaxHubViewTest, ScreenshotsOfTheThreeTabs) {
    app.save(form(2022, TaxFormType::w2, QStringLiteral("Acme"), 60000, 6000));
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 90000, 9000));
    // This form has no gross income; its long-term gain sits in a field of its own and must be set
    // before the form is saved.
    auto b = form(2024, TaxFormType::form1099B, QStringLiteral("Broker"), 0);
    b.longTermGains = usd(4000);
    app.save(b);
    app.save(form(2024, TaxFormType::w2, QStringLiteral("Acme"), 130000, 21000));
    ASSERT_TRUE(app.waitForForms(4));
    TaxHubView& view = show();
    settle();
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-all-years.png")));
    // Taken while All Years is still chosen, before the next step narrows the view to 2024.
    quillfen::testing::shootChartScreen(view, QStringLiteral("charts-tax-trends.png"));
    view.model().setSelectedYear(2024);
    settle();
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-2024.png")));
    view.model().setSelectedTab(TaxHubTab::formsVault);
    settle();
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-forms.png")));
    view.model().setSelectedTab(TaxHubTab::optimizer);
    settle();
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-optimizer.png")));
}

} // namespace

namespace {

TEST_F(TaxHubViewTest, TheYearPickerChoosesAYearAndAllYears) {
    app.save(form(2023, TaxFormType::w2, QStringLiteral("Acme"), 50000));
    ASSERT_TRUE(app.waitForForms(1));
    TaxHubView& view = show();
    auto* picker = view.findChild<QComboBox*>(QStringLiteral("taxYearPicker"));
    const int index = picker->findText(QStringLiteral("2023 Tax Year"));
    ASSERT_GE(index, 0);
    picker->setCurrentIndex(index);
    // A QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex()
    // called from code, so the signal is emitted by hand.
    Q_EMIT picker->activated(index);
    settle();
    EXPECT_EQ(view.model().selectedYear(), 2023);
    EXPECT_NE(childNamed(view, QStringLiteral("singleYearOverview")), nullptr);
    picker = view.findChild<QComboBox*>(QStringLiteral("taxYearPicker"));
    // Index 0 is All Years, which the model holds as no year at all.
    picker->setCurrentIndex(0);
    Q_EMIT picker->activated(0);
    settle();
    EXPECT_EQ(view.model().selectedYear(), std::nullopt);
    EXPECT_NE(childNamed(view, QStringLiteral("allYearsOverview")), nullptr);
}

} // namespace
