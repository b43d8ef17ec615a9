#pragma once

#include "Persistence/DbWriter.h"

namespace ledra {

// The vault's statement-import service: staging parsed statements into the review queue, matching
// them against the register, accepting or excluding queued lines, the user's payee clean-up rules,
// CSV templates and PDF statement profiles, and bulk vendor categorisation with undo. Synchronous;
// every operation is one read or one write of the vault's writer.
class ImportService {
public:
    explicit ImportService(DbWriter& writer);

private:
    DbWriter& m_writer;
};

} // namespace ledra
