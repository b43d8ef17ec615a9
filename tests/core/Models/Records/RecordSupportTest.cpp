#include "Models/Records/RecordSupport.h"

#include <gtest/gtest.h>

using ledra::formatTimestamp;
using ledra::parseTimestamp;

TEST(RecordSupport, TimestampsReadAsUtcInTheirStoredForms) {
    const QDateTime expected(QDate(2024, 3, 10), QTime(2, 30, 5, 123), Qt::UTC);
    struct Case {
        const char* text;
        std::optional<QDateTime> value;
    };
    const Case cases[] = {
        // 02:30 on 10 March 2024 does not exist in US local time; the stored text is UTC, so it reads.
        {"2024-03-10 02:30:05.123", expected},
        {"2024-03-10T02:30:05.123", expected},
        {" 2024-03-10 02:30:05.123 ", expected},
        {"2024-03-10 02:30:05", QDateTime(QDate(2024, 3, 10), QTime(2, 30, 5), Qt::UTC)},
        {"2024-02-30 02:30:05.123", std::nullopt},
        {"2024-03-10 24:00:00.000", std::nullopt},
        {"2024-03-10 02:30:05.12", std::nullopt},
        {"2024-3-10 02:30:05.123", std::nullopt},
        {"2024-03-10 02:30:0x.123", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseTimestamp(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(parseTimestamp(formatTimestamp(expected)), expected);
}
