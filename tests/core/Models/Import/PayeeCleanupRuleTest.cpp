/*
 * Checks the rules that turn raw bank payees into clean names: how a rule matches, how it is
 * stored and which patterns it refuses. Matching runs through a table of cases, and each case is
 * put both to the rule itself and to a matcher prepared from it, so the two paths cannot drift
 * apart. Validation reports a regular expression that does not compile, while matching treats the
 * same pattern as no match. The last test covers patterns that compile but would backtrack for too
 * long, which are cut off by a step limit during matching.
 */
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Import/PayeeCleanupMatcher.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// Expected word for word from the mapping check when a stored row cannot be read.
constexpr const char* kUnreadable = "A stored payee clean-up rule could not be read.";

constexpr const char* kCreateTable = R"(
CREATE TABLE payee_cleanup_rules (
    id TEXT NOT NULL PRIMARY KEY,
    match_pattern TEXT NOT NULL,
    match_mode TEXT NOT NULL DEFAULT 'contains',
    replacement_payee TEXT NOT NULL,
    default_category_id TEXT,
    is_enabled BOOLEAN NOT NULL DEFAULT 1,
    sort_order INTEGER NOT NULL DEFAULT 0))";

// Varies what decides a match and fixes the rest. The replacement payee and the sort order of 10
// play no part in matching but must survive the storage round trips.
PayeeCleanupRule rule(PayeeRuleMatchMode mode, const QString& pattern, bool enabled = true) {
    return PayeeCleanupRule{QStringLiteral("2B3C4D5E-6F70-4812-9A3B-4C5D6E7F8091"),
                            pattern,
                            mode,
                            QStringLiteral("Amazon"),
                            std::nullopt,
                            enabled,
                            10};
}

// The name is also used as the suffix of the generated test, so it must be unique and made of
// letters and digits, as GoogleTest requires.
struct MatchCase {
    const char* name;
    PayeeRuleMatchMode mode;
    const char* pattern;
    bool enabled;
    const char* payee;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MatchCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class PayeeRuleMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PayeeRuleMatches, AsTheModeSays) {
    const MatchCase& c = GetParam();
    // Patterns and payees are read as UTF-8, because some cases contain accented letters and a
    // no-break space.
    const PayeeCleanupRule r = rule(c.mode, QString::fromUtf8(c.pattern), c.enabled);
    const QString payee = QString::fromUtf8(c.payee);
    EXPECT_EQ(r.matches(payee), c.expected);
    // The prepared matcher the import uses must answer exactly as the rule does.
    EXPECT_EQ(PayeeCleanupMatcher(r).matches(payee), c.expected);
}

using M = PayeeRuleMatchMode;

// The payee is trimmed before matching but the pattern is not: a single space finds the gap inside
// "  Trader Joe  " and nothing in "  Starbucks  ". Case is ignored in all four modes, also beyond
// ASCII. An empty pattern matches nothing in any mode, even an empty payee under exact, so a
// half-filled rule cannot rename everything. A broken regex fails quietly, and the same "(" is
// plain text under contains.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayeeRuleMatches,
    ::testing::Values(
        MatchCase{"DisabledMatchesNothing", M::contains, "AMZN", false, "AMZN", false},
        MatchCase{"DisabledRegexMatchesNothing", M::regex, ".*", false, "AMZN", false},
        MatchCase{"ContainsIgnoresCaseAndOuterSpace", M::contains, "AMZN", true, "  amzn mktp us*2k4  ",
                  true},
        MatchCase{"ContainsMisses", M::contains, "AMZN", true, "Amazon Prime", false},
        MatchCase{"ContainsNonAsciiCase", M::contains, "café", true, "CAFÉ DU MONDE", true},
        MatchCase{"StartsWithAnyCase", M::startsWith, "Trader", true, "  TRADER JOE'S #552", true},
        MatchCase{"StartsWithNotFurtherIn", M::startsWith, "Joe", true, "TRADER JOE'S #552", false},
        MatchCase{"ExactWithSpacesAround", M::exact, "starbucks", true, "  STARBUCKS\t", true},
        MatchCase{"ExactNotWithStoreNumber", M::exact, "starbucks", true, "STARBUCKS 1234", false},
        MatchCase{"RegexCaretMatchesCapitals", M::regex, "^amzn", true, "AMZN MKTP US", true},
        MatchCase{"RegexCaretAnchorsToTrimmedPayee", M::regex, "^amzn", true, "   AMZN MKTP US", true},
        MatchCase{"RegexUnanchoredSearchesAnywhere", M::regex, "mktp\\s+us", true, "AMZN MKTP   US*2K4",
                  true},
        MatchCase{"RegexCaretMisses", M::regex, "^mktp", true, "AMZN MKTP US", false},
        MatchCase{"RegexWhiteSpaceIsUnicode", M::regex, "^amzn\\s+mktp$", true, "AMZN\u00A0MKTP", true},
        MatchCase{"RegexLettersAreUnicode", M::regex, "^caf\\w\\b", true, "CAFÉ 24", true},
        MatchCase{"InvalidRegexMatchesNothing", M::regex, "(", true, "(", false},
        MatchCase{"ParenthesisIsPlainTextWhenContains", M::contains, "(", true, "ACME (US)", true},
        MatchCase{"EmptyContainsMatchesNothing", M::contains, "", true, "anything", false},
        MatchCase{"EmptyStartsWithMatchesNothing", M::startsWith, "", true, "anything", false},
        MatchCase{"EmptyExactMatchesNothing", M::exact, "", true, "", false},
        MatchCase{"EmptyRegexMatchesNothing", M::regex, "", true, "anything", false},
        MatchCase{"SpacePatternMatchesInnerSpace", M::contains, " ", true, "  Trader Joe  ", true},
        MatchCase{"SpacePatternSkipsOneWordPayee", M::contains, " ", true, "  Starbucks  ", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(PayeeCleanupRule, RowAndJsonMapping) {
    // Differs from the minimal rule in mode, pattern, category and enabled flag, so a column that
    // is lost or swapped changes the result.
    PayeeCleanupRule full = rule(PayeeRuleMatchMode::regex, QStringLiteral("^wholefds\\s"));
    full.defaultCategoryId = QStringLiteral("C0000000-0000-4000-8000-000000000001");
    full.isEnabled = false;
    const PayeeCleanupRule minimal = rule(PayeeRuleMatchMode::contains, QStringLiteral("AMZN MKTP"));
    // Leaves out default_category_id, the one column that the table lets be NULL.
    const std::set<std::string> required{"id",         "match_pattern", "match_mode", "replacement_payee",
                                         "is_enabled", "sort_order"};
    recordchecks::expectRowMapping(full, minimal, required, kUnreadable);
    recordchecks::expectJsonMapping(full, minimal, required);
    EXPECT_EQ(recordchecks::storedAndReadBack(full, kCreateTable), full);
    EXPECT_EQ(recordchecks::storedAndReadBack(minimal, kCreateTable), minimal);
}

TEST(PayeeCleanupRule, MatchModesAreStoredByCaseName) {
    const std::vector<std::tuple<PayeeRuleMatchMode, std::string, std::string>> expected{
        {M::contains, "contains", "Contains"},
        {M::startsWith, "startsWith", "Starts With"},
        {M::exact, "exact", "Exact Match"},
        {M::regex, "regex", "Regex"}};
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(allPayeeRuleMatchModes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [mode, stored, label] = expected[i];
        EXPECT_EQ(allPayeeRuleMatchModes()[i], mode);
        EXPECT_EQ(caseName(mode).toStdString(), stored);
        EXPECT_EQ(displayName(mode).toStdString(), label);
    }
    // Stored modes are matched exactly: a capital letter, a lost capital and a longer spelling are
    // refused. Throwing matters here, because a fallback such as contains would silently change
    // which payees the rule renames.
    for (const char* stored : {"Contains", "startswith", "regexp"}) {
        SCOPED_TRACE(stored);
        SqlRow row = rule(M::contains, QStringLiteral("x")).toRow();
        row.set(QStringLiteral("match_mode"), QString::fromLatin1(stored));
        EXPECT_THROW((void)PayeeCleanupRule::fromRow(row), DatabaseError);
    }
}

TEST(PayeeCleanupRule, SavingRefusesARegexThatDoesNotCompile) {
    // The pattern has eleven characters, and the missing parenthesis is noticed at its end, hence
    // position 11.
    const auto error = rule(M::regex, QStringLiteral("^AMZN (MKTP")).validationError();
    ASSERT_TRUE(error);
    // The position counts in the user's own pattern, not in what the matcher adds to it.
    EXPECT_EQ(error->toStdString(),
              "The pattern is not a valid regular expression: missing closing parenthesis at position 11.");

    // Brackets are ordinary text outside regex mode, so they need no syntax check there. An empty
    // regex is accepted although it matches nothing. The nested quantifiers of the last pattern
    // pass as well, because validation asks whether a pattern compiles and not how long it may
    // run.
    for (const PayeeCleanupRule& acceptable :
         {rule(M::regex, QStringLiteral("^amzn\\s+mktp")), rule(M::contains, QStringLiteral("(")),
          rule(M::exact, QStringLiteral("[")), rule(M::regex, QString()),
          rule(M::regex, QStringLiteral("^(\\w+\\s?)*$"))}) {
        SCOPED_TRACE(acceptable.matchPattern.toStdString());
        EXPECT_EQ(acceptable.validationError(), std::nullopt);
    }
}

TEST(PayeeCleanupRule, RunawayMatchGivesUpAsNoMatch) {
    // Nested quantifiers backtrack exponentially on a payee that almost fits. The step limit ends
    // the search; it counts as no match rather than stalling the import.
    const PayeeCleanupMatcher nested(rule(M::regex, QStringLiteral("^(\\w+\\s?)*$")));
    // The closing "!" is neither a word character nor white space, so the anchored pattern cannot
    // succeed, and the 4000 letters before it can be divided among the groups in a vast number of
    // ways.
    EXPECT_FALSE(nested.matches(QString(4000, u'a') + u'!'));

    // Proof that the limit, not luck, ended it: this pattern does match at the end, but only after
    // some 2^18 steps of hopeless backtracking on the first branch.
    const PayeeCleanupMatcher costly(rule(M::regex, QStringLiteral("^(a+)+b|z")));
    // With four letters the first branch fails after a few steps, and the search moves on to find
    // the z at index 5.
    EXPECT_TRUE(costly.matches(u"aaaa z"));
    // Same pattern, same ending, but 18 letters use up the limit at the first position, so the z
    // is never reached and the answer turns to false.
    EXPECT_FALSE(costly.matches(QString(18, u'a') + QStringLiteral(" z")));
}
