#pragma once

#include "ViewModels/Common/SemanticColor.h"
#include "ViewModels/Reports/ReportTexts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace quillfen::reportviews {

// The tiles, cards and tables every report view is built from, so the nine reports look alike.

// Plain text (data is never markup) in a tint, at a relative size and weight.
[[nodiscard]] QLabel* text(const QString& content, const QString& objectName, QWidget* parent,
                           SemanticColor tint = SemanticColor::primary, double scale = 1.0, int weight = -1);
// A name from the vault the same way, which gives way where its room is short (see NameLabel).
[[nodiscard]] QLabel* nameText(const QString& content, const QString& objectName, QWidget* parent,
                               SemanticColor tint = SemanticColor::primary, double scale = 1.0, int weight = -1);
// A caption-sized heading line in the headline weight.
[[nodiscard]] QLabel* headline(const QString& content, QWidget* parent);

// A metric tile: the title, the value in its tint and, when given, a subtitle.
[[nodiscard]] QFrame* metricTile(const reporttexts::Tile& tile, QWidget* parent);
// Tiles in a grid of up to `columns` equal columns, 14 points between rows; a narrow report
// takes fewer columns and more rows.
[[nodiscard]] QWidget* tileGrid(const std::vector<reporttexts::Tile>& tiles, int columns, QWidget* parent);
// Tiles side by side in one row, sharing its width, wrapping onto further rows where the width
// does not hold them all.
[[nodiscard]] QWidget* tileRow(const std::vector<reporttexts::Tile>& tiles, QWidget* parent);

// One column of a report table: its width (0: as wide as its text in each row; kFlexible: the
// width left over, never less than its widest cell; kName: names from the vault, which take the
// width left over and give way where the card is short of room, shortened with the whole name in
// their tool tip; above 0: lined up from row to row, as wide as its widest cell, so no figure
// shows cut in any locale), its alignment and its text size and weight. A header's title wraps
// at its spaces where its column is narrower than it; a figure never does.
struct Column {
    static constexpr int kFlexible = -1;
    static constexpr int kName = -2;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    double scale = 1.0;
    int weight = -1;
};

// A card of rows, one per entry, with a divider indented 14 points between rows (none after the
// last). With a header, the column labels head the card on a tinted band.
[[nodiscard]] QFrame* tableCard(const std::vector<reporttexts::Row>& rows, const std::vector<Column>& columns,
                                QWidget* parent, const QStringList& header = {});
// A card of rows the caller built as widgets, with the same dividers as a table card.
[[nodiscard]] QFrame* rowsCard(const std::vector<QWidget*>& rows, QWidget* parent);
// A row of such a card: padded 14 points at the sides and 8 above and below.
[[nodiscard]] QHBoxLayout* paddedRow(QWidget* row, int spacing);
// A vertical box without margins.
QVBoxLayout* vstack(QWidget* widget, int spacing);
// A heading over its content: the multi-year views' table and chart cards.
[[nodiscard]] QWidget* headed(const QString& heading, QWidget* content, QWidget* parent);
// A padded card around a chart, with an optional heading.
[[nodiscard]] QFrame* chartCard(QWidget* chart, QWidget* parent, const QString& heading = {});
// The stand-in for a report without data: a symbol, a title, an optional sentence and an optional
// button, 50 points below the toolbar.
[[nodiscard]] QWidget* emptyState(const QString& title, const QString& symbol, QWidget* parent,
                                  const QString& description = {}, const QString& actionText = {},
                                  std::function<void()> action = {});

// Text sizes of the platform's named styles, relative to the body text.
inline constexpr double kCaption = 0.85;
inline constexpr double kCaption2 = 0.78;
inline constexpr double kCallout = 0.95;
inline constexpr double kTitle3 = 1.25;
inline constexpr double kTitle2 = 1.45;

} // namespace quillfen::reportviews
