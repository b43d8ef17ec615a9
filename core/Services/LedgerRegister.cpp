#include "Services/LedgerService.h"

#include "Models/LocaleFormat.h"
#include "Persistence/LedraError.h"
#include "Services/AccountService.h"
#include "Services/CategoryService.h"
#include "Services/LedgerRows.h"

#include <algorithm>

namespace ledra {

namespace {

const QString kUncategorized = QStringLiteral("Uncategorized");

// The category column of the register. Labels repeat on most lines, so each distinct one is made
// once per build and shared by every line that shows it.
class RegisterLabels {
public:
    RegisterLabels(const QHash<QString, QString>& accountNames, const QHash<QString, QString>& categoryLabels)
        : m_accountNames(accountNames), m_categoryLabels(categoryLabels) {}

    [[nodiscard]] QString categoryLabel(const Transaction& line, std::size_t splitCount) {
        if (line.kind == TransactionKind::transfer)
            return transferLabel(line);
        if (line.isSplit)
            return splitLabel(splitCount);
        if (line.categoryId)
            return m_categoryLabels.value(*line.categoryId, kUncategorized);
        return kUncategorized;
    }

private:
    // "Transfer → Savings" on money going out, "Transfer ← Checking" on money coming in.
    QString transferLabel(const Transaction& line) {
        const bool outgoing = line.amount.isNegative();
        const QString key = line.transferAccountId.value_or(QString());
        auto it = m_transferLabels.find(key);
        if (it == m_transferLabels.end()) {
            QString name = QStringLiteral("External Account");
            if (line.transferAccountId)
                name = m_accountNames.value(*line.transferAccountId, QStringLiteral("Deleted Account"));
            it = m_transferLabels.insert(key, {QStringLiteral("Transfer \u2192 ") + name,
                                               QStringLiteral("Transfer \u2190 ") + name});
        }
        return outgoing ? it->first : it->second;
    }

    // No singular form: "Split (1 items)" is the label for one line too.
    QString splitLabel(std::size_t count) {
        while (m_splitLabels.size() <= count)
            m_splitLabels.push_back(QStringLiteral("Split (%1 items)").arg(m_splitLabels.size()));
        return m_splitLabels[count];
    }

    const QHash<QString, QString>& m_accountNames;
    const QHash<QString, QString>& m_categoryLabels;
    QHash<QString, std::pair<QString, QString>> m_transferLabels;
    std::vector<QString> m_splitLabels;
};

// Decides which register lines the filter keeps. The search looks at the line's texts, its amount
// as currency text and as edit text, and its split lines' memos and category labels.
class RegisterMatcher {
public:
    RegisterMatcher(const RegisterFilter& filter, const QString& currencyCode,
                    const QHash<QString, QString>& categoryLabels)
        : m_filter(filter), m_needle(filter.searchText.trimmed().toLower()), m_currencyCode(currencyCode),
          m_categoryLabels(categoryLabels) {
        if (m_needle.isEmpty())
            return;
        m_localeName = LocaleFormat::userLocaleName();
        // Currency text of one account differs from amount to amount only in its digits; the other
        // characters (symbol, signs, separators) all show in these two. A search holding any other
        // character can match no line's currency text, which spares formatting every line with ICU.
        const MoneyAmount sample = MoneyAmount::fromRaw(12'345'678'901'200);
        const QString characters = (currencyText(sample) + currencyText(sample.negated())).toLower();
        m_currencyTextCanMatch = std::all_of(m_needle.cbegin(), m_needle.cend(), [&](QChar c) {
            return c.isDigit() || characters.contains(c);
        });
    }

    [[nodiscard]] bool keeps(const RegisterEntry& entry) {
        const Transaction& line = entry.transaction;
        if (m_filter.status && *m_filter.status != line.status)
            return false;
        if (m_filter.kind && *m_filter.kind != line.kind)
            return false;
        if (m_filter.startDate && line.date < *m_filter.startDate)
            return false;
        if (m_filter.endDate && line.date > *m_filter.endDate)
            return false;
        return m_needle.isEmpty() || matchesSearch(entry);
    }

private:
    [[nodiscard]] bool found(const QString& text) const { return text.toLower().contains(m_needle); }
    [[nodiscard]] bool found(const std::optional<QString>& text) const { return text && found(*text); }

    [[nodiscard]] QString currencyText(MoneyAmount amount) const {
        return amount.formatted(m_currencyCode, false, false, m_localeName);
    }

    [[nodiscard]] bool matchesSearch(const RegisterEntry& entry) {
        const Transaction& line = entry.transaction;
        if (found(line.payeeName) || found(entry.categoryLabel) || found(line.memo) || found(line.number))
            return true;
        if (found(line.amount.plainEditString()))
            return true;
        for (const TransactionSplit& split : entry.splits) {
            if (found(split.memo))
                return true;
            if (split.categoryId) {
                const auto label = m_categoryLabels.constFind(*split.categoryId);
                if (label != m_categoryLabels.cend() && found(*label))
                    return true;
            }
        }
        return m_currencyTextCanMatch && currencyTextMatches(line.amount);
    }

    // Shown rounded to cents, so amounts that round alike share one formatting.
    bool currencyTextMatches(MoneyAmount amount) {
        const std::int64_t cents = amount.centsRounded();
        auto it = m_currencyMatches.constFind(cents);
        if (it == m_currencyMatches.cend())
            it = m_currencyMatches.insert(cents, found(currencyText(amount)));
        return *it;
    }

    const RegisterFilter& m_filter;
    const QString m_needle;
    const QString& m_currencyCode;
    const QHash<QString, QString>& m_categoryLabels;
    QString m_localeName;
    bool m_currencyTextCanMatch = false;
    QHash<std::int64_t, bool> m_currencyMatches;
};

} // namespace

std::vector<RegisterEntry> LedgerService::fetchRegister(const QString& accountId, const RegisterFilter& filter) {
    return m_writer.read([&](Connection& connection) { return buildRegisterEntries(accountId, filter, connection); });
}

ObservationToken LedgerService::observeRegister(const QString& accountId, const RegisterFilter& filter,
                                                QObject* context,
                                                std::function<void(const std::vector<RegisterEntry>&)> onValue,
                                                std::function<void(const QString&)> onError) {
    return m_writer.observe<std::vector<RegisterEntry>>(
        [accountId, filter](Connection& connection) { return buildRegisterEntries(accountId, filter, connection); },
        context, std::move(onValue), std::move(onError));
}

std::vector<RegisterEntry> LedgerService::buildRegisterEntries(const QString& accountId, const RegisterFilter& filter,
                                                               Connection& connection) {
    // Closed accounts too: their names still label the transfers that reach them.
    const std::vector<Account> accounts = AccountService::fetchAccounts(connection, true);
    QHash<QString, QString> accountNames;
    accountNames.reserve(static_cast<qsizetype>(accounts.size()));
    const Account* account = nullptr;
    for (const Account& candidate : accounts) {
        accountNames.insert(candidate.id, candidate.name);
        if (candidate.id == accountId)
            account = &candidate;
    }
    if (!account)
        throw LedraError::accountNotFound(accountId);

    std::vector<RegisterEntry> entries = LedgerRows::accountEntries(connection, accountId);
    if (entries.empty())
        return entries;
    const QHash<QString, QString> categoryLabels = CategoryService::categoryLabelMap(connection);
    const QHash<QString, QString> classificationNames = LedgerRows::classificationNames(connection);

    RegisterLabels labels(accountNames, categoryLabels);
    RegisterMatcher matcher(filter, account->currencyCode, categoryLabels);
    // The balance runs over every line before the filter hides any, so a filtered view still shows the
    // account's true balance after each line it keeps. Checked: a crafted vault whose amounts add up
    // beyond the money range fails with a sentence instead of showing a wrapped balance.
    MoneyAmount balance = account->openingBalance;
    std::size_t kept = 0;
    for (RegisterEntry& entry : entries) {
        const Transaction& line = entry.transaction;
        balance += line.effectiveAmount();
        entry.runningBalance = balance;
        entry.categoryLabel = labels.categoryLabel(line, entry.splits.size());
        if (line.classificationId) {
            const auto name = classificationNames.constFind(*line.classificationId);
            if (name != classificationNames.cend())
                entry.classificationLabel = *name;
        }
        if (line.transferAccountId) {
            const auto name = accountNames.constFind(*line.transferAccountId);
            if (name != accountNames.cend())
                entry.transferAccountName = *name;
        }
        if (!matcher.keeps(entry))
            continue;
        if (&entry != &entries[kept])
            entries[kept] = std::move(entry);
        ++kept;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    if (filter.sortDescending)
        std::reverse(entries.begin(), entries.end());
    return entries;
}

} // namespace ledra
