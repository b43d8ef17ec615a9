/*
 * Constructs the import service around references, so writer and ledger must outlive it.
 */
#include "Services/Import/ImportService.h"

namespace ledra {

ImportService::ImportService(DbWriter& writer, LedgerService& ledger) : m_writer(writer), m_ledger(ledger) {}

} // namespace ledra
