/*
 * Writes a register as an OFX statement by appending lines to one list in document order: sign-on
 * block, account block, transactions, ledger balance, closing tags. One flag, set from the account
 * type, picks the card or bank wrapper at both ends. Dates go through one fixed-width formatter,
 * and text taken from the account or its transactions goes through one escaping function. The
 * ledger balance is the caller's figure and is not added up from the listed transactions.
 */
#include "ImportExport/Exports/OFXExporter.h"

#include "ImportExport/Statements/StatementText.h"

#include <algorithm>
#include <cstdio>

namespace ledra::OFXExporter {

namespace {

// Gives eight digits with no separators for a four-digit year: 5 March 2024 becomes 20240305.
QString ofxDate(const LocalDate& date) {
    // Three 64-bit numbers need at most 20 characters each with their sign, so even absurd dates
    // fit with the terminator.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04lld%02lld%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
    return QString::fromLatin1(buffer);
}

// XML text on one line. Line breaks and other control characters become spaces: XML 1.0 forbids
// most of them, and OFX readers (ours included) end a value at its line end.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    // The loop runs by index because a carriage return has to look at the character after it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&':
            out.append(QStringLiteral("&amp;"));
            break;
        case u'<':
            out.append(QStringLiteral("&lt;"));
            break;
        case u'>':
            out.append(QStringLiteral("&gt;"));
            break;
        case u'"':
            out.append(QStringLiteral("&quot;"));
            break;
        case u'\'':
            out.append(QStringLiteral("&apos;"));
            break;
        default:
            // A CR LF pair is one line break, so its LF is skipped and the CR then becomes the
            // only space: "a", CR, LF, "b" gives "a b".
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            // A tab is kept because it is the one control character below 0x20 that XML 1.0 allows
            // and that does not break the line.
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F || StatementText::isLineBreak(c))
                out.append(u' ');
            else
                out.append(c);
        }
    }
    return out;
}

// A withdrawal with a cheque number is a cheque; one without a number is a plain debit.
QString transactionType(const Transaction& t) {
    // Deposits and transfers are settled by kind alone, so a deposit that carries a number is
    // still CREDIT. Only withdrawals go on to the number test.
    switch (t.kind) {
    case TransactionKind::deposit:
        return QStringLiteral("CREDIT");
    case TransactionKind::transfer:
        return QStringLiteral("XFER");
    case TransactionKind::withdrawal:
        break;
    }
    const QString number = t.number.value_or(QString()).trimmed();
    // The emptiness test is needed because all_of is true for an empty range. "1042" gives CHECK,
    // while "1042A" and a blank number give DEBIT. Comparing with '0' to '9' also keeps out digits
    // of other scripts.
    const bool isCheque =
        !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return isCheque ? QStringLiteral("CHECK") : QStringLiteral("DEBIT");
}

// Shared by the sign-on block and the statement wrapper, so both report the same success status.
constexpr const char* kStatusLine = "      <STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>";

} // namespace

QString exportRegister(const Account& account, const std::vector<RegisterEntry>& entries, MoneyAmount currentBalance,
                       LocalDate today) {
    std::vector<const RegisterEntry*> sorted;
    sorted.reserve(entries.size());
    for (const RegisterEntry& entry : entries)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const RegisterEntry* a, const RegisterEntry* b) {
        return a->transaction.date < b->transaction.date;
    });

    const QString todayText = ofxDate(today);
    // The range comes from the ends of the sorted list, so this must follow the sort. With no
    // entries both dates are today, which also avoids calling front() and back() on an empty
    // vector.
    const QString start = sorted.empty() ? todayText : ofxDate(sorted.front()->transaction.date);
    const QString end = sorted.empty() ? todayText : ofxDate(sorted.back()->transaction.date);
    // An account without stored last digits is identified by its own id, so ACCTID gets a value
    // either way.
    const QString accountNumber = escaped(account.accountNumberLast4.value_or(account.id));
    const QString currency = escaped(account.currencyCode);
    // The same flag opens and closes the wrapper. A new card-like type has to be added here only,
    // and the tags stay balanced.
    const bool isCard = account.type == AccountType::creditCard || account.type == AccountType::lineOfCredit;

    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                       "NEWFILEUID=\"NONE\"?>"),
        QStringLiteral("<OFX>"),
        QStringLiteral("  <SIGNONMSGSRSV1>"),
        QStringLiteral("    <SONRS>"),
        QLatin1String(kStatusLine),
        QStringLiteral("      <DTSERVER>") + todayText + QStringLiteral("</DTSERVER>"),
        QStringLiteral("      <LANGUAGE>ENG</LANGUAGE>"),
        QStringLiteral("    </SONRS>"),
        QStringLiteral("  </SIGNONMSGSRSV1>"),
    };
    // Below, + binds tighter than <<, so each tag, value and closing tag are joined first and
    // appended as a single line.
    if (isCard) {
        lines << QStringLiteral("  <CREDITCARDMSGSRSV1>") << QStringLiteral("    <CCSTMTTRNRS>")
              << QStringLiteral("      <TRNUID>1</TRNUID>") << QLatin1String(kStatusLine)
              << QStringLiteral("      <CCSTMTRS>")
              << QStringLiteral("        <CURDEF>") + currency + QStringLiteral("</CURDEF>")
              << QStringLiteral("        <CCACCTFROM><ACCTID>") + accountNumber +
                     QStringLiteral("</ACCTID></CCACCTFROM>");
    } else {
        // Only a savings account is labelled SAVINGS. The other types that reach this branch, such
        // as cash or loan accounts, are written as CHECKING.
        lines << QStringLiteral("  <BANKMSGSRSV1>") << QStringLiteral("    <STMTTRNRS>")
              << QStringLiteral("      <TRNUID>1</TRNUID>") << QLatin1String(kStatusLine)
              << QStringLiteral("      <STMTRS>")
              << QStringLiteral("        <CURDEF>") + currency + QStringLiteral("</CURDEF>")
              << QStringLiteral("        <BANKACCTFROM>") << QStringLiteral("          <BANKID>000000000</BANKID>")
              << QStringLiteral("          <ACCTID>") + accountNumber + QStringLiteral("</ACCTID>")
              << QStringLiteral("          <ACCTTYPE>") +
                     (account.type == AccountType::savings ? QStringLiteral("SAVINGS") : QStringLiteral("CHECKING")) +
                     QStringLiteral("</ACCTTYPE>")
              << QStringLiteral("        </BANKACCTFROM>");
    }

    lines << QStringLiteral("        <BANKTRANLIST>")
          << QStringLiteral("          <DTSTART>") + start + QStringLiteral("</DTSTART>")
          << QStringLiteral("          <DTEND>") + end + QStringLiteral("</DTEND>");
    for (const RegisterEntry* entry : sorted) {
        const Transaction& t = entry->transaction;
        // Skipping here rather than before the sort is what lets a void entry still stretch
        // DTSTART and DTEND.
        if (t.status == TransactionStatus::voided)
            continue;
        // FITID is the identifier by which importing programs recognise a transaction they already
        // hold. The bank's own value is kept when there is one, otherwise the transaction's id
        // stands in, so a repeated export gives the same identifier as long as those values stay
        // the same.
        lines << QStringLiteral("          <STMTTRN>")
              << QStringLiteral("            <TRNTYPE>") + transactionType(t) + QStringLiteral("</TRNTYPE>")
              << QStringLiteral("            <DTPOSTED>") + ofxDate(t.date) + QStringLiteral("</DTPOSTED>")
              << QStringLiteral("            <TRNAMT>") + t.amount.plainEditString() + QStringLiteral("</TRNAMT>")
              << QStringLiteral("            <FITID>") + escaped(t.fitid.value_or(t.id)) + QStringLiteral("</FITID>");
        // CHECKNUM is written for any number that is not blank, not just for cheques: "1042A"
        // appears here although its type is DEBIT.
        if (const QString number = t.number.value_or(QString()).trimmed(); !number.isEmpty())
            lines << QStringLiteral("            <CHECKNUM>") + escaped(number) + QStringLiteral("</CHECKNUM>");
        // NAME is written for each listed transaction, with a placeholder word when the payee is
        // empty. A blank memo, by contrast, leaves its element out.
        lines << QStringLiteral("            <NAME>") +
                     escaped(t.payeeName.isEmpty() ? QStringLiteral("Transaction") : t.payeeName) +
                     QStringLiteral("</NAME>");
        if (const QString memo = t.memo.value_or(QString()).trimmed(); !memo.isEmpty())
            lines << QStringLiteral("            <MEMO>") + escaped(memo) + QStringLiteral("</MEMO>");
        lines << QStringLiteral("          </STMTTRN>");
    }
    lines << QStringLiteral("        </BANKTRANLIST>") << QStringLiteral("        <LEDGERBAL>")
          << QStringLiteral("          <BALAMT>") + currentBalance.plainEditString() + QStringLiteral("</BALAMT>")
          << QStringLiteral("          <DTASOF>") + todayText + QStringLiteral("</DTASOF>")
          << QStringLiteral("        </LEDGERBAL>");
    // These tags must mirror the ones opened under the same flag, innermost first.
    if (isCard)
        lines << QStringLiteral("      </CCSTMTRS>") << QStringLiteral("    </CCSTMTTRNRS>")
              << QStringLiteral("  </CREDITCARDMSGSRSV1>");
    else
        lines << QStringLiteral("      </STMTRS>") << QStringLiteral("    </STMTTRNRS>")
              << QStringLiteral("  </BANKMSGSRSV1>");
    lines << QStringLiteral("</OFX>");
    return lines.join(u'\n') + u'\n';
}

} // namespace ledra::OFXExporter
