#pragma once

#include "Models/Import/StatementDocumentPage.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing {

// "1,250.00" or "-4.50" as an amount; a typo in a test fails loudly instead of reading as zero.
inline MoneyAmount money(const char* text) {
    const std::optional<MoneyAmount> amount = MoneyAmount::parsing(QString::fromUtf8(text));
    EXPECT_TRUE(amount.has_value()) << text;
    return amount.value_or(MoneyAmount());
}

// Pages numbered from 0, one list of lines each, the lines as a document extractor hands them.
inline std::vector<StatementDocumentPage> pages(std::initializer_list<std::initializer_list<const char*>> texts) {
    std::vector<StatementDocumentPage> result;
    for (const auto& lines : texts) {
        StatementDocumentPage page;
        page.pageIndex = static_cast<std::int64_t>(result.size());
        for (const char* line : lines)
            page.lines.push_back(QString::fromUtf8(line));
        result.push_back(std::move(page));
    }
    return result;
}

// Text of several lines joined by line feeds.
inline QString lines(std::initializer_list<const char*> texts) {
    QStringList joined;
    for (const char* line : texts)
        joined.push_back(QString::fromUtf8(line));
    return joined.join(u'\n');
}

} // namespace ledra::testing
