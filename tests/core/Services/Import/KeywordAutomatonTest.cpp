#include "Services/Import/KeywordAutomaton.h"

#include "Services/Import/BuiltInMerchantRules.h"

#include <gtest/gtest.h>

#include <random>

using namespace ledra;

namespace {

using Keywords = std::vector<KeywordAutomaton::Keyword>;

// The plain definition the automaton must agree with: the first listed keyword of the lane that
// occurs in the text.
std::optional<std::size_t> firstByScan(const Keywords& keywords, QStringView text, int lane) {
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if ((keywords[i].lanes & (1u << lane)) && text.contains(keywords[i].text))
            return i;
    return std::nullopt;
}

// The same where a keyword counts only after a character that is no letter, or at the start.
std::optional<std::size_t> firstAtWordStartByScan(const Keywords& keywords, QStringView text, int lane) {
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (!(keywords[i].lanes & (1u << lane)))
            continue;
        for (qsizetype at = text.indexOf(keywords[i].text); at >= 0; at = text.indexOf(keywords[i].text, at + 1))
            if (at == 0 || !text[at - 1].isLetter())
                return i;
    }
    return std::nullopt;
}

Keywords inLaneZero(std::initializer_list<const char16_t*> texts) {
    Keywords keywords;
    for (const char16_t* text : texts)
        keywords.push_back({QString::fromUtf16(text), 1});
    return keywords;
}

TEST(KeywordAutomaton, FindsTheEarliestListedKeywordWhereverItOccurs) {
    struct Case {
        const char* name;
        const char16_t* text;
        std::optional<std::size_t> expected;
    };
    // "hers" is listed before "she" and "he", so it wins even though they end earlier in the text;
    // "e" only counts when nothing earlier in the list occurs.
    const Keywords keywords = inLaneZero({u"hers", u"she", u"he", u"café", u"e"});
    const Case cases[] = {
        {"later keyword ending first loses", u"ushers", 0},
        {"keyword inside another's failure path", u"ushe", 1},
        {"suffix found through the failure link", u"the", 2},
        {"single letter last in the list", u"xex", 4},
        {"non-ASCII keyword", u"le café noir", 3},
        {"an accented letter is another character", u"h\u00e9rs", std::nullopt},
        {"an unlisted character breaks a keyword", u"h\u00fcers", 4},
        {"nothing", u"xyz", std::nullopt},
        {"empty text", u"", std::nullopt},
    };
    const KeywordAutomaton automaton(keywords);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(automaton.firstMatch(QString::fromUtf16(c.text), 0), c.expected);
    }
}

TEST(KeywordAutomaton, AtWordStartsAKeywordAfterALetterDoesNotCount) {
    using Where = KeywordAutomaton::Where;
    struct Case {
        const char* name;
        const char16_t* text;
        std::optional<std::size_t> expected;
    };
    // "rei " is listed first, so it wins wherever it starts a word; "ei" and "k" only where it does not.
    const KeywordAutomaton automaton(inLaneZero({u"rei ", u"ei", u"k", u"m\u00fcller"}));
    const Case cases[] = {
        {"at the start", u"rei #1234", 0},
        {"after a space", u"pos rei 12", 0},
        {"after an asterisk", u"sq*rei 12", 0},
        {"after a digit", u"4417rei 12", 0},
        {"inside a word, a later keyword that starts one wins", u"b\u00e4ckerei m\u00fcller", 3},
        {"inside a word after an accented letter", u"\u00e4rei x", std::nullopt},
        {"nothing starts a word", u"bakerei x", std::nullopt},
        {"a keyword found once inside a word and once at its start", u"xei ei", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(automaton.firstMatch(QString::fromUtf16(c.text), 0, Where::atWordStart), c.expected);
    }
    EXPECT_EQ(automaton.firstMatch(QStringLiteral("bakerei x"), 0), 0u) << "anywhere, as before";
}

TEST(KeywordAutomaton, SearchesOneLaneAtATime) {
    const KeywordAutomaton automaton(
        {{QStringLiteral("irs treas"), 0b011}, {QStringLiteral("irs treas"), 0b101}, {QStringLiteral("tax"), 0b100}});
    const QString text = QStringLiteral("irs treas 310 tax ref");
    EXPECT_EQ(automaton.firstMatch(text, 0), 0u);
    EXPECT_EQ(automaton.firstMatch(text, 1), 0u);
    EXPECT_EQ(automaton.firstMatch(text, 2), 1u);
    EXPECT_EQ(automaton.firstMatch(QStringLiteral("sales tax"), 2), 2u);
    EXPECT_EQ(automaton.firstMatch(text, 3), std::nullopt);
    EXPECT_EQ(automaton.firstMatch(text, -1), std::nullopt);
    EXPECT_EQ(automaton.firstMatch(text, KeywordAutomaton::kLaneCount), std::nullopt);
}

TEST(KeywordAutomaton, EmptyKeywordOccursEverywhereAndNoKeywordsFindNothing) {
    const KeywordAutomaton withEmpty(inLaneZero({u"abc", u""}));
    EXPECT_EQ(withEmpty.firstMatch(QString(), 0), 1u);
    EXPECT_EQ(withEmpty.firstMatch(QStringLiteral("xabcx"), 0), 0u);
    EXPECT_EQ(KeywordAutomaton(Keywords{}).firstMatch(QStringLiteral("abc"), 0), std::nullopt);
    EXPECT_EQ(KeywordAutomaton().firstMatch(QStringLiteral("abc"), 0), std::nullopt);
}

// The merchant table's own keywords, in three lanes, against texts stitched from pieces of them
// and stray characters: wherever the automaton and the plain scan could part (overlapping
// keywords, shared prefixes, repeated keywords, keywords inside others) the texts go.
TEST(KeywordAutomaton, AgreesWithAPlainScanOnTheMerchantKeywords) {
    Keywords keywords;
    std::uint8_t lanes = 1;
    for (const BuiltInRule& rule : builtInRules()) {
        lanes = lanes == 0b111 ? 1 : lanes + 1;
        for (const QString& keyword : rule.keywords)
            keywords.push_back({keyword, lanes});
    }
    const KeywordAutomaton automaton(keywords);

    std::mt19937 random(7);
    const QString stray = QStringLiteral(" *#-./&'0123456789abcdefghijklmnopqrstuvwxyz\u00e9\u00a0");
    std::uniform_int_distribution<std::size_t> pickKeyword(0, keywords.size() - 1);
    std::uniform_int_distribution<qsizetype> pickStray(0, stray.size() - 1);
    std::uniform_int_distribution<int> pieces(1, 6);
    std::uniform_int_distribution<int> kind(0, 3);
    int matched = 0;
    for (int round = 0; round < 5000; ++round) {
        QString text;
        for (int p = pieces(random); p > 0; --p) {
            const QString& keyword = keywords[pickKeyword(random)].text;
            switch (kind(random)) {
            case 0:
                text += keyword;
                break;
            case 1:
                text += keyword.left(keyword.size() / 2 + 1);
                break;
            case 2:
                text += keyword.mid(keyword.size() / 2);
                break;
            default:
                text += stray[pickStray(random)];
                break;
            }
        }
        for (int lane = 0; lane < 4; ++lane) {
            const std::optional<std::size_t> expected = firstByScan(keywords, text, lane);
            ASSERT_EQ(automaton.firstMatch(text, lane), expected) << text.toStdString() << " lane " << lane;
            matched += expected.has_value();
            ASSERT_EQ(automaton.firstMatch(text, lane, KeywordAutomaton::Where::atWordStart),
                      firstAtWordStartByScan(keywords, text, lane))
                << text.toStdString() << " lane " << lane << " at word starts";
        }
    }
    EXPECT_GT(matched, 5000); // the texts really exercise matches, not just misses
}

} // namespace
