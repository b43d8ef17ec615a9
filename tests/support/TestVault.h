#pragma once

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/VaultMigrations.h"

#include <memory>

namespace ledra::testing {

// A fresh, fully migrated in-memory database, private to one test.
inline std::unique_ptr<DbWriter> makeTestWriter() {
    auto writer = DbWriter::makeInMemory();
    writer->withWriteConnection([](Connection& connection) { VaultMigrations::migrate(connection); });
    return writer;
}

} // namespace ledra::testing
