/*
 * Drives the tax optimizer screen as a user would and compares what it shows with what the vault
 * holds. The fixture saves one 2025 W-2 form into a test app and waits until the app's snapshot
 * carries it. Two tests reach the optimizer through the hub, which passes it the chosen year; the
 * other two build the view themselves and must call setSummary() before it has a year to work on.
 * Widgets are looked up by object name, so the tests depend on those names.
 */
#include "Views/Tax/TaxHubOptimizerView.h"

#include "DocumentFixtures.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Tax/TaxHubView.h"
#include "Views/Tax/TaxPackageImportPreviewSheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::TaxFilingStatus;

namespace {

// Deletions asked for with deleteLater() are sent explicitly, because processEvents() alone does
// not carry them out when no event loop is running. Without that, findChild() could still find
// widgets already replaced.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class TaxHubOptimizerViewTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The form is awaited after the save,
    // so that both the hub and summaryOf(2025) have a year to show.
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
        app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 120000, 15000));
        ASSERT_TRUE(app.waitForForms(1));
    }
    // Reads the vault afresh instead of the app's snapshot, so it tells what is stored. The year
    // must have a summary there, as at() has nothing to return otherwise.
    ledra::TaxYearComputedSummary summaryOf(std::int64_t year) {
        return app.vault().taxHub().fetchSnapshot().summariesByYear.at(year);
    }

    // The hub shown at that size on the optimizer of 2025.
    static TaxHubOptimizerView* showOptimizerOf2025(TaxHubView& hub, int width, int height) {
        // The year is chosen before the tab, so the optimizer opens on 2025 straight away. The
        // returned pointer may be null, which the callers rule out first.
        hub.resize(width, height);
        hub.show();
        hub.model().setSelectedYear(2025);
        hub.model().setSelectedTab(TaxHubTab::optimizer);
        settle();
        return hub.optimizer();
    }

    TaxFixture app;
    QTemporaryDir dir;
};

TEST_F(TaxHubOptimizerViewTest, ShowsTheFourCardsAndSavesAStatus) {
    TaxHubView hub(app.state(), app.vault());
    TaxHubOptimizerView* view = showOptimizerOf2025(hub, 1200, 900);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->findChild<QLabel*>(QStringLiteral("calculatingText"))->isVisibleTo(view));
    for (const char* card : {"filingStatusCard", "deductionCard", "simulatorCard", "bracketsCard"})
        EXPECT_NE(view->findChild<QWidget*>(QString::fromLatin1(card)), nullptr) << card;
    EXPECT_TRUE(showsText(*view, QStringLiteral("Filing Status Optimization Comparator (2025)")));
    EXPECT_TRUE(showsText(*view, QStringLiteral("Lowest Tax")));
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("stateRateField"))->text(), QStringLiteral("4.95"));
    settle();
    // Each field's label shows its whole text, the longest "Est. State Income Tax Rate (%)" too.
    for (const char* field : {"charitableField", "medicalField", "otherItemizedField", "stateRateField"}) {
        const QWidget* edit = view->findChild<QLineEdit*>(QString::fromLatin1(field));
        const QLayout* line = nullptr;
        // indexOf() gives -1 for a widget the layout does not hold directly, so only the row
        // around the field matches. The row's first item is expected to be its label.
        for (const QLayout* candidate : edit->parentWidget()->findChildren<QLayout*>())
            if (candidate->indexOf(const_cast<QWidget*>(edit)) >= 0)
                line = candidate;
        ASSERT_NE(line, nullptr) << field;
        const auto* label = qobject_cast<QLabel*>(line->itemAt(0)->widget());
        ASSERT_NE(label, nullptr) << field;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_TRUE(saveScreenshot(hub, QStringLiteral("tax-hub-optimizer-2025.png")));

    // Typing a charitable gift changes the breakdown at once; nothing is stored.
    QTest::keyClicks(view->findChild<QLineEdit*>(QStringLiteral("charitableField")), QStringLiteral("5000"));
    settle();
    EXPECT_TRUE(showsText(*view, QStringLiteral("$5,000.00")));
    // summaryOf() goes to the vault, so a stored gift of 5,000 would show up here as an amount
    // other than zero.
    EXPECT_TRUE(summaryOf(2025).profile.charitableContributions.isZero());

    // The toast is there as soon as click() returns, while the new status reaches the view's model
    // later and has to be awaited.
    view->findChild<QPushButton*>(QStringLiteral("useStatus_single"))->click();
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Switched 2025 filing status to Single"));
    EXPECT_TRUE(app.waitFor([&] { return view->model().summary().profile.filingStatus == TaxFilingStatus::single; }));
}

// A deduction that does not read turns its field red with the sentence, and the figures that
// follow it show a dash rather than counting it as zero; the cards and their fields stay.
TEST_F(TaxHubOptimizerViewTest, AnUnreadableDeductionShowsDashesAndKeepsTheCards) {
    TaxHubView hub(app.state(), app.vault());
    TaxHubOptimizerView* view = showOptimizerOf2025(hub, 1600, 1000);
    ASSERT_NE(view, nullptr);
    auto* charitable = view->findChild<QLineEdit*>(QStringLiteral("charitableField"));
    ASSERT_NE(charitable, nullptr);
    // Both look their label up on each call instead of keeping a pointer, since parts of the cards
    // may be replaced as the input changes.
    const auto totalSaved = [&] { return view->findChild<QLabel*>(QStringLiteral("totalTaxSaved"))->text(); };
    const auto verdict = [&] { return view->findChild<QLabel*>(QStringLiteral("deductionVerdict"))->text(); };
    QTest::keyClicks(charitable, QStringLiteral("abc"));
    settle();
    EXPECT_TRUE(charitable->property("unreadable").toBool());
    EXPECT_TRUE(charitable->isVisible());
    EXPECT_TRUE(charitable->isEnabled());
    EXPECT_FALSE(view->findChild<QLabel*>(QStringLiteral("calculatingText"))->isVisibleTo(view));
    EXPECT_EQ(totalSaved(), QStringLiteral("Total Tax Saved: \u2014"));
    EXPECT_EQ(verdict(), QStringLiteral("Charitable Giving: \u201Cabc\u201D is not a number here: type numbers as in "
                                        "1,234.56, with \u201C.\u201D before the decimals."));
    EXPECT_NE(view->findChild<QLabel*>(QStringLiteral("filingComparisonPending")), nullptr);
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("useStatus_single")), nullptr);
    EXPECT_TRUE(saveScreenshot(hub, QStringLiteral("tax-hub-optimizer-refused-deduction.png")));

    // Selecting first makes the typing replace the old text; otherwise the field would hold
    // abc5000 and still not read as a number.
    charitable->selectAll();
    QTest::keyClicks(charitable, QStringLiteral("5000"));
    settle();
    EXPECT_FALSE(charitable->property("unreadable").toBool());
    EXPECT_TRUE(totalSaved().startsWith(QStringLiteral("Total Tax Saved: $"))) << totalSaved().toStdString();
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("filingComparisonPending")), nullptr);

    // An already-contributed amount that does not read leaves its room and its figure a dash.
    auto* hsa = view->findChild<QLineEdit*>(QStringLiteral("alreadyField1"));
    ASSERT_NE(hsa, nullptr);
    QTest::keyClicks(hsa, QStringLiteral("x"));
    settle();
    EXPECT_TRUE(hsa->property("unreadable").toBool());
    // The names ending in 1 belong together. The remaining room depends on the amount already
    // contributed, so while that is unreadable the room is unknown too and the slider is disabled.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("sliderStatus1"))->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("remainingRoom1"))->text(),
              QStringLiteral("$0 \u2026 Remaining Room: \u2014"));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("slider1"))->isEnabled());
    EXPECT_EQ(totalSaved(), QStringLiteral("Total Tax Saved: \u2014"));
}

TEST_F(TaxHubOptimizerViewTest, AFailedAnalysisSaysWhy) {
    TaxHubOptimizerView view(app.state(), app.vault(), {}, {});
    app.vault().dbWriter().write([](ledra::Connection& connection) {
        // Each amount fits in a signed 64-bit integer, whose top is about 9.22e18, but the two
        // together make 18e18 and do not. Both rows belong to 2025, so that year's income cannot
        // be added up.
        for (const char* id : {"X1", "X2"})
            connection.execute("INSERT INTO tax_form_records (id, tax_year, form_type, issuer_name, gross_income, "
                               "created_at, updated_at) VALUES (?1, 2025, 'w2', 'X', ?2, '2024-01-01 00:00:00.000', "
                               "'2024-01-01 00:00:00.000')",
                               {QString::fromLatin1(id), std::int64_t{9'000'000'000'000'000'000}});
    });
    // Nothing is settled in this test: the failure must already stand there when show() returns.
    view.setSummary(ledra::TaxYearComputedSummary{.taxYear = 2025});
    view.show();
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("calculatingText"))->isVisible());
    QLabel* failure = view.findChild<QLabel*>(QStringLiteral("analysisFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(failure->text().isEmpty());
}

TEST_F(TaxHubOptimizerViewTest, APackageIsPreviewedThenInstalled) {
    const QString path =
        fixtures::writeFile(dir.filePath(QStringLiteral("p.ledratax")),
                            app.vault().taxHub().exportUpdatePackageData({2026}, QStringLiteral("<b>Supplement</b>"),
                                                                         std::nullopt, std::nullopt));
    std::optional<ledra::TaxPackageImportResult> installed;
    // The callback that returns the path answers for the user, so no file has to be picked by
    // hand. The one before it records what was installed.
    TaxHubOptimizerView view(app.state(), app.vault(), {},
                             [&](const ledra::TaxPackageImportResult& r) { installed = r; }, nullptr,
                             {[&](QWidget*) { return path; }, {}});
    view.setSummary(summaryOf(2025));
    view.show();
    view.openTaxPackagePanel();
    auto* sheet = view.findChild<TaxPackageImportPreviewSheet*>();
    ASSERT_NE(sheet, nullptr);
    QLabel* title = sheet->findChild<QLabel*>(QStringLiteral("packageTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("<b>Supplement</b>"));
    // Left to detect the format itself, a QLabel would take the tags for markup and show bold
    // text; as plain text the title appears letter for letter.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("scheduleCount"))->text(), QStringLiteral("4 schedules"));
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("installButton"))->text(),
              QStringLiteral("Install 4 Schedules"));
    EXPECT_TRUE(saveScreenshot(*sheet, QStringLiteral("tax-package-preview.png")));
    sheet->install();
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->installedScheduleCount, 4);
    // The snapshot lists exactly the four installed schedules, so the built-in tables are not
    // counted among them.
    EXPECT_EQ(app.vault().taxHub().fetchSnapshot().schedules.size(), 4u);

    // A file that is not a package opens no sheet and stores nothing more.
    const QString broken = fixtures::writeFile(dir.filePath(QStringLiteral("b.ledratax")), "{\"schemaVersion\": 1,");
    // The text breaks off after its first entry and does not parse as JSON, so loading fails
    // before there is anything to preview.
    TaxHubOptimizerView second(app.state(), app.vault(), {}, {}, nullptr, {[&](QWidget*) { return broken; }, {}});
    second.setSummary(summaryOf(2025));
    second.openTaxPackagePanel();
    EXPECT_EQ(second.findChild<TaxPackageImportPreviewSheet*>(), nullptr);
    EXPECT_TRUE(app.state().errorMessage()->startsWith(QStringLiteral("Could not load tax update package: ")));
}

} // namespace
