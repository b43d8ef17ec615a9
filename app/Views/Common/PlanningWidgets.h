#pragma once

#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace ledra {
struct AccountSummary;
}

namespace quillfen {

// Pieces the bills, forecast and budget screens build from, so that they look alike.

// A label showing its text as typed (data is never markup), with a relative font size and weight.
[[nodiscard]] QLabel* plainText(const QString& text, const QString& objectName, QWidget* parent, double scale = 1.0,
                                int weight = -1);
// The widget's font at a relative size and weight (-1: its own weight).
void sizeText(QWidget& widget, double scale, int weight = -1);
// A small capsule with the text in the colour on a pale fill of it.
[[nodiscard]] QLabel* makeBadge(const QString& text, SemanticColor color, const QString& objectName, QWidget* parent);
// A badge that holds a name from the vault (an account): it gives way at its end where the room is
// short, the whole name its tool tip, as a NameLabel does.
[[nodiscard]] QLabel* makeNameBadge(const QString& name, SemanticColor color, const QString& objectName,
                                    QWidget* parent);
// A rounded card on the base colour with a thin border.
[[nodiscard]] QFrame* makeCard(const QString& objectName, int radius, QWidget* parent);
// A screen's header bar: title over subtitle at the left, the subtitle wrapping when the window is
// narrow; the items added to the returned layout sit at the right.
// The row under a screen's header that holds its pickers and actions, so that none is squeezed
// out of a narrow window beside the title; it is added to the column, and the returned layout
// takes the items.
[[nodiscard]] QHBoxLayout* addControlsRow(QVBoxLayout& column, const QString& objectName, QWidget* parent);
[[nodiscard]] QWidget* makeScreenHeader(const QString& title, const QString& subtitle, QHBoxLayout** trailing,
                                        QWidget* parent);
// A metric card: the title over the value in the tint, and the subtitle below when there is one.
[[nodiscard]] QFrame* makeMetricCard(const QString& title, const QString& value, SemanticColor tint,
                                     const std::optional<QString>& subtitle, QWidget* parent,
                                     const QString& objectName = QStringLiteral("calcMetric"));
// A caption over a number field, added to `column`. The typed text goes to `commit` when editing
// ends (Return or focus leaving), never per keystroke; the field then shows `shown()` again: the
// new value, or the one kept when the text was refused.
QLineEdit* addNumberField(const QString& label, const std::function<QString()>& shown,
                          const std::function<void(const QString&)>& commit, QVBoxLayout* column, QWidget* parent);
// The currency the account keeps its money in; "USD" for an account the list does not hold.
[[nodiscard]] QString currencyOfAccount(const std::vector<ledra::AccountSummary>& summaries, const QString& accountId);

} // namespace quillfen
