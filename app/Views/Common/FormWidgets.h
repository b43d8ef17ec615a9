#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QDialog;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariant;
class QWidget;

namespace quillfen {

class DateField;

// Pieces the sheets and panes build their forms from, so that every screen draws them alike.

// A sunken horizontal line between sections.
[[nodiscard]] QFrame* makeDivider(QWidget* parent);
// Ends a sheet's `column` with a divider and its button box ("buttonBox"): `leading` (a button
// of the sheet's own that deletes or removes, when given), "Cancel", which asks the sheet to close
// (Return never presses it), and the default button with `primaryText`, which is returned for the
// sheet to connect.
QPushButton* addSheetButtons(QDialog& sheet, QVBoxLayout& column, const QString& primaryText,
                             const QString& primaryObjectName, QPushButton* leading = nullptr);
// One button of a sheet's button row, with the role that says what it does: AcceptRole for the
// default (primary) one, RejectRole for the one that closes without keeping ("Cancel"),
// DestructiveRole for deleting, ResetRole for clearing the form, HelpRole, ActionRole for the rest.
struct SheetButton {
    QPushButton* button = nullptr;
    QDialogButtonBox::ButtonRole role = QDialogButtonBox::ActionRole;
};
// The button row of a sheet that builds its own buttons: a button box ("buttonBox") that places
// each button where the platform puts buttons of its role, so that every sheet orders them alike.
// A button keeps its text, name, state and connections; none but the default one is pressed by
// Return. Null buttons are left out (a sheet's button it shows only sometimes).
[[nodiscard]] QDialogButtonBox* makeSheetButtonBox(QWidget* parent, std::initializer_list<SheetButton> buttons);
// Smaller, dimmed plain text under or beside a field or heading.
[[nodiscard]] QLabel* makeCaption(const QString& text, const QString& objectName, QWidget* parent);
// A typed date with a calendar pop-up, shown in the locale's short date order with all four
// digits of the year (see DateField).
[[nodiscard]] DateField* makeDateField(const QString& objectName, QWidget* parent = nullptr);
// Each time the sheet is shown the caret goes to the field `first` names (asked then, since which
// field comes first may depend on what the sheet shows); with no answer, to the first field in
// the tab order that takes typing.
void focusFirstFieldOnShow(QWidget* sheet, std::function<QWidget*()> first = {});
// A window of its own (settings, the guide) opens centred on the window it belongs to, rather
// than wherever the window manager puts new windows.
void centreOnParentWhenShown(QWidget* window);
// A sheet whose form sits in `scroll` (one item of the sheet's vertical layout) keeps `width` and
// is as tall as its whole form needs, never less than `least()` and never more than the window it
// belongs to (or the screen) leaves, so that it scrolls only then. A form whose rows need more than
// `width` (longer texts, wider fonts) widens the sheet as far as that room allows. It fits again whenever the
// form's contents change and each time it is shown.
void fitHeightToForm(QWidget* sheet, QScrollArea* scroll, int width, std::function<int()> least);
// The forms of one sheet (one per section) give their labels one width, the widest of the rows
// `sheet` shows now, so that the fields of every section start on the same line. Call again when
// rows come and go.
void alignFormLabels(const QWidget* sheet, std::initializer_list<QFormLayout*> forms);
// The label widgets of `forms`' rows, and the width of the widest of them `sheet` shows now.
struct FormLabelColumn {
    std::vector<QWidget*> labels;
    int widest = 0;
};
[[nodiscard]] FormLabelColumn formLabelColumn(const QWidget* sheet, const QList<QFormLayout*>& forms);
// Whether fitHeightToForm was called for `sheet`.
[[nodiscard]] bool fitsHeightToForm(const QWidget* sheet);
// Whether `widget` is a field the caret can go to and typing changes: an editable line, picker,
// spin box or text, shown and enabled.
[[nodiscard]] bool takesTyping(const QWidget* widget);
// Fits such a sheet at once, for a change that is to show before the form's layout catches up.
void refitHeightToForm(QWidget* sheet);
// Makes a picker of names typeable: what is typed lists the choices containing it anywhere, in
// any case ("groc" finds "Food : Groceries"), and choosing one selects it as the list does
// (currentIndexChanged and activated). Text that names no choice goes back to the chosen one
// when the field is left; nothing typed is ever added as a choice. While the user is not typing in
// it (the caret elsewhere, or a name just chosen) a chosen name too long for the closed picker
// shows shortened at its end with an ellipsis, the whole name its tool tip.
void makeSearchable(QComboBox* picker);
// The same, offering for the typed text the choices `ranked` names (the picker's own texts, best
// first) in that order, so that Down and Return take the best match rather than the first in the list.
void makeSearchable(QComboBox* picker, std::function<QStringList(const QString& typed)> ranked);
// A field holding a name (a payee) shows a name too long for it shortened at its end with an
// ellipsis, the whole name its tool tip, while the user is not editing it; a click or a key that
// types or moves the caret shows the whole text to edit. Its "wholeName" and "shownName" say what
// it holds and what shows. It shows the text's start (showTextStart).
void shortenLongName(QLineEdit* field);
// A line whose text is wider than it shows the text's start, not its end: when the screen sets
// the text while the user is elsewhere, and once the user leaves it, wherever the caret was.
// Every sheet's lines do so (SheetFrame); a screen calls it for its own.
void showTextStart(QLineEdit* field);
// Hands a picker's choice (by click, keys or the wheel) to `chosen`, with the chosen item's data,
// once the picker has finished announcing it: from the event loop, so that a choice which rebuilds
// the page, and the picker with it, never deletes the picker while its signals still run.
// `context` ends the connection when it goes.
void whenChosen(QComboBox* picker, QObject* context, std::function<void(const QVariant& data)> chosen);
// What a field that takes a number reads its text as: an amount of money, a plain number (a count
// of shares, a rate without a sign), or a rate or percentage that may carry a percent sign.
enum class NumberField { amount, number, rate };
// A field that takes a number shows when its text is none in the display locale's form: the text in
// the error colour, the sentence saying why as its tool tip (in place of its own) and the
// "unreadable" property set, until the text reads again or is cleared.
void markUnreadableNumbers(QLineEdit* field, NumberField kind = NumberField::amount);
// The same for a field that reads its number its own way: `problemOf` gives the sentence for text
// it cannot read, empty for text it reads.
void markUnreadableNumbers(QLineEdit* field, std::function<QString(const QString& text)> problemOf);
// Stored text (a title, a payee, a file name) as a tool tip, shown as it is even when it looks like
// markup.
[[nodiscard]] QString plainToolTip(const QString& text);
// Stored text as a menu item's or a button's text: an "&" in it stays a character rather than
// marking a shortcut key.
[[nodiscard]] QString plainMenuText(QString text);
// A wrapping text of a fixed width, as tall as its lines need at that width: a layout that
// centres it asks its height for its own, wider width and would cut its last line.
void setWrappedTextWidth(QLabel* label, int width);
// A wrapping text whose layout may give it less height than its lines need at the width it is
// given (one that changes between side by side and stacked): it asks for that height each time
// its width changes.
void keepWrappedLinesWhole(QLabel* label);
// A flat, left-aligned button for a name from the vault (an account to open): the whole name
// where the room allows, shortened with an ellipsis where it does not, the whole name always its
// tool tip and accessible name. A figure never goes on such a button.
[[nodiscard]] QPushButton* makeNameButton(const QString& name, const QString& objectName, QWidget* parent);
// The cells of one column of a table built of widgets, one in each row, all as wide as the widest
// wants to be: they line up from row to row, and no figure among them is cut in any locale.
void lineUpWidths(const std::vector<QWidget*>& cells);

} // namespace quillfen
