/*
 * Binds the service to a writer that it borrows and that must outlive it.
 */
#include "Services/ImportService.h"

namespace ledra {

ImportService::ImportService(DbWriter& writer) : m_writer(writer) {}

} // namespace ledra
