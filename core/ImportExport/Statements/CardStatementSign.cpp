/*
 * Decides whether a card statement writes charges as positive and money towards the card as
 * negative, the reverse of the holder's view. Two kinds of evidence count: how a running balance
 * moves with the amounts, and, where that settles nothing, whether the wording of the lines fits
 * their signs. The balances come from a column the import mapping leaves unused, found by parsing
 * the same bytes again with that column as the amount. The search and the decision share one test
 * of movement, so a column it cannot place is never returned as a balance.
 */
#include "ImportExport/Statements/CardStatementSign.h"

#include "ImportExport/Statements/Csv/CSVParser.h"
#include "Persistence/LedraError.h"

#include <algorithm>
#include <optional>

namespace ledra::CardStatementSign {

namespace {

// Words that make a card line money towards the card, whole words in any letter case; "thank you"
// is said after a payment too.
constexpr QStringView kMoneyInWords[] = {
    u"payment",    u"payments",   u"pymt",           u"pmt",           u"autopay",       u"credit",   u"credits",
    u"refund",     u"refunds",    u"refunded",       u"return",        u"returns",       u"returned", u"reversal",
    u"gutschrift", u"erstattung", u"rückerstattung", u"remboursement", u"avoir",         u"abono",    u"devolución",
    u"reembolso",  u"rimborso",   u"storno",         u"estorno",       u"terugbetaling",
};

// Where a column is headed so, its figures are the credit left on the card, which moves against
// what the holder owes.
constexpr QStringView kAvailableCreditWords[] = {u"available", u"verfügbar", u"disponible", u"disponibel", u"limit"};

// Splits at every character that is no letter, digits included: "PMT123/Thank you" gives "pmt",
// "thank", "you". The words come out in lower case, as the word table needs for its exact
// comparison.
QStringList wordsOf(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter()) {
            word.append(c.toLower());
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Looks at payee, memo and category separately, so "thank" ending one field and "you" starting the
// next do not match.
bool saysMoneyIn(const ImportedTransaction& line) {
    for (const std::optional<QString>& text : {std::optional(line.payee), line.memo, line.categoryName}) {
        if (!text)
            continue;
        const QStringList words = wordsOf(*text);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (std::find(std::begin(kMoneyInWords), std::end(kMoneyInWords), words[i]) != std::end(kMoneyInWords))
                return true;
            if (words[i] == u"thank" && i + 1 < words.size() && words[i + 1] == u"you")
                return true;
        }
    }
    return false;
}

enum class BalanceMove { withAmounts, againstAmounts, neither };

// How the balance moves from one line to the next: by the line's amount, by its opposite, or
// neither, in most of the steps and never the other way.
BalanceMove moveOf(const std::vector<ImportedTransaction>& lines, const std::vector<MoneyAmount>& balances) {
    // Balances pair with lines by index; an empty or shorter list gives no answer.
    if (balances.size() != lines.size() || lines.size() < 2)
        return BalanceMove::neither;
    std::size_t with = 0;
    std::size_t against = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Widened first, as a difference or negation of 64-bit values could overflow.
        const __int128 step = __int128(balances[i].rawValue()) - balances[i - 1].rawValue();
        const __int128 later = lines[i].amount.rawValue();
        const __int128 earlier = lines[i - 1].amount.rawValue();
        // Oldest line first the later line moved the balance; newest first, the earlier one.
        const bool along = step == later || -step == earlier;
        const bool opposite = step == -later || step == earlier;
        // A step that fits both ways is no evidence: two lines of 30 with a step of 30 match the
        // later line directly and the earlier one in reverse.
        if (along != opposite)
            ++(along ? with : against);
    }
    const std::size_t steps = lines.size() - 1;
    // A strict majority is needed: of 4 steps, 3 must agree, and a single step the other way
    // spoils the result.
    if (with * 2 > steps && against == 0)
        return BalanceMove::withAmounts;
    if (against * 2 > steps && with == 0)
        return BalanceMove::againstAmounts;
    return BalanceMove::neither;
}

} // namespace

// False also stands for "not proven", so amounts count as the issuer's only on positive evidence.
bool isInIssuerSign(AccountType target, const std::vector<ImportedTransaction>& lines,
                    const std::vector<MoneyAmount>& runningBalances) {
    if (target != AccountType::creditCard)
        return false;
    if (const BalanceMove move = moveOf(lines, runningBalances); move != BalanceMove::neither) {
        const auto above = std::count_if(runningBalances.begin(), runningBalances.end(),
                                         [](MoneyAmount balance) { return balance.isPositive(); });
        const auto below = std::count_if(runningBalances.begin(), runningBalances.end(),
                                         [](MoneyAmount balance) { return balance.isNegative(); });
        // A charge of +30 taking the balance from 100 to 130 moves with the amounts above zero, so
        // the sign is the issuer's; a charge of -30 with the same balances moves against them, so
        // it is not. Below zero both answers flip. With as many balances above as below zero, the
        // wording decides.
        if (above != below)
            return (move == BalanceMove::withAmounts) == (above > below);
    }
    std::size_t moneyIn = 0;
    std::size_t charges = 0;
    for (const ImportedTransaction& line : lines) {
        if (line.amount.isZero())
            continue;
        // One contradicting line is enough to refuse: +20 for a "Refund", or -20 for a line
        // without such a word.
        if (line.amount.isNegative() != saysMoneyIn(line))
            return false;
        ++(line.amount.isNegative() ? moneyIn : charges);
    }
    // Both kinds must occur, as positive purchases alone do not show how the file writes a
    // payment.
    return moneyIn > 0 && charges > 0;
}

// Returns one balance per line in the order of `lines`, or nothing. `lines` must stem from the
// same bytes and mapping, or no column will match them.
std::vector<MoneyAmount> runningBalances(QByteArrayView bytes, const CSVImportTemplate& mapping,
                                         const std::vector<QStringList>& grid,
                                         const std::vector<ImportedTransaction>& lines,
                                         const QString& accountCurrency) {
    if (lines.size() < 2)
        return {};
    const std::optional<std::int64_t> mapped[] = {
        mapping.dateColumn,  mapping.payeeColumn,  mapping.memoColumn,   mapping.categoryColumn, mapping.amountColumn,
        mapping.debitColumn, mapping.creditColumn, mapping.numberColumn, mapping.signColumn,     mapping.feeColumn};
    const auto skipped = static_cast<std::size_t>(std::max<std::int64_t>(mapping.skipRows, 0));
    const QStringList header = mapping.hasHeaderRow && skipped < grid.size() ? grid[skipped] : QStringList();
    qsizetype width = 0;
    for (const QStringList& row : grid)
        width = std::max(width, row.size());

    for (qsizetype column = 0; column < width; ++column) {
        // Unset mappings hold no value and so equal no column.
        if (std::find(std::begin(mapped), std::end(mapped), std::optional<std::int64_t>(column)) != std::end(mapped))
            continue;
        const QString heading = column < header.size() ? header[column].toLower() : QString();
        // With a limit of 1000, a charge of +100 leaves 900: a positive figure moving against the
        // amounts, which would pass for the holder's sign.
        if (std::any_of(std::begin(kAvailableCreditWords), std::end(kAvailableCreditWords),
                        [&](QStringView word) { return heading.contains(word); }))
            continue;
        // Everything that could alter or replace the figure is switched off, so the column's cells
        // are read with their own sign.
        CSVImportTemplate probe = mapping;
        probe.amountColumn = column;
        probe.debitColumn = std::nullopt;
        probe.creditColumn = std::nullopt;
        probe.negateAmounts = false;
        probe.signColumn = -1;
        probe.feeColumn = -1;
        ParsedStatement read;
        try {
            read = CSVParser::parse(bytes, probe, accountCurrency);
        } catch (const LedraError&) {
            // A column whose cells are no figures on any line is no balance; the next may be.
            continue;
        }
        // Dates and payees must agree in number and order, which keeps each balance beside its own
        // line.
        const bool sameLines = std::equal(read.transactions.begin(), read.transactions.end(), lines.begin(),
                                          lines.end(), [](const ImportedTransaction& a, const ImportedTransaction& b) {
                                              return a.date == b.date && a.payee == b.payee;
                                          });
        if (!sameLines)
            continue;
        std::vector<MoneyAmount> balances;
        balances.reserve(lines.size());
        for (const ImportedTransaction& line : read.transactions)
            balances.push_back(line.amount);
        // The leftmost column that moves with or against the amounts wins; other numeric columns
        // are passed over.
        if (moveOf(lines, balances) != BalanceMove::neither)
            return balances;
    }
    return {};
}

} // namespace ledra::CardStatementSign
