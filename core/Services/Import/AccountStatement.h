#pragma once

#include "Models/Import/ParsedStatement.h"

#include <QString>

namespace ledra {

// One statement of a file and the vault account it is staged into.
struct AccountStatement {
    ParsedStatement statement{};
    QString accountId{};

    bool operator==(const AccountStatement&) const = default;
};

} // namespace ledra
