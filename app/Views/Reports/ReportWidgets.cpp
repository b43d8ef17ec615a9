#include "Views/Reports/ReportWidgets.h"

#include "Views/Common/ColumnGrid.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"

#include <QEvent>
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

QLabel* nameText(const QString& content, const QString& objectName, QWidget* parent, SemanticColor tint, double scale,
                 int weight) {
    auto* name = new NameLabel(content, parent);
    name->setObjectName(objectName);
    sizeText(*name, scale, weight);
    paintText(*name, tint);
    return name;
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

QLabel* cellLabel(const QString& content, const Column& column, QWidget* parent, SemanticColor tint) {
    return column.width == Column::kName
               ? nameText(content, QStringLiteral("reportCell"), parent, tint, column.scale, column.weight)
               : text(content, QStringLiteral("reportCell"), parent, tint, column.scale, column.weight);
}

// The width of a cell's text on one line, or of a title that wraps at its spaces at its widest
// word; a line's advance is rounded, the text laid out in fractions of a pixel.
int titleWidth(const QLabel& label, bool wrapped) {
    int widest = 0;
    const QStringList parts = wrapped ? label.text().split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{label.text()};
    for (const QString& part : parts)
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(part));
    return widest + 2;
}

// Sets the widths of a table card's lined-up columns for the card's width: each as wide as its
// widest cell and its header's title on one line where the card holds them all so, else with the
// titles wrapped at their spaces. The names take what is left (and give way when it is short).
class CardColumns : public QObject {
public:
    CardColumns(QFrame* card, std::vector<Column> columns, std::vector<std::vector<QLabel*>> rows,
                std::vector<QLabel*> header, int spacing, int margins)
        : QObject(card), m_card(card), m_columns(std::move(columns)), m_rows(std::move(rows)),
          m_header(std::move(header)), m_spacing(spacing), m_margins(margins) {
        m_card->installEventFilter(this);
        arrange(QWIDGETSIZE_MAX);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Measured again once shown: the texts take their fonts from the style then.
        if (watched == m_card && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            arrange(m_card->width());
        return QObject::eventFilter(watched, event);
    }

private:
    void measure() {
        const std::size_t count = m_columns.size();
        m_whole.assign(count, 0);
        m_wrapped.assign(count, 0);
        int least = m_margins + m_spacing * std::max(0, static_cast<int>(count) - 1);
        m_wholeNeed = least;
        for (std::size_t index = 0; index < count; ++index) {
            const bool name = m_columns[index].width == Column::kName;
            int widest = 0;
            for (const std::vector<QLabel*>& row : m_rows)
                if (index < row.size())
                    widest = std::max(widest, name ? row[index]->minimumSizeHint().width() : titleWidth(*row[index], false));
            const QLabel* title = index < m_header.size() && !name ? m_header[index] : nullptr;
            m_whole[index] = title ? std::max(widest, titleWidth(*title, false)) : widest;
            m_wrapped[index] = title ? std::max(widest, titleWidth(*title, true)) : widest;
            least += m_wrapped[index];
            m_wholeNeed += m_whole[index];
        }
        m_card->setMinimumWidth(least);
    }

    void arrange(int width) {
        measure();
        const std::vector<int>& widths = width >= m_wholeNeed ? m_whole : m_wrapped;
        const auto size = [&](QLabel* label, std::size_t index) {
            const int kind = m_columns[index].width;
            if (kind > 0)
                label->setFixedWidth(widths[index]);
            else if (kind == Column::kFlexible || (kind == 0 && label->wordWrap()))
                label->setMinimumWidth(widths[index]);
        };
        for (const std::vector<QLabel*>& row : m_rows)
            for (std::size_t index = 0; index < row.size() && index < m_columns.size(); ++index)
                size(row[index], index);
        for (std::size_t index = 0; index < m_header.size() && index < m_columns.size(); ++index)
            size(m_header[index], index);
    }

    QFrame* m_card;
    std::vector<Column> m_columns;
    std::vector<std::vector<QLabel*>> m_rows;
    std::vector<QLabel*> m_header;
    int m_spacing;
    int m_margins;
    std::vector<int> m_whole;
    std::vector<int> m_wrapped;
    int m_wholeNeed = 0;
};

void addCells(QHBoxLayout* layout, const std::vector<QLabel*>& labels, const std::vector<Column>& columns) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const Column column = index < columns.size() ? columns[index] : Column{};
        QLabel* label = labels[index];
        label->setAlignment(column.alignment | Qt::AlignVCenter);
        if (column.width == Column::kFlexible || column.width == Column::kName)
            layout->addWidget(label, 1);
        else
            layout->addWidget(label);
    }
}

} // namespace

QFrame* tableCard(const std::vector<reporttexts::Row>& rows, const std::vector<Column>& givenColumns,
                  QWidget* parent, const QStringList& header) {
    QFrame* card = makeCard(QStringLiteral("reportTableCard"), 12, parent);
    QVBoxLayout* stack = vstack(card, 0);
    // Narrower than its columns with whole titles is allowed: the titles wrap then.
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    const bool flexibleColumn = std::any_of(givenColumns.begin(), givenColumns.end(), [](const Column& c) {
        return c.width == Column::kFlexible || c.width == Column::kName;
    });
    std::size_t columnCount = givenColumns.size();
    for (const reporttexts::Row& row : rows)
        columnCount = std::max(columnCount, row.size());
    std::vector<Column> columns = givenColumns;
    columns.resize(columnCount);
    // Every cell first, so each column can be measured.
    std::vector<QWidget*> lines;
    std::vector<std::vector<QLabel*>> cells;
    for (const reporttexts::Row& row : rows) {
        auto* line = new QWidget(card);
        std::vector<QLabel*> labels;
        for (std::size_t cell = 0; cell < row.size(); ++cell)
            labels.push_back(cellLabel(row[cell].text, columns[cell], line, row[cell].tint));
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
        for (const QString& title : header) {
            QLabel* label = text(title, QStringLiteral("reportHeaderLabel"), band, SemanticColor::secondary, kCaption2,
                                 QFont::DemiBold);
            label->setWordWrap(true);
            headerLabels.push_back(label);
        }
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
            addCells(layout, {labels.front()}, {columns.front()});
            layout->addStretch(1);
            std::vector<QLabel*> rest(labels.begin() + 1, labels.end());
            std::vector<Column> restColumns(columns.begin() + 1, columns.end());
            addCells(layout, rest, restColumns);
        } else {
            addCells(layout, labels, columns);
        }
        stack->addWidget(line);
        if (index + 1 < lines.size())
            addDivider(card, stack);
    }
    new CardColumns(card, columns, cells, headerLabels, 8, 2 * 14);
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
