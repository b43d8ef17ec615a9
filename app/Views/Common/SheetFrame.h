#pragma once

#include "Views/Common/ConfirmationPrompt.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace quillfen {

class DateField;

// The dialog every sheet is built in, so that each one keeps the same rules whatever it shows:
// - each time it opens the caret is in the field the sheet names (setFirstField), else in the
//   field it already put the caret in, else in the first field of the tab order that takes typing;
// - Escape, a "Cancel" (or other rejecting) button and the window's close button all come to
//   reject(), which asks through the confirm handler before changes are discarded;
// - Tab reaches "Cancel" as every other button, but neither Space nor Return presses it (Escape
//   does what it does), and no button but the default one is pressed by Return: Return in a field
//   presses the default button, Return in a multi-line text is a new line;
// - a sheet whose form sits in a scroll area of its own column is as tall as its form needs, never
//   shorter than it was built, and scrolls only when the window (or the screen) leaves too little
//   room; no sheet is larger than the screen holds, whatever size it was built at: its form
//   scrolls, and a sheet with no scrolling form gets one, all but its button row put in a scroll
//   area, so that its buttons stay on the screen; each is placed so that all of it shows;
// - Tab runs through every grid of fields row by row, in the order the grid is read, and through
//   the sheet from top to bottom (what stands above the fields, the fields, the buttons), whatever
//   order they were made in (followReadingOrder, followLayoutOrder);
// - closing gives the focus back to where the sheet was opened from (the widget that had it when
//   the sheet opened, or the one its caller names), while that is still there to take it;
// - group titles and tab texts show an "&" as written (none becomes a shortcut key), and error
//   lines (made by makeErrorLine; others named "...Error", "...ErrorLabel", "errorLabel",
//   "errorBanner" are restyled alike) read alike.
// - while a date field the sheet saves holds text that names no day, the sheet does not save: its
//   default button and its accepting buttons (Return, a click, Space, their shortcut key) give the
//   field's sentence on the sheet's error line instead, and the caret goes to the field;
// A sheet closing on its own once its work is done (deleted, saved, replaced vault) calls
// done(QDialog::Rejected) or accept(), which never ask.
class SheetFrame : public QDialog {
    Q_OBJECT

public:
    explicit SheetFrame(QWidget* parent = nullptr);
    ~SheetFrame() override;

    // Asked before changes are discarded (and by sheets for their own questions); confirmInMessageBox
    // unless replaced.
    void setConfirmHandler(ConfirmHandler confirm) { m_confirm = std::move(confirm); }
    // The field the caret goes to when the sheet opens, asked each time (it may depend on what the
    // sheet shows); a hidden or missing answer falls back to the first field.
    void setFirstField(std::function<QWidget*()> first) { m_firstField = std::move(first); }
    // For sheets whose fields hold nothing worth keeping (a search, a view's options): closing
    // never asks.
    void setAsksBeforeDiscarding(bool asks) { m_asksBeforeDiscarding = asks; }
    [[nodiscard]] bool asksBeforeDiscarding() const { return m_asksBeforeDiscarding; }
    // Where the focus goes when the sheet closes, for a caller that knows better than the focus at
    // opening (a list the sheet adds a line to, opened by a command from anywhere on its screen).
    void setReturnFocus(QWidget* widget) { m_returnFocus = widget; }

    // Whether closing now loses something the user entered. By default: whether a field the user
    // typed in, clicked or scrolled shows something else than before (since markUnchanged was last
    // called); what the sheet fills in itself is no change.
    [[nodiscard]] virtual bool hasUnsavedChanges() const;
    // What the fields show now is what closing would keep (a sheet that stored them and stays open).
    void markUnchanged();

    // Escape, Cancel and the close button: asks first when there are unsaved changes.
    void reject() override;
    // Every way of closing ends here: the focus goes back to where the sheet was opened from.
    void done(int result) override;

    // The sheet's red error line under its form: plain text, wrapping, hidden until the sheet gives
    // it a text and shows it. Every error line is made here; each carries the property
    // errorLineProperty, set true.
    [[nodiscard]] static QLabel* makeErrorLine(const QString& objectName, QWidget* parent);
    static constexpr const char* errorLineProperty = "sheetErrorLine";

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when closing now loses nothing, or the user agreed to discard it (asked only then): for
    // a sheet's own reject() that does more before it closes.
    [[nodiscard]] bool mayDiscard();
    // The question reject() asks.
    [[nodiscard]] virtual ConfirmationRequest discardRequest() const;
    // When a shown date field the sheet saves holds text that names no day: marks it refused,
    // says why (showDateRefusal), puts the caret in it and returns true. The sheet's default and
    // accepting buttons ask this before they are pressed; a sheet may ask it itself.
    bool refuseUnreadableDate();
    // Shows the sentence of a date field that will not save; by default on the error line nearest
    // the field (made by makeErrorLine). Returns the line that shows it, which is scrolled into
    // view, or null.
    virtual QLabel* showDateRefusal(const QString& sentence, DateField& field);
    // Puts the caret where opening puts it, for a sheet whose form shows only once its work is done
    // (its documents read). As on opening, a caret already in a field stays there unless the sheet
    // names its first field.
    void focusFirstField();

    ConfirmHandler m_confirm = &confirmInMessageBox;

private:
    void tidy();
    void tidyButton(QPushButton* button) const;
    void fitToFormOnce();
    // Whether `event` on `watched` would press the sheet's default button or an accepting one.
    [[nodiscard]] bool wouldSave(QObject* watched, QEvent* event) const;
    [[nodiscard]] bool isSaveButton(const QAbstractButton* button) const;
    // The whole sheet, its title bar included, stands centred on its window when it opens and as
    // it fits itself to its form (until the user moves it), and stays on the screen: moved back
    // onto it when it is shown or grows past its edge (centred on a tall window, it would run past
    // the screen's bottom).
    void keepOnScreen(bool opening);
    // Makes a sheet larger than its screen holds (`onScreen`) as large as the screen holds, its
    // form scrolling; one whose own least size the screen cannot hold has all but its button row
    // put in a scroll area first (scrollBodyWithin). Returns the size it takes.
    QSize fitOnScreen(QSize onScreen);
    void scrollBodyWithin();
    // What each field showed, kept beside a guard so that a later widget at the same address is
    // not taken for it.
    struct FieldState {
        QPointer<const QWidget> widget;
        QString shown;
    };

    QMetaObject::Connection m_focusWatch;
    // Clears the sentence of a refused date once the field names a day.
    QMetaObject::Connection m_refusalWatch;
    // The widget outside the sheet that had the focus when it opened, and the one named instead.
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_returnFocus;
    std::function<QWidget*()> m_firstField;
    bool m_asksBeforeDiscarding = true;
    bool m_shownOnce = false;
    // Where the sheet last put itself, and whether the user has moved it since it opened.
    std::optional<QPoint> m_placedAt;
    bool m_movedByUser = false;
    bool m_fittingOnScreen = false;
    bool m_tidying = false;
    // The fields the user has put input into, with what each showed just before the first.
    std::map<const QWidget*, FieldState> m_touched;
};

} // namespace quillfen
