#pragma once

#include <QString>

#include <ostream>

namespace ledra {

// The record a set of attachments belongs to: a register transaction, a recurring series or a
// property-cost record. Naming the kind with the id keeps a series id from being looked up as a
// transaction's.
struct AttachmentOwner {
    enum class Kind { transaction, recurringSeries, propertyCostRecord };

    Kind kind = Kind::transaction;
    QString id{};

    [[nodiscard]] static AttachmentOwner transaction(QString id) { return {Kind::transaction, std::move(id)}; }
    [[nodiscard]] static AttachmentOwner recurringSeries(QString id) { return {Kind::recurringSeries, std::move(id)}; }
    [[nodiscard]] static AttachmentOwner propertyCostRecord(QString id) {
        return {Kind::propertyCostRecord, std::move(id)};
    }

    bool operator==(const AttachmentOwner&) const = default;
};

void PrintTo(const AttachmentOwner& owner, std::ostream* out);

} // namespace ledra
