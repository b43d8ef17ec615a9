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

void addDivider(QWidget* card, QVBoxLayout* stack) {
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

// A table card in two forms. Wide, one line a row with its columns lined up: each as wide as its
// widest cell and its header's title on one line where the card holds them all so, else with the
// titles wrapped at their spaces; the names take what is left (and give way when it is short).
// Where the card is narrower than that, each row stands on lines of its own: its first cell on top,
// its figures below in lined-up places, each under its column's title, as many to a line as the
// card holds. No figure is cut or shortened in either form, and neither scrolls sideways. The
// narrow form is built the first time it is needed.
class CardColumns : public QObject {
public:
    CardColumns(QFrame* card, QWidget* wide, std::vector<Column> columns, std::vector<reporttexts::Row> texts,
                std::vector<std::vector<QLabel*>> rows, QStringList titles, std::vector<QLabel*> header, int spacing,
                int margins)
        : QObject(card), m_card(card), m_wide(wide), m_columns(std::move(columns)), m_texts(std::move(texts)),
          m_rows(std::move(rows)), m_titles(std::move(titles)), m_header(std::move(header)), m_spacing(spacing),
          m_margins(margins) {
        m_card->installEventFilter(this);
        arrange(QWIDGETSIZE_MAX);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Measured again once shown: the texts take their fonts from the style then.
        // A card not laid out yet has no width of its own: it is measured as wide as it likes.
        if (watched == m_card && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            arrange(m_card->testAttribute(Qt::WA_Resized) ? m_card->width() : QWIDGETSIZE_MAX);
        return QObject::eventFilter(watched, event);
    }

private:
    [[nodiscard]] bool hasNarrowForm() const { return m_columns.size() >= 2; }

    void measure() {
        const std::size_t count = m_columns.size();
        m_whole.assign(count, 0);
        m_wrapped.assign(count, 0);
        int least = m_margins + m_spacing * std::max(0, static_cast<int>(count) - 1);
        m_wholeNeed = least;
        // The narrow form's places are as wide as the widest figure or title word of any of them;
        // its first cells have a line of their own.
        m_place = 0;
        int head = 0;
        for (std::size_t index = 0; index < count; ++index) {
            const bool name = m_columns[index].width == Column::kName;
            int widest = 0;
            int widestWhole = 0;
            for (const std::vector<QLabel*>& row : m_rows)
                if (index < row.size()) {
                    const int whole = titleWidth(*row[index], false);
                    widest = std::max(widest, name ? row[index]->minimumSizeHint().width() : whole);
                    widestWhole = std::max(widestWhole, whole);
                }
            const QLabel* title = index < m_header.size() ? m_header[index] : nullptr;
            const QLabel* wideTitle = name ? nullptr : title;
            m_whole[index] = wideTitle ? std::max(widest, titleWidth(*wideTitle, false)) : widest;
            m_wrapped[index] = wideTitle ? std::max(widest, titleWidth(*wideTitle, true)) : widest;
            least += m_wrapped[index];
            m_wholeNeed += m_whole[index];
            if (index == 0)
                head = widest;
            else
                m_place = std::max({m_place, name ? widest : widestWhole, title ? titleWidth(*title, true) : 0});
        }
        m_wideNeed = least;
        m_card->setMinimumWidth(hasNarrowForm() ? std::min(least, m_margins + std::max(head, m_place)) : least);
    }

    void arrange(int width) {
        measure();
        const bool narrow = hasNarrowForm() && width < m_wideNeed;
        if (narrow && !m_narrow)
            buildNarrowForm();
        m_wide->setVisible(!narrow);
        if (m_narrow) {
            m_narrow->setVisible(narrow);
            if (narrow)
                placeFigures(width);
        }
        const std::vector<int>& widths = width >= m_wholeNeed ? m_whole : m_wrapped;
        const auto size = [&](QLabel* label, std::size_t index) {
            const int kind = m_columns[index].width;
            const int least = label->minimumWidth();
            if (kind > 0)
                label->setFixedWidth(widths[index]);
            else if (kind == Column::kFlexible || (kind == 0 && label->wordWrap()))
                label->setMinimumWidth(widths[index]);
            // A label keeps the size it measured, grown to the least width it had then: given a
            // narrower one, it measures again, so its size hint is its text's, not an old column's.
            if (label->minimumWidth() < least)
                label->setIndent(label->indent());
        };
        for (const std::vector<QLabel*>& row : m_rows)
            for (std::size_t index = 0; index < row.size() && index < m_columns.size(); ++index)
                size(row[index], index);
        for (std::size_t index = 0; index < m_header.size() && index < m_columns.size(); ++index)
            size(m_header[index], index);
    }

    void buildNarrowForm() {
        m_narrow = new QWidget(m_card);
        m_narrow->setObjectName(QStringLiteral("reportTableNarrow"));
        QVBoxLayout* stack = vstack(m_narrow, 0);
        for (std::size_t row = 0; row < m_texts.size(); ++row) {
            const reporttexts::Row& cells = m_texts[row];
            auto* line = new QWidget(m_narrow);
            line->setObjectName(QStringLiteral("reportTableRow"));
            auto* grid = new QGridLayout(line);
            grid->setContentsMargins(14, 8, 14, 8);
            grid->setHorizontalSpacing(m_spacing);
            grid->setVerticalSpacing(4);
            std::vector<QWidget*> places;
            for (std::size_t index = 0; index < cells.size(); ++index) {
                const Column& column = m_columns[index];
                QLabel* figure = cellLabel(cells[index].text, column, line, cells[index].tint);
                if (index == 0) {
                    figure->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                    grid->addWidget(figure, 0, 0, 1, -1);
                    continue;
                }
                figure->setAlignment(column.alignment | Qt::AlignVCenter);
                auto* place = new QWidget(line);
                place->setObjectName(QStringLiteral("reportTablePlace"));
                QVBoxLayout* pair = vstack(place, 1);
                if (index < static_cast<std::size_t>(m_titles.size())) {
                    QLabel* title = text(m_titles[static_cast<qsizetype>(index)], QStringLiteral("reportPlaceTitle"),
                                         place, SemanticColor::secondary, kCaption2, QFont::DemiBold);
                    title->setWordWrap(true);
                    title->setAlignment(column.alignment | Qt::AlignBottom);
                    pair->addWidget(title);
                }
                figure->setParent(place);
                pair->addWidget(figure);
                places.push_back(place);
            }
            stack->addWidget(line);
            if (row + 1 < m_texts.size())
                addDivider(m_narrow, stack);
            m_narrowRows.push_back(grid);
            m_narrowPlaces.push_back(std::move(places));
        }
        qobject_cast<QBoxLayout*>(m_card->layout())->addWidget(m_narrow);
    }

    // As many figures to a line as the width holds, the same number in every row so that they
    // line up down the card.
    void placeFigures(int width) {
        std::size_t most = 0;
        for (const std::vector<QWidget*>& places : m_narrowPlaces)
            most = std::max(most, places.size());
        const int fit = std::max(1, (width - m_margins + m_spacing) / (m_place + m_spacing));
        const int perLine = std::clamp(fit, 1, std::max(1, static_cast<int>(most)));
        if (perLine == m_perLine)
            return;
        m_perLine = perLine;
        for (std::size_t row = 0; row < m_narrowRows.size(); ++row) {
            QGridLayout* grid = m_narrowRows[row];
            const std::vector<QWidget*>& places = m_narrowPlaces[row];
            for (QWidget* place : places)
                grid->removeWidget(place);
            for (std::size_t index = 0; index < places.size(); ++index)
                grid->addWidget(places[index], 1 + static_cast<int>(index) / perLine,
                                static_cast<int>(index) % perLine);
            for (int column = 0; column < static_cast<int>(most); ++column) {
                grid->setColumnStretch(column, column < perLine ? 1 : 0);
                grid->setColumnMinimumWidth(column, column < perLine ? m_place : 0);
            }
            grid->invalidate();
        }
    }

    QFrame* m_card;
    QWidget* m_wide;
    QWidget* m_narrow = nullptr;
    std::vector<Column> m_columns;
    std::vector<reporttexts::Row> m_texts;
    std::vector<std::vector<QLabel*>> m_rows;
    QStringList m_titles;
    std::vector<QLabel*> m_header;
    int m_spacing;
    int m_margins;
    std::vector<QGridLayout*> m_narrowRows;
    std::vector<std::vector<QWidget*>> m_narrowPlaces;
    std::vector<int> m_whole;
    std::vector<int> m_wrapped;
    int m_wholeNeed = 0;
    int m_wideNeed = 0;
    int m_place = 0;
    int m_perLine = 0;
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
    // Narrower than its columns with whole titles is allowed: the titles wrap then, and narrower
    // still the rows take more lines (see CardColumns).
    vstack(card, 0)->setSizeConstraint(QLayout::SetNoConstraint);
    auto* wide = new QWidget(card);
    wide->setObjectName(QStringLiteral("reportTableWide"));
    QVBoxLayout* stack = vstack(wide, 0);
    stack->setSizeConstraint(QLayout::SetNoConstraint);
    card->layout()->addWidget(wide);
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
        auto* line = new QWidget(wide);
        std::vector<QLabel*> labels;
        for (std::size_t cell = 0; cell < row.size(); ++cell)
            labels.push_back(cellLabel(row[cell].text, columns[cell], line, row[cell].tint));
        lines.push_back(line);
        cells.push_back(std::move(labels));
    }
    QFrame* band = nullptr;
    std::vector<QLabel*> headerLabels;
    if (!header.isEmpty()) {
        band = new QFrame(wide);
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
        stack->addWidget(makeDivider(wide));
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
            addDivider(wide, stack);
    }
    new CardColumns(card, wide, columns, rows, cells, header, headerLabels, 8, 2 * 14);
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
