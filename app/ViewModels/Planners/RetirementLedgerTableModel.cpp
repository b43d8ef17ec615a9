/*
 * Turns the simulated years of a retirement analysis into a read-only table for a Qt view. reset()
 * formats the texts and picks a semantic tint per cell, and data() later hands these stored rows
 * out by role without going back to the analysis. Colours stay symbolic in the rows and become
 * palette colours in data(), through the resolver the owner sets; without one the table still
 * shows its texts. Headers, widths, texts and tints are indexed by the Column enum, so its order
 * governs them together.
 */
#include "ViewModels/Planners/RetirementLedgerTableModel.h"

#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include <QColor>
#include <QFont>

namespace quillfen {

namespace {

constexpr std::array<const char*, RetirementLedgerTableModel::columnCount_> kHeaders = {
    "Age", "Year", "Tax-Deferred", "Roth", "Taxable", "Total (Real)", "SS + Pension", "RMD", "Est. Tax"};
constexpr std::array<int, RetirementLedgerTableModel::columnCount_> kWidths = {38, 44, 0, 92, 92, 105, 86, 78, 78};

} // namespace

void RetirementLedgerTableModel::reset(const std::vector<ledra::AdvancedRetirementYearPoint>& points,
                                       std::int64_t retirementAge) {
    // Views drop their indexes and selection around a reset, so the rows may be replaced only
    // between this call and endResetModel().
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(points.size());
    const QString dash = QStringLiteral("\u2014");
    for (const auto& point : points) {
        Row row;
        row.retirementRow = point.age == retirementAge;
        // Entries follow the Column order by position. One too few would still compile and leave
        // the last column blank.
        row.texts = {QString::number(point.age),
                     QString::number(point.year),
                     plannerMoneyText(point.taxDeferredReal),
                     plannerMoneyText(point.rothReal),
                     plannerMoneyText(point.taxableReal),
                     plannerMoneyText(point.totalReal),
                     point.socialSecurityAndPensionReal.isPositive()
                         ? plannerMoneyText(point.socialSecurityAndPensionReal)
                         : dash,
                     point.rmdReal.isPositive() ? plannerMoneyText(point.rmdReal) : dash,
                     point.estimatedTaxReal.isPositive() ? plannerMoneyText(point.estimatedTaxReal) : dash};
        // The last two tints test the same amounts as the texts above, so a dash stays in the
        // secondary colour while a positive RMD turns orange and a positive tax red.
        row.tints = {SemanticColor::primary,
                     SemanticColor::secondary,
                     SemanticColor::primary,
                     SemanticColor::green,
                     SemanticColor::purple,
                     SemanticColor::primary,
                     SemanticColor::secondary,
                     point.rmdReal.isPositive() ? SemanticColor::orange : SemanticColor::secondary,
                     point.estimatedTaxReal.isPositive() ? SemanticColor::red : SemanticColor::secondary};
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

int RetirementLedgerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RetirementLedgerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

int RetirementLedgerTableModel::columnWidth(Column column) { return kWidths.at(column); }

QVariant RetirementLedgerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount_)
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return row.texts[column];
    case kTintRole:
        return caseName(row.tints[column]);
    case Qt::ForegroundRole:
        if (m_resolve)
            return m_resolve(row.tints[column]);
        return {};
    case Qt::BackgroundRole:
        if (row.retirementRow && m_resolve) {
            QColor accent = m_resolve(SemanticColor::accent);
            accent.setAlphaF(0.08);
            return accent;
        }
        return {};
    // An empty result leaves the view's own font in place. The bold age appears in the retirement
    // row alone, the semi-bold total in each row.
    case Qt::FontRole: {
        QFont font;
        if (column == ageColumn && row.retirementRow)
            font.setBold(true);
        else if (column == totalColumn)
            font.setWeight(QFont::DemiBold);
        else
            return {};
        return font;
    }
    case Qt::TextAlignmentRole:
        // Age and year sit left and the amounts right; the comparison relies on those two columns
        // coming first in the enum.
        return static_cast<int>((column <= yearColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RetirementLedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Refusing the vertical orientation leaves the rows without the numbers the base class would
    // show.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((section <= yearColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

} // namespace quillfen
