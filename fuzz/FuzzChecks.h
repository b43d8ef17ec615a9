#pragma once

#include "Models/Import/ParsedStatement.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// What every reader promises about what it returns, checked on each fuzz input; a broken promise
// aborts, so libFuzzer keeps the input that broke it.
namespace ledra::fuzz {

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

inline void checkStatement(const ParsedStatement& statement) {
    for (const ImportedTransaction& t : statement.transactions) {
        require(!t.payee.isEmpty());
        if (t.transferAccountName)
            require(t.kind == TransactionKind::transfer && !t.categoryName);
        else
            require(t.kind == (t.amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal));
        require(t.date.month >= 1 && t.date.month <= 12 && t.date.day >= 1 && t.date.day <= 31);
    }
}

// The statement's lines as the register would hold them, so the writers can be fed what the
// readers accept.
inline std::vector<RegisterEntry> registerOf(const ParsedStatement& statement) {
    std::vector<RegisterEntry> entries;
    int index = 0;
    for (const ImportedTransaction& t : statement.transactions) {
        RegisterEntry e;
        e.transaction.id = QStringLiteral("ID-%1").arg(++index);
        e.transaction.date = t.date;
        e.transaction.number = t.number;
        e.transaction.payeeName = t.payee;
        e.transaction.memo = t.memo;
        e.transaction.amount = t.amount;
        e.transaction.kind = t.kind;
        e.transaction.status = t.isCleared ? TransactionStatus::cleared : TransactionStatus::unreconciled;
        e.transaction.fitid = t.fitid;
        e.transaction.isSplit = !t.splits.empty();
        for (const ImportedSplit& s : t.splits) {
            TransactionSplit split;
            split.categoryId = s.categoryName;
            split.memo = s.memo;
            split.amount = s.amount;
            e.splits.push_back(split);
        }
        e.categoryLabel = t.categoryName.value_or(QStringLiteral("Uncategorized"));
        e.transferAccountName = t.transferAccountName;
        entries.push_back(e);
    }
    return entries;
}

// One register line whose texts are the input itself (payee, memo, number and category label
// each a quarter of it) and whose amount is its first eight bytes, so the writers meet text and
// amounts no reader would hand them.
inline RegisterEntry entryFromBytes(QByteArrayView bytes) {
    std::int64_t raw = 0;
    std::memcpy(&raw, bytes.data(), std::size_t(std::min<qsizetype>(bytes.size(), 8)));
    const QString text = QString::fromUtf8(bytes);
    // Quarters end between characters, never inside a surrogate pair.
    const auto boundary = [&](qsizetype at) { return at < text.size() && text[at].isLowSurrogate() ? at + 1 : at; };
    const qsizetype first = boundary(text.size() / 4);
    const qsizetype second = std::max(first, boundary(text.size() / 2));
    const qsizetype third = std::max(second, boundary(3 * text.size() / 4));
    RegisterEntry e;
    e.transaction.id = QStringLiteral("ID");
    e.transaction.date = LocalDate(2024, 1, 15);
    e.transaction.amount = MoneyAmount::fromRaw(raw);
    e.transaction.kind = TransactionKind::withdrawal;
    e.transaction.payeeName = text.first(first);
    e.transaction.memo = text.sliced(first, second - first);
    e.transaction.number = text.sliced(second, third - second);
    e.categoryLabel = text.sliced(third);
    e.transaction.fitid = text;
    e.runningBalance = MoneyAmount::fromRaw(raw);
    return e;
}

// Count and total of the amounts, which a written file must give back whatever its text held.
struct Totals {
    std::size_t count = 0;
    __int128 sum = 0;
    bool operator==(const Totals&) const = default;
};

inline Totals totals(const ParsedStatement& statement) {
    Totals t;
    for (const ImportedTransaction& line : statement.transactions) {
        ++t.count;
        t.sum += line.amount.rawValue();
    }
    return t;
}

} // namespace ledra::fuzz
