#pragma once

#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Values/LocalDate.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <exception>
#include <vector>

namespace quillfen {

// A failure of the packet's PDF export, with its code and its sentence (error domain
// "TaxPrepPacketPDFExporter").
class TaxPrepPacketPDFError : public std::exception {
public:
    enum class Code { couldNotCreate = 1, couldNotWrite = 2 };

    // With a sentence for the cause (a full disk, naming the file), that sentence is the message.
    explicit TaxPrepPacketPDFError(Code code, QString sentence = {});
    [[nodiscard]] Code code() const { return m_code; }
    // The cause's sentence, else "Could not create PDF file at destination." / "Could not write PDF
    // file at destination."
    [[nodiscard]] QString message() const;
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Code m_code;
    QString m_sentence;
    QByteArray m_utf8;
};

// The annual tax preparation packet as a printable PDF for the household's tax preparer: US Letter
// pages at 72 dots per inch with a title block, up to four numbered sections of label and amount
// rows, and a footer line on every page. The page is laid out first, in the PDF's own coordinates
// (origin at the lower left, y growing upwards), and then painted with y turned over.
namespace TaxPrepPacketPDFExporter {

inline constexpr double kPageWidth = 612;
inline constexpr double kPageHeight = 792;

enum class TextStyle { title, prepared, heading, label, amount, footer };

struct PlacedText {
    // Lower-left corner, width and height (always 22) in PDF coordinates; the line sits at the
    // top of its box and is cut with an ellipsis when it does not fit the width.
    QRectF box;
    QString text;
    TextStyle style = TextStyle::label;
    bool bold = false;
    bool operator==(const PlacedText&) const = default;
};

struct Rule {
    double y = 0;
    double alpha = 0;
    bool operator==(const Rule&) const = default;
};

struct Page {
    std::vector<PlacedText> texts;
    std::vector<Rule> rules;
};

// Where every text and rule of the packet goes, page by page, as of `today`.
[[nodiscard]] std::vector<Page> layout(const ledra::TaxPrepPacketSummary& packet, const ledra::LocalDate& today);

// Writes the packet to `path`, replacing a file there only once the whole document is written.
// Throws TaxPrepPacketPDFError: couldNotCreate when the destination cannot be opened,
// couldNotWrite when the finished document cannot be put in place.
void generatePDF(const ledra::TaxPrepPacketSummary& packet, const QString& path, const ledra::LocalDate& today);

} // namespace TaxPrepPacketPDFExporter

} // namespace quillfen
