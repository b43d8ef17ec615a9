/*
 * Pins down how an imported line is matched to a register transaction: which candidates qualify,
 * the exact confidence they get, and which one wins. The helpers build a line and candidates
 * around one fixed day, and most checks go through RegisterMatchScoring::findBestRegisterMatch.
 * The last test uses that plain pass as the reference for RegisterMatchCandidates, an index over
 * the same list, while a growing set of claimed ids takes candidates out of play.
 */
#include "Services/Import/RegisterMatchScoring.h"

#include "Models/Records/RecordSupport.h"
#include "Services/Import/RegisterMatchCandidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace ledra;

namespace {

constexpr LocalDate kLineDay(2024, 3, 10);

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// The payee text is fixed because the scorer gets the cleaned payee as a separate argument; a test
// that wants a payee match sets it there.
ImportedTransaction line(MoneyAmount amount, std::optional<QString> fitid = std::nullopt, LocalDate date = kLineDay) {
    ImportedTransaction l;
    l.date = date;
    l.payee = QStringLiteral("raw text the scorer never reads");
    l.amount = amount;
    l.fitid = std::move(fitid);
    return l;
}

// Each call draws a new record id, so two candidates with equal fields can still be told apart
// when one is claimed or when a tie is decided.
Transaction candidate(LocalDate date, const QString& payee, MoneyAmount amount,
                      TransactionStatus status = TransactionStatus::unreconciled,
                      std::optional<QString> fitid = std::nullopt) {
    Transaction t;
    t.id = newRecordId();
    t.accountId = QStringLiteral("ACCOUNT");
    t.date = date;
    t.payeeName = payee;
    t.amount = amount;
    t.status = status;
    t.fitid = std::move(fitid);
    return t;
}

// Scores one candidate on its own, with nothing claimed. nullopt means the candidate was ruled
// out, which is different from a low confidence.
std::optional<double> confidenceOf(const ImportedTransaction& l, const QString& cleanedPayee, const Transaction& c) {
    const std::vector<Transaction> candidates{c};
    const std::optional<RegisterMatch> match = RegisterMatchScoring::findBestRegisterMatch(l, cleanedPayee, candidates, {});
    return match ? std::optional<double>(match->confidence) : std::nullopt;
}

struct ScoreCase {
    const char* name;
    std::int64_t daysFromLine;
    bool payeeMatches;
    bool reconciled;
    double expected;
};

// The expected values follow from a base of about 0.85 on the same day, 0.75 at one or two days
// and 0.65 at three to five, plus 0.15 for a matching payee and less 0.15 when reconciled. Two
// days after with a payee match gives 0.75 + 0.15 = 0.9; five days before and reconciled gives
// 0.65 - 0.15 = 0.5.
TEST(RegisterMatchScoring, ScoresByDistancePayeeAndReconciliationToTheLastBit) {
    // Exact doubles: the same-day base is one step above the double nearest 0.85.
    ASSERT_EQ(0.8500000000000001, std::nextafter(0.85, 1.0));
    const std::vector<ScoreCase> cases = {
        {"same day", 0, false, false, 0.8500000000000001},
        {"same day, payee", 0, true, false, 1.0},
        {"same day, reconciled", 0, false, true, 0.7000000000000001},
        {"same day, payee, reconciled", 0, true, true, 0.85},
        {"a day before", -1, false, false, 0.75},
        {"two days after, payee", 2, true, false, 0.9},
        {"two days before, reconciled", -2, false, true, 0.6},
        {"a day after, payee, reconciled", 1, true, true, 0.75},
        {"three days before", -3, false, false, 0.65},
        {"five days after, payee", 5, true, false, 0.8},
        {"five days before, reconciled", -5, false, true, 0.5},
        {"four days after, payee, reconciled", 4, true, true, 0.65},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The matching payee differs from "Blue Bottle" in letter case, spacing and a trailing
        // number, so the bonus depends on normalised names, not on equal strings.
        const Transaction t =
            candidate(kLineDay.addingDays(c.daysFromLine),
                      c.payeeMatches ? QStringLiteral("  BLUE   bottle #42 ") : QStringLiteral("Somebody Else"),
                      dollars(-5), c.reconciled ? TransactionStatus::reconciled : TransactionStatus::cleared);
        // EXPECT_EQ compares doubles exactly. Reordering the additions in the scorer can change
        // the last bit and fail here: same day, payee and reconciled is 1.0 - 0.15 = 0.85, not the
        // slightly larger same-day base.
        EXPECT_EQ(confidenceOf(line(dollars(-5)), QStringLiteral("Blue Bottle"), t), c.expected);
    }
}

// Line and candidate agree in everything but the one property a check varies, so that property
// alone must rule the candidate out. Six days is just past the window, as five still score above.
// Amounts must be equal, sign included.
TEST(RegisterMatchScoring, CandidatesThatCannotBeTheLineMatchNothing) {
    const ImportedTransaction withId = line(dollars(-5), QStringLiteral("ABC"));
    const QString payee = QStringLiteral("Shop");
    EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay.addingDays(-6), payee, dollars(-5))), std::nullopt);
    EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay.addingDays(6), payee, dollars(-5))), std::nullopt);
    EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay, payee, MoneyAmount::fromRaw(-50'001))), std::nullopt);
    EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay, payee, dollars(5))), std::nullopt);
    EXPECT_EQ(confidenceOf(withId, payee,
                           candidate(kLineDay, payee, dollars(-5), TransactionStatus::cleared, QStringLiteral("ABD"))),
              std::nullopt);
    EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay, payee, dollars(-5), TransactionStatus::voided)),
              std::nullopt);
    // The same identifier (compared trimmed), a blank one or none at all still qualify.
    for (const std::optional<QString>& fitid :
         {std::optional<QString>(QStringLiteral(" ABC ")), std::optional<QString>(QStringLiteral(" ")),
          std::optional<QString>()}) {
        EXPECT_EQ(confidenceOf(withId, payee, candidate(kLineDay, payee, dollars(-5), TransactionStatus::cleared, fitid)),
                  1.0);
    }
    // An identifier on one side only is no conflict; it takes two different non-blank ones to
    // reject a candidate, as with "ABC" and "ABD" above.
    EXPECT_EQ(confidenceOf(line(dollars(-5)), payee,
                           candidate(kLineDay, payee, dollars(-5), TransactionStatus::cleared, QStringLiteral("XYZ"))),
              1.0);
}

// The distances are 1 day over a month end, 5 days over a year end, and 6 days from 27 February to
// 5 March in 2023, which has no 29 February. The last falls outside the window, so nothing
// matches.
TEST(RegisterMatchScoring, DaysAreCalendarDaysAcrossMonthsAndYears) {
    EXPECT_EQ(confidenceOf(line(dollars(-5), std::nullopt, LocalDate(2024, 1, 31)), QString(),
                           candidate(LocalDate(2024, 2, 1), QStringLiteral("x"), dollars(-5))),
              0.75);
    EXPECT_EQ(confidenceOf(line(dollars(-5), std::nullopt, LocalDate(2023, 12, 29)), QString(),
                           candidate(LocalDate(2024, 1, 3), QStringLiteral("x"), dollars(-5))),
              0.65);
    EXPECT_EQ(confidenceOf(line(dollars(-5), std::nullopt, LocalDate(2023, 2, 27)), QString(),
                           candidate(LocalDate(2023, 3, 5), QStringLiteral("x"), dollars(-5))),
              std::nullopt);
}

TEST(RegisterMatchScoring, ABlankPayeeOnEitherSideEarnsNoBonus) {
    EXPECT_EQ(confidenceOf(line(dollars(-5)), QStringLiteral("  "), candidate(kLineDay, QStringLiteral("Shop"), dollars(-5))),
              0.8500000000000001);
    EXPECT_EQ(confidenceOf(line(dollars(-5)), QStringLiteral("Shop"), candidate(kLineDay, QStringLiteral(" "), dollars(-5))),
              0.8500000000000001);
}

TEST(RegisterMatchScoring, TheBestUnclaimedCandidateWinsAndTiesGoToTheFirst) {
    const ImportedTransaction l = line(dollars(-5));
    const QString payee = QStringLiteral("Shop");
    const Transaction reconciledWithPayee = candidate(kLineDay, payee, dollars(-5), TransactionStatus::reconciled);
    const Transaction plainSameDay = candidate(kLineDay, QStringLiteral("Other"), dollars(-5));
    const Transaction perfect = candidate(kLineDay, payee, dollars(-5));
    const Transaction tieA = candidate(kLineDay.addingDays(1), QStringLiteral("Other"), dollars(-5));
    const Transaction tieB = candidate(kLineDay.addingDays(-1), QStringLiteral("Other"), dollars(-5));

    // Gives the winner's id instead of its confidence, since candidates with equal scores can be
    // told apart only by id.
    const auto best = [&](std::vector<Transaction> list, QSet<QString> claimed = {}) -> std::optional<QString> {
        const std::optional<RegisterMatch> m = RegisterMatchScoring::findBestRegisterMatch(l, payee, list, claimed);
        return m ? std::optional<QString>(m->transaction.id) : std::nullopt;
    };
    // 0.85 loses to 0.8500000000000001 even when listed first.
    EXPECT_EQ(best({reconciledWithPayee, plainSameDay}), plainSameDay.id);
    // Both ties lie one day from the line and score 0.75, so swapping the list order must swap the
    // winner.
    EXPECT_EQ(best({tieA, tieB}), tieA.id);
    EXPECT_EQ(best({tieB, tieA}), tieB.id);
    // Claiming the candidate that would score 1.0 lets the 0.75 one win; a claim removes a
    // candidate rather than lowering its score.
    EXPECT_EQ(best({perfect, tieA}, {perfect.id}), tieA.id);
    EXPECT_EQ(best({perfect}, {perfect.id}), std::nullopt);
    EXPECT_EQ(best({}), std::nullopt);
}

// The index must give what the plain pass over the list gives, ties and claims included.
TEST(RegisterMatchCandidates, FindsWhatThePlainPassFinds) {
    // A fixed seed repeats the run, though the standard leaves the distributions' algorithm to the
    // library, so another standard library may draw other data.
    std::mt19937 random(20240310);
    std::uniform_int_distribution<int> day(0, 40);
    std::uniform_int_distribution<int> amount(1, 6);
    std::uniform_int_distribution<int> pick(0, 9);
    const std::vector<QString> payees = {QStringLiteral("Shop"), QStringLiteral("SHOP 12"), QStringLiteral("Cafe"),
                                         QString()};
    const std::vector<std::optional<QString>> fitids = {std::nullopt, QStringLiteral("A"), QStringLiteral("B ")};
    const LocalDate start(2024, 1, 20);

    std::vector<Transaction> list;
    // 400 candidates share 41 days and 6 amounts, 246 combinations, so several must fall on the
    // same day and amount and ties are frequent. One draw sets payee, status and identifier
    // together: 9 gives "SHOP 12", cleared and no identifier.
    for (int i = 0; i < 400; ++i) {
        const int p = pick(random);
        list.push_back(candidate(start.addingDays(day(random)), payees[static_cast<std::size_t>(p % 4)],
                                 dollars(-amount(random)),
                                 p == 0 ? TransactionStatus::reconciled : TransactionStatus::cleared,
                                 fitids[static_cast<std::size_t>(p % 3)]));
    }
    const RegisterMatchCandidates index(list);
    ASSERT_EQ(index.size(), list.size());

    QSet<QString> claimed;
    int matched = 0;
    for (int i = 0; i < 300; ++i) {
        const int p = pick(random);
        const ImportedTransaction l = line(dollars(-amount(random)), fitids[static_cast<std::size_t>(p % 3)],
                                           start.addingDays(day(random)));
        const QString& payee = payees[static_cast<std::size_t>(p % 4)];
        const std::optional<RegisterMatch> expected = RegisterMatchScoring::findBestRegisterMatch(l, payee, list, claimed);
        // Compared before the claim is recorded, so both searches see the same claimed set. The
        // first difference ends the test.
        ASSERT_EQ(index.findBest(l, payee, claimed), expected) << "line " << i;
        if (expected) {
            claimed.insert(expected->transaction.id);
            ++matched;
        }
    }
    // Guards against agreement that means nothing because both searches kept finding no match.
    EXPECT_GT(matched, 100);
}

} // namespace
