/*
 * Keeps a stored day and the text that shows it in step. User edits, leaving the field, Up and
 * Down and calendar picks all end in accept, which stores the day and emits dateChanged only when
 * it differs; setDate stores one silently. Typed text is read whole first, and failing that just
 * the stretch typed since the field last wrote its own text. Text that yields no day leaves the
 * stored day untouched and is marked refused once editing finishes.
 */
#include "Views/Common/DateField.h"

#include "ViewModels/Common/TypedDate.h"
#include "Views/Common/SymbolIcon.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace {

QDate qDate(const ledra::LocalDate& date) {
    return QDate(static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day));
}

} // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent), m_date(ledra::LocalDate::today()) {
    m_shownText = TypedDate::format(m_date);
    setText(m_shownText);
    setPlaceholderText(TypedDate::displayFormat(QLocale()).toUpper());
    QAction* calendar = addAction(themedIcon(QStringLiteral("view-calendar"), QStyle::SP_FileDialogDetailedView, *style()),
                                  QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("calendarAction"));
    calendar->setToolTip(QStringLiteral("Choose from a calendar"));
    connect(calendar, &QAction::triggered, this, &DateField::showCalendar);
    // textEdited fires for the user's edits but not for setText, so the field rewriting its own
    // text does not run onEdited again.
    connect(this, &QLineEdit::textEdited, this, &DateField::onEdited);
    connect(this, &QLineEdit::editingFinished, this, &DateField::onEditingFinished);
}

void DateField::setDate(const ledra::LocalDate& date) {
    // The form shown again after a change elsewhere in the sheet: what the user typed here stays,
    // so that text naming no day is neither lost nor saved as the day shown before it.
    if (date == m_date)
        return;
    m_date = date;
    m_shownText = TypedDate::format(date);
    setText(m_shownText);
    m_typingStart.reset();
    setRefused(false);
}

// An empty optional equals no date, so unreadable text gives false, and so does text naming a day
// other than the stored one.
bool DateField::hasAcceptableDate() const {
    return textDate() == m_date;
}

bool DateField::refuseUnlessAcceptable() {
    if (hasAcceptableDate())
        return true;
    setRefused(true);
    return false;
}

QString DateField::refusalMessage() const {
    const QString example = TypedDate::format(ledra::LocalDate::today());
    if (text().trimmed().isEmpty())
        return QStringLiteral("Enter a date, such as %1.").arg(example);
    // One arg call fills all three places in a single pass, so a "%2" inside the typed text is
    // shown as it stands instead of being replaced.
    return QStringLiteral("\u201C%1\u201D is not a date. Type a date like %2, %3.")
        .arg(text().trimmed(), example, TypedDate::formWords());
}

// While the user is typing, rewriteText is false, since replacing the text would move the caret in
// the middle of a date.
void DateField::accept(const ledra::LocalDate& date, bool rewriteText) {
    if (rewriteText) {
        m_shownText = TypedDate::format(date);
        setText(m_shownText);
        m_typingStart.reset();
    }
    setRefused(false);
    if (date == m_date)
        return;
    // Stored before the signal, so a slot that calls date() already gets the new day.
    m_date = date;
    Q_EMIT dateChanged(date);
}

// Reads the characters from m_typingStart up to m_typingEnd: eight typed at position 0 of the old
// text give start 0 and end 8, so the old text after them is ignored. Without a start, or with the
// caret at or before it, there is nothing to read.
std::optional<ledra::LocalDate> DateField::typedDate() const {
    if (!m_typingStart || m_typingEnd <= *m_typingStart)
        return std::nullopt;
    return TypedDate::parse(text().mid(*m_typingStart, m_typingEnd - *m_typingStart));
}

std::optional<ledra::LocalDate> DateField::textDate() const {
    if (const auto whole = TypedDate::parse(text()))
        return whole;
    return typedDate();
}

void DateField::onEdited(const QString& text) {
    // The caret now stands just after the last inserted character, which is where the typed
    // stretch ends.
    m_typingEnd = cursorPosition();
    // Taken at once, so that the sheet shows and saves it even before the field is left; what is
    // still being typed may name another day a keystroke later, and then that day is taken.
    if (const auto date = textDate()) {
        accept(*date, false);
        return;
    }
    // Further typing lifts the mark until the field is left again; emptying the field does not.
    if (m_refused && !text.trimmed().isEmpty())
        setRefused(false);
}

void DateField::onEditingFinished() {
    // The field still holds its old date around what was typed: then the typed part is the date.
    if (const auto date = textDate()) {
        accept(*date, true);
        return;
    }
    setRefused(true);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    // Tested before the plain arrows, because Alt+Down would otherwise step a day.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Steps from the day the whole text names, or from the stored day when it names none.
        const ledra::LocalDate from = TypedDate::parse(text()).value_or(m_date);
        accept(from.addingDays(event->key() == Qt::Key_Up ? 1 : -1), true);
        event->accept();
        return;
    }
    // Noted before the base class inserts the character: afterwards the text no longer equals
    // m_shownText and the caret has moved on. With a selection, the new text begins where the
    // selection did.
    if (text() == m_shownText && !event->text().isEmpty() && event->text().at(0).isPrint())
        m_typingStart = hasSelectedText() ? selectionStart() : cursorPosition();
    QLineEdit::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A stretch typed during an earlier visit no longer counts; a new start is noted only while
    // the field shows its own text.
    m_typingStart.reset();
}

void DateField::setRefused(bool refused) {
    if (m_refused == refused)
        return;
    m_refused = refused;
    setProperty("refused", refused);
    // A red frame and the reason as the tool tip: the text stays as typed so it can be corrected.
    setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 2px solid #c62828; border-radius: 3px; "
                                           "padding: 1px 2px; }")
                          : QString());
    setToolTip(refused ? refusalMessage() : QString());
    setAccessibleDescription(refused ? refusalMessage() : QString());
}

void DateField::showCalendar() {
    // Built on first use and kept; as a child of the field it is destroyed with it.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
            m_popup->hide();
            accept(ledra::LocalDate(day.year(), day.month(), day.day()), true);
        });
        // Enter or a double click arrives here. If clicked has already delivered the same day,
        // accept finds it unchanged and emits nothing.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& day) {
            m_popup->hide();
            accept(ledra::LocalDate(day.year(), day.month(), day.day()), true);
        });
    }
    const QDate shown = qDate(TypedDate::parse(text()).value_or(m_date));
    if (shown.isValid())
        m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    // Aligns the right edges, so adjustSize has to come first: a field 120 wide and a pop-up 280
    // wide give x = -160.
    m_popup->move(mapToGlobal(QPoint(width() - m_popup->width(), height())));
    m_popup->show();
    m_calendar->setFocus();
}

} // namespace quillfen
