#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillfen {

// The retirement tab's year-by-year ledger: one row per simulated age with its three buckets, the
// total, income, required distribution and estimated tax in today's money. The texts are made when
// the rows are replaced; a figure of zero or below in the last three columns reads "—". The row of
// the retirement age is marked.
class RetirementLedgerTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ageColumn,
        yearColumn,
        taxDeferredColumn,
        rothColumn,
        taxableColumn,
        totalColumn,
        incomeColumn,
        rmdColumn,
        taxColumn,
        columnCount_
    };
    // The cell's SemanticColor case name ("green", "secondary", ...).
    static constexpr int kTintRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void reset(const std::vector<ledra::AdvancedRetirementYearPoint>& points, std::int64_t retirementAge);
    // Turns the cells' colours into the palette's; without it the model gives no foreground.
    void setColorResolver(std::function<QColor(SemanticColor)> resolver) { m_resolve = std::move(resolver); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    [[nodiscard]] QString text(std::size_t row, Column column) const { return m_rows.at(row).texts.at(column); }
    [[nodiscard]] SemanticColor tint(std::size_t row, Column column) const { return m_rows.at(row).tints.at(column); }
    [[nodiscard]] bool isRetirementRow(std::size_t row) const { return m_rows.at(row).retirementRow; }
    // Fixed widths in points; the tax-deferred column takes what is left.
    [[nodiscard]] static int columnWidth(Column column);

private:
    struct Row {
        std::array<QString, columnCount_> texts;
        std::array<SemanticColor, columnCount_> tints{};
        bool retirementRow = false;
    };
    std::vector<Row> m_rows;
    std::function<QColor(SemanticColor)> m_resolve;
};

} // namespace quillfen
