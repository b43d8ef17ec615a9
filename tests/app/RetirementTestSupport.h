#pragma once

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"

#include <initializer_list>

namespace quillfen::testing {

inline void executeSql(ledra::LedraVault& vault, std::initializer_list<const char*> statements) {
    vault.dbWriter().write([&](ledra::Connection& connection) {
        for (const char* statement : statements)
            connection.exec(statement);
    });
}

// Reads of the two stored retirement plans fail ("malformed JSON") while every other key reads and
// every write still lands in the real table, so a test can see what a failing read made a screen
// store.
inline void breakRetirementPlanReads(ledra::LedraVault& vault) {
    executeSql(vault, {"ALTER TABLE vault_metadata RENAME TO vault_metadata_kept",
                       "CREATE VIEW vault_metadata AS SELECT key, CASE WHEN key IN "
                       "('advanced_retirement_plan_input', 'retirement_plan_input') THEN json_extract('broken', '$') "
                       "ELSE value END AS value FROM vault_metadata_kept",
                       "CREATE TRIGGER vault_metadata_write INSTEAD OF INSERT ON vault_metadata BEGIN INSERT OR "
                       "REPLACE INTO vault_metadata_kept (key, value) VALUES (NEW.key, NEW.value); END"});
}

inline void repairRetirementPlanReads(ledra::LedraVault& vault) {
    executeSql(vault, {"DROP VIEW vault_metadata", "ALTER TABLE vault_metadata_kept RENAME TO vault_metadata"});
}

// The retirement seed reads the loan terms: without their table it fails.
inline void breakRetirementSeed(ledra::LedraVault& vault) {
    executeSql(vault, {"ALTER TABLE loan_terms RENAME TO loan_terms_kept"});
}

} // namespace quillfen::testing
