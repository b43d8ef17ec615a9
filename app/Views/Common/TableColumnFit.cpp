/*
 * Measures how wide each column's texts are and shares a table's width among its columns. The
 * fitter made for a table hangs on it as a child and caches one measured width per column; an
 * emptied cache means "measure again". Model changes empty the cache and queue a single fit, while
 * a resized viewport fits at once from the widths already cached. Fitting can resize the viewport
 * and so call itself, which a flag turns into another bounded round. The table needs its model
 * before the fitter is made.
 */
#include "Views/Common/TableColumnFit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <optional>

namespace quillfen {

namespace {

// The room between one column's text and the next one's, beyond the item view's own margins.
constexpr int kColumnGap = 4;
// A line's advance is rounded; the text is laid out in fractions of a pixel.
constexpr int kRoundingSlack = 2;
// The object name fitterOf looks for among the table's direct children; the constructor must set
// it, or a second fitter would be added beside the first.
constexpr const char* kFitterName = "columnFitter";
// A scroll bar that comes and goes with the columns' widths settles within a round or two.
constexpr int kMostRounds = 3;

// Owned by the table as its QObject parent, so it goes when the table goes. It keeps the widths
// the texts want apart from the widths given out: fitOnce works on a copy, and a table made narrow
// and then wide again gets its columns back without measuring.
class ColumnFitter : public QObject {
public:
    // The signals are connected to the model the table has now. A table given another model has to
    // go through fitColumnsToTexts again, or the new model's changes go unheard.
    ColumnFitter(QTableView* table, ColumnFit rules)
        : QObject(table), m_table(table), m_viewport(table->viewport()), m_fit(std::move(rules)) {
        setObjectName(QString::fromLatin1(kFitterName));
        QHeaderView* header = m_table->horizontalHeader();
        // The header must not size sections itself: a stretched last section would undo the width
        // set for it. Fixed stops the user's dragging but still lets resizeSection through.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        m_viewport->installEventFilter(this);
        m_table->installEventFilter(this);
        QAbstractItemModel* model = m_table->model();
        Q_ASSERT(model);
        const auto remeasure = [this] { measureLater(); };
        connect(model, &QAbstractItemModel::modelReset, this, remeasure);
        connect(model, &QAbstractItemModel::rowsInserted, this, remeasure);
        connect(model, &QAbstractItemModel::rowsRemoved, this, remeasure);
        connect(model, &QAbstractItemModel::columnsInserted, this, remeasure);
        connect(model, &QAbstractItemModel::columnsRemoved, this, remeasure);
        connect(model, &QAbstractItemModel::layoutChanged, this, remeasure);
        connect(model, &QAbstractItemModel::headerDataChanged, this, remeasure);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    // An empty role list means that anything may have changed, so it counts as a
                    // change of text.
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::FontRole))
                        measureLater();
                });
        fit();
    }

    // Works at once rather than through the queue. A measurement still queued then finds the cache
    // filled and does nothing.
    void refit() {
        m_widths.clear();
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The viewport is compared as it was when the fitter was made: while the table is taken
        // down, its children are hidden after it has stopped being a table.
        // A viewport resized while hidden gets no resize event of its own when shown.
        if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit();
        else if (watched == m_table && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            refit();
        // Events are watched here, not consumed: the table and viewport still handle their own
        // resize and font changes.
        return QObject::eventFilter(watched, event);
    }

private:
    // Gathers a burst of model signals into one measurement once control is back in the event
    // loop. The cache is emptied right away, so a resize that comes first measures anew instead of
    // using stale widths.
    void measureLater() {
        m_widths.clear();
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                // A resize or refit since the call was queued has already measured the new
                // contents.
                if (m_widths.empty())
                    fit();
            },
            Qt::QueuedConnection);
    }

    // The list of all rows is built just once for all columns, and not at all when the rules name
    // the widest rows themselves.
    void measure() {
        const QAbstractItemModel* model = m_table->model();
        const int columns = model->columnCount();
        std::vector<int> allRows;
        if (!m_fit.widestRows) {
            allRows.resize(static_cast<size_t>(std::max(0, model->rowCount())));
            std::iota(allRows.begin(), allRows.end(), 0);
        }
        // Hidden columns get an entry too, so the widths are indexed by the model's column number
        // and their count can be compared with columnCount.
        m_widths.assign(static_cast<size_t>(columns), 0);
        for (int column = 0; column < columns; ++column)
            m_widths[static_cast<size_t>(column)] =
                columnTextWidth(*m_table, column, m_fit.widestRows ? m_fit.widestRows(column) : allRows);
    }

    [[nodiscard]] bool isName(int column) const {
        return std::find(m_fit.nameColumns.begin(), m_fit.nameColumns.end(), column) != m_fit.nameColumns.end();
    }

    // Resizing a column can show or hide a scroll bar, which resizes the viewport while the
    // columns are being set: that fit is done again once this one ends, for the room the table
    // has then.
    void fit() {
        // Reached from within resizeSection by way of the viewport's resize event. The running
        // loop picks the request up when its round ends; the round limit stops a scroll bar that
        // keeps toggling from looping forever.
        if (m_fitting) {
            m_again = true;
            return;
        }
        m_fitting = true;
        for (int round = 0; round < kMostRounds; ++round) {
            m_again = false;
            fitOnce();
            if (!m_again)
                break;
        }
        m_fitting = false;
    }

    void fitOnce() {
        const int columns = m_table->model()->columnCount();
        // Catches both an emptied cache and a changed number of columns.
        if (static_cast<int>(m_widths.size()) != columns)
            measure();
        QHeaderView* header = m_table->horizontalHeader();
        std::vector<int> widths = m_widths;
        std::vector<int> names;
        int fixed = 0;
        int wantedByNames = 0;
        for (int column = 0; column < columns; ++column) {
            if (header->isSectionHidden(column))
                continue;
            if (isName(column)) {
                names.push_back(column);
                wantedByNames += widths[static_cast<size_t>(column)];
            } else {
                fixed += widths[static_cast<size_t>(column)];
            }
        }
        // Negative when the other columns alone are wider than the viewport; the shares below then
        // count as 0.
        const int left = m_table->viewport()->width() - fixed;
        if (left < wantedByNames) {
            for (const int column : names) {
                int& width = widths[static_cast<size_t>(column)];
                // Names wanting 200 and 400 with 300 left get 300 * 200 / 600 = 100 and 200. The
                // test for 0 guards the division when no name wants any room.
                const int share = wantedByNames > 0 ? std::max(0, left) * width / wantedByNames : 0;
                // With 150 left, those shares are 50 and 100, and a least width of 90 lifts the
                // first to 90; the sum of 190 then makes the table scroll. A name that wants just
                // 60 is held at 60, not widened to 90.
                width = std::max(share, std::min(width, m_fit.leastNameWidth));
            }
        } else {
            const int spare = left - wantedByNames;
            std::vector<int> spread;
            // A hidden or out-of-range column is dropped before dividing, so no part of the room
            // is lost on it.
            for (const int column : m_fit.spreadColumns)
                if (column >= 0 && column < columns && !header->isSectionHidden(column))
                    spread.push_back(column);
            if (!spread.empty()) {
                const int each = spare / static_cast<int>(spread.size());
                for (const int column : spread)
                    widths[static_cast<size_t>(column)] += each;
                // The last column takes what the whole-number division leaves: 100 over three
                // columns gives 33, 33 and 34, so the columns end exactly at the viewport's edge.
                widths[static_cast<size_t>(spread.back())] += spare - each * static_cast<int>(spread.size());
            } else if (!names.empty()) {
                widths[static_cast<size_t>(names.front())] += spare;
            }
        }
        for (int column = 0; column < columns; ++column)
            if (header->sectionSize(column) != widths[static_cast<size_t>(column)])
                header->resizeSection(column, widths[static_cast<size_t>(column)]);
    }

    QTableView* m_table;
    QWidget* m_viewport;
    ColumnFit m_fit;
    // By model column, the width the texts want before any sharing; empty when they must be
    // measured again.
    std::vector<int> m_widths;
    bool m_pending = false;
    bool m_fitting = false;
    bool m_again = false;
};

} // namespace

namespace {
// The room the item view keeps at both sides of a cell's text.
int textMargins(const QTableView& table) {
    // The factor 2 is for left and right, and the 1 is the pixel Qt's item delegate adds to the
    // style's focus margin: a style margin of 2 gives 2 * (2 + 1) = 6.
    return 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
}
} // namespace

// Starts from the header's own hint, so an empty list still gives the header's width plus the gap.
// With margins of 6, a text 100 wide needs 100 + 6 + 2 + 4 = 112.
int columnWidthForTexts(const QTableView& table, int column, const QStringList& texts) {
    const int margins = textMargins(table);
    int widest = table.horizontalHeader()->sectionSizeHint(column);
    const QFontMetrics metrics(table.font());
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text) + margins + kRoundingSlack);
    return widest + kColumnGap;
}

int columnTextWidth(const QTableView& table, int column, const std::vector<int>& rows) {
    const QAbstractItemModel* model = table.model();
    const int margins = textMargins(table);
    int widest = table.horizontalHeader()->sectionSizeHint(column);
    const QFontMetrics viewMetrics(table.font());
    for (const int row : rows) {
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        // A check box stands before the text, in margins of its own.
        const int check = index.data(Qt::CheckStateRole).isValid()
                              ? table.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &table) + margins
                              : 0;
        if (text.isEmpty()) {
            // A cell with a check box and no text still needs room for the box.
            widest = std::max(widest, check + kRoundingSlack);
            continue;
        }
        const QVariant font = index.data(Qt::FontRole);
        // Metrics are built per cell just for cells with a font of their own; the others share the
        // table's.
        std::optional<QFontMetrics> own;
        if (font.isValid())
            own.emplace(font.value<QFont>());
        const QFontMetrics& metrics = own ? *own : viewMetrics;
        int line = 0;
        // Lines are stacked, so the longest one counts, not their sum.
        for (const QStringView part : QStringView(text).split(u'\n'))
            line = std::max(line, metrics.horizontalAdvance(part.toString()));
        // An icon size never set on the view is invalid, and the style's small icon size applies
        // instead.
        if (index.data(Qt::DecorationRole).isValid())
            line += table.iconSize().isValid() ? table.iconSize().width() + margins
                                               : table.style()->pixelMetric(QStyle::PM_SmallIconSize) + margins;
        widest = std::max(widest, check + line + margins + kRoundingSlack);
    }
    return widest + kColumnGap;
}

namespace {

ColumnFitter* fitterOf(const QTableView* table) {
    // The class has no Q_OBJECT macro, so findChild cannot look for it by type; it is found by
    // name and then cast. A null result stays null through the cast.
    return dynamic_cast<ColumnFitter*>(
        table->findChild<QObject*>(QString::fromLatin1(kFitterName), Qt::FindDirectChildrenOnly));
}

} // namespace

void fitColumnsToTexts(QTableView* table, ColumnFit fit) {
    // The old fitter goes first, and with it its filters, connections and queued call; two fitters
    // with different rules would resize the same columns against each other. Deleting null is
    // harmless on the first call.
    delete fitterOf(table);
    new ColumnFitter(table, std::move(fit));
}

void refitColumns(QTableView* table) {
    // A table never given to fitColumnsToTexts is left as it is.
    if (ColumnFitter* fitter = fitterOf(table))
        fitter->refit();
}

} // namespace quillfen
