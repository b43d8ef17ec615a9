#pragma once

#include <QString>

#include <ostream>

namespace quillfen {

// What the expense screen's left pane has selected: the inbox of unassigned items, or one report.
struct ExpenseSidebarSelection {
    enum class Kind { unassigned, report };

    Kind kind = Kind::unassigned;
    // The report's id; empty for the inbox.
    QString reportId{};

    [[nodiscard]] static ExpenseSidebarSelection unassigned() { return {}; }
    [[nodiscard]] static ExpenseSidebarSelection report(QString id) { return {Kind::report, std::move(id)}; }

    bool operator==(const ExpenseSidebarSelection&) const = default;
};

inline void PrintTo(const ExpenseSidebarSelection& selection, std::ostream* out) {
    if (selection.kind == ExpenseSidebarSelection::Kind::unassigned)
        *out << "unassigned";
    else
        *out << "report(" << selection.reportId.toStdString() << ")";
}

} // namespace quillfen
