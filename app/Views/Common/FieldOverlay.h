#pragma once

#include <QFrame>
#include <QPointer>

class QWindow;

namespace quillfen {

// A list that drops down from a field over the widgets below it, as a completer's list does, so
// that nothing of the form moves while it shows. It is a child of `host` (an ancestor of the
// field, in whose area it is drawn), as wide as the field and just below it, and follows the field
// when the form is laid out again; its height is its contents'.
//
// Nothing in it takes the focus, so the field keeps the caret while the list shows. A press on it
// counts only once the pointer has moved since the list opened: a pointer resting where the list
// then opened was aimed at what lay there, and its press goes to that widget as if the list were
// not shown.
class FieldOverlay : public QFrame {
    Q_OBJECT

public:
    FieldOverlay(QWidget& field, QWidget& host);

    // Whether a press on the list counts now (the pointer moved since it opened).
    [[nodiscard]] bool takesPointer() const { return m_takesPointer; }
    // Lays out the rows at once and takes the height they need, after rows came or went: the list
    // is drawn right as it changes, without waiting for the event loop to lay it out.
    void refit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();
    void setTakesPointer(bool takes);

    QWidget& m_field;
    QWidget& m_host;
    QPointer<QWindow> m_window;
    bool m_takesPointer = false;
};

} // namespace quillfen
