#pragma once

#include <QString>

namespace ledra {

// One text the register's category column shows for some line of an account, with whether it comes
// with the transfer marker. The screen sizes the column from these and the rows in view, never
// from every row.
struct RegisterCategoryText {
    QString text{};
    bool isTransfer = false;

    bool operator==(const RegisterCategoryText&) const = default;
};

} // namespace ledra
