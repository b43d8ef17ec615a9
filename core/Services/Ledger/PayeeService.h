#pragma once

#include "Models/Ledger/Payee.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra {

class DbWriter;

// Reads the memorised payees of one vault: the whole list, completions for typed text and a
// look-up by name. Names are compared by Payee::normalize. Payees are written by the ledger's
// save and by statement import, never here.
class PayeeService {
public:
    explicit PayeeService(DbWriter& writer);

    // Most recently used first, never-used payees last; ties by name (byte-wise), then id.
    [[nodiscard]] std::vector<Payee> fetchAllPayees();
    // At most `limit` payees for typed text. Blank text gives the most recently used. Otherwise the
    // 3 x limit most recently used payees whose key contains the typed key (every character
    // literally, "%" and "_" included) are ranked: keys that start with it first, then the later
    // use first. A limit of zero or less gives an empty list.
    [[nodiscard]] std::vector<Payee> searchPayees(const QString& text, int limit);
    // The payee with the same key, or none; a blank name reads nothing.
    [[nodiscard]] std::optional<Payee> findPayee(const QString& name);

private:
    DbWriter& m_writer;
};

} // namespace ledra
