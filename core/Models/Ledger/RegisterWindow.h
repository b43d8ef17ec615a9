#pragma once

#include "Models/Ledger/RegisterEntry.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Models/Values/MoneyAmount.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace ledra {

// A line the register's search or kind filter keeps, with the account balance after it. Its id is
// the UTF-8 at [idOffset, idOffset + idSize) of the window's keptIds: tens of thousands of kept
// lines then hold one buffer instead of a text each.
struct RegisterKeptLine {
    qsizetype idOffset = 0;
    qsizetype idSize = 0;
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
    // The kept lines' ids in UTF-8, one after another.
    QByteArray keptIds{};
    // When the rows are not kept lines: the sum of the account's non-void amounts as the window was
    // read, from which a screenful near the newest end takes its running balances by adding up the
    // few lines after it instead of every line before it.
    std::optional<MoneyAmount> accountTotal{};
    // Rows 0 to firstRows.size() - 1, complete with labels, splits and running balances.
    std::vector<RegisterEntry> firstRows{};

    [[nodiscard]] QString keptLineId(const RegisterKeptLine& line) const {
        return QString::fromUtf8(keptIds.constData() + line.idOffset, line.idSize);
    }

    bool operator==(const RegisterWindow&) const = default;
};

} // namespace ledra
