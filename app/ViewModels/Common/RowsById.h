#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quillfen {

// Brings a list model's rows up to date with `next`, both carrying an `id`. Another list of ids
// (added, removed or reordered rows) goes through `reset(next)`, where the model resets itself;
// the same ids keep every view's selection and scroll place and only the rows whose contents
// changed are stored and reported through `changed(row)`.
template <typename Row, typename Reset, typename Changed>
void updateRowsById(std::vector<Row>& rows, std::vector<Row> next, Reset reset, Changed changed) {
    const bool sameIds = std::equal(next.begin(), next.end(), rows.begin(), rows.end(),
                                    [](const Row& a, const Row& b) { return a.id == b.id; });
    if (!sameIds) {
        reset(std::move(next));
        return;
    }
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (next[i] == rows[i])
            continue;
        rows[i] = std::move(next[i]);
        changed(static_cast<int>(i));
    }
}

} // namespace quillfen
