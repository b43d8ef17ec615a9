// The number fields of the sheets show text they cannot read where it is typed, whatever their
// placeholder says (an example amount, a word, nothing).

#include "AppTestSupport.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Views/Common/SheetFrame.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Ledger/AccountEditorSheet.h"
#include "Views/Loans/PropertyCostRecordSheet.h"
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using quillfen::SheetFrame;

// The exact tooltip for the typed text "12,5", curly quotes included. The test compares it whole,
// so a change to the wording in the fields must be repeated here.
const QString kNotANumber = QStringLiteral(
    "\u201C12,5\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals.");

// Each case puts one field through both states in turn: text it refuses, then text it takes. A
// comma passes as a thousands separator, as in "4,200.50", but "12,5" has a single digit after it
// and is refused rather than read as 12.5 or 125.
TEST(UnreadableNumberFields, EachSheetsNumberFieldsShowWhatTheyCannotRead) {
    quillfen::testing::AppStateFixture fixture;
    quillfen::AppState& state = fixture.state();
    ledra::LedraVault& vault = fixture.vault();
    using Make = std::function<SheetFrame*()>;
    // The cases hold factories instead of sheets, so each field is tested in a newly built sheet
    // and no text carries over from the case before. The captured references stay good because the
    // fixture outlives the loop.
    const Make property = [&] {
        return new quillfen::PropertyCostRecordSheet(state, vault, QStringLiteral("USD"), std::nullopt, std::nullopt,
                                                     std::nullopt, {});
    };
    const Make trade = [&] {
        return new quillfen::InvestmentTransactionSheet(state, vault, std::nullopt, std::nullopt, {}, {});
    };
    const Make brackets = [&] {
        return new quillfen::TaxBracketScheduleEditorSheet(
            vault, ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, ledra::TaxFilingStatus::single), {});
    };
    const Make account = [&] { return new quillfen::AccountEditorSheet(vault, std::nullopt, {}); };
    const struct {
        const char* sheet;
        Make make;
        const char* field;
        // Text the field's reader takes.
        const char* readable;
    } cases[] = {
        {"property cost", property, "assessedValueField", "310000.00"},
        {"property cost", property, "annualAmountField", "4,200.50"},
        {"trade", trade, "tradeShares", "12.5"},
        {"trade", trade, "tradePrice", "$101.25"},
        {"trade", trade, "esppPurchaseFMV", "100"},
        {"tax brackets", brackets, "rateField0", "10.5"},
        {"tax brackets", brackets, "standardDeductionField", "15000"},
        {"account", account, "interestRateField", "4.5%"},
        {"account", account, "openingBalanceField", "-1,250.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.field);
        const std::unique_ptr<SheetFrame> sheet(c.make());
        auto* field = sheet->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        // A field whose object name changed ends the whole test here, leaving the cases after it
        // unchecked.
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("12,5"));
        // A property that was never set also reads as false, so this check, not the EXPECT_FALSE
        // below, proves that the field gets marked.
        EXPECT_TRUE(field->property("unreadable").toBool());
        EXPECT_EQ(field->toolTip(), kNotANumber);
        if (std::string(c.field) == "esppPurchaseFMV") {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
            ASSERT_TRUE(QDir().mkpath(folder));
            // The toggle is looked up as a plain QWidget, so its state is set by property name.
            sheet->findChild<QWidget*>(QStringLiteral("esppToggle"))->setProperty("checked", true);
            sheet->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/unreadable-number-field.png")));
        }
        field->setText(QString::fromLatin1(c.readable));
        EXPECT_FALSE(field->property("unreadable").toBool());
        // Other help text may stand in the tooltip; only the complaint has to be gone.
        EXPECT_NE(field->toolTip(), kNotANumber);
    }
}

} // namespace
