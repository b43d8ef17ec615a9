/*
 * Drives the tax bracket editor against a vault's database, first through its model alone, then
 * through the sheet, then through the hub that opens the sheet. A schedule enters the model as
 * text, is checked by the model when built or saved, and meets a further check in the tax hub
 * service before it is stored. Outcomes are read back from a new snapshot, from the sheet's error
 * label and from the app's toast message. The first tax snapshot must have loaded before a test
 * body starts.
 */
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Tax/TaxHubView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::MoneyAmount;
using ledra::TaxFilingStatus;

namespace {

class TaxBracketEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The snapshot arrives some time after the fixture is built, so it is waited for. When an
        // ASSERT fails here, googletest skips the test body.
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }

    ledra::TaxBracketSchedule builtIn() {
        return ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, TaxFilingStatus::marriedFilingSeparately);
    }
    // Fetches anew on each call, so a check sees what the database holds now and not what the hub
    // last loaded.
    std::vector<ledra::TaxBracketSchedule> stored() { return app.vault().taxHub().fetchSnapshot().schedules; }

    TaxFixture app;
};

TEST_F(TaxBracketEditorTest, RatesKeepTheirDecimalsAndBadInputIsRefused) {
    auto schedule = builtIn();
    auto tiers = schedule.decodedBrackets();
    // Rounding to whole percents on the way in or out would turn 12.25 into 12. The untouched
    // second tier covers the other side: a whole rate shows as "12", with no decimals added.
    tiers[0].ratePct = 12.25;
    schedule = ledra::TaxBracketSchedule::make(std::nullopt, 2025, TaxFilingStatus::marriedFilingSeparately,
                                               schedule.standardDeduction, schedule.saltCap, tiers,
                                               schedule.decodedCapitalGainsBrackets(), false, schedule.updatedAt);
    TaxBracketScheduleEditorModel model(schedule);
    EXPECT_EQ(model.title(), QStringLiteral("Edit 2025 Tax Brackets — Married Filing Separately"));
    EXPECT_EQ(model.rows[0].rateText, QStringLiteral("12.25"));
    EXPECT_EQ(model.rows[1].rateText, QStringLiteral("12"));
    EXPECT_TRUE(model.rows.back().isTopBracket);
    // Saved unchanged, the rate stays 12.25.
    ASSERT_TRUE(model.build().schedule);
    EXPECT_EQ(model.build().schedule->decodedBrackets()[0].ratePct, 12.25);

    struct Case {
        std::function<void(TaxBracketScheduleEditorModel&)> change;
        QString error;
    };
    // "nan" and "inf" are numbers to many parsers and "0x10" is 16 to some, yet none may pass as a
    // percentage; 91 lies just past the limit of 90. A bound of 0 fails for not being positive,
    // while 1 in the second row is positive and fails for lying below the first row's bound.
    const Case cases[] = {
        {[](auto& m) { m.saltCapText = QStringLiteral("abc"); },
         QStringLiteral("Please enter valid dollar amounts for Standard Deduction and SALT Cap.")},
        {[](auto& m) { m.rows[0].rateText = QStringLiteral("nan"); },
         QStringLiteral("Each bracket rate must be a valid percentage (0–90).")},
        {[](auto& m) { m.rows[0].rateText = QStringLiteral("inf"); },
         QStringLiteral("Each bracket rate must be a valid percentage (0–90).")},
        {[](auto& m) { m.rows[0].rateText = QStringLiteral("0x10"); },
         QStringLiteral("Each bracket rate must be a valid percentage (0–90).")},
        {[](auto& m) { m.rows[0].rateText = QStringLiteral("91"); },
         QStringLiteral("Each bracket rate must be a valid percentage (0–90).")},
        {[](auto& m) { m.rows[0].upperBoundText = QStringLiteral("0"); },
         QStringLiteral("Each non-top bracket needs a positive upper taxable income bound.")},
        {[](auto& m) { m.rows[1].upperBoundText = QStringLiteral("1"); },
         QStringLiteral("Each bracket's upper bound must be above the one before it.")},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that one case's change can neither cause nor hide the
        // error of the next.
        TaxBracketScheduleEditorModel edited(schedule);
        c.change(edited);
        EXPECT_EQ(edited.save(app.vault().taxHub()), std::nullopt);
        EXPECT_EQ(edited.errorMessage(), c.error);
    }
    EXPECT_TRUE(stored().empty());
}

TEST_F(TaxBracketEditorTest, TheServicesRefusalShowsOnTheRedLine) {
    TaxBracketScheduleEditorSheet sheet(app.vault(), builtIn(), [](const QString&) {});
    // Qt counts a child widget as visible only while its window is shown, and the check of the
    // error label depends on that.
    sheet.show();
    // No open tier at all: the service refuses the list.
    sheet.model().rows.back().isTopBracket = false;
    // A row that is not the top tier needs a bound of its own. 99999999 is positive and above the
    // bound before it, so the model's checks pass and the refusal comes from the service.
    sheet.model().rows.back().upperBoundText = QStringLiteral("99999999");
    sheet.save();
    QLabel* error = sheet.findChild<QLabel*>(QStringLiteral("editorError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Invalid bracket structure for 2025 Married Filing Separately: the ordinary "
                                            "brackets have no open top tier."));
    // The longer sentence wraps on the red line at the sheet's smallest size.
    sheet.resize(sheet.minimumSizeHint());
    EXPECT_TRUE(taxtest::saveScreenshot(sheet, QStringLiteral("tax-bracket-editor-refusal.png")));
    EXPECT_LE(error->width(), sheet.width());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(stored().empty());
}

TEST_F(TaxBracketEditorTest, SaveAndRestoreReportThroughTheHub) {
    TaxHubView hub(app.state(), app.vault());
    hub.show();
    hub.openBracketEditor(builtIn());
    auto* sheet = qobject_cast<TaxBracketScheduleEditorSheet*>(hub.openSheet());
    ASSERT_NE(sheet, nullptr);
    // For a built-in schedule the button must not exist at all, not merely be hidden; for the
    // stored schedule opened below it must exist.
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("restoreDefaultButton")), nullptr);
    sheet->model().standardDeductionText = QStringLiteral("16000");
    sheet->save();
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved custom 2025 MFS tax brackets"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].standardDeduction, MoneyAmount::dollars(16000));

    // A failed restore keeps the sheet open with its error and no success toast.
    const auto custom = stored()[0];
    hub.openBracketEditor(custom);
    sheet = qobject_cast<TaxBracketScheduleEditorSheet*>(hub.openSheet());
    ASSERT_NE(sheet->findChild<QPushButton*>(QStringLiteral("restoreDefaultButton")), nullptr);
    // A TEMP trigger belongs to the connection that made it, so it is created through the vault's
    // own writer. It aborts the delete that a restore runs, with a message the sheet has to pass
    // on.
    app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("CREATE TEMP TRIGGER refuse_reset BEFORE DELETE ON tax_bracket_schedules "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    sheet->restoreDefault();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(
        sheet->findChild<QLabel*>(QStringLiteral("editorError"))->text().contains(QStringLiteral("disk is full")));
    // Still the toast of the earlier save: the failed restore has not replaced it.
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved custom 2025 MFS tax brackets"));
    // With the trigger gone the same sheet tries again, which shows that the failure left it
    // usable.
    app.vault().dbWriter().write([](ledra::Connection& c) { c.execute("DROP TRIGGER temp.refuse_reset"); });
    sheet->restoreDefault();
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Restored IRS default brackets for 2025"));
    EXPECT_TRUE(stored().empty());
}

} // namespace
