/*
 * Turns stored recurring series into a sorted list of coming occurrences and records what becomes
 * of each one: modified, skipped, or entered as a ledger transaction. Occurrences are not stored
 * themselves; they are generated from the schedule, then override rows are laid over them, matched
 * by series and original due date. Skipping and entering share a path: the override is written
 * first, then the series counts down and moves its next due date, in that order because the
 * advance reads the overrides back. Methods without a connection parameter open a read or write
 * through m_writer, while the helpers work on the connection handed to them.
 */
#include "Services/Bills/BillsService.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/NameOrder.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"
#include "Persistence/Savepoint.h"
#include "Services/Bills/RecurrenceEngine.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <exception>
#include <numeric>

namespace ledra {

namespace {

// Generation stops after this many dates of one series, and the advance past resolved dates
// after this many steps, so a damaged or absurd series can never stall a build.
constexpr std::int64_t kMaxOccurrencesPerSeries = 400;
constexpr int kMaxAdvanceSteps = 200;

constexpr const char* kSeriesExists = "SELECT COUNT(*) FROM recurring_series WHERE id = ?1";
constexpr const char* kSeriesById = "SELECT * FROM recurring_series WHERE id = ?1";
constexpr const char* kAllSeries = "SELECT * FROM recurring_series ORDER BY next_due_date ASC, name ASC, id ASC";
constexpr const char* kActiveSeries =
    "SELECT * FROM recurring_series WHERE is_active = 1 ORDER BY next_due_date ASC, name ASC, id ASC";
// A series that has ended is marked inactive, so the is_active test is what keeps the automatic
// run from picking it up again.
constexpr const char* kAutoEnterSeries = "SELECT * FROM recurring_series WHERE is_active = 1 AND auto_enter = 1 "
                                         "ORDER BY next_due_date ASC, name ASC, id ASC";
constexpr const char* kInsertSeries =
    "INSERT INTO recurring_series (id, account_id, name, payee_name, category_id, classification_id, "
    "transfer_account_id, memo, amount, kind, frequency, interval, weekend_adjustment, start_date, next_due_date, "
    "end_date, remaining_occurrences, auto_enter, auto_enter_days_ahead, is_active, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)";
// Placeholder numbers name the same columns as in kInsertSeries, ?1 being the id in both, so one
// columnValues list serves either statement. A new column has to take the same number in the two
// of them.
constexpr const char* kUpdateSeries =
    "UPDATE recurring_series SET account_id = ?2, name = ?3, payee_name = ?4, category_id = ?5, "
    "classification_id = ?6, transfer_account_id = ?7, memo = ?8, amount = ?9, kind = ?10, frequency = ?11, "
    "interval = ?12, weekend_adjustment = ?13, start_date = ?14, next_due_date = ?15, end_date = ?16, "
    "remaining_occurrences = ?17, auto_enter = ?18, auto_enter_days_ahead = ?19, is_active = ?20, "
    "created_at = ?21, updated_at = ?22 WHERE id = ?1";
constexpr const char* kDeleteSeries = "DELETE FROM recurring_series WHERE id = ?1";

// Overrides older than the earliest next due date can never match a generated date, and a vault
// collects one per entered occurrence for years, so the build reads only the ones from there on.
constexpr const char* kOverridesOfSeries = "SELECT * FROM recurring_overrides WHERE series_id IN "
                                           "(SELECT value FROM json_each(?1)) AND original_due_date >= ?2";
// Matches on the original due date, not on the date an occurrence was moved to, so a moved
// occurrence is still found under the date its schedule gave it.
constexpr const char* kOverrideOf =
    "SELECT * FROM recurring_overrides WHERE series_id = ?1 AND original_due_date = ?2";
// Modified occurrences are left out on purpose: they are still to come, so the advance of the next
// due date has to stop at them instead of stepping past.
constexpr const char* kResolvedDates = "SELECT original_due_date FROM recurring_overrides "
                                       "WHERE series_id = ?1 AND action IN ('skipped', 'entered')";
constexpr const char* kInsertOverride =
    "INSERT INTO recurring_overrides (id, series_id, original_due_date, action, override_date, override_amount, "
    "override_memo, entered_transaction_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// Numbered like kInsertOverride, so storeOverride can bind the same values to whichever of the two
// it picks.
constexpr const char* kUpdateOverride =
    "UPDATE recurring_overrides SET series_id = ?2, original_due_date = ?3, action = ?4, override_date = ?5, "
    "override_amount = ?6, override_memo = ?7, entered_transaction_id = ?8 WHERE id = ?1";

std::vector<RecurringSeries> readSeries(Connection& connection, const char* sql) {
    std::vector<RecurringSeries> series;
    for (RecurringSeries& record : readableRecords<RecurringSeries>(connection.fetchAll(sql)))
        series.push_back(std::move(record));
    return series;
}

std::optional<RecurringSeries> seriesById(const QString& id, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kSeriesById, {id}))
        return RecurringSeries::fromRow(*row);
    return std::nullopt;
}

// For callers that cannot go on without the series: an unknown id becomes an exception, which
// leaves the enclosing write before anything has been stored for that occurrence.
RecurringSeries requireSeries(const QString& id, Connection& connection) {
    std::optional<RecurringSeries> series = seriesById(id, connection);
    if (!series)
        throw LedraError::recurringSeriesNotFound(id);
    return std::move(*series);
}

std::optional<RecurringOverride> overrideOf(const QString& seriesId, const LocalDate& originalDueDate,
                                            Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kOverrideOf, {seriesId, originalDueDate.toSqlValue()}))
        return RecurringOverride::fromRow(*row);
    return std::nullopt;
}

// The caller says whether the row exists, having just looked it up on the same connection. A wrong
// flag would either update no row or insert a second one for the occurrence.
void storeOverride(const RecurringOverride& change, bool exists, Connection& connection) {
    connection.execute(exists ? kUpdateOverride : kInsertOverride, columnValues(change));
}

// Records `action` for the occurrence, keeping an existing row's id and modified values; the
// transaction id is replaced, also by none.
void upsertOverride(const QString& seriesId, const LocalDate& originalDueDate, RecurringOverrideAction action,
                    const std::optional<QString>& enteredTransactionId, Connection& connection) {
    std::optional<RecurringOverride> existing = overrideOf(seriesId, originalDueDate, connection);
    // Without a row for this date a fresh one is started with a new id; with one, its id is kept,
    // so the update lands on the same row and any modified date, amount and memo survive.
    RecurringOverride change = existing.value_or(
        RecurringOverride{.id = newRecordId(), .seriesId = seriesId, .originalDueDate = originalDueDate});
    change.action = action;
    change.enteredTransactionId = enteredTransactionId;
    storeOverride(change, existing.has_value(), connection);
}

// After an occurrence was skipped or entered: one fewer to come, and when it was the next due one
// the next due date moves past every date already resolved. The series ends when its count runs
// out, its one date is done, or the next unresolved date lies after its end.
void advanceSeriesIfNeeded(RecurringSeries& series, const LocalDate& resolvedOriginalDate, Connection& connection) {
    // The count drops for any resolved occurrence, not just the next due one. With 2 remaining it
    // becomes 1 and the series stays active; with 1 it becomes 0 and the series ends. A count
    // already at 0 stays there, and a series without a count is not limited this way.
    if (series.remainingOccurrences) {
        const std::int64_t remaining = *series.remainingOccurrences;
        series.remainingOccurrences = std::max<std::int64_t>(remaining - 1, 0);
        if (remaining <= 1)
            series.isActive = false;
    }
    if (series.nextDueDate == resolvedOriginalDate) {
        QSet<LocalDate> resolved;
        for (const SqlRow& row : connection.fetchAll(kResolvedDates, {series.id}))
            if (const std::optional<LocalDate> date = LocalDate::fromSqlValue(row.value(u"original_due_date")))
                resolved.insert(*date);
        LocalDate candidate = series.nextDueDate;
        bool finished = false;
        // Steps over dates resolved ahead of time. Say a monthly series is next due on 1 March and
        // 1 April was skipped earlier: once March is entered, the candidate goes from 1 March to 1
        // April, finds that resolved too, and stops at 1 May.
        for (int step = 0; step < kMaxAdvanceSteps && resolved.contains(candidate); ++step) {
            if (series.frequency == RecurrenceFrequency::once) {
                finished = true;
                break;
            }
            // The candidate is the unadjusted schedule date, and the day of the start date goes
            // along with it, so each step is reckoned from the schedule and not from a
            // weekend-adjusted or modified date.
            const std::optional<LocalDate> next = RecurrenceEngine::nextDate(candidate, series.frequency,
                                                                             series.interval, series.startDate.day);
            if (!next) {
                // The schedule leaves the calendar's range: there is no later date to wait for.
                finished = true;
                break;
            }
            candidate = *next;
        }
        // A candidate falling exactly on the end date still counts. With an end date of 30 April,
        // a candidate of 1 May ends the series, and its next due date then keeps the old value
        // instead of pointing at a date that will not come.
        if (finished || (series.endDate && candidate > *series.endDate))
            series.isActive = false;
        else
            series.nextDueDate = candidate;
    }
    series.updatedAt = currentTimestamp();
    connection.execute(kUpdateSeries, columnValues(series));
}

// Books one occurrence in the ledger and settles it in the series, all on the caller's connection,
// so the transaction, the override and the advance stand or fall with the caller's write or
// savepoint. It reads the series afresh, which matters when several occurrences are entered in a
// row: each one sees the count and next due date left by the one before.
Transaction enterInWrite(const QString& seriesId, const LocalDate& originalDueDate,
                         const std::optional<LocalDate>& actualDate, const std::optional<MoneyAmount>& actualAmount,
                         const std::optional<QString>& actualMemo, const std::optional<QString>& number,
                         Connection& connection) {
    RecurringSeries series = requireSeries(seriesId, connection);
    const std::optional<RecurringOverride> change = overrideOf(seriesId, originalDueDate, connection);
    const bool isTransfer = series.kind == TransactionKind::transfer;
    // The schema clears the target when its account is deleted; the ledger would then book half a
    // transfer, money leaving one account for nowhere.
    if (isTransfer && !series.transferAccountId)
        throw LedraError::invalidTransferDestination();

    TransactionDraft draft;
    draft.accountId = series.accountId;
    draft.date = RecurrenceEngine::adjustedDate(originalDueDate, series.weekendAdjustment);
    draft.amount = series.amount;
    draft.memo = series.memo;
    // Values are layered field by field: the series first, then the stored override, then what the
    // caller passed. For a series amount of 50, an override of 55 and an actual amount of 60, the
    // draft ends with 60; without the actual amount it keeps 55. A field left empty in a later
    // layer lets the earlier value through.
    if (change) {
        if (change->overrideDate)
            draft.date = *change->overrideDate;
        if (change->overrideAmount)
            draft.amount = *change->overrideAmount;
        if (change->overrideMemo)
            draft.memo = change->overrideMemo;
    }
    if (actualDate)
        draft.date = *actualDate;
    if (actualAmount)
        draft.amount = *actualAmount;
    if (actualMemo)
        draft.memo = actualMemo;
    draft.number = number;
    draft.payeeName = series.payeeName;
    // A transfer is described by its target account and carries no category, while other kinds
    // carry no target, so leftovers of a series whose kind was changed do not reach the ledger.
    draft.categoryId = isTransfer ? std::nullopt : series.categoryId;
    draft.classificationId = series.classificationId;
    draft.kind = series.kind;
    draft.status = TransactionStatus::unreconciled;
    draft.transferAccountId = isTransfer ? series.transferAccountId : std::nullopt;

    // The ledger save comes first because the override needs the id of the saved transaction, and
    // the advance comes last because it looks for that override among the resolved dates.
    Transaction saved = LedgerService::saveTransactionInDB(draft, connection);
    upsertOverride(seriesId, originalDueDate, RecurringOverrideAction::entered, saved.id, connection);
    advanceSeriesIfNeeded(series, originalDueDate, connection);
    return saved;
}

// Each series' place in the order of names, equal names sharing a place, so that sorting many
// occurrences compares integers rather than collating the same names again and again.
std::vector<int> nameRanks(const std::vector<RecurringSeries>& series) {
    const NameOrder names;
    std::vector<std::size_t> order(series.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return names.less(series[a].name, series[b].name); });
    std::vector<int> ranks(series.size(), 0);
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // After sorting, a neighbour is either equal or greater, so one less test is enough to
        // tell a new name from a repeated one.
        if (i > 0 && names.less(series[order[i - 1]].name, series[order[i]].name))
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

} // namespace

BillsService::BillsService(DbWriter& writer) : m_writer(writer) {}

RecurringSeries BillsService::saveSeries(const RecurringSeries& series) {
    return m_writer.write([&](Connection& connection) { return saveSeries(series, connection); });
}

// Normalises and stores a series on the caller's connection, so it can be part of a larger write.
// The account checks come before any change, and the returned record is the one stored, with
// trimmed names and clamped numbers, which may differ from what was passed in.
RecurringSeries BillsService::saveSeries(const RecurringSeries& series, Connection& connection) {
    {
        if (!AccountService::fetchAccount(series.accountId, connection))
            throw LedraError::accountNotFound(series.accountId);
        if (series.kind == TransactionKind::transfer) {
            if (!series.transferAccountId)
                throw LedraError::invalidTransferDestination();
            if (*series.transferAccountId == series.accountId)
                throw LedraError::selfTransferNotAllowed();
        }
        RecurringSeries stored = series;
        stored.name = series.name.trimmed();
        stored.payeeName = series.payeeName.trimmed();
        // Name and payee stand in for each other, and the name is settled first so that the payee
        // can borrow it. A blank name with the payee Landlord gives Landlord for both; if both are
        // blank, both become Scheduled Bill.
        if (stored.name.isEmpty())
            stored.name = stored.payeeName.isEmpty() ? QStringLiteral("Scheduled Bill") : stored.payeeName;
        if (stored.payeeName.isEmpty())
            stored.payeeName = stored.name;
        stored.memo = nilIfBlank(series.memo);
        // An interval of 0 or below would give a schedule that does not move forward, so it is
        // raised to 1. A negative number of days ahead becomes 0, which makes the automatic run's
        // horizon the day of the run itself.
        stored.interval = std::max<std::int64_t>(series.interval, 1);
        stored.autoEnterDaysAhead = std::max<std::int64_t>(series.autoEnterDaysAhead, 0);
        stored.updatedAt = currentTimestamp();
        stored.createdAt = creationTimeToStore(connection, stored);
        const bool exists = connection.fetchInt(kSeriesExists, {stored.id}).value_or(0) > 0;
        connection.execute(exists ? kUpdateSeries : kInsertSeries, columnValues(stored));
        return stored;
    }
}

// An id that matches no series deletes nothing and raises no error here.
void BillsService::deleteSeries(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteSeries, {id}); });
}

std::vector<RecurringSeries> BillsService::fetchAllSeries(bool includeInactive) {
    return m_writer.read(
        [&](Connection& connection) { return readSeries(connection, includeInactive ? kAllSeries : kActiveSeries); });
}

ObservationToken
BillsService::observeAllSeries(bool includeInactive, QObject* context,
                               std::function<void(const std::vector<RecurringSeries>&)> onValue,
                               std::function<void(const QString&)> onError) {
    // The flag is captured by value because the query may run again after this call has returned,
    // when a reference to the parameter would dangle.
    return m_writer.observe<std::vector<RecurringSeries>>(
        [includeInactive](Connection& connection) {
            return readSeries(connection, includeInactive ? kAllSeries : kActiveSeries);
        },
        context, std::move(onValue), std::move(onError));
}

std::vector<ScheduledOccurrence> BillsService::fetchUpcomingOccurrences(const LocalDate& through) {
    return m_writer.read([&](Connection& connection) { return buildOccurrences(through, connection); });
}

ObservationToken
BillsService::observeUpcomingOccurrences(int daysAhead, QObject* context,
                                         std::function<void(const std::vector<ScheduledOccurrence>&)> onValue,
                                         std::function<void(const QString&)> onError) {
    return m_writer.observe<std::vector<ScheduledOccurrence>>(
        [daysAhead](Connection& connection) {
            // Today is taken inside the query, not when the observation starts, so a rerun on a
            // later day reckons its window from that day.
            return buildOccurrences(LocalDate::today().addingDays(daysAhead), connection);
        },
        context, std::move(onValue), std::move(onError));
}

std::vector<RecurringSeries> BillsService::activeSeries(Connection& connection) {
    return readSeries(connection, kActiveSeries);
}

std::vector<ScheduledOccurrence> BillsService::buildOccurrences(const LocalDate& through, Connection& connection) {
    return buildOccurrences(activeSeries(connection), through, connection);
}

std::vector<BillsService::PendingOccurrence>
BillsService::pendingOccurrences(const std::vector<RecurringSeries>& series, const LocalDate& through,
                                 Connection& connection) {
    std::vector<PendingOccurrence> pending;
    // Besides saving a query, this return protects the call to front() below, which needs at least
    // one element.
    if (series.empty())
        return pending;
    QJsonArray ids;
    LocalDate earliest = series.front().nextDueDate;
    for (const RecurringSeries& s : series) {
        // The ids travel as a single JSON array that json_each unpacks in the statement, so the
        // SQL text stays the same for one series or hundreds.
        ids.append(s.id);
        earliest = std::min(earliest, s.nextDueDate);
    }
    // Looked up by series and date, so that no key text is built for every generated date.
    QHash<QString, QHash<LocalDate, RecurringOverride>> overrides;
    for (RecurringOverride change : readableRecords<RecurringOverride>(connection.fetchAll(
             kOverridesOfSeries,
             {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)), earliest.toSqlValue()}))) {
        overrides[change.seriesId].insert(change.originalDueDate, std::move(change));
    }

    for (std::size_t index = 0; index < series.size(); ++index) {
        const RecurringSeries& s = series[index];
        const auto seriesOverrides = overrides.constFind(s.id);
        const bool hasOverrides = seriesOverrides != overrides.constEnd();
        // Each generated date carries two values: the original one from the schedule, which
        // overrides are keyed by, and the adjusted one, which is when it is due. An occurrence
        // planned for Saturday the 6th and moved to Monday the 8th has to be looked up under the
        // 6th.
        for (const RecurrenceDate& date : RecurrenceEngine::generateDates(s, through, kMaxOccurrencesPerSeries)) {
            PendingOccurrence occurrence{index, date.original, date.adjusted, s.amount, s.memo, false};
            if (hasOverrides)
                if (const auto change = seriesOverrides->constFind(date.original); change != seriesOverrides->constEnd()) {
                    // Anything but a modification means the date is already skipped or entered, so
                    // it no longer belongs among the coming occurrences.
                    if (change->action != RecurringOverrideAction::modified)
                        continue;
                    // An override need not set every field: a missing date falls back to the
                    // adjusted one, and a missing amount or memo to that of the series.
                    // enterInWrite uses the same fallbacks, so what is listed is also what gets
                    // booked.
                    occurrence.dueDate = change->overrideDate.value_or(date.adjusted);
                    occurrence.amount = change->overrideAmount.value_or(s.amount);
                    occurrence.memo = change->overrideMemo ? change->overrideMemo : s.memo;
                    occurrence.isModified = true;
                }
            pending.push_back(std::move(occurrence));
        }
    }

    const std::vector<int> ranks = nameRanks(series);
    // Sorting has to wait until the overrides are applied, since a modification can move an
    // occurrence past others. Ties on the date go by name, and the stable sort leaves occurrences
    // with equal names in the order of the input series.
    std::stable_sort(pending.begin(), pending.end(), [&](const PendingOccurrence& a, const PendingOccurrence& b) {
        if (a.dueDate != b.dueDate)
            return a.dueDate < b.dueDate;
        return ranks[a.seriesIndex] < ranks[b.seriesIndex];
    });
    return pending;
}

// Adds display texts to the pending occurrences. Accounts and categories are each loaded once, and
// the texts are worked out per series instead of per occurrence, as a single series can yield
// hundreds of dates.
std::vector<ScheduledOccurrence> BillsService::buildOccurrences(const std::vector<RecurringSeries>& series,
                                                                const LocalDate& through, Connection& connection) {
    std::vector<ScheduledOccurrence> occurrences;
    if (series.empty())
        return occurrences;

    QHash<QString, Account> accounts;
    for (Account& account : AccountService::fetchAccounts(connection, true))
        accounts.insert(account.id, std::move(account));
    const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);

    struct Labels {
        QString accountName;
        QString currencyCode;
        QString categoryLabel;
        std::optional<QString> transferAccountName;
    };
    // Filled in the order of the input series, which lets the seriesIndex of a pending occurrence
    // address both vectors.
    std::vector<Labels> labelsOfSeries;
    labelsOfSeries.reserve(series.size());
    for (const RecurringSeries& s : series) {
        Labels l;
        const auto account = accounts.constFind(s.accountId);
        const bool hasAccount = account != accounts.constEnd();
        // An account that cannot be found does not drop the occurrence; it is listed with a
        // generic name and currency instead.
        l.accountName = hasAccount ? account->name : QStringLiteral("Account");
        l.currencyCode = hasAccount ? account->currencyCode : QStringLiteral("USD");
        if (s.transferAccountId)
            if (const auto target = accounts.constFind(*s.transferAccountId); target != accounts.constEnd())
                l.transferAccountName = target->name;
        // The arrow follows the sign of the amount: a transfer of -50 to Savings reads Transfer, a
        // right arrow, Savings, and a positive amount gets a left arrow. Being a transfer takes
        // precedence over any category the series still has.
        if (s.kind == TransactionKind::transfer)
            l.categoryLabel = QStringLiteral("Transfer ") + (s.amount.isNegative() ? QChar(0x2192) : QChar(0x2190)) +
                              u' ' + l.transferAccountName.value_or(QStringLiteral("Account"));
        else if (s.categoryId && labels.contains(*s.categoryId))
            l.categoryLabel = labels.value(*s.categoryId);
        else
            l.categoryLabel = QStringLiteral("Uncategorized");
        labelsOfSeries.push_back(std::move(l));
    }

    const std::vector<PendingOccurrence> pending = pendingOccurrences(series, through, connection);
    occurrences.reserve(pending.size());
    for (const PendingOccurrence& p : pending) {
        const Labels& l = labelsOfSeries[p.seriesIndex];
        occurrences.push_back(ScheduledOccurrence{.series = series[p.seriesIndex],
                                                  .originalDueDate = p.originalDueDate,
                                                  .dueDate = p.dueDate,
                                                  .amount = p.amount,
                                                  .memo = p.memo,
                                                  .isModified = p.isModified,
                                                  .accountName = l.accountName,
                                                  .currencyCode = l.currencyCode,
                                                  .categoryLabel = l.categoryLabel,
                                                  .transferAccountName = l.transferAccountName});
    }
    return occurrences;
}

RecurringOverride BillsService::modifySingleOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                                       const LocalDate& newDate, MoneyAmount newAmount,
                                                       const std::optional<QString>& newMemo) {
    return m_writer.write([&](Connection& connection) {
        return modifySingleOccurrence(seriesId, originalDueDate, newDate, newAmount, newMemo, connection);
    });
}

// Changes one date and leaves the series row alone, so neither the count nor the next due date
// moves. The date is named by its original due date even if it was moved before; a second
// modification therefore updates the same row instead of adding one. An unknown series throws
// before anything is written.
RecurringOverride BillsService::modifySingleOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                                       const LocalDate& newDate, MoneyAmount newAmount,
                                                       const std::optional<QString>& newMemo, Connection& connection) {
    {
        (void)requireSeries(seriesId, connection);
        const std::optional<RecurringOverride> existing = overrideOf(seriesId, originalDueDate, connection);
        RecurringOverride change = existing.value_or(
            RecurringOverride{.id = newRecordId(), .seriesId = seriesId, .originalDueDate = originalDueDate});
        change.action = RecurringOverrideAction::modified;
        change.overrideDate = newDate;
        change.overrideAmount = newAmount;
        // A blank memo is stored as none, and the occurrence then shows the memo of the series; an
        // override cannot blank out a memo that the series has.
        change.overrideMemo = nilIfBlank(newMemo);
        storeOverride(change, existing.has_value(), connection);
        return change;
    }
}

void BillsService::skipOccurrence(const QString& seriesId, const LocalDate& originalDueDate) {
    m_writer.write([&](Connection& connection) {
        // Read inside the write that later stores it, so the full-row update made by the advance
        // starts from current values. No transaction belongs to a skipped occurrence, hence the
        // empty id passed on.
        RecurringSeries series = requireSeries(seriesId, connection);
        upsertOverride(seriesId, originalDueDate, RecurringOverrideAction::skipped, std::nullopt, connection);
        advanceSeriesIfNeeded(series, originalDueDate, connection);
    });
}

Transaction BillsService::enterOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                          const std::optional<LocalDate>& actualDate,
                                          const std::optional<MoneyAmount>& actualAmount,
                                          const std::optional<QString>& actualMemo,
                                          const std::optional<QString>& number) {
    return m_writer.write([&](Connection& connection) {
        return enterInWrite(seriesId, originalDueDate, actualDate, actualAmount, actualMemo, number, connection);
    });
}

// Enters what has come due in the series marked for automatic entry and returns how many entries
// were made. On a failure the caller gets the exception instead of the count, even though earlier
// entries may have been kept.
int BillsService::processAutoEnterBills(const LocalDate& asOf) {
    // The whole run is one write, each entry a savepoint of its own: an entry is kept or undone
    // whole, a failure keeps the entries before it, and a run of hundreds of entries waits for the
    // disk once instead of once per entry.
    std::exception_ptr failure;
    try {
        const int entered = m_writer.write([&](Connection& connection) {
            int count = 0;
            for (const RecurringSeries& s : readSeries(connection, kAutoEnterSeries)) {
                // Each series has its own horizon: with asOf on the 10th and 3 days ahead,
                // occurrences due up to and including the 13th are entered.
                const LocalDate horizon = asOf.addingDays(s.autoEnterDaysAhead);
                // The list is complete before the first entry is made, so advancing the series
                // inside the loop does not disturb it. The copy in s grows stale meanwhile, which
                // is harmless because just its id is passed on and enterInWrite reads the row
                // again.
                for (const ScheduledOccurrence& occurrence : buildOccurrences({s}, horizon, connection)) {
                    // The due date is tested again because a modification can move an occurrence
                    // beyond the horizon although its schedule date lies within it. It stays
                    // unresolved and a later run can pick it up.
                    if (occurrence.dueDate > horizon)
                        continue;
                    try {
                        Savepoint::run(connection, Savepoint::Name::scheduledEntry, [&] {
                            return enterInWrite(s.id, occurrence.originalDueDate, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt, connection);
                        });
                    } catch (...) {
                        failure = std::current_exception();
                        // Returning normally instead of letting the exception out allows the write
                        // to commit the entries made so far. The run stops here: remaining
                        // occurrences and series are not tried.
                        return count;
                    }
                    ++count;
                }
            }
            return count;
        });
        // Raised only once the write has finished, so the earlier entries are already committed.
        // The handler below catches it and passes the same exception on.
        if (failure)
            std::rethrow_exception(failure);
        return entered;
    } catch (...) {
        // A failure that also cost the transaction (SQLite rolls back by itself after a full disk)
        // fails the commit too; the first error is the one that explains it.
        if (failure)
            std::rethrow_exception(failure);
        throw;
    }
}

} // namespace ledra
