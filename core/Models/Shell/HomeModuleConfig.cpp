/*
 * Converts a dashboard module's setting to and from its database row and prints it. Both
 * directions use the same column names, and the module key is stored as its case name.
 */
#include "Models/Shell/HomeModuleConfig.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = HomeModuleConfig::Columns;

SqlRow HomeModuleConfig::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::moduleKey, caseName(moduleKey));
    out.put(C::isEnabled, isEnabled);
    out.put(C::sortOrder, sortOrder);
    return out.row();
}

HomeModuleConfig HomeModuleConfig::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored home dashboard module could not be read.");
    // The key goes through parseHomeModuleKey, the inverse of the caseName call in toRow, so a
    // renamed case would leave rows already stored unreadable.
    return HomeModuleConfig{.id = in.text(C::id),
                            .moduleKey = in.enumeration(C::moduleKey, &parseHomeModuleKey),
                            .isEnabled = in.boolean(C::isEnabled),
                            .sortOrder = in.integer(C::sortOrder)};
}

void PrintTo(const HomeModuleConfig& c, std::ostream* out) {
    RecordPrinter(out, "HomeModuleConfig")
        .field("id", c.id)
        .custom("moduleKey", [&](std::ostream* o) { PrintTo(c.moduleKey, o); })
        .field("isEnabled", c.isEnabled)
        .field("sortOrder", c.sortOrder);
}

} // namespace ledra
