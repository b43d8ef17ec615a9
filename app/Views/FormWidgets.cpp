#include "Views/FormWidgets.h"

#include "Views/DateField.h"
#include "Views/WidgetSync.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace quillfen {

namespace {

bool takesTyping(const QWidget* widget) {
    if (!widget->isVisibleTo(widget->window()) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

class FirstFieldFocus : public QObject {
public:
    FirstFieldFocus(QWidget* sheet, std::function<QWidget*()> first) : QObject(sheet), m_first(std::move(first)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* sheet = static_cast<QWidget*>(watched);
            QWidget* target = m_first ? m_first() : nullptr;
            if (!target || !target->isVisibleTo(sheet)) {
                target = nullptr;
                // The tab chain starts at the sheet itself and comes back to it.
                for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain()) {
                    if (sheet->isAncestorOf(w) && takesTyping(w)) {
                        target = w;
                        break;
                    }
                }
            }
            if (target)
                target->setFocus(Qt::TabFocusReason);
        }
        return false;
    }

private:
    std::function<QWidget*()> m_first;
};

class CentreOnParent : public QObject {
public:
    explicit CentreOnParent(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent() && !m_done) {
            auto* window = static_cast<QWidget*>(watched);
            if (const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
                const QRect frame = owner->frameGeometry();
                window->move(frame.center() - QPoint(window->width() / 2, window->height() / 2));
                m_done = true;
            }
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* makeCaption(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = makePlainLabel(text, objectName, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

DateField* makeDateField(const QString& objectName, QWidget* parent) {
    auto* field = new DateField(parent);
    field->setObjectName(objectName);
    return field;
}

void centreOnParentWhenShown(QWidget* window) { window->installEventFilter(new CentreOnParent(window)); }

void makeSearchable(QComboBox* picker) {
    picker->setEditable(true);
    picker->setInsertPolicy(QComboBox::NoInsert);
    QCompleter* completer = picker->completer();
    if (!completer) {
        completer = new QCompleter(picker->model(), picker);
        picker->setCompleter(completer);
    }
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    QObject::connect(picker->lineEdit(), &QLineEdit::editingFinished, picker, [picker] {
        const int typed = picker->findText(picker->currentText().trimmed(), Qt::MatchFixedString);
        if (typed >= 0 && typed != picker->currentIndex()) {
            picker->setCurrentIndex(typed);
            Q_EMIT picker->activated(typed);
        } else if (typed < 0) {
            picker->setEditText(picker->currentIndex() >= 0 ? picker->itemText(picker->currentIndex()) : QString());
        }
    });
}

void focusFirstFieldOnShow(QWidget* sheet, std::function<QWidget*()> first) {
    sheet->installEventFilter(new FirstFieldFocus(sheet, std::move(first)));
}

} // namespace quillfen
