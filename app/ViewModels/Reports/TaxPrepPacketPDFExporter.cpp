/*
 * Turns a tax packet summary into a paginated PDF in two passes. The first builds plain lists of
 * placed texts and rules, moving a cursor down the page and opening a new page when a line would
 * reach the footer area; the second walks those lists with a painter. Layout needs no painter or
 * file, so its result can be compared on its own. The document is drawn into memory, then passed
 * to a save file that takes the destination's place at commit. Failures on that path are thrown as
 * one error type carrying a ready sentence.
 */
#include "ViewModels/Reports/TaxPrepPacketPDFExporter.h"

#include "Models/Loans/PropertyCostType.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Tax/TaxFormType.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/StorageFailure.h"
#include "ViewModels/Reports/MultiYearReportTexts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace quillfen {

// The text is built once here because what() must return a pointer that stays valid and cannot
// throw. Members are initialised in declaration order, so message() already finds the code and the
// sentence set; m_utf8 has to stay declared after both.
TaxPrepPacketPDFError::TaxPrepPacketPDFError(Code code, QString sentence)
    : m_code(code), m_sentence(std::move(sentence)), m_utf8(message().toUtf8()) {}

QString TaxPrepPacketPDFError::message() const {
    if (!m_sentence.isEmpty())
        return m_sentence;
    switch (m_code) {
    case Code::couldNotCreate:
        return QStringLiteral("Could not create PDF file at destination.");
    case Code::couldNotWrite:
        return QStringLiteral("Could not write PDF file at destination.");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new code lacks a sentence.
    return {};
}

namespace TaxPrepPacketPDFExporter {

namespace {

using ledra::MoneyAmount;
using reporttexts::money;

constexpr double kMargin = 46;
// 612 - 2 * 46 = 520, so content runs from x = 46 to x = 566.
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kTop = kPageHeight - kMargin;
// Nothing but the footer goes below this line.
constexpr double kLowest = 70;
constexpr double kBoxHeight = 22;
constexpr double kLabelWidth = 390;
// The amount box ends at 441 + 125 = 566, the right edge of the content, and the label box ends at
// 46 + 390 = 436, which leaves 5 points between them. A change to one of these numbers has to keep
// both relations.
constexpr double kAmountX = 441;
constexpr double kAmountWidth = 125;

const QString kFooter = QStringLiteral("Generated locally by Quillfen Finance Manager \u2022 Tax Preparation Summary "
                                       "(verify with your tax advisor)");

// Keeps the cursor and the pages while the sections are written.
class Composer {
public:
    // There is a page from the start because text() and rule() write to m_pages.back(), which must
    // not be called on an empty vector.
    Composer() { m_pages.emplace_back(); }

    // y is the bottom of the box, while the line is painted at its top, so the glyphs sit near y +
    // 22.
    void text(double x, double y, double width, const QString& text, TextStyle style, bool bold = false) {
        m_pages.back().texts.push_back({QRectF(x, y, width, kBoxHeight), text, style, bold});
    }
    void rule(double y, double alpha) { m_pages.back().rules.push_back({y, alpha}); }

    // Uses fixed positions on the current page and then sets the cursor outright, so it has to
    // come before any heading, note or row.
    void titleBlock(std::int64_t taxYear, const ledra::LocalDate& today) {
        text(kMargin, 724, kContentWidth, multiyeartexts::packetTitle(taxYear), TextStyle::title, true);
        text(kMargin, 706, kContentWidth, QStringLiteral("Prepared on ") + today.formattedMedium(),
             TextStyle::prepared);
        rule(698, 0.5);
        m_cursor = 692;
    }
    // The next section's heading, numbered after the sections already written.
    void heading(const QString& title) {
        // The space is tested before anything is placed, so a heading and its rule land on the
        // same page. After the title block the cursor is 692: the heading box starts at 662, the
        // rule lies at 658 and the next line starts from 650.
        if (m_cursor - 34 < kLowest)
            breakPage();
        ++m_sections;
        text(kMargin, m_cursor - 30, kContentWidth, QString::number(m_sections) + QStringLiteral(". ") + title,
             TextStyle::heading, true);
        rule(m_cursor - 34, 0.45);
        m_cursor -= 42;
    }
    // A line of text across the content width, under the heading it qualifies.
    void note(const QString& line) {
        if (m_cursor - 20 < kLowest)
            breakPage();
        text(kMargin, m_cursor - 14, kContentWidth, line, TextStyle::label, true);
        m_cursor -= 18;
    }
    // Label and amount share one y, so they read as one line. From a fresh page's cursor of 746,
    // rows go down in steps of 18: the 37th is placed at cursor 98 (98 - 20 = 78), and the next,
    // at 80, would reach 60 and breaks the page.
    void row(const QString& label, const QString& amount, bool bold = false) {
        if (m_cursor - 20 < kLowest)
            breakPage();
        text(kMargin, m_cursor - 14, kLabelWidth, label, TextStyle::label, bold);
        text(kAmountX, m_cursor - 14, kAmountWidth, amount, TextStyle::amount, bold);
        m_cursor -= 18;
    }
    // Breaks have already given the earlier pages their footers, so just the last one is missing
    // here. The pages are moved out, which makes this the composer's final call.
    std::vector<Page> finish() {
        footer();
        return std::move(m_pages);
    }

private:
    void footer() { text(kMargin, 24, kContentWidth, kFooter, TextStyle::footer); }
    void breakPage() {
        // The footer goes first, while back() is still the page being left.
        footer();
        m_pages.emplace_back();
        m_cursor = kTop;
    }

    std::vector<Page> m_pages;
    double m_cursor = kTop;
    int m_sections = 0;
};

// What of the pre-tax contributions a W-2 already leaves out of box 1: the 401(k), 403(b) and HSA
// deferrals. A deductible IRA contribution, counted in the total when the profile's figures give
// it, is an adjustment to income instead and lowers the AGI below the income.
MoneyAmount excludedFromWages(const ledra::TaxYearComputedSummary& hub) {
    const ledra::TaxYearProfile& profile = hub.profile;
    try {
        const MoneyAmount ira = profile.traditionalIRA.magnitude();
        // Tells whether the total counts the IRA by rebuilding it from the profile. With 10,000 in
        // the 401(k), 3,000 in the HSA and 5,000 in the IRA, a total of 18,000 matches and 13,000
        // is returned; a total of 13,000 does not match and is returned whole.
        const bool fromProfile = hub.preTaxDeductions == profile.preTaxRetirement401k + profile.preTaxHSA + ira;
        const MoneyAmount excluded = fromProfile ? hub.preTaxDeductions - ira : hub.preTaxDeductions;
        // Zero or less comes back as zero, which makes the caller leave out the gross pay lines.
        return excluded.isPositive() ? excluded : MoneyAmount::zero();
    } catch (const std::overflow_error&) {
        // Figures past the range of money: the page shows the income as it is.
        return MoneyAmount::zero();
    }
}

// A sum of figures a damaged vault may have pushed to the edge of the range; none past it.
std::optional<MoneyAmount> checkedSum(MoneyAmount a, MoneyAmount b) {
    try {
        return a + b;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// Sizes are in points, and the writer is set to 72 dots per inch, so a size here is in the same
// unit as the layout's coordinates.
QFont fontOf(TextStyle style, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    double size = 10;
    switch (style) {
    case TextStyle::title:
        size = 18;
        break;
    case TextStyle::heading:
        size = 12;
        break;
    case TextStyle::footer:
        size = 8;
        break;
    case TextStyle::prepared:
    case TextStyle::label:
    case TextStyle::amount:
        break;
    }
    font.setPointSizeF(size);
    font.setBold(bold);
    // The same glyph advances whatever the screen: the document must not depend on hinting.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Fixed colours, so the document prints alike whatever the desktop's theme.
const QColor kLabel(0x00, 0x00, 0x00);
const QColor kSecondaryLabel(0x6E, 0x6E, 0x73);
const QColor kSeparator(0xC6, 0xC6, 0xC8);

// Layout y grows upwards and painter y downwards, so each y is subtracted from 792. The title box
// at y = 724 with height 22 gets its top edge at 792 - 724 - 22 = 46.
void paintPage(QPainter& painter, const Page& page) {
    for (const Rule& rule : page.rules) {
        QColor colour = kSeparator;
        colour.setAlphaF(static_cast<float>(rule.alpha));
        painter.setPen(QPen(colour, 0.75));
        const double y = kPageHeight - rule.y;
        painter.drawLine(QPointF(kMargin, y), QPointF(kMargin + kContentWidth, y));
    }
    for (const PlacedText& placed : page.texts) {
        const QFont font = fontOf(placed.style, placed.bold);
        painter.setFont(font);
        const bool secondary = placed.style == TextStyle::prepared || placed.style == TextStyle::footer;
        painter.setPen(secondary ? kSecondaryLabel : kLabel);
        // The box's top edge in the painter's coordinates, whose origin is the upper left.
        const QRectF rect(placed.box.x(), kPageHeight - placed.box.y() - placed.box.height(), placed.box.width(),
                          placed.box.height());
        // Measured against the painter's device, not the screen, so the cut falls where the text
        // really ends on the PDF page.
        const QString shown =
            QFontMetricsF(font, painter.device()).elidedText(placed.text, Qt::ElideRight, rect.width());
        const Qt::Alignment alignment = placed.style == TextStyle::amount ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(rect, static_cast<int>(alignment | Qt::AlignTop | Qt::TextSingleLine), shown);
    }
}

} // namespace

std::vector<Page> layout(const ledra::TaxPrepPacketSummary& packet, const ledra::LocalDate& today) {
    Composer out;
    out.titleBlock(packet.taxYear, today);

    // Without a hub summary both the income tax and the forms sections are left out, and numbering
    // starts with the next section written.
    if (const auto& hub = packet.taxHubSummary) {
        out.heading(QStringLiteral("Federal & State Income Tax Summary (") +
                    ledra::displayName(hub->profile.filingStatus) + u')');
        if (const std::optional<QString> borrowed = multiyeartexts::packetBorrowedTablesLine(packet))
            out.note(*borrowed);
        // Gross pay less what was deferred before tax is the box 1 wages the income is made of;
        // the lines add up down the page to the AGI.
        const MoneyAmount excluded = excludedFromWages(*hub);
        // Box 1 income of 87,000 with 13,000 excluded prints as 100,000, then -13,000, then
        // 87,000. A sum out of range drops the two extra lines and keeps the income line.
        if (const auto grossPay = checkedSum(hub->grossIncome, excluded); grossPay && excluded.isPositive()) {
            out.row(QStringLiteral("Gross Pay before Pre-Tax Deductions"), money(*grossPay));
            out.row(QStringLiteral("Pre-Tax Retirement & HSA (excluded from W-2 box 1 wages)"),
                    money(excluded.negated()));
        }
        out.row(QStringLiteral("Gross Income (W-2 box 1 wages & other income)"), money(hub->grossIncome));
        // The difference is signed: income of 87,000 and an AGI of 82,000 print -5,000. A zero
        // difference gets no line.
        if (const auto adjustments = checkedSum(hub->agi, hub->grossIncome.negated());
            adjustments && !adjustments->isZero())
            out.row(QStringLiteral("Adjustments to Income"), money(*adjustments));
        out.row(QStringLiteral("Adjusted Gross Income (AGI)"), money(hub->agi), true);
        out.row(hub->itemizedBreakdown.shouldItemize ? QStringLiteral("Applied Itemized Deductions")
                                                     : QStringLiteral("Applied Standard Deduction"),
                money(hub->appliedDeduction));
        out.row(QStringLiteral("Taxable Income"), money(hub->taxableIncome));
        out.row(QStringLiteral("Total Federal Income Tax"), money(hub->totalFederalTax), true);
        out.row(QStringLiteral("Estimated / Actual State Income Tax"), money(hub->estimatedStateTax));
        out.row(QStringLiteral("Social Security & Medicare (FICA) Taxes"), money(hub->ficaTaxes));
        out.row(QStringLiteral("Federal Tax Withheld / Payments"), money(hub->federalWithheld));
        out.row(QStringLiteral("Effective Federal Rate / Marginal Bracket"),
                ledra::fixedDecimalText(hub->federalEffectiveRatePct, 2) + QStringLiteral("% / ") +
                    ledra::fixedDecimalText(hub->marginalBracketRatePct, 0) + u'%');

        if (!hub->forms.empty()) {
            out.heading(QStringLiteral("Archived Tax Forms (") + QString::number(hub->forms.size()) + u')');
            // A 1098 shows the mortgage interest, marked "Int", where the other forms show their
            // gross income.
            for (const ledra::TaxFormRecord& form : hub->forms)
                out.row(ledra::shortLabel(form.formType) + QStringLiteral(" \u2014 ") + form.issuerName,
                        form.formType == ledra::TaxFormType::form1098
                            ? QStringLiteral("Int ") + money(form.mortgageInterest)
                            : money(form.grossIncome));
        }
    }

    if (!packet.propertyCostRecords.empty()) {
        out.heading(QStringLiteral("Real Estate Property Taxes & Housing Costs"));
        for (const ledra::PropertyCostRecord& record : packet.propertyCostRecords) {
            QString label = ledra::displayName(record.costType);
            if (record.providerName)
                label += QStringLiteral(" (") + *record.providerName + u')';
            out.row(label, money(record.annualAmount));
        }
    }

    const ledra::TaxReportSummary& ledger = packet.ledgerTaxSummary;
    // Written for every packet, so the document has at least one numbered section.
    out.heading(QStringLiteral("Schedule D Capital Gains & Tax-Related Ledger Totals"));
    out.row(QStringLiteral("Short-Term Realized Capital Gains"), money(ledger.shortTermCapitalGains, true));
    out.row(QStringLiteral("Long-Term Realized Capital Gains"), money(ledger.longTermCapitalGains, true));
    for (const ledra::TaxLineSummaryRow& line : ledger.incomeLines)
        out.row(QStringLiteral("Taxable Income: ") + line.taxLineItem, money(line.totalAmount));
    for (const ledra::TaxLineSummaryRow& line : ledger.deductionLines)
        out.row(QStringLiteral("Tax Deduction: ") + line.taxLineItem, money(line.totalAmount));
    if (packet.reimbursableTotalForYear.isPositive())
        out.row(QStringLiteral("Work Reimbursable Expenses (Memo \u2014 Unreimbursed: ") +
                    money(packet.unreimbursedTotalForYear) + u')',
                money(packet.reimbursableTotalForYear));
    return out.finish();
}

void generatePDF(const ledra::TaxPrepPacketSummary& packet, const QString& path, const ledra::LocalDate& today) {
    // Laid out before the destination is opened, so an exception from the layout leaves no file
    // work to undo.
    const std::vector<Page> pages = layout(packet, today);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TaxPrepPacketPDFError(TaxPrepPacketPDFError::Code::couldNotCreate);
    // Painted in memory first: the PDF engine does not look at what each write to the file
    // returned, so a disk that filled part-way would leave a cut-short packet that commits.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    // Declared outside the block because the painter and the writer must be gone, and the PDF
    // complete, before the buffer is read.
    bool written = false;
    {
        QPdfWriter writer(&document);
        // One device unit becomes one point, and the zero margins below put the painter's origin
        // at the page corner; paintPage relies on both.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            throw TaxPrepPacketPDFError(TaxPrepPacketPDFError::Code::couldNotCreate);
        }
        for (std::size_t index = 0; index < pages.size(); ++index) {
            // The writer begins with a page of its own, so a call for the first page would leave a
            // blank one in front.
            if (index > 0)
                writer.newPage();
            paintPage(painter, pages[index]);
        }
        written = painter.end();
    }
    if (!written) {
        file.cancelWriting();
        throw TaxPrepPacketPDFError(TaxPrepPacketPDFError::Code::couldNotWrite);
    }
    // QSaveFile buffers, so a full disk may show up only at the flush; both the byte count and the
    // flush are checked.
    if (file.write(document.data()) != document.data().size() || !file.flush()) {
        // Taken before cancelWriting(), which replaces the file's error with one of its own.
        const QString sentence = ledra::StorageFailure::forFileWrite(file, path);
        file.cancelWriting();
        throw TaxPrepPacketPDFError(TaxPrepPacketPDFError::Code::couldNotWrite, sentence);
    }
    // The finished temporary file takes the destination's name here; until then a file already at
    // the path is unchanged.
    if (!file.commit())
        throw TaxPrepPacketPDFError(TaxPrepPacketPDFError::Code::couldNotWrite,
                                    ledra::StorageFailure::forFileWrite(file, path));
}

} // namespace TaxPrepPacketPDFExporter

} // namespace quillfen
