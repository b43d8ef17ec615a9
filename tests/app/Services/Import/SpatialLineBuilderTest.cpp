#include "Services/Import/SpatialLineBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using quillfen::PositionedFragment;
using quillfen::SpatialLineBuilder;

namespace {

PositionedFragment piece(const char* text, double minX, double maxX, double midY) {
    return {QString::fromUtf8(text), minX, maxX, midY};
}

struct LinesCase {
    const char* name;
    std::vector<PositionedFragment> pieces;
    SpatialLineBuilder::Tolerances tolerances;
    std::vector<QString> expected;
};

TEST(SpatialLineBuilderTest, RebuildsLines) {
    const auto pdf = SpatialLineBuilder::kPdfTextTolerances;
    const auto ocr = SpatialLineBuilder::kRecognisedTextTolerances;
    const std::vector<LinesCase> cases = {
        {"SameRowLeftmostFirst", {piece("Amount", 300, 340, 700), piece("Date", 50, 80, 703)}, pdf, {"Date\tAmount"}},
        // B is 4 below A and joins A's row; C is only 4 below B but 8 below A, the row's first
        // piece, so it starts a row of its own instead of letting the row drift down the page.
        {"RowsDoNotDrift",
         {piece("C", 300, 310, 700), piece("A", 10, 20, 708), piece("B", 200, 210, 704)},
         pdf,
         {"A\tB", "C"}},
        {"Separators",
         {piece("a", 0, 10, 500), piece("tab", 30, 40, 500), piece("space", 50, 60, 500), piece("over", 55, 70, 500),
          piece("edge", 84, 90, 500)},
         pdf,
         {"a\ttab space over\tedge"}},
        {"TopRowFirst", {piece("low", 0, 10, 100), piece("high", 0, 10, 600), piece("middle", 0, 10, 300)}, pdf,
         {"high", "middle", "low"}},
        {"RecognisedFractions",
         {piece("TOTAL", 0.1, 0.2, 0.5), piece("6.48", 0.5, 0.6, 0.505), piece("Thanks", 0.1, 0.3, 0.48),
          piece("again", 0.32, 0.4, 0.48)},
         ocr,
         {"TOTAL\t6.48", "Thanks again"}},
        {"NoPieces", {}, pdf, {}},
        {"NotFiniteLeftOut",
         {piece("kept", 0, 10, 100), piece("lost", std::numeric_limits<double>::quiet_NaN(), 10, 100),
          piece("gone", 0, 10, std::numeric_limits<double>::infinity())},
         pdf,
         {"kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpatialLineBuilder::lines(c.pieces, c.tolerances), c.expected);
    }
}

// A comparison with a tolerance inside std::sort is not a strict weak ordering: on a column of
// pieces each a little below the last, std::sort may order them differently by input order or
// even read past the end. Sorting by height alone and grouping afterwards gives one answer for any
// input order, and every piece exactly once.
TEST(SpatialLineBuilderTest, ChainedPiecesGiveOneOrderForAnyInputOrder) {
    std::vector<PositionedFragment> pieces;
    for (int i = 0; i < 300; ++i)
        pieces.push_back({QString::number(i), double((i * 37) % 500), double((i * 37) % 500 + 8), 1000.0 - 3.0 * i});

    const auto expected = SpatialLineBuilder::rows(pieces, 4.5);
    std::size_t total = 0;
    for (const auto& row : expected) {
        total += row.size();
        const double top = std::max_element(row.begin(), row.end(), [](const auto& a, const auto& b) {
                               return a.midY < b.midY;
                           })->midY;
        for (const auto& p : row)
            EXPECT_LE(top - p.midY, 4.5);
        EXPECT_TRUE(
            std::is_sorted(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.minX < b.minX; }));
    }
    EXPECT_EQ(total, pieces.size());
    // 3 apart: a row holds its first piece and the next one (3 below), the third is 6 below.
    EXPECT_EQ(expected.size(), 150u);

    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(pieces.begin(), pieces.end(), random);
        EXPECT_EQ(SpatialLineBuilder::rows(pieces, 4.5), expected);
    }
}

} // namespace
