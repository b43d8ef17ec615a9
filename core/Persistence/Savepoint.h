#pragma once

#include "Persistence/Connection.h"

#include <type_traits>

namespace ledra {

// A unit of work inside a transaction the caller holds, kept or undone as a whole: a caller that
// catches a failed unit and commits its own rows never commits half of the unit with them.
class Savepoint {
public:
    // The fixed names in use; each has its own SQL text, so no statement is built from data.
    enum class Name { ledgerSave, scheduledEntry };

    // Runs f() inside the savepoint: released when it returns, rolled back when it throws (and the
    // error passes on).
    template <class F> static auto run(Connection& connection, Name name, F&& f) -> std::invoke_result_t<F&> {
        Savepoint scope(connection, name);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                f();
                scope.release();
            } else {
                auto result = f();
                scope.release();
                return result;
            }
        } catch (...) {
            scope.rollBack();
            throw;
        }
    }

private:
    Savepoint(Connection& connection, Name name);
    void release();
    // After SQLite has rolled the whole transaction back by itself there is nothing left to undo.
    void rollBack();

    Connection& m_connection;
    Name m_name;
};

} // namespace ledra
