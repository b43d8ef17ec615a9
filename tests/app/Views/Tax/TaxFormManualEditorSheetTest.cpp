/*
 * Checks how a tax form typed in by hand becomes a stored record. The model holds the year, the
 * issuer and the boxes as text, builds a record or an error from them, and saves through the tax
 * hub service; the sheet puts widgets over that model, and the hub opens the sheet and reacts to a
 * saved form. The chosen form type decides which boxes show, and with that whether unreadable text
 * is refused or passed over. Amounts are read in Qt's default locale, a setting of the whole
 * process, so the tests that change it put the old one back.
 */
#include "Views/Tax/TaxFormManualEditorSheet.h"

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "SheetScreenshotSupport.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Tax/TaxHubView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::MoneyAmount;
using ledra::TaxFormType;
using Field = TaxFormManualEditorModel::Field;

namespace {

class TaxFormManualEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests start once the first tax snapshot has loaded, since the hub's later reloads
        // are judged against a settled state.
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }

    // Reads the database anew on each call, so "nothing was stored" is checked at the source and
    // not in a cached list.
    std::vector<ledra::TaxFormRecord> stored() { return app.vault().taxHub().fetchSnapshot().allForms; }

    TaxFixture app;
};

TEST_F(TaxFormManualEditorTest, YearAndIssuerAreCheckedBeforeAnythingIsStored) {
    struct Case {
        QString year;
        QString issuer;
        std::optional<QString> error;
    };
    const QString yearError = QStringLiteral("Please enter a valid 4-digit tax year.");
    const QString issuerError = QStringLiteral("Please enter an employer, payer, or institution name.");
    // 2009 and 2101 lie just outside the accepted years, 2010 and 2100 are the first and last
    // inside. The row with "20x4" and no issuer breaks both rules and expects the year's error,
    // which fixes the order of the checks. Blanks around a year or an issuer are dropped, so an
    // issuer of three blanks counts as empty.
    const Case cases[] = {
        {QStringLiteral("2009"), QStringLiteral("Acme"), yearError},
        {QStringLiteral("2101"), QStringLiteral("Acme"), yearError},
        {QStringLiteral("24"), QStringLiteral("Acme"), yearError},
        {QString(), QStringLiteral("Acme"), yearError},
        {QStringLiteral("20x4"), QString(), yearError},
        {QStringLiteral("2024"), QStringLiteral("   "), issuerError},
        {QStringLiteral("2010"), QStringLiteral("Acme"), std::nullopt},
        {QStringLiteral(" 2100\t"), QStringLiteral(" Acme "), std::nullopt},
    };
    for (const Case& c : cases) {
        TaxFormManualEditorModel model(2024, std::nullopt);
        model.taxYearText = c.year;
        model.issuerName = c.issuer;
        // Both sides are optional: for a valid row the expected error is none, so this also proves
        // that the build went through.
        EXPECT_EQ(model.build().error, c.error) << c.year.toStdString() << "/" << c.issuer.toStdString();
        if (!c.error) {
            EXPECT_EQ(model.build().record->issuerName, QStringLiteral("Acme"));
        }
    }
}

TEST_F(TaxFormManualEditorTest, AmountsAreReadByTheirKind) {
    TaxFormManualEditorModel model(2024, std::nullopt);
    model.issuerName = QStringLiteral("Acme");
    model.last4 = QStringLiteral("  123456 ");
    // The same typed text ends differently by kind of amount. A tax withheld is kept as a size
    // without sign, so -150 becomes 150, while gross income may be negative and stays -150.
    // Parentheses mean a negative amount, so "(250)" gives -250 in the refund or owed box, which
    // keeps its sign.
    model.setText(Field::federalWithheld, QStringLiteral("-150"));
    model.setText(Field::grossIncome, QStringLiteral("-150"));
    model.setText(Field::refundOrOwed, QStringLiteral("(250)"));
    model.setText(Field::socialSecurity, QStringLiteral("abc"));
    model.setText(Field::agi, QStringLiteral("abc"));
    model.setText(Field::longTermGains, QStringLiteral("75"));
    // The type is set before the build because it decides which boxes show. The two boxes holding
    // "abc" are not shown for this type, so their text does not stop the build.
    model.formType = TaxFormType::form1099DIV;
    const auto record = model.build().record;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->federalTaxWithheld, MoneyAmount::dollars(150));
    EXPECT_EQ(record->grossIncome, MoneyAmount::dollars(-150));
    EXPECT_EQ(record->refundOrOwed, MoneyAmount::dollars(-250));
    // Unreadable hidden text in a new record leaves a plain amount at zero and an optional one at
    // none, so an AGI that was never given is not mistaken for an AGI of zero.
    EXPECT_EQ(record->socialSecurityTax, MoneyAmount::zero());
    EXPECT_EQ(record->agi, std::nullopt);
    EXPECT_EQ(record->longTermGains, MoneyAmount::dollars(75));
    // Only the outer blanks are removed; all six digits stay.
    EXPECT_EQ(record->accountOrEINLast4, QStringLiteral("123456"));
    // Equal to its own upper-case form, so the new id holds no lower-case letters.
    EXPECT_EQ(record->id, record->id.toUpper());
}

// A shown box is read in the display locale; text that is none is refused with the sentence
// naming the box, and nothing is stored, never zero in its place.
TEST_F(TaxFormManualEditorTest, AShownBoxThatDoesNotReadIsRefused) {
    // A QLocale built without arguments takes the current default, so it must be built before the
    // switch to German for the last line to restore the right one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In German the comma marks the decimals and the dot groups thousands. "12,50" is 12.50, or
    // 125000 raw, as one dollar is 10000 raw units; "1.250,00" is 1250. In "12.50" the dot is
    // followed by two digits and not a group of three, so the text is no number.
    const struct {
        Field field;
        const char* typed;
        std::optional<QString> error;
        MoneyAmount federal;
    } cases[] = {
        {Field::federalWithheld, "12,50", std::nullopt, MoneyAmount::fromRaw(125000)},
        {Field::federalWithheld, "1.250,00", std::nullopt, MoneyAmount::dollars(1250)},
        {Field::federalWithheld, "12.50", QStringLiteral("Please enter a valid amount for Federal Tax Withheld."), {}},
        {Field::grossIncome, "abc", QStringLiteral("Please enter a valid amount for Box 1: Wages, Tips, Other."), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TaxFormManualEditorModel model(2024, std::nullopt);
        model.issuerName = QStringLiteral("Acme");
        model.formType = TaxFormType::w2;
        model.setText(c.field, QString::fromUtf8(c.typed));
        const auto built = model.build();
        EXPECT_EQ(built.error, c.error);
        if (c.error) {
            // Saving repeats the refusal of the build: it returns no record, keeps the same
            // sentence for the sheet to show, and leaves the database empty.
            EXPECT_FALSE(model.save(app.vault().taxHub()));
            EXPECT_EQ(model.validationError(), c.error);
            EXPECT_TRUE(stored().empty());
        } else {
            ASSERT_TRUE(built.record);
            EXPECT_EQ(built.record->federalTaxWithheld, c.federal);
        }
    }
    QLocale::setDefault(previous);
}

// A box hidden for the chosen form type is saved as read in the display locale when its text
// reads, as none when blank, and keeps its stored figure when its text does not read: the user
// cannot see it, so no zero is made up for it.
TEST_F(TaxFormManualEditorTest, AHiddenBoxThatDoesNotReadKeepsItsStoredFigure) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The stored figures, 300 and 4000, differ from every amount typed below, so a result shows
    // whether it came from the text or from the record.
    auto original = form(2023, TaxFormType::w2, QStringLiteral("Acme"), 5000);
    original.socialSecurityTax = MoneyAmount::dollars(300);
    original.agi = MoneyAmount::dollars(4000);
    original = app.save(original);
    const struct {
        const char* typed;
        MoneyAmount socialSecurity;
        std::optional<MoneyAmount> agi;
    } cases[] = {
        {"12,50", MoneyAmount::fromRaw(125000), MoneyAmount::fromRaw(125000)},
        {"1.250,00", MoneyAmount::dollars(1250), MoneyAmount::dollars(1250)},
        {"12.50", MoneyAmount::dollars(300), MoneyAmount::dollars(4000)},
        {"abc", MoneyAmount::dollars(300), MoneyAmount::dollars(4000)},
        {"", MoneyAmount::zero(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The model fills its texts from the stored record. Changing the type afterwards hides
        // both boxes, and the texts set next stand for what was left in them.
        TaxFormManualEditorModel model(2023, original);
        model.formType = TaxFormType::form1098; // shows neither box
        model.setText(Field::socialSecurity, QString::fromUtf8(c.typed));
        model.setText(Field::agi, QString::fromUtf8(c.typed));
        const auto built = model.build();
        EXPECT_EQ(built.error, std::nullopt);
        ASSERT_TRUE(built.record);
        // Blank text is a value and not a failure to read: it gives zero for the plain amount and
        // none for the optional one, where "abc" keeps 300 and 4000.
        EXPECT_EQ(built.record->socialSecurityTax, c.socialSecurity);
        EXPECT_EQ(built.record->agi, c.agi);
        EXPECT_EQ(built.record->grossIncome, MoneyAmount::dollars(5000));
    }
    // A new record has no stored figure: the box is left out.
    TaxFormManualEditorModel fresh(2023, std::nullopt);
    fresh.issuerName = QStringLiteral("Acme");
    fresh.formType = TaxFormType::form1098;
    fresh.setText(Field::agi, QStringLiteral("12.50"));
    ASSERT_TRUE(fresh.build().record);
    EXPECT_EQ(fresh.build().record->agi, std::nullopt);
    QLocale::setDefault(previous);
}

TEST_F(TaxFormManualEditorTest, EditingKeepsWhatTheSheetDoesNotShow) {
    auto original = form(2023, TaxFormType::w2, QStringLiteral("Acme"), 0);
    // A zero AGI and a zero gross income are stored side by side to show that they fill their
    // boxes differently: the optional AGI reads "0.00", as a blank would mean none, while the
    // plain amount is left blank.
    original.agi = MoneyAmount::zero();
    original.totalStateTax = MoneyAmount::dollars(12);
    original.sourceFileName = QStringLiteral("w2.pdf");
    // The saved record replaces the local one, so the id and creation time compared below are
    // those the database holds.
    original = app.save(original);
    TaxFormManualEditorModel model(2024, original);
    EXPECT_EQ(model.title(), QStringLiteral("Edit Tax Form Record"));
    EXPECT_EQ(model.saveLabel(), QStringLiteral("Save Changes"));
    EXPECT_EQ(model.text(Field::agi), QStringLiteral("0.00"));
    EXPECT_EQ(model.text(Field::grossIncome), QString());
    const auto saved = model.save(app.vault().taxHub());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, original.id);
    EXPECT_EQ(saved->agi, MoneyAmount::zero());
    EXPECT_EQ(saved->totalStateTax, original.totalStateTax);
    EXPECT_EQ(saved->sourceFileName, original.sourceFileName);
    EXPECT_EQ(saved->createdAt, original.createdAt);
}

TEST_F(TaxFormManualEditorTest, SheetShowsTheBoxesOfItsTypeAndSavesHiddenOnesToo) {
    std::optional<ledra::TaxFormRecord> reported;
    QWidget window;
    TaxFormManualEditorSheet sheet(app.vault(), 2022, std::nullopt,
                                   [&](const ledra::TaxFormRecord& r) { reported = r; }, &window);
    // A W-2 shows the most boxes of any form: over a 1600x1000 window all of them show unscrolled.
    sheetshots::expectWholeAt1600AndUncutAtLeast(sheet, QStringLiteral("tax-form-editor"));
    EXPECT_EQ(sheet.findChild<QLineEdit*>(QStringLiteral("taxYearField"))->text(), QStringLiteral("2022"));
    EXPECT_EQ(sheet.findChild<QPushButton*>(QStringLiteral("saveButton"))->text(), QStringLiteral("Save Form"));
    // Only labels visible at the moment of the call are gathered, so the same helper gives the
    // boxes before and after the type changes.
    const auto visibleLabels = [&] {
        QStringList labels;
        for (QLabel* label : sheet.findChildren<QLabel*>())
            if (label->objectName().startsWith(QStringLiteral("boxLabel")) && label->isVisible())
                labels << label->text();
        return labels;
    };
    EXPECT_EQ(visibleLabels().size(), 6);
    EXPECT_TRUE(visibleLabels().contains(QStringLiteral("Box 12: Pre-Tax 401(k)/HSA ($)")));

    QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("issuerField")), QStringLiteral("Example Employer"));
    // Typed while the sheet still shows a W-2. The 5000 has to survive the change of type and
    // arrive in the record's gross income.
    QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("boxField0")), QStringLiteral("5000"));
    auto* type = sheet.findChild<QComboBox*>(QStringLiteral("formTypePicker"));
    // The picker carries the enum value as item data, so the entry is found by value and does not
    // depend on its place in the list.
    type->setCurrentIndex(type->findData(static_cast<int>(TaxFormType::form1098)));
    EXPECT_EQ(visibleLabels(), (QStringList{QStringLiteral("Box 1: Mortgage Interest ($)"),
                                            QStringLiteral("Box 10: Property Taxes ($)")}));
    sheet.findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->formType, TaxFormType::form1098);
    EXPECT_EQ(reported->grossIncome, MoneyAmount::dollars(5000));
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(TaxFormManualEditorTest, AFailedSaveStaysInTheSheet) {
    bool saved = false;
    TaxFormManualEditorSheet sheet(app.vault(), 2024, std::nullopt, [&](const ledra::TaxFormRecord&) { saved = true; });
    sheet.show();
    auto* save = sheet.findChild<QPushButton*>(QStringLiteral("saveButton"));
    // The issuer is still empty, so this click fails in the model's check and never gets as far as
    // the database.
    save->click();
    auto* error = sheet.findChild<QLabel*>(QStringLiteral("validationError"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Please enter an employer, payer, or institution name."));

    // From here an insert of a form is aborted. The trigger is temporary and tied to its
    // connection, so it has to be made on the vault's writer.
    app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("CREATE TEMP TRIGGER refuse_form BEFORE INSERT ON tax_form_records "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    // With an issuer the form passes the model's checks, so the next error can only come from the
    // database.
    QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("issuerField")), QStringLiteral("Acme"));
    save->click();
    // The callback must stay silent on a failure, as the hub would otherwise announce a form that
    // was not stored.
    EXPECT_FALSE(saved);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(error->text().contains(QStringLiteral("disk is full"))) << error->text().toStdString();
    EXPECT_TRUE(stored().empty());
}

TEST_F(TaxFormManualEditorTest, HubOpensTheEditorAndToastsTheSavedForm) {
    TaxHubView view(app.state(), app.vault());
    view.show();
    // The year selected in the hub is what the new sheet starts with.
    view.model().setSelectedYear(2024);
    view.findChild<QPushButton*>(QStringLiteral("addManualButton"))->click();
    auto* sheet = qobject_cast<TaxFormManualEditorSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    QLineEdit* year = sheet->findChild<QLineEdit*>(QStringLiteral("taxYearField"));
    EXPECT_EQ(year->text(), QStringLiteral("2024"));
    // Cleared first because key clicks add to the text already in the field: 2022 would join 2024
    // instead of replacing it.
    year->clear();
    QTest::keyClicks(year, QStringLiteral("2022"));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("issuerField")), QStringLiteral("Example Employer"));
    sheet->save();
    // The hub moves from 2024 to the year of the saved form, so that the new form is in view.
    EXPECT_EQ(view.model().selectedYear(), 2022);
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved 2022 W-2 from Example Employer"));
    // The hub's list reloads after the save, so the picture is taken once the form has arrived in
    // it.
    ASSERT_TRUE(app.waitForForms(1));
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-hub-after-manual-save.png")));
}

} // namespace
