/*
 * Turns parsed mortgage statements and Forms 1098 into stored records in two phases: one database
 * write books the whole batch, then the PDFs queued during it are archived. A statement becomes a
 * split withdrawal on the paying side and a principal deposit on the loan side, linked by an id
 * built from loan, date and total that later imports use to recognise it. A Form 1098 becomes
 * yearly cost records that are updated in place. Archiving must come after the write, because a
 * document is attached to the id of a row that has to exist already.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerRows.h"
#include "Services/Ledger/LedgerService.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>

// Batches of mortgage statements and Forms 1098 booked against a loan, and their documents kept.

namespace ledra {

namespace {

constexpr const char* kTermsOfAccount = "SELECT * FROM loan_terms WHERE account_id = ?1";
constexpr const char* kFitidsOfAccount = "SELECT fitid FROM transactions WHERE account_id = ?1 AND fitid IS NOT NULL";
// The prefix is compared as text, so an id with "_" or "%" in it means only itself.
constexpr const char* kFitidsWithPrefix =
    "SELECT fitid FROM transactions WHERE account_id = ?1 AND substr(fitid, 1, length(?2)) = ?2";
// Leaves out withdrawals that are already split, so one broken down by an earlier import or by
// hand is not offered again. The date bounds are compared as text and must come from isoDate. The
// ordering also settles ties in findMatchingWithdrawal, where the first of two equally near rows
// is kept.
constexpr const char* kCandidateWithdrawals =
    "SELECT * FROM transactions WHERE account_id = ?1 AND status != 'void' AND is_split = 0 "
    "AND date BETWEEN ?2 AND ?3 ORDER BY date, created_at, id";
constexpr const char* kUpdateEscrowBalance = "UPDATE loan_terms SET escrow_balance = ?2, updated_at = ?3 WHERE id = ?1";
// When several records share loan, type and year, the one created first is the one updated, so
// repeated imports keep landing on the same row.
constexpr const char* kCostRecordOfLoan =
    "SELECT * FROM property_cost_records WHERE loan_account_id = ?1 AND cost_type = ?2 AND tax_year = ?3 "
    "ORDER BY created_at, id LIMIT 1";

// Raw money units, where 500 is five cents, so one unit of currency is 10000 raw. It serves both
// to match a withdrawal and to decide whether a leftover is folded into the last split line.
constexpr MoneyAmount kMatchTolerance = MoneyAmount::fromRaw(500);
constexpr std::int64_t kMatchWindowDays = 5;
// Part of the stored notes format: form1098Notes recognises its own earlier line by the prefix
// followed by this bullet. With a different separator, lines written before would be taken for the
// user's and pile up.
const QString kBullet = QStringLiteral(" \u2022 ");
const QString kForm1098NotesPrefix = QStringLiteral("Form 1098");

// Zero padding makes text order equal date order for four-digit years, which the BETWEEN in the
// candidate query relies on. It also gives the fixed ten characters that dateOfStatementId cuts
// back out.
QString isoDate(LocalDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
    return QString::fromLatin1(text);
}

// The amount as a US English currency text whatever the user's locale: these notes and memos are
// read back by the tax reader and must not depend on who imported them.
QString usEnglish(MoneyAmount amount) {
    return amount.formatted(QStringLiteral("USD"), false, false, QStringLiteral("en_US"));
}

QString statementIdPrefix(const QString& loanAccountId) {
    return QStringLiteral("mortgage_") + loanAccountId + u'_';
}

// The key that makes a re-import recognisable, so its format must stay stable. For loan L1, 1
// March 2024 and a total of 1500.00 it is mortgage_L1_2024-03-01_15000000. A corrected date or
// total gives a different id and counts as a new statement.
QString statementId(const QString& loanAccountId, LocalDate date, MoneyAmount total) {
    return statementIdPrefix(loanAccountId) + isoDate(date) + u'_' + QString::number(total.rawValue());
}

// The date written into a statement id; none for an id of another shape.
std::optional<LocalDate> dateOfStatementId(const QString& id, const QString& prefix) {
    if (!id.startsWith(prefix))
        return std::nullopt;
    // Takes the ten characters after the prefix, such as 2024-03-01, and ignores the total behind
    // them. Ids that came from elsewhere lack the prefix and are filtered out above.
    return LocalDate::fromIsoString(QStringView(id).mid(prefix.size(), 10));
}

// The order of preference feeds the sort, the matching window and the statement id alike. Changing
// it would give statements already booked new ids, and they would no longer be seen as duplicates.
std::optional<LocalDate> statedDate(const ParsedMortgageStatement& s) {
    if (s.paymentPostedDate)
        return s.paymentPostedDate;
    if (s.statementDate)
        return s.statementDate;
    return s.paymentDueDate;
}

MoneyAmount statementTotal(const ParsedMortgageStatement& s) {
    // Falls back to the sum of the parts when the total is zero or negative. The result also goes
    // into the statement id, so the same input must keep giving the same total.
    return s.totalPayment.isPositive() ? s.totalPayment : s.componentSum();
}

// Days between a candidate and the payment inside the matching window (the window's width plus
// one for a date the window's text bounds let through but no day count reaches).
std::int64_t daysApart(LocalDate candidate, LocalDate paymentDate) {
    // Tries both directions from the payment date, nearest first: for a payment on 10 March, a
    // candidate on 7 March is found at d = 3. Comparing shifted dates needs no day-difference
    // arithmetic.
    for (std::int64_t d = 0; d <= kMatchWindowDays; ++d)
        if (paymentDate.addingDays(d) == candidate || paymentDate.addingDays(-d) == candidate)
            return d;
    return kMatchWindowDays + 1;
}

std::optional<Transaction> findMatchingWithdrawal(Connection& connection, const QString& fundingAccountId,
                                                  LocalDate paymentDate, MoneyAmount totalPayment,
                                                  const QSet<QString>& excludingIds) {
    const std::vector<SqlRow> rows = connection.fetchAll(
        kCandidateWithdrawals, {fundingAccountId, isoDate(paymentDate.addingDays(-kMatchWindowDays)),
                                isoDate(paymentDate.addingDays(kMatchWindowDays))});
    // The sign of the requested total does not matter, while a candidate must be negative, so
    // deposits of the same size are not mistaken for the payment.
    const MoneyAmount target = totalPayment.magnitude();
    std::optional<Transaction> best;
    std::int64_t bestDistance = 0;
    for (Transaction candidate : readableRecords<Transaction>(rows)) {
        if (excludingIds.contains(candidate.id) || !candidate.amount.isNegative())
            continue;
        // Measured on magnitudes in raw units and limited in both directions. Against 1500.00, a
        // withdrawal of 1500.04 has a gap of 400 and passes, while 1500.06 has a gap of 600 and is
        // passed over.
        const std::int64_t gap = candidate.amount.magnitude().rawValue() - target.rawValue();
        if (gap > kMatchTolerance.rawValue() || gap < -kMatchTolerance.rawValue())
            continue;
        const std::int64_t distance = daysApart(candidate.date, paymentDate);
        // Closeness of the amount plays no part beyond the tolerance; only the date ranks
        // candidates. The strict comparison keeps the earlier row on a tie, so of withdrawals two
        // days before and two days after the payment, the one before wins.
        if (!best || distance < bestDistance) {
            bestDistance = distance;
            best = std::move(candidate);
        }
    }
    return best;
}

TransactionSplitDraft mortgageLine(MoneyAmount amount, std::optional<QString> categoryId, const QString& memo,
                                   bool taxRelated) {
    // Statement parts are positive, whereas lines of a withdrawal are negative, so the sign is
    // turned here once for the callers.
    return TransactionSplitDraft(newRecordId(), std::move(categoryId), std::nullopt, memo, amount.negated(),
                                 taxRelated, false, std::nullopt);
}

// The statement's parts as lines that sum exactly to minus `targetTotal`: a difference of at most
// five cents goes into the last line, a larger one into a line of its own.
std::vector<TransactionSplitDraft> buildMortgageSplits(const ParsedMortgageStatement& s, const QString& loanName,
                                                       const LoanTerms& terms, MoneyAmount targetTotal) {
    std::vector<TransactionSplitDraft> lines;
    const auto add = [&](MoneyAmount amount, std::optional<QString> category, const QString& memo, bool tax) {
        // Zero and negative parts produce no line, so whatever they would have contributed shows
        // up in the difference computed below.
        if (amount.isPositive())
            lines.push_back(mortgageLine(amount, std::move(category), memo, tax));
    };
    const auto either = [](const std::optional<QString>& a, const std::optional<QString>& b) { return a ? a : b; };
    // The principal line carries no category, unlike the other parts, which take theirs from the
    // terms. The same amount is booked as the deposit on the loan account.
    add(s.totalPrincipalReduction(), std::nullopt, QStringLiteral("Loan Principal (") + loanName + u')', false);
    add(s.interestPaid, terms.interestCategoryId, QStringLiteral("Mortgage Interest"),
        terms.loanType == LoanType::mortgage);
    // Regular escrow prefers the property tax category and the shortage line below prefers the
    // escrow category; each falls back to the other, so a loan with just one of them set still
    // gets categorised lines.
    add(s.escrowPaid, either(terms.propertyTaxCategoryId, terms.escrowCategoryId),
        QStringLiteral("Escrow (Property Tax & Insurance)"), false);
    add(s.escrowShortagePaid, either(terms.escrowCategoryId, terms.propertyTaxCategoryId),
        QStringLiteral("Escrow Shortage Repayment"), false);
    add(s.pmiPaid, terms.pmiCategoryId, QStringLiteral("Private Mortgage Insurance (PMI)"), false);
    add(s.feesPaid, terms.escrowCategoryId, QStringLiteral("Mortgage Fees / Charges"), false);

    // Checked: parts typed past the range of money refuse the batch with the overflow sentence.
    MoneyAmount sum;
    for (const TransactionSplitDraft& line : lines)
        sum += line.amount;
    // Negative when the parts fall short of the payment and positive when they exceed it. With
    // parts of 1000.00 and 500.00 and a withdrawal of 1500.03, the sum is -1500.00 and the
    // difference -0.03.
    const MoneyAmount difference = targetTotal.negated() - sum;
    if (difference.isZero())
        return lines;
    // Small differences arise because a matched withdrawal may be a few cents off the statement.
    // In the example above the last line goes from -500.00 to -500.03, and the lines again add up
    // to the withdrawal.
    if (!lines.empty() && difference.magnitude() <= kMatchTolerance) {
        TransactionSplitDraft last = lines.back();
        last.id = newRecordId();
        last.amount += difference;
        lines.back() = last;
    } else {
        // Also reached when no part was positive, in which case this line carries the whole
        // payment. Parts of 1400.00 against a total of 1500.00 give a line of -100.00; parts of
        // 1600.00 give +100.00.
        lines.push_back(TransactionSplitDraft(newRecordId(), terms.escrowCategoryId, std::nullopt,
                                              QStringLiteral("Mortgage Adjustment / Other"), difference, false, false,
                                              std::nullopt));
    }
    return lines;
}

// Turns a plain withdrawal into a split one while its amount, date and payee stay as they were.
// The lines must therefore already sum to that amount, which is why the caller builds them from
// the withdrawal's magnitude and not from the statement's total.
void upgradeTransactionWithSplits(const Transaction& transaction, const std::vector<TransactionSplitDraft>& lines,
                                  Connection& connection) {
    Transaction upgraded = transaction;
    // The split lines now carry the categories, so the parent gives up its own.
    upgraded.categoryId.reset();
    upgraded.isSplit = true;
    upgraded.updatedAt = currentTimestamp();
    LedgerRows::updateTransaction(connection, upgraded);
    // Old lines go first, so the new ones, numbered from 0, are the only lines the transaction has
    // afterwards.
    LedgerRows::deleteSplits(connection, transaction.id);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TransactionSplitDraft& line = lines[i];
        LedgerRows::insertSplit(connection, TransactionSplit(newRecordId(), transaction.id, static_cast<std::int64_t>(i),
                                                             line.categoryId, line.classificationId, line.memo,
                                                             line.amount, line.taxRelated, false, std::nullopt));
    }
}

// Holds what archiving needs once the write has ended, when the connection and the records made
// inside it are out of reach.
struct QueuedDocument {
    QString ownerId;
    QString fileName;
    QByteArray bytes;
    QString extractedText;
};

// Selects which of the two id arguments of attachFileData receives the owner's id; the other is
// left empty.
enum class Owner { transaction, propertyCostRecord };

// Each document in its own write of the attachment service, which keeps the file in the vault's
// attachments folder under a safe name and removes it again when its row cannot be stored. A
// failure leaves the booked entries as they are and is counted.
void archive(const std::vector<QueuedDocument>& queue, Owner owner, AttachmentService& attachments,
             std::int64_t& archived, std::int64_t& failed) {
    for (const QueuedDocument& document : queue) {
        try {
            // Made optional so that both branches of the conditional expressions below share a
            // type with std::nullopt.
            const std::optional<QString> id = document.ownerId;
            (void)attachments.attachFileData(document.bytes, document.fileName,
                                             owner == Owner::transaction ? id : std::nullopt, std::nullopt,
                                             owner == Owner::propertyCostRecord ? id : std::nullopt,
                                             nilIfBlank(document.extractedText), false);
            ++archived;
        } catch (const std::exception&) {
            // Swallowed on purpose: the entries are booked by now, and one failed file must not
            // keep the rest of the queue from being tried.
            ++failed;
        }
    }
}

// Summarises the other parts of the payment on the deposit, whose amount shows principal alone.
// Parts that are not positive are left out, but a stated unpaid balance is written even at zero.
// With nothing to list, the file name is used.
QString principalMemo(const ParsedMortgageStatement& s) {
    QStringList parts;
    if (s.interestPaid.isPositive())
        parts << QStringLiteral("Int ") + usEnglish(s.interestPaid);
    if (s.escrowPaid.isPositive())
        parts << QStringLiteral("Escrow ") + usEnglish(s.escrowPaid);
    if (s.extraPrincipalPaid.isPositive())
        parts << QStringLiteral("Extra Prin ") + usEnglish(s.extraPrincipalPaid);
    if (s.unpaidPrincipalBalance)
        parts << QStringLiteral("UPB ") + usEnglish(*s.unpaidPrincipalBalance);
    return parts.isEmpty() ? QStringLiteral("Imported from ") + s.fileName : parts.join(kBullet);
}

// The notes of a Form 1098 tax record: this import's own line replaced, any other line the user
// wrote kept below it.
QString form1098Notes(const ParsedForm1098& form, const std::optional<QString>& existing) {
    // This line is always written, even when neither box has an amount, and then consists of the
    // prefix alone. The filter below therefore has to recognise both the bare prefix and the
    // prefix followed by a bullet.
    QStringList parts{kForm1098NotesPrefix};
    if (form.box1MortgageInterest && form.box1MortgageInterest->isPositive())
        parts << QStringLiteral("Box 1 Interest: ") + usEnglish(*form.box1MortgageInterest);
    if (form.box5MortgageInsurancePMI && form.box5MortgageInsurancePMI->isPositive())
        parts << QStringLiteral("Box 5 PMI: ") + usEnglish(*form.box5MortgageInsurancePMI);
    QStringList lines{parts.join(kBullet)};
    // A user's line such as "Form 1098 arrived late" survives, because no bullet follows the
    // prefix. The import's own line is dropped here, having been rebuilt above, so importing twice
    // does not duplicate it.
    if (existing)
        for (const QString& line : existing->split(u'\n'))
            if (line != kForm1098NotesPrefix && !line.startsWith(kForm1098NotesPrefix + kBullet))
                lines << line;
    return lines.join(u'\n');
}

} // namespace

std::optional<Transaction> LoanService::findMatchingCheckingTransaction(const QString& loanAccountId,
                                                                        LocalDate paymentDate,
                                                                        MoneyAmount totalPayment) {
    return m_writer.read([&](Connection& connection) -> std::optional<Transaction> {
        const std::optional<SqlRow> row = connection.fetchOne(kTermsOfAccount, {loanAccountId});
        if (!row)
            return std::nullopt;
        const LoanTerms terms = LoanTerms::fromRow(*row);
        if (!terms.paymentAccountId)
            return std::nullopt;
        // Nothing is excluded here, whereas the batch import passes the withdrawals it has already
        // used. Sharing the search means a lookup and an import apply the same window and
        // tolerance.
        return findMatchingWithdrawal(connection, *terms.paymentAccountId, paymentDate, totalPayment, {});
    });
}

MortgageBatchImportResult LoanService::importMortgageStatements(const QString& loanAccountId,
                                                                const std::vector<StatementImportItem>& items,
                                                                MortgageStatementImportMode mode,
                                                                bool updateEscrowBalance,
                                                                AttachmentService* attachments) {
    // Checked before the write starts, so a refused batch touches no data. The sort and the
    // booking loop dereference statedDate without testing it and depend on this check.
    for (const StatementImportItem& item : items)
        if (!statedDate(item.statement))
            throw LedraError::importParsingFailed(
                item.statement.fileName +
                QStringLiteral(": No statement, due or posted date found \u2014 set Payment Date before importing."));
    // Pointers avoid copying the statements and their PDFs; they stay valid because items is not
    // modified during the call.
    std::vector<const StatementImportItem*> ordered;
    for (const StatementImportItem& item : items)
        ordered.push_back(&item);
    // Oldest first lets the last escrow balance assigned in the loop be the newest, and gives
    // earlier payments first claim on withdrawals. Being stable, the sort keeps the given order
    // for statements of the same day.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return *statedDate(a->statement) < *statedDate(b->statement);
    });

    MortgageBatchImportResult result;
    std::vector<QueuedDocument> queue;
    m_writer.write([&](Connection& connection) {
        const std::optional<Account> loan = AccountService::fetchAccount(loanAccountId, connection);
        const std::optional<SqlRow> termsRow = connection.fetchOne(kTermsOfAccount, {loanAccountId});
        if (!loan || !termsRow)
            throw LedraError::accountNotFound(loanAccountId);
        LoanTerms terms = LoanTerms::fromRow(*termsRow);

        const QString prefix = statementIdPrefix(loanAccountId);
        // Starts with the bank ids found on the loan account, whatever their shape, and grows as
        // statements are booked. A second copy of a statement within the same batch is thereby
        // skipped too.
        QSet<QString> known;
        for (const SqlRow& row : connection.fetchAll(kFitidsOfAccount, {loanAccountId}))
            known.insert(row.text(u"fitid").value_or(QString()));
        // Withdrawals an earlier import created carry the statement id too: a statement booked on
        // the paying side only is known by them.
        if (terms.paymentAccountId)
            for (const SqlRow& row : connection.fetchAll(kFitidsWithPrefix, {*terms.paymentAccountId, prefix})) {
                const QString id = row.text(u"fitid").value_or(QString());
                // Created withdrawals carry the statement id plus "_chk"; cutting those four
                // characters gives back the id that the loop compares.
                if (id.endsWith(QLatin1StringView("_chk")))
                    known.insert(id.chopped(4));
            }
        // Computed from earlier imports only and left unchanged by the loop; within the batch the
        // sort order takes care of which balance is newest.
        std::optional<LocalDate> newestKnown;
        for (const QString& id : known)
            if (const std::optional<LocalDate> date = dateOfStatementId(id, prefix))
                newestKnown = newestKnown ? std::max(*newestKnown, *date) : *date;

        // Withdrawals claimed in this batch, so that two similar payments a few days apart cannot
        // both settle on the same one.
        QSet<QString> matched;
        std::optional<MoneyAmount> batchEscrowBalance;
        for (const StatementImportItem* item : ordered) {
            const ParsedMortgageStatement& s = item->statement;
            const LocalDate date = *statedDate(s);
            const MoneyAmount total = statementTotal(s);
            const MoneyAmount principal = s.totalPrincipalReduction();
            // Nothing could be booked on either side, so the statement is passed over without
            // being counted as imported or as a duplicate.
            if (!total.isPositive() && !principal.isPositive())
                continue;
            const QString id = statementId(loanAccountId, date, total);
            if (known.contains(id)) {
                ++result.skippedDuplicateCount;
                continue;
            }

            // The PDF goes to the withdrawal when there is one, matched or created, and otherwise
            // to the principal deposit.
            std::optional<QString> documentTarget;
            enum class Side { matched, created, none } side = Side::none;
            // The paying side is skipped in principal-only mode, without a paying account, or
            // without a positive total. In the remaining modes a match is tried first, and a new
            // withdrawal is made only in matchCheckingOrCreateSplit.
            if (mode != MortgageStatementImportMode::mortgagePrincipalOnly && terms.paymentAccountId &&
                total.isPositive()) {
                if (const std::optional<Transaction> withdrawal =
                        findMatchingWithdrawal(connection, *terms.paymentAccountId, date, total, matched)) {
                    matched.insert(withdrawal->id);
                    // Built from the bank's amount, not the statement's total, since the two may
                    // differ by up to five cents and the lines must sum to what was actually
                    // withdrawn.
                    upgradeTransactionWithSplits(
                        *withdrawal, buildMortgageSplits(s, loan->name, terms, withdrawal->amount.magnitude()),
                        connection);
                    side = Side::matched;
                    documentTarget = withdrawal->id;
                } else if (mode == MortgageStatementImportMode::matchCheckingOrCreateSplit) {
                    TransactionDraft payment;
                    payment.accountId = *terms.paymentAccountId;
                    payment.date = date;
                    payment.payeeName = s.servicerName.value_or(loan->name) + QStringLiteral(" Payment");
                    payment.memo = QStringLiteral("Imported Mortgage Statement (") + s.fileName + u')';
                    payment.amount = total.negated();
                    payment.kind = TransactionKind::withdrawal;
                    payment.status = TransactionStatus::cleared;
                    payment.splits = buildMortgageSplits(s, loan->name, terms, total);
                    // The suffix keeps this id distinct from the one on the loan deposit while
                    // still letting a later import recover the statement id from it.
                    payment.fitid = id + QStringLiteral("_chk");
                    documentTarget = LedgerService::saveTransactionInDB(payment, connection).id;
                    side = Side::created;
                }
            }
            // Independent of the paying side, so principal is booked even when no withdrawal was
            // found. An interest-only payment makes no deposit.
            if (principal.isPositive()) {
                TransactionDraft deposit;
                deposit.accountId = loanAccountId;
                deposit.date = date;
                deposit.payeeName = QStringLiteral("Principal Payment");
                deposit.memo = principalMemo(s);
                deposit.amount = principal;
                deposit.kind = TransactionKind::deposit;
                deposit.status = TransactionStatus::cleared;
                // The plain statement id on the loan side is what marks a statement as booked when
                // its withdrawal was matched, because a matched withdrawal is not given the id.
                deposit.fitid = id;
                const Transaction stored = LedgerService::saveTransactionInDB(deposit, connection);
                if (!documentTarget)
                    documentTarget = stored.id;
            }
            // Happens, for example, when a statement without principal finds no withdrawal in a
            // mode that creates none. It is not marked as known, so it can be booked by a later
            // import.
            if (!documentTarget)
                continue; // nothing was stored for this statement
            known.insert(id);
            switch (side) {
            case Side::matched: ++result.matchedCheckingCount; break;
            case Side::created: ++result.createdCheckingCount; break;
            case Side::none: ++result.principalOnlyCount; break;
            }
            ++result.importedCount;
            // A statement older than one imported before never replaces the newer balance.
            if (s.escrowBalance && (!newestKnown || !(date < *newestKnown)))
                batchEscrowBalance = s.escrowBalance;
            if (item->pdfData)
                queue.push_back({*documentTarget, s.fileName, *item->pdfData, s.extractedText});
        }
        // Reported even when updateEscrowBalance is off, so the caller can see the balance without
        // the terms having been changed.
        result.updatedEscrowBalance = batchEscrowBalance;
        if (updateEscrowBalance && batchEscrowBalance) {
            terms.escrowBalance = *batchEscrowBalance;
            terms.updatedAt = currentTimestamp();
            // Writes just the balance and its timestamp, leaving the other columns of the terms as
            // they are.
            connection.execute(kUpdateEscrowBalance,
                               {terms.id, terms.escrowBalance.toSqlValue(), formatTimestamp(terms.updatedAt)});
        }
    });
    if (attachments)
        archive(queue, Owner::transaction, *attachments, result.archivedPDFCount, result.failedArchiveCount);
    return result;
}

Form1098BatchImportResult LoanService::importForm1098Batch(const QString& loanAccountId,
                                                           const std::vector<Form1098ImportItem>& items,
                                                           AttachmentService* attachments) {
    Form1098BatchImportResult result;
    std::vector<QueuedDocument> queue;
    m_writer.write([&](Connection& connection) {
        // Stays empty when the loan has no terms or no linked asset. Unlike the statement import,
        // missing terms do not refuse the batch; the records then name the loan alone.
        std::optional<QString> assetAccountId;
        if (const std::optional<SqlRow> row = connection.fetchOne(kTermsOfAccount, {loanAccountId}))
            assetAccountId = LoanTerms::fromRow(*row).linkedAssetAccountId;
        const QDateTime now = currentTimestamp();

        // Updates or creates the one record for this loan, type and year and returns its id for
        // the document. The amount is replaced, not added to, so importing a form again leaves the
        // same yearly figure.
        const auto save = [&](const ParsedForm1098& form, PropertyCostType type, MoneyAmount amount,
                              const QString& lenderSuffix, const QString& fallbackProvider) {
            std::optional<PropertyCostRecord> existing;
            if (const std::optional<SqlRow> row =
                    connection.fetchOne(kCostRecordOfLoan, {loanAccountId, caseName(type), form.taxYear}))
                existing = PropertyCostRecord::fromRow(*row);
            PropertyCostRecord record{
                .id = existing ? existing->id : newRecordId(),
                .loanAccountId = loanAccountId,
                .assetAccountId = assetAccountId,
                .costType = type,
                .taxYear = form.taxYear,
                .annualAmount = amount,
                .paidViaEscrow = true,
                .createdAt = existing ? existing->createdAt : now,
                .updatedAt = now,
            };
            // Details the form does not supply, or that may have been entered by hand, are carried
            // over; without this the replacing write would clear them.
            if (existing) {
                record.assessedValue = existing->assessedValue;
                record.providerName = existing->providerName;
                record.policyOrParcelNumber = existing->policyOrParcelNumber;
                record.dueDate = existing->dueDate;
            }
            // Fills the provider only when none is stored, so a name already on the record wins
            // over the lender's.
            if (!record.providerName)
                record.providerName = form.lenderName ? *form.lenderName + lenderSuffix : fallbackProvider;
            if (type == PropertyCostType::propertyTax) {
                // The same rule applies to the parcel number: the masked loan number stands in
                // only while no number is stored.
                if (!record.policyOrParcelNumber && form.loanNumberLast4)
                    record.policyOrParcelNumber = QStringLiteral("Loan \u2022\u2022\u2022\u2022") + *form.loanNumberLast4;
                record.notes = form1098Notes(form, existing ? existing->notes : std::nullopt);
            } else {
                record.notes = QStringLiteral("Imported from Form 1098 / Year-End Escrow Summary");
            }
            record = record.normalized();
            storePropertyCostRecord(connection, record);
            return record.id;
        };

        for (const Form1098ImportItem& item : items) {
            const ParsedForm1098& form = item.form;
            std::optional<QString> documentTarget;
            if (form.propertyTaxesPaid && form.propertyTaxesPaid->isPositive()) {
                // Saved before insurance so that the PDF of a form with both amounts ends up on
                // the tax record; the insurance record gets it only when there is no tax amount.
                documentTarget = save(form, PropertyCostType::propertyTax, *form.propertyTaxesPaid,
                                      QStringLiteral(" (Form 1098)"), QStringLiteral("Form 1098 Escrow"));
                ++result.propertyTaxRecordsSaved;
            }
            if (form.homeownersInsurancePaid && form.homeownersInsurancePaid->isPositive()) {
                const QString id = save(form, PropertyCostType::homeownersInsurance, *form.homeownersInsurancePaid,
                                        QStringLiteral(" (Year-End Escrow)"), QStringLiteral("Year-End Escrow"));
                if (!documentTarget)
                    documentTarget = id;
                ++result.insuranceRecordsSaved;
            }
            // A form with neither amount positive has produced no record to attach to, so its PDF
            // is not queued.
            if (documentTarget && item.pdfData)
                queue.push_back({*documentTarget, form.fileName, *item.pdfData, form.extractedText});
        }
    });
    // Without an attachment service the records are kept and the PDFs are simply not archived.
    if (attachments)
        archive(queue, Owner::propertyCostRecord, *attachments, result.archivedPDFCount, result.failedArchiveCount);
    return result;
}

} // namespace ledra
