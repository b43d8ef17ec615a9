/*
 * Picks the text for an exception by its runtime type, trying the two specific types before
 * falling back to what(), read as UTF-8.
 */
#include "ViewModels/Common/ErrorDescription.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"

namespace quillfen {

QString errorDescription(const std::exception& error) {
    if (const auto* ledraError = dynamic_cast<const ledra::LedraError*>(&error)) return ledraError->message();
    if (const auto* databaseError = dynamic_cast<const ledra::DatabaseError*>(&error))
        return databaseError->description();
    return QString::fromUtf8(error.what());
}

} // namespace quillfen
