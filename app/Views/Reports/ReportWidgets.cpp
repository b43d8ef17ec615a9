#include "Views/Reports/ReportWidgets.h"

#include "Views/Common/ColumnGrid.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen::reportviews {

QLabel* text(const QString& content, const QString& objectName, QWidget* parent, SemanticColor tint, double scale,
             int weight) {
    QLabel* label = plainText(content, objectName, parent, scale, weight);
    paintText(*label, tint);
    return label;
}

QLabel* headline(const QString& content, QWidget* parent) {
    return text(content, QStringLiteral("reportHeadline"), parent, SemanticColor::primary, 1.05, QFont::DemiBold);
}

QFrame* metricTile(const reporttexts::Tile& tile, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("reportMetricTile"), 10, parent);
    card->setProperty("title", tile.title);
    card->setProperty("value", tile.value);
    card->setProperty("tint", caseName(tile.tint));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(3);
    column->addWidget(text(tile.title, QStringLiteral("tileTitle"), card, SemanticColor::secondary, kCaption));
    // The value is the figure the tile is for: the tile is never narrower than it.
    column->addWidget(text(tile.value, QStringLiteral("tileValue"), card, tile.tint, kTitle3, QFont::Bold));
    if (tile.subtitle)
        column->addWidget(
            text(*tile.subtitle, QStringLiteral("tileSubtitle"), card, SemanticColor::secondary, kCaption2));
    column->addStretch(1);
    return card;
}

namespace {

// Tiles in rows of up to `columns` equal columns, fewer (and more rows) where the width does not
// hold that many.
QWidget* tileColumns(const std::vector<reporttexts::Tile>& tiles, int columns, const QString& objectName,
                     QWidget* parent) {
    auto* grid = new ColumnGrid(columns, 12, 14, parent);
    grid->setObjectName(objectName);
    for (const reporttexts::Tile& tile : tiles)
        grid->addCell(metricTile(tile, grid));
    return grid;
}

} // namespace

QWidget* tileGrid(const std::vector<reporttexts::Tile>& tiles, int columns, QWidget* parent) {
    return tileColumns(tiles, columns, QStringLiteral("reportTileGrid"), parent);
}

QWidget* tileRow(const std::vector<reporttexts::Tile>& tiles, QWidget* parent) {
    return tileColumns(tiles, std::max(1, static_cast<int>(tiles.size())), QStringLiteral("reportTileRow"), parent);
}

namespace {

void addDivider(QFrame* card, QVBoxLayout* stack) {
    auto* divider = new QWidget(card);
    divider->setObjectName(QStringLiteral("reportTableDivider"));
    auto* indent = new QHBoxLayout(divider);
    indent->setContentsMargins(14, 0, 0, 0);
    indent->addWidget(makeDivider(divider));
    stack->addWidget(divider);
}

// A column given a width is as wide as its widest text instead: its cells line up from row to
// row, and a figure never shows cut, whatever the locale makes of it.
std::vector<Column> fittedColumns(const std::vector<Column>& columns, const std::vector<std::vector<QLabel*>>& cells) {
    std::vector<Column> fitted = columns;
    for (std::size_t index = 0; index < fitted.size(); ++index) {
        if (fitted[index].width <= 0)
            continue;
        int widest = 0;
        for (const std::vector<QLabel*>& row : cells)
            if (index < row.size())
                widest = std::max(widest, row[index]->sizeHint().width());
        fitted[index].width = widest;
    }
    return fitted;
}

void addCells(QHBoxLayout* layout, const std::vector<QLabel*>& labels, const std::vector<Column>& columns) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const Column column = index < columns.size() ? columns[index] : Column{};
        QLabel* label = labels[index];
        label->setAlignment(column.alignment | Qt::AlignVCenter);
        if (column.width > 0) {
            label->setFixedWidth(column.width);
            layout->addWidget(label);
        } else if (column.width == Column::kFlexible) {
            label->setMinimumWidth(40);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            layout->addWidget(label, 1);
        } else {
            layout->addWidget(label);
        }
    }
}

} // namespace

QFrame* tableCard(const std::vector<reporttexts::Row>& rows, const std::vector<Column>& givenColumns,
                  QWidget* parent, const QStringList& header) {
    QFrame* card = makeCard(QStringLiteral("reportTableCard"), 12, parent);
    QVBoxLayout* stack = vstack(card, 0);
    const bool flexibleColumn = std::any_of(givenColumns.begin(), givenColumns.end(),
                                            [](const Column& c) { return c.width == Column::kFlexible; });
    // Every cell first, so each column can be measured.
    std::vector<QWidget*> lines;
    std::vector<std::vector<QLabel*>> cells;
    for (const reporttexts::Row& row : rows) {
        auto* line = new QWidget(card);
        std::vector<QLabel*> labels;
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            const Column column = cell < givenColumns.size() ? givenColumns[cell] : Column{};
            labels.push_back(
                text(row[cell].text, QStringLiteral("reportCell"), line, row[cell].tint, column.scale, column.weight));
        }
        lines.push_back(line);
        cells.push_back(std::move(labels));
    }
    QFrame* band = nullptr;
    std::vector<QLabel*> headerLabels;
    if (!header.isEmpty()) {
        band = new QFrame(card);
        band->setObjectName(QStringLiteral("reportTableHeader"));
        band->setStyleSheet(QStringLiteral("QFrame#reportTableHeader { background: rgba(128, 128, 128, 0.10); "
                                           "border: none; border-top-left-radius: 12px; "
                                           "border-top-right-radius: 12px; }"));
        for (const QString& title : header)
            headerLabels.push_back(text(title, QStringLiteral("reportHeaderLabel"), band, SemanticColor::secondary,
                                        kCaption2, QFont::DemiBold));
        cells.push_back(headerLabels);
    }
    const std::vector<Column> columns = fittedColumns(givenColumns, cells);
    if (band) {
        auto* layout = new QHBoxLayout(band);
        layout->setContentsMargins(14, 8, 14, 8);
        layout->setSpacing(8);
        addCells(layout, headerLabels, columns);
        if (!flexibleColumn)
            layout->addStretch(1);
        stack->addWidget(band);
        stack->addWidget(makeDivider(card));
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        QWidget* line = lines[index];
        QHBoxLayout* layout = paddedRow(line, 8);
        const std::vector<QLabel*>& labels = cells[index];
        // The first column is followed by the flexible space unless a column takes it.
        if (!flexibleColumn && !labels.empty()) {
            addCells(layout, {labels.front()}, {columns.empty() ? Column{} : columns.front()});
            layout->addStretch(1);
            std::vector<QLabel*> rest(labels.begin() + 1, labels.end());
            std::vector<Column> restColumns(columns.begin() + (columns.empty() ? 0 : 1), columns.end());
            addCells(layout, rest, restColumns);
        } else {
            addCells(layout, labels, columns);
        }
        stack->addWidget(line);
        if (index + 1 < lines.size())
            addDivider(card, stack);
    }
    return card;
}

QFrame* rowsCard(const std::vector<QWidget*>& rows, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("reportTableCard"), 12, parent);
    QVBoxLayout* stack = vstack(card, 0);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        rows[index]->setParent(card);
        stack->addWidget(rows[index]);
        if (index + 1 < rows.size())
            addDivider(card, stack);
    }
    return card;
}

QHBoxLayout* paddedRow(QWidget* row, int spacing) {
    row->setObjectName(QStringLiteral("reportTableRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* vstack(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* headed(const QString& heading, QWidget* content, QWidget* parent) {
    auto* block = new QWidget(parent);
    QVBoxLayout* layout = vstack(block, 8);
    layout->addWidget(headline(heading, block));
    content->setParent(block);
    layout->addWidget(content);
    return block;
}

QFrame* chartCard(QWidget* chart, QWidget* parent, const QString& heading) {
    QFrame* card = makeCard(QStringLiteral("reportChartCard"), 12, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);
    if (!heading.isEmpty())
        layout->addWidget(headline(heading, card));
    chart->setParent(card);
    layout->addWidget(chart);
    return card;
}

QWidget* emptyState(const QString& title, const QString& symbol, QWidget* parent, const QString& description,
                    const QString& actionText, std::function<void()> action) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("reportEmptyState"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 50, 0, 0);
    layout->setSpacing(10);
    auto* view = new EmptyStateView(holder);
    view->setContent(title, symbol, description);
    layout->addWidget(view);
    if (!actionText.isEmpty()) {
        auto* button = new QPushButton(actionText, holder);
        button->setObjectName(QStringLiteral("emptyStateAction"));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, holder, [action] {
            if (action)
                action();
        });
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    return holder;
}

} // namespace quillfen::reportviews
