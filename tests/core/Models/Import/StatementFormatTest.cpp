/*
 * Checks how the format of a statement file is guessed from its path and, if need be, its text. A
 * known extension settles the matter without looking at the content; otherwise the text is
 * searched for OFX and QIF markers, and CSV is what remains. With neither a known extension nor
 * any text there is no answer. A separate test pins the words under which formats are stored and
 * the labels shown for them.
 */
#include "Models/Import/StatementFormat.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// In contents, an empty optional means that no text is available, which is different from a text
// of length zero: the first gives no format for an unknown extension, the second gives CSV.
struct DetectCase {
    const char* name;
    const char* path;
    std::optional<QString> contents;
    std::optional<StatementFormat> expected;
};

// Makes a failing case show its name instead of the bytes of the struct.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectStatementFormat : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectStatementFormat, Guesses) {
    const DetectCase& c = GetParam();
    EXPECT_EQ(detectStatementFormat(QString::fromUtf8(c.path), c.contents), c.expected);
}

// Begins with blank lines and an indent, and carries both the OFX header and the root tag. It also
// serves as the misleading content behind a .csv name, to show that the extension wins.
const QString kOfxText = QStringLiteral("\n\n  OFXHEADER:100\nDATA:OFXSGML\n<OFX><BANKMSGSRSV1>");

// Extensions are compared without regard to case, but the markers in the text are case-sensitive:
// "<ofx>" and "!type:" end up as CSV. The OFX tag may stand anywhere, while a QIF marker must come
// first after blank lines, so "Date" in front of it gives CSV. A dot in a folder name is no
// extension, as "/tmp/v1.ofx/statement" shows. Pictures count as pdf, the format labelled "PDF /
// OCR".
INSTANTIATE_TEST_SUITE_P(
    Files, DetectStatementFormat,
    ::testing::Values(
        DetectCase{"UpperOfx", "/home/me/Downloads/BANK.OFX", std::nullopt, StatementFormat::ofx},
        DetectCase{"Qfx", "card.qfx", std::nullopt, StatementFormat::qfx},
        DetectCase{"Qif", "old.qif", std::nullopt, StatementFormat::qif},
        DetectCase{"Tsv", "export.TSV", std::nullopt, StatementFormat::csv},
        DetectCase{"Txt", "export.txt", std::nullopt, StatementFormat::csv},
        DetectCase{"HeicPhoto", "IMG_0042.HEIC", std::nullopt, StatementFormat::pdf},
        DetectCase{"JpegPhoto", "scan.jpeg", std::nullopt, StatementFormat::pdf},
        DetectCase{"Tiff", "scan.tiff", std::nullopt, StatementFormat::pdf},
        // ".tif" and ".heif" name the same picture formats as ".tiff" and ".heic": pictures, whatever
        // their bytes look like as text.
        DetectCase{"TifIsAnImageExtension", "scan.TIF", std::nullopt, StatementFormat::pdf},
        DetectCase{"HeifIsAnImageExtension", "IMG_0042.heif", QStringLiteral("ftypheic"), StatementFormat::pdf},
        DetectCase{"ExtensionBeatsText", "statement.csv", kOfxText, StatementFormat::csv},
        DetectCase{"UnknownWithoutText", "statement.dat", std::nullopt, std::nullopt},
        DetectCase{"NoExtensionWithoutText", "statement", std::nullopt, std::nullopt},
        DetectCase{"DotInFolderIsNoExtension", "/tmp/v1.ofx/statement", std::nullopt, std::nullopt},
        DetectCase{"OfxHeaderAfterBlankLines", "statement.dat", kOfxText, StatementFormat::ofx},
        DetectCase{"OfxRootTagAnywhere", "statement.dat", QStringLiteral("junk\n<OFX>"),
                   StatementFormat::ofx},
        DetectCase{"LowerCaseOfxTagIsCsv", "statement.dat", QStringLiteral("<ofx><bankmsgsrsv1>"),
                   StatementFormat::csv},
        DetectCase{"QifTypeAfterBlankLines", "statement.dat", QStringLiteral("\r\n\n!Type:Bank\nD03/07/2024"),
                   StatementFormat::qif},
        DetectCase{"QifAccount", "statement.dat", QStringLiteral("!Account\nNChecking"),
                   StatementFormat::qif},
        DetectCase{"LowerCaseQifMarkerIsCsv", "statement.dat", QStringLiteral("!type:Bank"),
                   StatementFormat::csv},
        DetectCase{"QifMarkerNotAtStartIsCsv", "statement.dat", QStringLiteral("Date\n!Type:Bank"),
                   StatementFormat::csv},
        DetectCase{"EmptyTextIsCsv", "statement.dat", QString(), StatementFormat::csv},
        DetectCase{"TifIsNotSniffedAsText", "scan.tif", QStringLiteral("OFXHEADER:100"),
                   StatementFormat::pdf}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(StatementFormat, StoredTextsAndLabels) {
    const std::vector<std::pair<std::string, std::string>> expected{
        {"ofx", "OFX"}, {"qfx", "QFX"}, {"qif", "QIF"}, {"csv", "CSV"}, {"pdf", "PDF / OCR"}};
    // Ends the test early on a different count, because the loop would otherwise read past the
    // shorter list.
    ASSERT_EQ(allStatementFormats().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StatementFormat format = allStatementFormats()[i];
        EXPECT_EQ(caseName(format).toStdString(), expected[i].first);
        EXPECT_EQ(displayName(format).toStdString(), expected[i].second);
        // The stored word, not the label, is what parses back to the format.
        EXPECT_EQ(parseStatementFormat(caseName(format)), format);
    }
    // "OFX" is the label of this format and not its stored word, so it is refused; the next line
    // shows that a trailing space is not trimmed either.
    EXPECT_EQ(parseStatementFormat(u"OFX"), std::nullopt);
    EXPECT_EQ(parseStatementFormat(u"pdf "), std::nullopt);
}
