#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace ledra {

class Connection;

// An ordered, append-only list of named schema steps. Each pending step runs in its own write
// transaction with foreign-key enforcement off, the whole database's foreign keys are validated
// before COMMIT, and the step's name is recorded in the bookkeeping table in that same
// transaction, so a step is applied exactly once or not at all. A shipped step is never edited
// or renamed: the recorded names are what decides which steps still have to run.
class Migrator {
public:
    using Body = std::function<void(Connection&)>;

    struct Step {
        QString name;
        Body body;
    };

    // The table of one TEXT NOT NULL PRIMARY KEY column that holds the names of applied steps.
    static constexpr const char* kBookkeepingTable = "schema_migrations";

    Migrator() = default;
    explicit Migrator(std::vector<Step> steps);

    // Appends a step; names are unique within one migrator.
    void registerStep(QString name, Body body);

    [[nodiscard]] std::vector<QString> knownNames() const;

    // The names recorded in the connection's database, in the order they were applied. Reads only:
    // a database without the bookkeeping table has applied nothing.
    [[nodiscard]] static std::vector<QString> appliedNames(Connection& connection);
    // The sentence that refuses a vault whose bookkeeping names a migration this build does not know.
    [[nodiscard]] static QString newerVaultSentence();

    // Runs every step not yet recorded, in registration order, on a connection outside any
    // transaction. A database that records a step this migrator does not know was written by a
    // newer build; it is refused before anything is written. A failing step is rolled back and
    // its error rethrown (a foreign-key violation names the table and row); the steps before it
    // stay applied. The connection's foreign-key setting is restored in every case.
    void migrate(Connection& connection) const;

private:
    void runStep(Connection& connection, const Step& step) const;

    std::vector<Step> m_steps;
};

} // namespace ledra
