/*
 * Feeds short property bills, policies and statements to PropertyCostDocumentParser and compares
 * the returned record with values worked out by hand. Each case is one static call on its own
 * text, so the tests share no state and can run in any order. Detection of kind, year and provider
 * comes first, then amounts and identifiers, then very long input.
 */
#include "ImportExport/Documents/PropertyCostDocumentParser.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ledra;

namespace {

MoneyAmount usd(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

// The fixed 2025 is the year expected when neither text nor file name offers one, which keeps
// results independent of the clock.
ParsedPropertyCostDocument parse(const char* text, const char* fileName = "") {
    return PropertyCostDocumentParser::parse(QString::fromUtf8(text), QString::fromUtf8(fileName), 2025);
}

} // namespace

TEST(PropertyCostDocumentParser, CostTypeYearAndProvider) {
    const struct {
        const char* text;
        const char* fileName;
        PropertyCostType type;
        std::int64_t year;
    } cases[] = {
        {"Declarations Page\nHomeowners Policy issued by State Farm", "", PropertyCostType::homeownersInsurance, 2025},
        {"Maple Ridge Homeowners Association\nAnnual dues statement", "", PropertyCostType::hoa, 2025},
        {"NFIP flood declarations", "", PropertyCostType::floodInsurance, 2025},
        {"Escrow Analysis\nProjected shortage $240.00", "", PropertyCostType::escrowShortage, 2025},
        {"Total due $10.00", "2023 tax bill.pdf", PropertyCostType::propertyTax, 2023},
        {"Tax Year: 2024\nprinted 2022", "2023 tax bill.pdf", PropertyCostType::propertyTax, 2024},
        {"Policy period 06/01/2024 - 06/01/2025 dwelling", "", PropertyCostType::homeownersInsurance, 2024},
        {"", "", PropertyCostType::propertyTax, 2025},
    };
    // A labelled year beats the file name (2024 over 2023), the file name beats the fallback, and
    // a policy period counts by its start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto document = parse(c.text, c.fileName);
        EXPECT_EQ(document.costType, c.type);
        EXPECT_EQ(document.taxYear, c.year);
    }
    EXPECT_EQ(parse("Declarations Page\nHomeowners Policy issued by State Farm").providerName, QStringLiteral("State Farm"));
    EXPECT_EQ(parse("Statement\nCook County Treasurer\nTax Bill").providerName, QStringLiteral("Cook County Treasurer"));
    // The name line has 17 + 100 = 117 characters and is cut to 64. The temporary byte array lives
    // until the full expression ends, so the pointer stays valid during the parse.
    EXPECT_EQ(parse(QString(QStringLiteral("Long Office Name ") + QString(100, u'x') + QStringLiteral("\nparcel"))
                        .toUtf8()
                        .constData())
                  .providerName->size(),
              64);
    const auto empty = parse("");
    EXPECT_EQ(empty.providerName, std::nullopt);
    EXPECT_EQ(empty.summaryNote, QStringLiteral("Detected Property Tax (2025)"));
}

TEST(PropertyCostDocumentParser, AmountsAndIdentifiers) {
    // Unusable lines stand before usable ones: $950.00 is passed over for 245,000, and two
    // impossible dates for the third. The year 2024 comes from those dates.
    const auto bill = parse("County Treasurer\n"
                            "Parcel ADDRESS on file\n"
                            "Total Tax $3,456.78 Parcel 12-34-567-890\n"
                            "Assessed Value $950.00\n"
                            "Assessed Value 245,000\n"
                            "Due Date: 30/11/2024\n"
                            "Due Date: 02/30/2024\n"
                            "Due Date: 11/30/2024\n");
    EXPECT_EQ(bill.annualAmount, usd(3456.78)) << "the parcel digits never count as an amount";
    EXPECT_EQ(bill.policyOrParcelNumber, QStringLiteral("12-34-567-890")) << "a word after the label is no number";
    EXPECT_EQ(bill.assessedValue, usd(245000));
    EXPECT_EQ(bill.dueDate, LocalDate(2024, 11, 30)) << "month 30 and 30 February are no dates";
    EXPECT_EQ(bill.summaryNote, QStringLiteral("Detected Property Tax (2024) \u2022 Annual: $3,456.78 \u2022 PIN: "
                                               "12-34-567-890"));

    // Two printed installments are added, 1,250 + 1,250; a lone first one counts twice.
    const auto installments = parse("Property Tax\n1st Installment $1,250.00\n2nd Installment $1,250.00\n");
    EXPECT_EQ(installments.annualAmount, usd(2500));
    EXPECT_EQ(parse("Property Tax\nFirst installment $1,250.00\n").annualAmount, usd(2500)) << "doubled";

    const auto policy = parse("Homeowners Declarations 2024\nPolicy Number: HO-1234567\n"
                              "Coverage A Dwelling $420,000\nTotal Annual Premium $1,842.00\n");
    EXPECT_EQ(policy.costType, PropertyCostType::homeownersInsurance);
    EXPECT_EQ(policy.policyOrParcelNumber, QStringLiteral("HO-1234567"));
    // On a policy, the dwelling coverage fills the assessed value.
    EXPECT_EQ(policy.assessedValue, usd(420000));
    EXPECT_EQ(policy.annualAmount, usd(1842));
    EXPECT_EQ(policy.summaryNote,
              QStringLiteral("Detected Homeowners Insurance (2024) \u2022 Annual: $1,842.00 \u2022 Policy: HO-1234567"));
}

TEST(PropertyCostDocumentParser, HostileTextIsReadWithoutFailing) {
    const QString spaces = QStringLiteral("Total Tax $") + QString(300'000, u' ') + QStringLiteral("1.00");
    const QString digits = QStringLiteral("Total Tax ") + QString(300'000, u'9');
    const QString parcels = QStringLiteral("Parcel ABCDEFGHIJ ").repeated(20'000);
    // The parcel text repeats a label 20,000 times with only letters after it, so no number may
    // result.
    for (const QString& text : {spaces, digits, parcels}) {
        const auto document = PropertyCostDocumentParser::parse(text, QString(), 2025);
        EXPECT_EQ(document.policyOrParcelNumber, std::nullopt);
    }
}
