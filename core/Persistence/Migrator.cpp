#include "Persistence/Migrator.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <QSet>

#include <sqlite3.h>

#include <utility>

namespace ledra {

namespace {

constexpr const char* kBookkeepingExists =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'";
constexpr const char* kCreateBookkeeping =
    "CREATE TABLE IF NOT EXISTS schema_migrations (identifier TEXT NOT NULL PRIMARY KEY)";
constexpr const char* kAppliedNames = "SELECT identifier FROM schema_migrations ORDER BY rowid";
constexpr const char* kRecordStep = "INSERT INTO schema_migrations (identifier) VALUES (?1)";
constexpr const char* kForeignKeyCheck = "PRAGMA foreign_key_check";

const QString kNewerVaultSentence =
    QStringLiteral("This vault was created by a newer version of Quillfen and cannot be opened.");

void setForeignKeys(Connection& connection, bool on) {
    connection.exec(on ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
}

// With enforcement off a step may leave dangling references behind; they are caught here, inside
// the step's transaction, so that the step can still be rolled back as a whole.
void checkForeignKeys(Connection& connection, const QString& stepName) {
    const std::vector<SqlRow> violations = connection.fetchAll(kForeignKeyCheck);
    if (violations.empty()) return;
    const SqlRow& first = violations.front();
    const QString table = first.text(u"table").value_or(QString());
    const QString parent = first.text(u"parent").value_or(QString());
    const std::optional<std::int64_t> rowid = first.integer(u"rowid");
    QString message =
        QStringLiteral("FOREIGN KEY constraint failed in migration %1: row %2 of table %3 "
                       "references a missing row of table %4")
            .arg(stepName, rowid ? QString::number(*rowid) : QStringLiteral("(no rowid)"), table, parent);
    if (violations.size() > 1) message += QStringLiteral(" (%1 more violations)").arg(violations.size() - 1);
    message += QLatin1Char('.');
    throw DatabaseError(SQLITE_CONSTRAINT_FOREIGNKEY, message);
}

// Called while an error is already on its way out: that error is the one the caller must see, so
// the rollback's own result is deliberately not turned into a second exception.
void rollbackAfterFailure(Connection& connection) {
    if (connection.inTransaction()) sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace

Migrator::Migrator(std::vector<Step> steps) {
    for (Step& step : steps)
        registerStep(std::move(step.name), std::move(step.body));
}

void Migrator::registerStep(QString name, Body body) {
    for ([[maybe_unused]] const Step& existing : m_steps)
        Q_ASSERT_X(existing.name != name, "Migrator::registerStep", "step names must be unique");
    m_steps.push_back(Step{std::move(name), std::move(body)});
}

std::vector<QString> Migrator::knownNames() const {
    std::vector<QString> names;
    names.reserve(m_steps.size());
    for (const Step& step : m_steps)
        names.push_back(step.name);
    return names;
}

QString Migrator::newerVaultSentence() { return kNewerVaultSentence; }

std::vector<QString> Migrator::appliedNames(Connection& connection) {
    std::vector<QString> names;
    if (connection.fetchInt(kBookkeepingExists).value_or(0) == 0) return names;
    for (const SqlRow& row : connection.fetchAll(kAppliedNames))
        names.push_back(row.text(u"identifier").value_or(QString()));
    return names;
}

void Migrator::migrate(Connection& connection) const {
    // PRAGMA foreign_keys is silently ignored inside a transaction, so steps could not switch
    // enforcement off; BEGIN below would fail as well, this only names the mistake early.
    Q_ASSERT_X(!connection.inTransaction(), "Migrator::migrate", "must run outside a transaction");

    const std::vector<QString> applied = appliedNames(connection);
    QSet<QString> known;
    for (const Step& step : m_steps)
        known.insert(step.name);
    // A step this build does not know may have reshaped tables in ways this build cannot read or
    // would damage, so such a vault is refused before a single byte of it is written.
    for (const QString& name : applied) {
        if (!known.contains(name)) throw DatabaseError(SQLITE_ERROR, kNewerVaultSentence);
    }

    const QSet<QString> done(applied.begin(), applied.end());
    for (const Step& step : m_steps) {
        if (!done.contains(step.name)) runStep(connection, step);
    }
}

void Migrator::runStep(Connection& connection, const Step& step) const {
    const bool enforcedBefore = connection.fetchInt("PRAGMA foreign_keys").value_or(0) != 0;
    // Must happen before BEGIN: inside a transaction the pragma is a no-op.
    setForeignKeys(connection, false);
    try {
        connection.exec("BEGIN IMMEDIATE");
        // Created inside the first step's transaction, so a vault whose first step fails is left
        // exactly as it was, without an empty bookkeeping table.
        connection.exec(kCreateBookkeeping);
        step.body(connection);
        Q_ASSERT_X(connection.inTransaction(), "Migrator::runStep", "a step must not end its transaction");
        checkForeignKeys(connection, step.name);
        connection.execute(kRecordStep, {step.name});
        connection.exec("COMMIT");
    } catch (...) {
        rollbackAfterFailure(connection);
        setForeignKeys(connection, enforcedBefore);
        throw;
    }
    setForeignKeys(connection, enforcedBefore);
}

} // namespace ledra
