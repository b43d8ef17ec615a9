#pragma once

#include "Persistence/Migrator.h"

#include <QString>

#include <vector>

namespace ledra {

class Connection;

// The vault's schema: nineteen named migrations, from the first ledger tables to the employee
// stock purchase plans, then our own indexes, applied in order to the vault's write connection
// whenever a vault is opened or made. Each one ends by recording its number as "schema_version" in vault_metadata.
namespace VaultMigrations {

// The migrations in registration order. New migrations are appended; a shipped one never changes.
[[nodiscard]] std::vector<Migrator::Step> steps();

[[nodiscard]] Migrator makeMigrator();

// Brings the database up to date; see Migrator::migrate for the guarantees and failures.
void migrate(Connection& connection);

// The names of all migrations this build knows, in order.
[[nodiscard]] std::vector<QString> knownNames();

} // namespace VaultMigrations

} // namespace ledra
