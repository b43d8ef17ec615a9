/*
 * Draws an expense report as a PDF in memory and returns its bytes. renderReportPages sets up the
 * writer and painter, then drawPages moves a cursor y down the page through the title, the totals
 * box, the item table and the matched reimbursements. Before each table row it checks that the row
 * still fits; if not, PageWriter closes the page with its footer and opens the next, and y starts
 * again at the top margin. Text goes through drawText, where the Style decides between cutting and
 * wrapping.
 */
#include "Services/Expenses/ExpenseReportPDFExporter.h"

#include "Models/Expenses/ExpenseReportStatus.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>

namespace quillfen {

// message() switches on m_code, so m_code has to be initialised before m_utf8.
ExpenseReportPDFError::ExpenseReportPDFError(Code code) : m_code(code), m_utf8(message().toUtf8()) {}

QString ExpenseReportPDFError::message() const {
    switch (m_code) {
    case Code::couldNotInitialize:
        return QStringLiteral("Could not initialize PDF context.");
    case Code::couldNotWrite:
        return QStringLiteral("Failed to write PDF file to disk.");
    }
    return {};
}

namespace ExpenseReportPDFExporter {

namespace {

// US Letter in points; one drawing unit is one point, the origin at the top left.
constexpr qreal kPageWidth = 612;
constexpr qreal kPageHeight = 792;
constexpr qreal kMargin = 42;
constexpr qreal kContentWidth = kPageWidth - 2 * kMargin;
// Rows may reach down to 738, which keeps them clear of the footer's rectangle from 764 to 778.
constexpr qreal kContentLimit = kPageHeight - 54;
// Holds two lines of text: the main one from 6 to 20 below the row's top and the smaller one from
// 19 to 31.
constexpr qreal kRowHeight = 36;
constexpr qreal kLinkRowHeight = 26;

const QString kFontFamily = QStringLiteral("DejaVu Sans");

QColor grey(qreal whiteLevel) { return QColor::fromRgbF(whiteLevel, whiteLevel, whiteLevel); }

// How one piece of text looks; truncates selects which of drawText's two layouts is used.
struct Style {
    QFont font;
    QColor color;
    bool truncates = false;
    Qt::Alignment alignment = Qt::AlignLeft;
};

Style makeStyle(qreal size, QFont::Weight weight, QColor color, bool truncates = false,
                Qt::Alignment alignment = Qt::AlignLeft) {
    QFont font(kFontFamily);
    font.setPointSizeF(size);
    font.setWeight(weight);
    // Keeps the glyphs of the text as they are: the PDF must not depend on hinting at 72 dpi.
    font.setHintingPreference(QFont::PreferNoHinting);
    return {font, color, truncates, alignment};
}

struct Styles {
    Style title = makeStyle(20, QFont::Bold, Qt::black);
    Style meta = makeStyle(10, QFont::Normal, grey(1.0 / 3));
    Style section = makeStyle(12, QFont::DemiBold, Qt::black);
    Style header = makeStyle(9, QFont::DemiBold, grey(1.0 / 3));
    Style headerRight = makeStyle(9, QFont::DemiBold, grey(1.0 / 3), false, Qt::AlignRight);
    Style cell = makeStyle(9.5, QFont::Normal, Qt::black, true);
    Style amount = makeStyle(9.5, QFont::DemiBold, Qt::black, true, Qt::AlignRight);
    Style smallCell = makeStyle(8.5, QFont::Normal, grey(0.5), true);
    Style smallWrapped = makeStyle(8.5, QFont::Normal, grey(0.5));
};

// Truncating styles stay on one line and end in an ellipsis; wrapping styles break at words and
// draw only the lines that fit the rectangle's height, the first line always: the rectangles are
// sized for the lines of the face the report is drawn in, and where that face is missing the one
// standing in for it may draw taller lines (Noto Sans' line at 8.5 pt is 13 pt, a totals label's
// rectangle 12), which must never leave a label out.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const Style& style) {
    if (text.isEmpty()) return;
    painter.setFont(style.font);
    painter.setPen(style.color);
    // Measuring against the painter's device gives widths at the PDF's resolution, not the
    // screen's, so the ellipsis falls where the column really ends.
    const QFontMetricsF metrics(style.font, painter.device());
    if (style.truncates) {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
        painter.drawText(rect, int(style.alignment | Qt::AlignTop | Qt::TextSingleLine), shown);
        return;
    }
    QTextLayout layout(text, style.font, painter.device());
    QTextOption option(style.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    std::vector<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        if (!lines.empty() && height + line.height() > rect.height() + 0.01) break;
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.push_back(line);
    }
    layout.endLayout();
    // The line that ended the loop already belongs to the layout, so the collected lines are drawn
    // one by one; drawing the whole layout would bring it back.
    for (const QTextLine& line : lines)
        line.draw(&painter, rect.topLeft());
}

// Keeps what spans pages: the footer title, the page number and the shared styles. It holds the
// writer and painter by reference, so both must outlive it.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, QPainter& painter, QString footerTitle)
        : m_writer(writer), m_painter(painter), m_footerTitle(std::move(footerTitle)) {}

    // The footer comes first because after newPage() the painter draws on the new page. The caller
    // resets its own y and repeats the table header where it wants one.
    void breakPage() {
        drawFooter();
        m_writer.newPage();
        ++m_page;
    }
    void drawFooter() {
        drawText(m_painter, QRectF(kMargin, kPageHeight - 28, kContentWidth, 14),
                 QStringLiteral("Expense Report: ") + m_footerTitle + QStringLiteral("  \u2022  Page ") +
                     QString::number(m_page),
                 m_styles.smallWrapped);
    }
    // Leaves its pale pen set on the painter, which does not affect later text because drawText
    // sets its own pen.
    void rule(qreal y) {
        QColor color = grey(0.5);
        color.setAlphaF(0.16);
        m_painter.setPen(QPen(color, 0.75));
        m_painter.drawLine(QPointF(kMargin, y), QPointF(kMargin + kContentWidth, y));
    }
    [[nodiscard]] const Styles& styles() const { return m_styles; }
    [[nodiscard]] QPainter& painter() { return m_painter; }

private:
    QPdfWriter& m_writer;
    QPainter& m_painter;
    QString m_footerTitle;
    Styles m_styles;
    int m_page = 1;
};

// Absent details are left out together with their bullet: a report with no employer and no dates
// gives just its status and the day it was generated.
QString metaLine(const ledra::ExpenseReport& report, const ledra::LocalDate& today) {
    QStringList parts;
    if (report.employerOrClient && !report.employerOrClient->isEmpty())
        parts << QStringLiteral("Employer / Client: ") + *report.employerOrClient;
    parts << QStringLiteral("Status: ") + ledra::displayName(report.status);
    if (report.submittedDate) parts << QStringLiteral("Submitted: ") + report.submittedDate->formattedShort();
    if (report.reimbursedDate) parts << QStringLiteral("Reimbursed: ") + report.reimbursedDate->formattedShort();
    parts << QStringLiteral("Generated: ") + today.formattedMedium();
    return parts.join(QStringLiteral("  \u2022  "));
}

QString usd(const ledra::MoneyAmount& amount) { return amount.formatted(QStringLiteral("USD"), false, false); }

// Moves y past the header: 20 for the grey band and 2 of gap. The left edges 48, 114, 304, 438 and
// 494 are repeated in the item rows of drawPages, so a column has to be moved in both places.
void drawTableHeader(PageWriter& out, qreal& y) {
    QPainter& p = out.painter();
    p.fillRect(QRectF(kMargin, y, kContentWidth, 20), grey(0.94));
    const Styles& s = out.styles();
    drawText(p, QRectF(48, y + 4, 62, 14), QStringLiteral("Date"), s.header);
    drawText(p, QRectF(114, y + 4, 185, 14), QStringLiteral("Vendor & Notes"), s.header);
    drawText(p, QRectF(304, y + 4, 130, 14), QStringLiteral("Category / Account"), s.header);
    drawText(p, QRectF(438, y + 4, 52, 14), QStringLiteral("Receipt"), s.header);
    drawText(p, QRectF(494, y + 4, 70, 14), QStringLiteral("Amount"), s.headerRight);
    y += 22;
}

void drawPages(QPdfWriter& writer, QPainter& painter, const Job& job) {
    const ledra::ExpenseReportSummary& summary = job.summary;
    const ledra::ExpenseReport& report = summary.report;
    PageWriter out(writer, painter, report.title);
    const Styles& s = out.styles();

    drawText(painter, QRectF(kMargin, 42, kContentWidth, 28), report.title, s.title);
    drawText(painter, QRectF(kMargin, 70, kContentWidth, 16), metaLine(report, job.today), s.meta);
    // Everything below is placed from boxTop, so notes shift it all by 24: the table header starts
    // at 172 without notes and at 196 with them.
    qreal boxTop = 90;
    if (report.notes && !report.notes->isEmpty()) {
        drawText(painter, QRectF(kMargin, 90, kContentWidth, 28), *report.notes, s.meta);
        boxTop = 114;
    }

    const QRectF box(kMargin, boxTop, kContentWidth, 48);
    painter.fillRect(box, grey(0.96));
    painter.setPen(QPen(grey(0.82), 0.75));
    painter.drawRect(box);
    const std::pair<QString, QString> cells[] = {
        {QStringLiteral("Total Expenses"), usd(summary.totalExpenses)},
        {QStringLiteral("Reimbursed"), usd(summary.totalReimbursed)},
        {QStringLiteral("Outstanding"), usd(summary.outstandingAmount)},
        {QStringLiteral("Receipts"), QString::number(summary.receiptCount) + QStringLiteral(" / ") +
                                         QString::number(summary.itemCount())},
    };
    for (int i = 0; i < 4; ++i) {
        // The four cells start at 52, 184, 316 and 448; the last ends at 566, just inside the
        // box's right edge at 570.
        const qreal x = 52 + 132 * i;
        drawText(painter, QRectF(x, boxTop + 7, 118, 12), cells[i].first, s.smallWrapped);
        drawText(painter, QRectF(x, boxTop + 21, 118, 18), cells[i].second, s.section);
    }
    drawText(painter, QRectF(kMargin, boxTop + 62, kContentWidth, 18), QStringLiteral("Itemized Expenses"), s.section);
    qreal y = boxTop + 82;
    drawTableHeader(out, y);

    for (const ledra::ExpenseLineItem& item : itemsInPrintOrder(summary)) {
        // Without notes the first row starts at 194, so fifteen rows fit; the sixteenth would run
        // from 734 to 770, past the limit of 738. Later pages start their rows at 64 and hold
        // eighteen.
        if (y + kRowHeight > kContentLimit) {
            out.breakPage();
            y = kMargin;
            drawTableHeader(out, y);
        }
        drawText(painter, QRectF(48, y + 6, 62, 14), item.date.formattedShort(), s.cell);
        drawText(painter, QRectF(114, y + 6, 185, 14),
                 item.payeeName + (item.splitId ? QStringLiteral(" (Split)") : QString()), s.cell);
        if (item.memo && !item.memo->isEmpty()) drawText(painter, QRectF(114, y + 19, 185, 12), *item.memo, s.smallCell);
        drawText(painter, QRectF(304, y + 6, 130, 14), item.categoryLabel, s.cell);
        drawText(painter, QRectF(304, y + 19, 130, 12), item.accountName, s.smallCell);
        if (item.hasReceipt())
            drawText(painter, QRectF(438, y + 6, 52, 14), QStringLiteral("Attached"), s.cell);
        else
            drawText(painter, QRectF(438, y + 6, 52, 14), QStringLiteral("Missing"), s.smallCell);
        // Each amount is shown in its own account's currency; a job that brings no currencyOf gets
        // USD.
        const QString currency = job.currencyOf ? job.currencyOf(item.accountId) : QStringLiteral("USD");
        drawText(painter, QRectF(494, y + 6, 70, 14), item.amount.formatted(currency, false, false), s.amount);
        // y moves on first, so the rule lies along the bottom edge of the row just drawn.
        y += kRowHeight;
        out.rule(y);
    }

    if (!summary.reimbursements.empty()) {
        y += 20;
        // The heading takes 22 and the first row 26, so 60 of free space keeps the heading from
        // standing alone at the foot of a page.
        if (y + 60 > kContentLimit) {
            out.breakPage();
            y = kMargin;
        }
        drawText(painter, QRectF(kMargin, y, kContentWidth, 18), QStringLiteral("Matched Employer Reimbursements"),
                 s.section);
        y += 22;
        for (const ledra::ExpenseReimbursementLink& link : summary.reimbursements) {
            // Pages continued here repeat neither the heading nor the table header, so rows start
            // at the top margin and 26 of them fit.
            if (y + kLinkRowHeight > kContentLimit) {
                out.breakPage();
                y = kMargin;
            }
            drawText(painter, QRectF(48, y + 5, 64, 14), link.transaction.date.formattedShort(), s.cell);
            drawText(painter, QRectF(116, y + 5, 340, 14),
                     link.transaction.payeeName + QStringLiteral(" (") + link.accountName + QStringLiteral(")"), s.cell);
            const QString currency =
                job.currencyOf ? job.currencyOf(link.transaction.accountId) : QStringLiteral("USD");
            drawText(painter, QRectF(494, y + 5, 70, 14),
                     link.reimbursement.appliedAmount.formatted(currency, false, false), s.amount);
            y += kLinkRowHeight;
            out.rule(y);
        }
    }
    // breakPage() draws the footer of a page being left, so the last page needs its own call.
    out.drawFooter();
}

} // namespace

std::vector<ledra::ExpenseLineItem> itemsInPrintOrder(const ledra::ExpenseReportSummary& summary) {
    std::vector<ledra::ExpenseLineItem> items = summary.items;
    // Items of the same date keep the order the summary gave them, so the same summary prints the
    // same way each time. A plain sort would not promise that.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    return items;
}

QByteArray renderReportPages(const Job& job) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotInitialize);
    {
        // The inner block ends the painter and destroys the writer before bytes is returned, so
        // the PDF is finished by then. The painter is declared after the writer and so goes first,
        // also when an exception leaves the block.
        QPdfWriter writer(&buffer);
        // The fixed coordinates depend on this: at 72 dpi a width of 612 units is 8.5 inches,
        // while at 1200 dpi it would be about half an inch. The resolution and page layout are set
        // before the painter begins.
        writer.setResolution(72);
        // Zero page margins put the origin at the paper's corner; kMargin then supplies the
        // visible margin, which would otherwise be added to the page's own.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Point));
        writer.setTitle(job.summary.report.title);
        writer.setCreator(QStringLiteral("Quillfen"));
        QPainter painter;
        if (!painter.begin(&writer)) throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotInitialize);
        drawPages(writer, painter, job);
        painter.end();
    }
    return bytes;
}

} // namespace ExpenseReportPDFExporter

} // namespace quillfen
