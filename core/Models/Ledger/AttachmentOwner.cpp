/*
 * Prints an owner as its kind and quoted id, for example AttachmentOwner{transaction: "t1"}.
 */
#include "Models/Ledger/AttachmentOwner.h"

namespace ledra {

void PrintTo(const AttachmentOwner& owner, std::ostream* out) {
    // The last branch takes whatever the two tests leave, so a new kind needs its own test here.
    const char* kind = owner.kind == AttachmentOwner::Kind::transaction       ? "transaction"
                       : owner.kind == AttachmentOwner::Kind::recurringSeries ? "recurringSeries"
                                                                              : "propertyCostRecord";
    *out << "AttachmentOwner{" << kind << ": \"" << owner.id.toStdString() << "\"}";
}

} // namespace ledra
