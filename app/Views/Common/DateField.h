#pragma once

#include "Models/Values/LocalDate.h"

#include <QLineEdit>

#include <optional>

class QCalendarWidget;
class QFrame;

namespace quillfen {

// A date typed as text, with a calendar pop-up beside it. The field shows the locale's short date
// with the whole year. Whatever the user types is read by TypedDate: a whole date typed anywhere
// in the field, even without clearing it first, becomes the field's date as soon as it is
// complete; text that names no real day is kept as typed, marked as refused when the user
// leaves the field, and never turned into some other day: the sheet showing its form again
// leaves it alone, and the sheet frame will not save while it stands (SheetFrame). Up and Down
// step one day.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    // The last day the field accepted (typed, picked or set).
    [[nodiscard]] ledra::LocalDate date() const { return m_date; }
    // Shows the day; emits nothing. Given the field's own day (a sheet showing its form again),
    // the text is left as the user typed it, even when it names no day.
    void setDate(const ledra::LocalDate& date);
    // Whether the text as it stands names the field's date; false while it holds refused or
    // unfinished text, which a sheet must not save as if it were the earlier day.
    [[nodiscard]] bool hasAcceptableDate() const;
    [[nodiscard]] bool isRefused() const { return m_refused; }
    // The sentence a sheet shows when it will not save because of this field.
    [[nodiscard]] QString refusalMessage() const;
    // Marks the text as refused (red, with the sentence as its tool tip) when it names no day, as
    // leaving the field does; true when it names the field's day.
    bool refuseUnlessAcceptable();
    // Whether the sheet's own save (its default or accepting button) stores this field's day, so
    // that the sheet frame refuses to save while the field holds text that names no day. True
    // unless a sheet records this day with a button of its own.
    void setSavedWithSheet(bool saved) { m_savedWithSheet = saved; }
    [[nodiscard]] bool isSavedWithSheet() const { return m_savedWithSheet; }
    void showCalendar();

Q_SIGNALS:
    void dateChanged(const ledra::LocalDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] std::optional<ledra::LocalDate> typedDate() const;
    // The whole text's day, or else the day typed into the old text.
    [[nodiscard]] std::optional<ledra::LocalDate> textDate() const;
    void onEdited(const QString& text);
    void onEditingFinished();
    void accept(const ledra::LocalDate& date, bool rewriteText);
    void setRefused(bool refused);

    ledra::LocalDate m_date;
    QString m_shownText;
    // Where the typing since the field last showed its own text began, so that a date typed into
    // the middle of the old one is still found.
    std::optional<int> m_typingStart;
    int m_typingEnd = 0;
    bool m_refused = false;
    bool m_savedWithSheet = true;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace quillfen
