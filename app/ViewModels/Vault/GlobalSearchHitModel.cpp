/*
 * Serves a vector of search hits to Qt views as a flat list. setHits replaces the whole vector
 * inside a model reset, so views drop their old indexes and read every row again, and data turns
 * one hit and a role into display text, a flag or an id.
 */
#include "ViewModels/Vault/GlobalSearchHitModel.h"

namespace quillfen {

GlobalSearchHitModel::GlobalSearchHitModel(QObject* parent) : QAbstractListModel(parent) {}

void GlobalSearchHitModel::setHits(std::vector<ledra::GlobalSearchHit> hits) {
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

int GlobalSearchHitModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_hits.size());
}

QVariant GlobalSearchHitModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid index, one from another model, a row or column out of range and one
    // with a parent, so the unchecked vector access below stays within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ledra::GlobalSearchHit& hit = m_hits[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return hit.title;
    case Qt::ToolTipRole:
        return hit.subtitle;
    case SubtitleRole:
        return hit.subtitle;
    case BadgeRole:
        return ledra::displayName(hit.kind);
    case KindRole:
        return ledra::caseName(hit.kind);
    case DateTextRole:
        return hit.date ? QVariant(hit.date->formattedShort()) : QVariant();
    // Every amount reads as dollars whatever its account's currency: the list compares across accounts.
    case AmountTextRole:
        return hit.amount ? QVariant(hit.amount->formatted(QStringLiteral("USD"), true, false)) : QVariant();
    case AmountIsPositiveRole:
        // A hit without an amount answers false, as zero does, so this role gives a bool where the
        // text role gives an empty variant.
        return hit.amount && hit.amount->rawValue() > 0;
    case IdRole:
        return hit.id;
    default:
        return {};
    }
}

} // namespace quillfen
