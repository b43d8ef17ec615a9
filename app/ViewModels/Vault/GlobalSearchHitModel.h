#pragma once

#include "Models/Vault/GlobalSearchHit.h"

#include <QAbstractListModel>

#include <vector>

namespace quillfen {

// The hits of one search as list rows, in the order the search gave them. DisplayRole is the
// title; the other parts of a row come through their own roles, formatted for display: amounts as
// US dollars with a plus sign on positive ones, dates in the short style.
class GlobalSearchHitModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        // The kind's display name, shown as a badge.
        BadgeRole,
        // The kind's case name, for its symbol.
        KindRole,
        DateTextRole,
        AmountTextRole,
        // True when the amount is above zero (shown in green).
        AmountIsPositiveRole,
        // The hit's id.
        IdRole,
    };

    explicit GlobalSearchHitModel(QObject* parent = nullptr);

    void setHits(std::vector<ledra::GlobalSearchHit> hits);
    [[nodiscard]] const std::vector<ledra::GlobalSearchHit>& hits() const { return m_hits; }
    [[nodiscard]] const ledra::GlobalSearchHit& hitAt(int row) const { return m_hits.at(static_cast<size_t>(row)); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<ledra::GlobalSearchHit> m_hits;
};

} // namespace quillfen
