/*
 * Links a statement to an account by comparing four-digit endings as text. For a file name, the
 * digit runs are collected first, then tried in order until one fits a single account, whose id is
 * looked up. No state is kept between calls.
 */
#include "ImportExport/Statements/StatementAccountMatch.h"

#include <algorithm>

namespace ledra::StatementAccountMatch {

std::optional<QString> lastFourDigits(QStringView accountNumber) {
    QString digits;
    // Walks backwards and prepends, so "12-345" gives "2345" in its written order.
    for (qsizetype i = accountNumber.size() - 1; i >= 0 && digits.size() < 4; --i)
        if (accountNumber[i] >= u'0' && accountNumber[i] <= u'9')
            digits.prepend(accountNumber[i]);
    if (digits.size() < 4)
        return std::nullopt;
    return digits;
}

std::optional<QString> accountIdEndingIn(const std::vector<Account>& accounts, QStringView lastFour) {
    for (const Account& account : accounts)
        if (account.accountNumberLast4 && *account.accountNumberLast4 == lastFour)
            return account.id;
    return std::nullopt;
}

std::vector<QString> digitRunsInFileName(QStringView fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at index 0 starts the name, not an extension, so ".1234" keeps its digits.
    const QStringView stem = dot > 0 ? fileName.first(dot) : fileName;
    std::vector<QString> runs;
    qsizetype start = -1;
    // Goes one step past the end so that a run closing the stem is still recorded.
    for (qsizetype i = 0; i <= stem.size(); ++i) {
        const bool digit = i < stem.size() && stem[i] >= u'0' && stem[i] <= u'9';
        if (digit && start < 0)
            start = i;
        if (!digit && start >= 0) {
            if (i - start >= 4)
                runs.push_back(stem.sliced(i - 4, 4).toString());
            start = -1;
        }
    }
    return runs;
}

std::optional<QString> accountIdForFileName(const std::vector<Account>& accounts, QStringView fileName,
                                            std::optional<QString>* matchedDigits) {
    const std::vector<QString> runs = digitRunsInFileName(fileName);
    if (matchedDigits)
        *matchedDigits = runs.empty() ? std::nullopt : std::optional<QString>(runs.front());
    for (const QString& run : runs) {
        const auto count = std::count_if(accounts.begin(), accounts.end(), [&](const Account& account) {
            return account.accountNumberLast4 && *account.accountNumberLast4 == run;
        });
        // Digits shared by two accounts are ambiguous, so the next run is tried.
        if (count == 1) {
            if (matchedDigits)
                *matchedDigits = run;
            return accountIdEndingIn(accounts, run);
        }
    }
    return std::nullopt;
}

} // namespace ledra::StatementAccountMatch
