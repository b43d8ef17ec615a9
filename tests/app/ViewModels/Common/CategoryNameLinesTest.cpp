#include "ViewModels/Common/CategoryNameLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace quillfen::namelines;

// Every character a reader sees is 10 px wide, whatever its script; a space too.
double tenEach(const QString& text) {
    int characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate() && text[i].category() != QChar::Mark_NonSpacing)
            ++characters;
    return 10.0 * characters;
}

// A name broken for a room of 45 px: four characters a line.
TEST(CategoryNameLinesTest, ANameBreaksAtItsSpacesAndAWordTooWideBetweenItsCharacters) {
    struct Case {
        const char* what;
        QString name;
        LongWord longWord;
        std::optional<QStringList> lines;
    };
    const std::vector<Case> cases{
        {"fits on one line", QStringLiteral("Cafe"), LongWord::refuse, QStringList{QStringLiteral("Cafe")}},
        {"breaks at its spaces", QStringLiteral("Al Bo Cy Di"), LongWord::refuse,
         QStringList{QStringLiteral("Al"), QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Di")}},
        {"a word too wide refuses", QStringLiteral("Al Oakridge"), LongWord::refuse, std::nullopt},
        // Written without spaces: its first character starts the first line, none is lost.
        {"Chinese without spaces", QStringLiteral("北京朝阳区星巴克咖啡"), LongWord::breakAnywhere,
         QStringList{QStringLiteral("北京朝阳"), QStringLiteral("区星巴克"), QStringLiteral("咖啡")}},
        {"a long Latin word among short ones", QStringLiteral("Al Oakridge Inc"), LongWord::breakAnywhere,
         QStringList{QStringLiteral("Al"), QStringLiteral("Oakr"), QStringLiteral("idge"), QStringLiteral("Inc")}},
        // A letter with its accent, and a character beyond the first plane, are never split.
        {"characters of two code units", QStringLiteral("Cafe\u0301s\U00020BB7\U00020BB7"),
         LongWord::breakAnywhere,
         QStringList{QStringLiteral("Cafe\u0301"), QStringLiteral("s\U00020BB7\U00020BB7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrappedName(c.name, tenEach, 45, c.longWord), c.lines);
    }
}

} // namespace
