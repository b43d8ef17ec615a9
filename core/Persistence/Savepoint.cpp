/*
 * Opens, keeps or undoes a savepoint with fixed SQL texts: the constructor opens it, and release()
 * or rollBack() has to end it, since no destructor does.
 */
#include "Persistence/Savepoint.h"

namespace ledra {

namespace {

struct Statements {
    const char* begin;
    const char* release;
    const char* rollBack;
};

Statements statementsOf(Savepoint::Name name) {
    switch (name) {
    case Savepoint::Name::ledgerSave: return {"SAVEPOINT ledger_save", "RELEASE ledger_save", "ROLLBACK TO ledger_save"};
    case Savepoint::Name::scheduledEntry:
        return {"SAVEPOINT scheduled_entry", "RELEASE scheduled_entry", "ROLLBACK TO scheduled_entry"};
    }
    return {"SAVEPOINT ledger_save", "RELEASE ledger_save", "ROLLBACK TO ledger_save"};
}

} // namespace

Savepoint::Savepoint(Connection& connection, Name name) : m_connection(connection), m_name(name) {
    m_connection.execute(statementsOf(m_name).begin);
}

void Savepoint::release() { m_connection.execute(statementsOf(m_name).release); }

void Savepoint::rollBack() {
    if (!m_connection.inTransaction())
        return;
    m_connection.execute(statementsOf(m_name).rollBack);
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then takes it off the
    // transaction's stack.
    m_connection.execute(statementsOf(m_name).release);
}

} // namespace ledra
