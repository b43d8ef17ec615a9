// The tax preparation packet's PDF: its layout in the document's own coordinates, then the file
// read back with Qt PDF (page size and count, the sections, a footer on every page), and the two
// failures.
#include "ViewModels/Reports/TaxPrepPacketPDFExporter.h"

#include "AppTestSupport.h"
#include "ScratchDisk.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

using namespace quillfen;
using ledra::MoneyAmount;
namespace pdf = quillfen::TaxPrepPacketPDFExporter;

namespace {

MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// A fixed date passed to every layout keeps the "Prepared on" line predictable, whatever day the
// tests run.
const ledra::LocalDate kToday(2026, 2, 14);
const QString kFooter = QStringLiteral("Generated locally by Quillfen Finance Manager \u2022 Tax Preparation Summary "
                                       "(verify with your tax advisor)");

// Builds a packet that fills all four sections. The hub's figures are set by hand instead of being
// worked out by the tax service, so the layout tests don't depend on tax rules. The parameter adds
// one ledger row per deduction line, which is how the tests push the document onto more pages.
ledra::TaxPrepPacketSummary packetWithHub(int deductionLines = 2) {
    ledra::TaxPrepPacketSummary packet;
    packet.taxYear = 2025;
    ledra::TaxYearComputedSummary hub;
    hub.profile.filingStatus = ledra::TaxFilingStatus::marriedFilingJointly;
    // Box 1 wages and other income; of the pre-tax total, 16,000.00 was deferred from pay and
    // 7,000.00 is a deductible IRA contribution that lowers the AGI.
    hub.profile.preTaxRetirement401k = usd(16000);
    // The two parts make up the 23,000 of pre-tax deductions below. Only this one separates gross
    // income from AGI: 182,400 - 7,000 = 175,400.
    hub.profile.traditionalIRA = usd(7000);
    hub.grossIncome = usd(182400);
    hub.preTaxDeductions = usd(23000);
    hub.agi = usd(175400);
    hub.appliedDeduction = usd(30000);
    hub.taxableIncome = usd(129400);
    hub.totalFederalTax = usd(18706);
    hub.estimatedStateTax = usd(7300);
    hub.ficaTaxes = usd(13954);
    hub.federalWithheld = usd(20100);
    hub.federalEffectiveRatePct = 10.256;
    hub.marginalBracketRatePct = 22;
    ledra::TaxFormRecord w2;
    w2.id = QStringLiteral("w2");
    w2.formType = ledra::TaxFormType::w2;
    w2.issuerName = QStringLiteral("Northwind Traders");
    w2.grossIncome = usd(150000);
    ledra::TaxFormRecord mortgage;
    mortgage.id = QStringLiteral("1098");
    mortgage.formType = ledra::TaxFormType::form1098;
    mortgage.issuerName = QStringLiteral("Rocket Mortgage");
    // The mortgage form carries a small income next to its interest, so the expected "Int
    // $8,400.00" shows that the interest is what its row prints.
    mortgage.grossIncome = usd(1);
    mortgage.mortgageInterest = usd(8400);
    hub.forms = {w2, mortgage};
    packet.taxHubSummary = hub;
    ledra::PropertyCostRecord tax;
    tax.id = QStringLiteral("p1");
    tax.costType = ledra::PropertyCostType::propertyTax;
    tax.annualAmount = usd(3100);
    tax.providerName = QStringLiteral("King County");
    // No provider is set here, so the label is expected to be plain "Homeowners Insurance", while
    // the property tax row adds its provider in brackets.
    ledra::PropertyCostRecord insurance;
    insurance.id = QStringLiteral("p2");
    insurance.costType = ledra::PropertyCostType::homeownersInsurance;
    insurance.annualAmount = usd(1450);
    packet.propertyCostRecords = {tax, insurance};
    packet.ledgerTaxSummary.shortTermCapitalGains = usd(500);
    packet.ledgerTaxSummary.longTermCapitalGains = usd(-200);
    packet.ledgerTaxSummary.incomeLines = {{QStringLiteral("W-2 Wages"), ledra::CategoryKind::income, usd(150000), 24}};
    for (int index = 0; index < deductionLines; ++index)
        packet.ledgerTaxSummary.deductionLines.push_back(
            {QStringLiteral("Line %1").arg(index + 1), ledra::CategoryKind::expense, usd(10 + index), 1});
    packet.reimbursableTotalForYear = usd(640);
    packet.unreimbursedTotalForYear = usd(210);
    return packet;
}

// Matches the whole text exactly and returns the first hit in the order of the page's texts, or
// null if there is none. The pointer refers into the page, so the page must outlive it.
const pdf::PlacedText* find(const pdf::Page& page, const QString& text) {
    for (const pdf::PlacedText& placed : page.texts)
        if (placed.text == text)
            return &placed;
    return nullptr;
}

// Collects the position of each label-style text in the order it was placed. Y grows upwards on
// these pages, so rows further down have smaller values.
std::vector<double> rowYs(const pdf::Page& page) {
    std::vector<double> ys;
    for (const pdf::PlacedText& placed : page.texts)
        if (placed.style == pdf::TextStyle::label)
            ys.push_back(placed.box.y());
    return ys;
}

// Hub figures of a year past the built-in tables are worked with the newest ones: the line under
// the summary's heading says so, unless the year has a schedule of its own.
TEST(TaxPrepPacketPDFExporterTest, AYearOnAnotherYearsTablesSaysSoUnderItsSummary) {
    const QString borrowed =
        QStringLiteral("2027 uses the 2026 tables, the newest built in; install a tax-table package for 2027");
    ledra::TaxPrepPacketSummary packet = packetWithHub();
    packet.taxYear = 2027;
    // The service is asked for a year past its newest tables and falls back to those of 2026. The
    // schedule has to be set along with the packet's year, since the notice names both years.
    packet.taxHubSummary->schedule =
        ledra::TaxIntelligenceService::builtInDefaultSchedule(2027, ledra::TaxFilingStatus::marriedFilingJointly);
    std::vector<pdf::Page> pages = pdf::layout(packet, kToday);
    const pdf::PlacedText* line = find(pages.at(0), borrowed);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->box, QRectF(46, 636, 520, 22));
    // The notice is itself in label style, so it is entry 0 at 636 and the first figure's row is
    // entry 1, one row step of 18 lower.
    EXPECT_EQ(rowYs(pages.at(0)).at(1), 618) << "the summary's rows follow the line";

    // Marking the same borrowed schedule as custom is enough to drop the notice, even though its
    // figures haven't changed.
    packet.taxHubSummary->schedule.isCustom = true;
    pages = pdf::layout(packet, kToday);
    EXPECT_EQ(find(pages.at(0), borrowed), nullptr);
    packet.taxYear = 2026;
    packet.taxHubSummary->schedule =
        ledra::TaxIntelligenceService::builtInDefaultSchedule(2026, ledra::TaxFilingStatus::marriedFilingJointly);
    pages = pdf::layout(packet, kToday);
    // Texts 0 to 2 are the title, the preparation date and the section heading, so index 3 is the
    // first thing under the heading. Finding an income row there proves that no notice of any
    // wording came before it.
    EXPECT_EQ(pages.at(0).texts.at(3).text, QStringLiteral("Gross Pay before Pre-Tax Deductions"))
        << "a year of the built-in tables has no line";
}

TEST(TaxPrepPacketPDFExporterTest, PageOneStacksTheTitleBlockHeadingsAndRowsFromTheTop) {
    const std::vector<pdf::Page> pages = pdf::layout(packetWithHub(), kToday);
    ASSERT_EQ(pages.size(), 1u);
    const pdf::Page& page = pages[0];
    const pdf::PlacedText* title = find(page, QStringLiteral("2025 Annual Tax Preparation Packet"));
    ASSERT_NE(title, nullptr);
    // The page is 612 by 792 points with margins of 46. The top margin is at 792 - 46 = 746, a box
    // is 22 high, so the title sits at 724. The width of 520 is what remains between the two side
    // margins.
    EXPECT_EQ(title->box, QRectF(46, 724, 520, 22));
    EXPECT_EQ(find(page, QStringLiteral("Prepared on Feb 14, 2026"))->box, QRectF(46, 706, 520, 22));
    const pdf::PlacedText* first =
        find(page, QStringLiteral("1. Federal & State Income Tax Summary (Married Filing Jointly)"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->box.y(), 662);
    ASSERT_GE(page.rules.size(), 3u);
    EXPECT_EQ(page.rules[0], (pdf::Rule{698, 0.5}));
    // A heading's rule lies 4 points below the heading's box: 662 and 658 here, 404 and 400 for
    // the second section.
    EXPECT_EQ(page.rules[1], (pdf::Rule{658, 0.45}));
    const std::vector<double> ys = rowYs(page);
    // The first section has twelve rows, 18 points apart, from 636 down to 438. A row added to or
    // removed from the summary moves every later section, and the positions checked below with it.
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(ys[static_cast<std::size_t>(row)], 636 - 18 * row);
    EXPECT_EQ(find(page, QStringLiteral("2. Archived Tax Forms (2)"))->box.y(), 404);
    EXPECT_EQ(page.rules[2], (pdf::Rule{400, 0.45}));
    // Amounts end at the right margin; the AGI and federal tax rows are bold.
    const pdf::PlacedText* agi = find(page, QStringLiteral("$175,400.00"));
    ASSERT_NE(agi, nullptr);
    // The AGI is the fifth row: 636 - 4 * 18 = 564. Its box starts at 441 and is 125 wide, so it
    // ends at 566, which is the right margin of 612 - 46.
    EXPECT_EQ(agi->box, QRectF(441, 564, 125, 22));
    EXPECT_TRUE(agi->bold);
    EXPECT_FALSE(find(page, QStringLiteral("Gross Income (W-2 box 1 wages & other income)"))->bold);
    // The effective rate is rounded to two decimals, 10.256 to 10.26, while the whole-number
    // bracket rate is printed without any.
    EXPECT_NE(find(page, QStringLiteral("10.26% / 22%")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("Int $8,400.00")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("Property Tax (King County)")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("Homeowners Insurance")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("+$500.00")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("-$200.00")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("Taxable Income: W-2 Wages")), nullptr);
    EXPECT_NE(find(page, QStringLiteral("Work Reimbursable Expenses (Memo \u2014 Unreimbursed: $210.00)")), nullptr);
    EXPECT_EQ(find(page, kFooter)->box, QRectF(46, 24, 520, 22));
}

TEST(TaxPrepPacketPDFExporterTest, ContinuedPagesHoldThirtySevenRowsAndEveryPageHasItsFooter) {
    // 120 deduction lines run over at least three pages. That matters because the second page is
    // then followed by another and must be full, which the row count below relies on.
    ledra::TaxPrepPacketSummary packet = packetWithHub(120);
    const std::vector<pdf::Page> pages = pdf::layout(packet, kToday);
    ASSERT_GE(pages.size(), 3u);
    for (const pdf::Page& page : pages) {
        ASSERT_NE(find(page, kFooter), nullptr);
        for (const pdf::PlacedText& placed : page.texts) {
            if (placed.style != pdf::TextStyle::footer) {
                // A row's box lies 14 below the cursor, and 70 is the lowest cursor allowed for
                // content. Nothing but the footer may therefore start below 56, which stays clear
                // of the footer's box from 24 to 46.
                EXPECT_GE(placed.box.y(), 70 - 14);
            }
        }
    }
    // A full continued page: the cursor runs from 746 down to 98.
    const std::vector<double> ys = rowYs(pages[1]);
    // The first row is at 746 - 14 = 732 and the last at 98 - 14 = 84, which makes (732 - 84) / 18
    // + 1 = 37 rows. A continued page starts with rows straight away, as the title block is not
    // repeated.
    ASSERT_EQ(ys.size(), 37u);
    EXPECT_EQ(ys.front(), 732);
    EXPECT_EQ(ys.back(), 732 - 36 * 18);
    EXPECT_EQ(find(pages[1], QStringLiteral("2025 Annual Tax Preparation Packet")), nullptr);
}

TEST(TaxPrepPacketPDFExporterTest, SectionsAreNumberedInTheOrderTheyAppear) {
    ledra::TaxPrepPacketSummary packet = packetWithHub();
    // Gathers headings over all pages in placement order, so the comparisons cover both the
    // numbering and the sequence, and would also catch a heading repeated on a continued page.
    auto headings = [](const std::vector<pdf::Page>& pages) {
        QStringList found;
        for (const pdf::Page& page : pages)
            for (const pdf::PlacedText& placed : page.texts)
                if (placed.style == pdf::TextStyle::heading)
                    found << placed.text;
        return found;
    };
    EXPECT_EQ(headings(pdf::layout(packet, kToday)),
              (QStringList{QStringLiteral("1. Federal & State Income Tax Summary (Married Filing Jointly)"),
                           QStringLiteral("2. Archived Tax Forms (2)"),
                           QStringLiteral("3. Real Estate Property Taxes & Housing Costs"),
                           QStringLiteral("4. Schedule D Capital Gains & Tax-Related Ledger Totals")}));

    // No property costs: the ledger section follows the forms.
    packet.propertyCostRecords.clear();
    // The ledger section moves up from 4 to 3: numbers are given to the sections that are present,
    // leaving no gap for an empty one.
    EXPECT_EQ(headings(pdf::layout(packet, kToday)),
              (QStringList{QStringLiteral("1. Federal & State Income Tax Summary (Married Filing Jointly)"),
                           QStringLiteral("2. Archived Tax Forms (2)"),
                           QStringLiteral("3. Schedule D Capital Gains & Tax-Related Ledger Totals")}));

    // Without the tax hub's summary the ledger's sections come first.
    packet = packetWithHub();
    packet.taxHubSummary.reset();
    // Only the reimbursable total is cleared. The unreimbursed 210 from the helper stays, so the
    // check for a missing memo shows that this amount alone doesn't bring the row back.
    packet.reimbursableTotalForYear = {};
    std::vector<pdf::Page> pages = pdf::layout(packet, kToday);
    ASSERT_EQ(pages.size(), 1u);
    // Whichever section comes first takes the place at 662 just under the title block, the same
    // height as the tax summary has when it is present.
    EXPECT_EQ(find(pages[0], QStringLiteral("1. Real Estate Property Taxes & Housing Costs"))->box.y(), 662);
    EXPECT_NE(find(pages[0], QStringLiteral("2. Schedule D Capital Gains & Tax-Related Ledger Totals")), nullptr);
    // No memo for a reimbursable total of zero, whatever is unreimbursed.
    for (const pdf::PlacedText& placed : pages[0].texts)
        EXPECT_FALSE(placed.text.startsWith(QStringLiteral("Work Reimbursable")));

    // With hub and property costs both gone, the ledger section is the only one left and becomes
    // number 1.
    packet.propertyCostRecords.clear();
    pages = pdf::layout(packet, kToday);
    EXPECT_EQ(find(pages[0], QStringLiteral("1. Schedule D Capital Gains & Tax-Related Ledger Totals"))->box.y(), 662);
    EXPECT_NE(find(pages[0], QStringLiteral("Short-Term Realized Capital Gains")), nullptr);
}

// The first section's label and amount rows down to the AGI.
QStringList incomeLines(const pdf::Page& page) {
    QStringList lines;
    // Labels and amounts are separate texts that share a row's y, so y is the key that pairs them.
    // It is negated because a map iterates in ascending order: -636 comes before -618, which gives
    // the rows from top to bottom.
    std::map<double, QString> labels;
    std::map<double, QString> amounts;
    for (const pdf::PlacedText& placed : page.texts) {
        if (placed.style == pdf::TextStyle::label)
            labels[-placed.box.y()] = placed.text;
        else if (placed.style == pdf::TextStyle::amount)
            amounts[-placed.box.y()] = placed.text;
    }
    for (const auto& [y, label] : labels) {
        // A label with no amount at its height gets an empty text here, as indexing the map adds a
        // default entry.
        lines << label + QStringLiteral(" = ") + amounts[y];
        // The AGI row is included before the loop stops, so tax rows and later sections can change
        // without affecting these comparisons.
        if (label.startsWith(QStringLiteral("Adjusted Gross Income")))
            break;
    }
    return lines;
}

TEST(TaxPrepPacketPDFExporterTest, PreTaxDeferralsShowAsAlreadyLeftOutOfBoxOneWages) {
    // A W-2 of 84,500.00 in box 1 after 12,000.00 of 401(k) and HSA deferrals: gross pay was
    // 96,500.00, and the AGI is the box 1 figure.
    ledra::TaxFormRecord w2;
    w2.id = QStringLiteral("w2");
    w2.taxYear = 2025;
    w2.formType = ledra::TaxFormType::w2;
    w2.issuerName = QStringLiteral("Northwind Traders");
    w2.grossIncome = usd(84500);
    w2.preTaxContributions = usd(12000);
    ledra::TaxYearProfile profile;
    profile.taxYear = 2025;
    profile.filingStatus = ledra::TaxFilingStatus::single;
    ledra::TaxPrepPacketSummary packet;
    packet.taxYear = 2025;
    // The summary comes from the real tax service here, so these cases cover the computed
    // deferrals together with how the packet prints them.
    packet.taxHubSummary = ledra::TaxIntelligenceService::computeYearSummary(
        2025, profile, ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, profile.filingStatus), {w2},
        MoneyAmount::zero(), MoneyAmount::zero(), false, MoneyAmount::zero());
    const std::vector<pdf::Page> pages = pdf::layout(packet, kToday);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(incomeLines(pages[0]),
              (QStringList{QStringLiteral("Gross Pay before Pre-Tax Deductions = $96,500.00"),
                           QStringLiteral("Pre-Tax Retirement & HSA (excluded from W-2 box 1 wages) = -$12,000.00"),
                           QStringLiteral("Gross Income (W-2 box 1 wages & other income) = $84,500.00"),
                           QStringLiteral("Adjusted Gross Income (AGI) = $84,500.00")}));

    // A deductible IRA contribution is an adjustment below the income, not a wage exclusion.
    profile.traditionalIRA = usd(7000);
    // The earlier summary was computed from the old profile, so it has to be worked out again
    // after the change. The contribution comes off below the gross income: 84,500 - 7,000 =
    // 77,500, while the gross pay of 96,500 stays the same.
    packet.taxHubSummary = ledra::TaxIntelligenceService::computeYearSummary(
        2025, profile, ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, profile.filingStatus), {w2},
        MoneyAmount::zero(), MoneyAmount::zero(), false, MoneyAmount::zero());
    EXPECT_EQ(incomeLines(pdf::layout(packet, kToday)[0]),
              (QStringList{QStringLiteral("Gross Pay before Pre-Tax Deductions = $96,500.00"),
                           QStringLiteral("Pre-Tax Retirement & HSA (excluded from W-2 box 1 wages) = -$12,000.00"),
                           QStringLiteral("Gross Income (W-2 box 1 wages & other income) = $84,500.00"),
                           QStringLiteral("Adjustments to Income = -$7,000.00"),
                           QStringLiteral("Adjusted Gross Income (AGI) = $77,500.00")}));

    // No deferrals: the income is the first line.
    w2.preTaxContributions = MoneyAmount::zero();
    profile.traditionalIRA = MoneyAmount::zero();
    packet.taxHubSummary = ledra::TaxIntelligenceService::computeYearSummary(
        2025, profile, ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, profile.filingStatus), {w2},
        MoneyAmount::zero(), MoneyAmount::zero(), false, MoneyAmount::zero());
    // Rows that would show zero are left out: gross pay and the exclusion go with the deferrals,
    // and the adjustments go with the IRA contribution.
    EXPECT_EQ(incomeLines(pdf::layout(packet, kToday)[0]),
              (QStringList{QStringLiteral("Gross Income (W-2 box 1 wages & other income) = $84,500.00"),
                           QStringLiteral("Adjusted Gross Income (AGI) = $84,500.00")}));
}

// Holds the document through a pointer because a QPdfDocument, being a QObject, can't be copied or
// moved. This lets readBack return the struct by value.
struct ReadBack {
    std::unique_ptr<QPdfDocument> document = std::make_unique<QPdfDocument>();
    [[nodiscard]] QString text(int page) const { return document->getAllText(page).text(); }
};

ReadBack readBack(const QString& path) {
    ReadBack out;
    // The result of loading is not looked at here. Callers have to check the document's status
    // before they read pages from it.
    out.document->load(path);
    return out;
}

// The page's text without line breaks, as the layer splits long lines.
QString flat(const QString& text) { return QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(); }

TEST(TaxPrepPacketPDFExporterTest, TheWrittenDocumentReadsBackPageByPageWithItsFooter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tax_Prep_Packet_2025.pdf"));
    pdf::generatePDF(packetWithHub(60), path, kToday);
    const ReadBack document = readBack(path);
    ASSERT_EQ(document.document->status(), QPdfDocument::Status::Ready);
    const int pages = document.document->pageCount();
    // Laying out an equal packet with the same date gives the expected number of pages, so the
    // written file is held to the layout without a hard-coded count.
    EXPECT_EQ(pages, static_cast<int>(pdf::layout(packetWithHub(60), kToday).size()));
    ASSERT_GE(pages, 2);
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        // 612 by 792 points is US Letter, 8.5 by 11 inches at 72 points to the inch.
        EXPECT_EQ(document.document->pagePointSize(page), QSizeF(612, 792));
        EXPECT_TRUE(
            flat(document.text(page)).contains(QStringLiteral("Generated locally by Quillfen Finance Manager")));
    }
    const QString first = flat(document.text(0));
    for (const char* expected : {"2025 Annual Tax Preparation Packet", "Prepared on Feb 14, 2026",
                                 "1. Federal & State Income Tax Summary (Married Filing Jointly)",
                                 "2. Archived Tax Forms (2)", "3. Real Estate Property Taxes & Housing Costs",
                                 "4. Schedule D Capital Gains & Tax-Related Ledger Totals", "$175,400.00"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected;
    // The memo row belongs to the last section, after the 60 deduction lines, so finding it on the
    // final page shows that the document was written to its end.
    EXPECT_TRUE(flat(document.text(pages - 1)).contains(QStringLiteral("Work Reimbursable Expenses")));

    // A picture of page 1, for a look at the layout.
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    // Making the path "." creates the artifacts folder itself and also succeeds if it already
    // exists. The folder lies beside the test program and not in the temporary directory, so the
    // picture is still there after the run.
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    // Twice the page size in points, so one point becomes two pixels in each direction.
    const QImage rendered = document.document->render(0, QSize(1224, 1584));
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    // Drawing onto a white image gives the picture a solid background, whatever transparency the
    // render has. The painter is a temporary that ends with this statement, so painting is
    // finished before the image is saved.
    QPainter(&page).drawImage(0, 0, rendered);
    EXPECT_TRUE(page.save(artifacts.filePath(QStringLiteral("reports-tax-packet-pdf-page1.png"))));
}

TEST(TaxPrepPacketPDFExporterTest, AnUnopenableDestinationCannotBeCreatedAndAFullDiskCannotBeWritten) {
    QTemporaryDir dir;
    try {
        // The parent folders don't exist and the exporter is not expected to create them, so it
        // fails before anything is written.
        pdf::generatePDF(packetWithHub(), dir.filePath(QStringLiteral("missing/folder/packet.pdf")), kToday);
        // Reached only if nothing was thrown. FAIL returns from the test at once, so the full-disk
        // half doesn't run in that case.
        FAIL() << "no error";
    } catch (const TaxPrepPacketPDFError& error) {
        EXPECT_EQ(error.code(), TaxPrepPacketPDFError::Code::couldNotCreate);
        EXPECT_EQ(error.message(), QStringLiteral("Could not create PDF file at destination."));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/folder/packet.pdf"))));

    // A disk that fills up while the document is written: the earlier file stays as it was.
    const ledra::testing::ScratchDisk disk(64);
    // The skip comes after the first failure has been checked, so that half still counts on
    // machines that can't mount a file system.
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString target = disk.path(QStringLiteral("packet.pdf"));
    {
        // The inner scope closes the file, which flushes its contents to the disk. This must
        // happen before the disk is filled, or there might be no room left for them.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    disk.fill(QStringLiteral("filler"));
    try {
        // The destination itself can be opened this time, so the expected code is couldNotWrite
        // instead of couldNotCreate.
        pdf::generatePDF(packetWithHub(200), target, kToday);
        FAIL() << "no error";
    } catch (const TaxPrepPacketPDFError& error) {
        // The cause, naming the file, rather than only that it could not be written.
        EXPECT_EQ(error.code(), TaxPrepPacketPDFError::Code::couldNotWrite);
        EXPECT_EQ(error.message(),
                  QStringLiteral("The disk holding %1 is full. Nothing was saved; free some space and try again.")
                      .arg(target));
    }
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // Comparing the whole contents rules out a target that was emptied or partly overwritten
    // before the disk ran out of space.
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}

} // namespace
