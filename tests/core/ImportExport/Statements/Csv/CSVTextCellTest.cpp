/*
 * Checks that CSVTextCell::guarded puts one apostrophe before text whose first character is =, +,
 * -, @, a tab or a carriage return, and leaves other text, such as empty or space-led text,
 * unchanged.
 */
#include "ImportExport/Statements/Csv/CSVTextCell.h"

#include <gtest/gtest.h>

using namespace ledra;

TEST(CSVTextCell, TextThatASpreadsheetWouldRunGetsAnApostropheAndOtherTextStaysAsItIs) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"=1+1", "'=1+1"},
        {"-5", "'-5"},
        {"+44 20 7946 0000", "'+44 20 7946 0000"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tTab", "'\tTab"},
        {"\rReturn", "'\rReturn"},
        {"Net = gross - tax", "Net = gross - tax"},
        {"'quoted already", "'quoted already"},
        {" =padded", " =padded"},
        {"", ""},
    };
    for (const auto& [cell, expected] : cases)
        EXPECT_EQ(CSVTextCell::guarded(cell), expected) << cell.toStdString();
}
