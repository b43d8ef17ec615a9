#pragma once

#include "Models/MoneyAmount.h"
#include "Models/RegisterEntry.h"
#include "Models/RegisterFilter.h"

#include <QString>

#include <vector>

namespace ledra {

// A line the register's search or kind filter keeps, with the account balance after it.
struct RegisterKeptLine {
    QString id{};
    MoneyAmount runningBalance{};

    bool operator==(const RegisterKeptLine&) const = default;
};

// One register query as the register screen holds it: how many rows it shows and the first of them,
// read together in one read; the other rows are read a screenful at a time by their position
// (LedgerService::fetchRegisterRows), so a register of any length costs about one screenful.
//
// A filter on status alone is answered by the register index, position by position. A search or a
// kind filter has to look at every line, so the window then lists the kept lines once, in display
// order with their running balances, and screenfuls are read by those ids.
struct RegisterWindow {
    RegisterFilter filter{};
    int rowCount = 0;
    // True when the rows are the kept lines below.
    bool listsKeptLines = false;
    std::vector<RegisterKeptLine> keptLines{};
    // Rows 0 to firstRows.size() - 1, complete with labels, splits and running balances.
    std::vector<RegisterEntry> firstRows{};

    bool operator==(const RegisterWindow&) const = default;
};

} // namespace ledra
