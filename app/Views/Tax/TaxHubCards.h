#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Values/MoneyAmount.h"

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace quillfen::taxcards {

// The tints the tax screens give their figures.
[[nodiscard]] QColor orange();
[[nodiscard]] QColor blue();
[[nodiscard]] QColor purple();
[[nodiscard]] QColor green();
[[nodiscard]] QColor teal();
[[nodiscard]] QColor red();
// The palette's accent and ordinary text colours.
[[nodiscard]] QColor accent(const QWidget& widget);
[[nodiscard]] QColor primary(const QWidget& widget);
[[nodiscard]] QColor secondary(const QWidget& widget);

// A rounded card (object name as given) with a vertical layout inset `inset` points.
[[nodiscard]] QFrame* makeCard(const QString& objectName, int inset, int spacing, QWidget* parent);
// A tinted banner frame: fill and edge in `tint` at the given opacities.
[[nodiscard]] QFrame* makeBanner(const QString& objectName, const QColor& tint, int fillPercent, int edgePercent,
                                 QWidget* parent);

// A metric tile: the title, the value in `tint`, the subtitle, all plain text on one line each.
[[nodiscard]] QFrame* kpiCard(const QString& title, const QString& value, const QString& subtitle, const QColor& tint,
                              QWidget* parent);
// A label and its amount in US dollars; `bold` strengthens both, `tint` colours the amount.
[[nodiscard]] QWidget* summaryLine(const QString& label, ledra::MoneyAmount amount, bool bold, const QColor& tint,
                                   QWidget* parent);

// A plain-text label in the colour, optionally bold or semibold, at the font's size plus `sizeDelta`.
[[nodiscard]] QLabel* styledLabel(const QString& text, const QColor& colour, int weight, int sizeDelta,
                                  QWidget* parent);
void setTextColour(QLabel& label, const QColor& colour);

// The one line ("borrowedTablesLine") that says the schedule's figures come from another year's
// built-in tables; hidden while they are its year's own.
[[nodiscard]] QLabel* makeBorrowedTablesLine(QWidget* parent);
void showBorrowedTables(QLabel& line, std::int64_t taxYear, const ledra::TaxBracketSchedule& schedule);
// The header's line for a year whose stored state rate is no rate, hidden until shown.
[[nodiscard]] QLabel* makeStateRateLine(QWidget* parent);
void showStateRate(QLabel& line, const ledra::TaxYearComputedSummary& summary);

} // namespace quillfen::taxcards
