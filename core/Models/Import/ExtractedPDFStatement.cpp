/*
 * Turns the rows and balances read from a statement into a net sum, a balance check and the
 * ParsedStatement for staging. Money goes through overflow-checked helpers that hand back no
 * value, and an absent operand makes the result absent, so one failure carries through to the end.
 * Balances change sign for a credit card on the way out, while row amounts are used as they are,
 * being signed from the account's side already. The conversion gives each included row an
 * identifier built from its content and its place among equal rows.
 */
#include "Models/Import/ExtractedPDFStatement.h"

#include "Models/Records/RecordPrinter.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>

namespace ledra {

namespace {

// Checked on the raw counts, so that amounts read from a hostile document end as "no value"
// rather than as an exception deep inside a screen's redraw.
std::optional<MoneyAmount> added(std::optional<MoneyAmount> a, std::optional<MoneyAmount> b) {
    std::int64_t sum = 0;
    if (!a || !b || __builtin_add_overflow(a->rawValue(), b->rawValue(), &sum))
        return std::nullopt;
    return MoneyAmount::fromRaw(sum);
}

std::optional<MoneyAmount> subtracted(std::optional<MoneyAmount> a, std::optional<MoneyAmount> b) {
    std::int64_t difference = 0;
    if (!a || !b || __builtin_sub_overflow(a->rawValue(), b->rawValue(), &difference))
        return std::nullopt;
    return MoneyAmount::fromRaw(difference);
}

// Only the lowest 64-bit count has no negative counterpart and gives no value. A card balance
// printed as 125.50 is held as 1255000 and comes back as -1255000.
std::optional<MoneyAmount> negatedIfCard(MoneyAmount printed, bool isCreditCard) {
    if (!isCreditCard)
        return printed;
    std::int64_t negated = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, printed.rawValue(), &negated))
        return std::nullopt;
    return MoneyAmount::fromRaw(negated);
}

// The identifier must never change between versions, or rows staged before would come back as
// new: every step here is fixed, including the "%04d-%02d-%02d" date and the raw count in
// ten-thousandths.
QString contentKey(const ExtractedStatementRow& row) {
    // The Unicode option lets \s match spaces outside ASCII too, such as the no-break space, so
    // they give the same key as plain ones.
    static const QRegularExpression whiteSpaceRun(QStringLiteral("\\s+"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    QString payee = row.payee.toLower();
    payee.replace(whiteSpaceRun, QStringLiteral(" "));
    // Three 64-bit numbers of at most 20 characters each, two dashes and the terminator need 63
    // bytes, so even an absurd date is not cut off.
    char date[64];
    std::snprintf(date, sizeof date, "%04lld-%02lld-%02lld", static_cast<long long>(row.date.year),
                  static_cast<long long>(row.date.month), static_cast<long long>(row.date.day));
    // Trimming comes last, when a run at either end is already one space: "  ACME   Store "
    // becomes " acme store " and then "acme store".
    return QString::fromLatin1(date) + u'|' + QString::number(row.amount.rawValue()) + u'|' + payee.trimmed();
}

QString rowIdentifier(const QString& key, int occurrence) {
    const QByteArray hashed = (key + u'#' + QString::number(occurrence)).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(hashed, QCryptographicHash::Sha256);
    // Ten of the digest's 32 bytes are kept. Changing that number, the prefix or the hash changes
    // the identifier of rows already staged.
    return QStringLiteral("pdf_") + QString::fromLatin1(digest.first(10).toHex());
}

} // namespace

std::optional<MoneyAmount> ExtractedPDFStatement::includedNetActivity() const {
    std::optional<MoneyAmount> net = MoneyAmount::zero();
    // Once the running sum overflows it stays absent, even if later rows would have brought it
    // back into range.
    for (const ExtractedStatementRow& row : rows)
        if (row.isIncluded)
            net = added(net, row.amount);
    return net;
}

std::optional<StatementBalanceCheck>
ExtractedPDFStatement::balanceCheck(bool isCreditCard, std::optional<MoneyAmount> overrideOpening,
                                    std::optional<MoneyAmount> overrideEnding) const {
    // An override replaces the balance before the card negation below, so it must carry the
    // printed sign, just like the balance it stands in for.
    const std::optional<MoneyAmount> opening = overrideOpening ? overrideOpening : openingBalance;
    const std::optional<MoneyAmount> ending = overrideEnding ? overrideEnding : endingBalance;
    if (!opening || !ending)
        return std::nullopt;

    StatementBalanceCheck check;
    // For a card that printed 200.00 owed, with a 50.00 charge and a 100.00 payment, this is
    // -200.00 - 50.00 + 100.00 = -150.00. A printed ending balance of 150.00 becomes -150.00 as
    // well, so the discrepancy is zero. An overflow leaves the field absent but still returns a
    // check.
    check.expected = added(negatedIfCard(*opening, isCreditCard), includedNetActivity());
    check.actual = negatedIfCard(*ending, isCreditCard);
    check.discrepancy = subtracted(check.expected, check.actual);
    return check;
}

ParsedStatement ExtractedPDFStatement::toParsedStatement(bool isCreditCard) const {
    ParsedStatement statement;
    statement.format = StatementFormat::pdf;
    statement.accountIdentifier = accountLast4;
    statement.currencyCode = QStringLiteral("USD");
    statement.statementAsOfDate = periodEnd;
    statement.warnings = warnings;
    if (endingBalance) {
        statement.statementBalance = negatedIfCard(*endingBalance, isCreditCard);
        if (!statement.statementBalance)
            statement.warnings.push_back(QStringLiteral("The ending balance is too large to use and was left out."));
    }

    // Counts included rows only, from 1 for each key. Two equal coffees on one day get 1 and 2; if
    // the first is left out, the second gets 1, so the identifier depends on which rows are
    // included.
    QHash<QString, int> occurrences;
    for (const ExtractedStatementRow& row : rows) {
        if (!row.isIncluded)
            continue;
        const QString key = contentKey(row);
        const int occurrence = ++occurrences[key];
        statement.transactions.push_back(
            ImportedTransaction::make(row.date, std::nullopt, row.payee, row.memo, row.amount,
                                      row.amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal,
                                      rowIdentifier(key, occurrence), std::nullopt, std::nullopt, true, {}));
    }
    return statement;
}

void PrintTo(const ExtractedPDFStatement& s, std::ostream* out) {
    RecordPrinter(out, "ExtractedPDFStatement")
        .field("detectedInstitution", s.detectedInstitution)
        .field("accountLast4", s.accountLast4)
        .custom("detectedStyle", [&](std::ostream* o) { PrintTo(s.detectedStyle, o); })
        .field("periodStart", s.periodStart)
        .field("periodEnd", s.periodEnd)
        .field("openingBalance", s.openingBalance)
        .field("endingBalance", s.endingBalance)
        .field("interestAmount", s.interestAmount)
        .field("feesAmount", s.feesAmount)
        .list("rows", s.rows)
        .list("warnings", s.warnings);
}

} // namespace ledra
