#include "Views/Common/SheetFrame.h"

#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/ReadingTabOrder.h"
#include "Views/Common/SheetPlacement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace quillfen {

namespace {

// A lone "&" becomes "&&" so that it shows as written; "&&" stays. Applying it again changes
// nothing.
QString withoutShortcutKey(const QString& text) {
    QString shown;
    shown.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            shown += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            shown += QStringLiteral("&&");
            ++i;
        } else {
            shown += QStringLiteral("&&");
        }
    }
    return shown;
}

bool isErrorLineName(const QString& name) {
    return name == QLatin1String("errorLabel") || name == QLatin1String("errorBanner") ||
           name.endsWith(QLatin1String("Error")) || name.endsWith(QLatin1String("ErrorLabel"));
}

bool rejects(const QPushButton* button) {
    if (button->objectName() == QLatin1String("cancelButton"))
        return true;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
        const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QPushButton*>(button));
        if (role == QDialogButtonBox::RejectRole)
            return true;
    }
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    return text == QLatin1String("Cancel");
}

void styleErrorLine(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xc6, 0x28, 0x28));
    label->setPalette(palette);
}

// What a field shows, as one text; empty for a widget that is no field.
std::optional<QString> fieldState(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // The text of a spin box's or a picker's own line is the spin box's or the picker's.
        if (line->isReadOnly() || qobject_cast<const QAbstractSpinBox*>(line->parentWidget()) ||
            qobject_cast<const QComboBox*>(line->parentWidget()))
            return std::nullopt;
        return line->text();
    }
    if (const auto* picker = qobject_cast<const QComboBox*>(widget))
        return QString::number(picker->currentIndex()) + QLatin1Char('|') + picker->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->isReadOnly() ? std::nullopt : std::optional<QString>(spin->text());
    if (const auto* box = qobject_cast<const QCheckBox*>(widget))
        return QString::number(box->checkState());
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget))
        return radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->isReadOnly() ? std::nullopt : std::optional<QString>(text->toPlainText());
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return text->isReadOnly() ? std::nullopt : std::optional<QString>(text->toPlainText());
    if (const auto* slider = qobject_cast<const QSlider*>(widget))
        return QString::number(slider->value());
    return std::nullopt;
}

} // namespace

SheetFrame::SheetFrame(QWidget* parent) : QDialog(parent) {
    // A button the focus reaches later than the sheet's opening (a row added since) keeps the same
    // rules as those there from the start.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now))
            return;
        auto* button = qobject_cast<QPushButton*>(now);
        if (!button)
            return;
        tidyButton(button);
        if (button->focusPolicy() == Qt::NoFocus)
            focusNextChild();
    });
    // What the user types, clicks or scrolls in a field is seen before the field takes it.
    qApp->installEventFilter(this);
}

SheetFrame::~SheetFrame() {
    // The widgets go after this part of the sheet: their last focus changes and events are no
    // longer this sheet's to look at.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
}

bool SheetFrame::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the button or the dialog takes it, so that nothing is saved with a day the user
    // did not give.
    if (wouldSave(watched, event) && refuseUnreadableDate())
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Rows made since the sheet was last tidied (a step, a line added) join the reading order
        // before Tab moves on.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            followReadingOrder(*this);
            followLayoutOrder(*this);
        }
        // Cancel takes the focus from Tab, but neither Space nor Return presses it: Escape cancels.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            if (auto* button = qobject_cast<QPushButton*>(watched); button && !button->isDefault() && rejects(button))
                return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    // The field the input goes to (a picker's list and a spin box's line belong to them), when it
    // is one of this sheet's own rather than of a sheet opened above it.
    QWidget* field = nullptr;
    for (QObject* at = watched; at; at = at->parent()) {
        if (at == this)
            break;
        if (qobject_cast<QDialog*>(at))
            return false;
        if (!field && at->isWidgetType() && fieldState(static_cast<QWidget*>(at)))
            field = static_cast<QWidget*>(at);
        if (!at->parent())
            return false;
    }
    if (!field)
        return false;
    if (auto* owner = field->parentWidget(); owner && fieldState(owner) &&
                                             (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)))
        field = owner;
    const auto known = m_touched.find(field);
    if (known == m_touched.end() || !known->second.widget)
        m_touched[field] = FieldState{field, *fieldState(field)};
    return false;
}

bool SheetFrame::isSaveButton(const QAbstractButton* button) const {
    if (!button || button->window() != this || !button->isEnabled() || !button->isVisibleTo(this))
        return false;
    if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->isDefault())
        return true;
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    if (!box)
        return false;
    const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton*>(button));
    return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole ||
           role == QDialogButtonBox::ApplyRole;
}

bool SheetFrame::wouldSave(QObject* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
         type != QEvent::Shortcut) ||
        !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (type == QEvent::Shortcut)
        return isSaveButton(button);
    if (type != QEvent::KeyPress)
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isSaveButton(button);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select)
        return !key->isAutoRepeat() && isSaveButton(button);
    // Return and Enter press the default button, as the dialog does with them, except in a text of
    // several lines, where they start a new line.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || !(key->modifiers() == Qt::NoModifier ||
                    (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter)))
        return false;
    for (const QWidget* at = widget; at && at != this; at = at->parentWidget())
        if (qobject_cast<const QPlainTextEdit*>(at) || qobject_cast<const QTextEdit*>(at))
            return false;
    if (isSaveButton(button))
        return true;
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [this](const QPushButton* push) { return push->isDefault() && isSaveButton(push); });
}

bool SheetFrame::refuseUnreadableDate() {
    for (DateField* field : findChildren<DateField*>()) {
        if (!field->isSavedWithSheet() || field->window() != this || !field->isVisibleTo(this) ||
            !field->isEnabled() || field->isReadOnly() || field->refuseUnlessAcceptable())
            continue;
        const QString sentence = field->refusalMessage();
        QLabel* line = showDateRefusal(sentence, *field);
        if (line) {
            // The line goes once the field names a day again, unless the sheet has said something
            // else there since.
            disconnect(m_refusalWatch);
            m_refusalWatch = connect(field, &QLineEdit::textChanged, line, [field, line, sentence] {
                if (field->hasAcceptableDate() && line->text() == sentence) {
                    line->clear();
                    line->hide();
                }
            });
            for (QWidget* at = line->parentWidget(); at && at != this; at = at->parentWidget()) {
                auto* scroll = qobject_cast<QScrollArea*>(at);
                if (!scroll)
                    continue;
                if (QWidget* form = scroll->widget(); form && form->layout())
                    form->layout()->activate();
                scroll->ensureWidgetVisible(line);
                // Again once the form has grown to take the line in.
                QTimer::singleShot(0, line, [scroll = QPointer<QScrollArea>(scroll), line] {
                    if (scroll && line->isVisible())
                        scroll->ensureWidgetVisible(line);
                });
                break;
            }
        }
        field->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

QLabel* SheetFrame::showDateRefusal(const QString& sentence, DateField& field) {
    // The error line of the part of the sheet the field is in (a step, a section), else the
    // sheet's own.
    std::map<const QWidget*, int> fieldAncestors;
    int depth = 0;
    for (const QWidget* at = &field; at; at = at->parentWidget())
        fieldAncestors[at] = depth--;
    QLabel* best = nullptr;
    int bestDepth = 1;
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->property(errorLineProperty).toBool() || label->window() != this)
            continue;
        if (QWidget* holder = label->parentWidget(); holder && holder != this && !holder->isVisibleTo(this))
            continue;
        for (const QWidget* at = label; at; at = at->parentWidget()) {
            const auto shared = fieldAncestors.find(at);
            if (shared == fieldAncestors.end())
                continue;
            if (!best || shared->second > bestDepth) {
                best = label;
                bestDepth = shared->second;
            }
            break;
        }
    }
    if (best) {
        best->setText(sentence);
        best->show();
    }
    return best;
}

QLabel* SheetFrame::makeErrorLine(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty(errorLineProperty, true);
    styleErrorLine(label);
    label->hide();
    return label;
}

bool SheetFrame::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Each opening starts with nothing typed.
        m_touched.clear();
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && !isAncestorOf(focus))
            m_opener = focus;
        if (!m_shownOnce) {
            m_shownOnce = true;
            // A button made default before it was put in the sheet is not known to the dialog as
            // its default: once another button has had the focus, none would be, and Return would
            // press nothing. Made default again here, it is the one the dialog goes back to.
            for (QPushButton* button : findChildren<QPushButton*>()) {
                if (button->isDefault() && button->window() == this) {
                    button->setDefault(false);
                    button->setDefault(true);
                }
            }
            tidy();
            fitToFormOnce();
        } else {
            tidy();
        }
        {
            const bool handled = QDialog::event(event);
            keepOnScreen(true);
            focusFirstField();
            return handled;
        }
    case QEvent::Resize:
        // A sheet that grows while open (a file chosen, a section shown) keeps its buttons on the
        // screen.
        if (isVisible()) {
            const bool handled = QDialog::event(event);
            keepOnScreen(false);
            return handled;
        }
        break;
    case QEvent::LayoutRequest:
        // Rows come and go while the sheet is open: the new ones follow the same rules.
        if (m_shownOnce)
            tidy();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void SheetFrame::tidy() {
    if (m_tidying)
        return;
    m_tidying = true;
    for (QPushButton* button : findChildren<QPushButton*>())
        tidyButton(button);
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        const QString shown = withoutShortcutKey(group->title());
        if (shown != group->title())
            group->setTitle(shown);
    }
    for (QTabBar* tabs : findChildren<QTabBar*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString shown = withoutShortcutKey(tabs->tabText(i));
            if (shown != tabs->tabText(i))
                tabs->setTabText(i, shown);
        }
    }
    // A name longer than its field shows its start. A spin box's and a picker's line are theirs to
    // keep.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget()) && !qobject_cast<QComboBox*>(line->parentWidget()))
            showTextStart(line);
    for (QLabel* label : findChildren<QLabel*>())
        if (isErrorLineName(label->objectName()) && label->textFormat() != Qt::PlainText)
            styleErrorLine(label);
    followReadingOrder(*this);
    followLayoutOrder(*this);
    // One label column across the sheet: every form's labels as wide as the widest shown one, so
    // the fields of each section start on the same line.
    // A form that puts its labels above its fields has no label column to share.
    QList<QFormLayout*> forms;
    for (QFormLayout* form : findChildren<QFormLayout*>()) {
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (form->rowWrapPolicy() != QFormLayout::WrapAllRows)
            forms.append(form);
    }
    const FormLabelColumn column = formLabelColumn(this, forms);
    for (QWidget* label : column.labels)
        if (label->minimumWidth() < column.widest)
            label->setMinimumWidth(column.widest);
    m_tidying = false;
}

void SheetFrame::tidyButton(QPushButton* button) const {
    if (button->isDefault())
        return;
    if (button->autoDefault())
        button->setAutoDefault(false);
    // Reached by Tab like every button, never by a click that leaves the focus on it.
    if (rejects(button) && button->focusPolicy() != Qt::TabFocus)
        button->setFocusPolicy(Qt::TabFocus);
}

void SheetFrame::focusFirstField() {
    QWidget* target = m_firstField ? m_firstField() : nullptr;
    if (target && (!target->isVisibleTo(this) || !target->isEnabled()))
        target = nullptr;
    // Where the sheet put the caret itself (a filter of its own, a field it focused) it stays.
    if (!target) {
        QWidget* current = focusWidget();
        if (current && isAncestorOf(current) && takesTyping(current))
            return;
    }
    if (!target) {
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (isAncestorOf(w) && takesTyping(w)) {
                target = w;
                break;
            }
        }
    }
    // A sheet without a field to type in (it starts with choosing a file, say) starts at its first
    // control, never on a scrolling frame or a button that closes it.
    if (!target) {
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (qobject_cast<QScrollArea*>(w) || w->inherits("QTabBar"))
                continue;
            target = w;
            break;
        }
    }
    if (target)
        target->setFocus(Qt::TabFocusReason);
}

void SheetFrame::fitToFormOnce() {
    // A sheet that fits itself (with a least height of its own), or one the user may resize, keeps
    // its own way.
    if (fitsHeightToForm(this) || minimumSize() != maximumSize())
        return;
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (!column)
        return;
    for (int i = 0; i < column->count(); ++i) {
        auto* scroll = qobject_cast<QScrollArea*>(column->itemAt(i)->widget());
        if (scroll && scroll->widgetResizable() && scroll->widget()) {
            fitHeightToForm(this, scroll, width(), [built = height()] { return built; });
            return;
        }
    }
}

void SheetFrame::keepOnScreen(bool opening) {
    const SheetRoom room = sheetRoom(*this);
    // A sheet found elsewhere than it put itself was moved there by the user, and stays there until
    // it opens again.
    if (opening)
        m_movedByUser = false;
    else if (m_placedAt && pos() != *m_placedAt)
        m_movedByUser = true;
    // A sheet the user may resize, opened taller than the screen holds, starts as tall as it holds;
    // one that fits itself to its form has done so already.
    if (room.available.isValid()) {
        const int tallest = largestSheet(room).height();
        if (minimumSize() != maximumSize() && height() > tallest) {
            const int shown = std::max(tallest, minimumHeight());
            if (shown != height()) {
                resize(width(), shown);
                return; // the resize comes back here
            }
        }
    }
    // No sheet is larger than its screen holds (a laptop at a large scale): one built larger gives
    // way to it, and is placed at the size it takes.
    QSize size = this->size();
    if (!m_fittingOnScreen) {
        const QSize onScreen = largestOnScreen(room);
        if (size.width() > onScreen.width() || size.height() > onScreen.height())
            size = fitOnScreen(onScreen);
    }
    // Centred on its window, at the size the sheet has taken for its form: the dialog centred it
    // at the size it had before it fitted itself.
    QRect inside(geometry().topLeft(), size);
    if (room.owner.isValid() && !m_movedByUser)
        inside.moveCenter(room.owner.center());
    if (room.available.isValid())
        inside = placedOnScreen(inside.marginsAdded(room.decoration), room.available).marginsRemoved(room.decoration);
    // A window is moved by its frame's corner: the frame the window manager has drawn so far, none
    // before it has framed the sheet.
    const QPoint target = inside.topLeft() - (geometry().topLeft() - pos());
    if (target != pos())
        move(target);
    m_placedAt = pos();
}

QSize SheetFrame::fitOnScreen(QSize onScreen) {
    const QScopedValueRollback<bool> fitting(m_fittingOnScreen, true);
    // Where the sheet stands now is where it put itself, not where the user moved it.
    m_placedAt = pos();
    QSize needed = layout() ? layout()->totalMinimumSize() : minimumSizeHint();
    if (needed.width() > onScreen.width() || needed.height() > onScreen.height()) {
        scrollBodyWithin();
        if (layout())
            needed = layout()->totalMinimumSize();
    }
    const QSize fitted = size().boundedTo(onScreen).expandedTo(needed);
    if (minimumSize() == maximumSize()) {
        setFixedSize(fitted);
    } else {
        setMinimumSize(minimumSize().boundedTo(fitted));
        resize(fitted);
    }
    return fitted;
}

namespace {

bool holdsButtonBox(QLayoutItem* item) {
    if (QWidget* widget = item->widget())
        return qobject_cast<QDialogButtonBox*>(widget) || widget->findChild<QDialogButtonBox*>();
    if (QLayout* inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i)
            if (holdsButtonBox(inner->itemAt(i)))
                return true;
    }
    return false;
}

bool isDivider(QLayoutItem* item) {
    const auto* line = qobject_cast<const QFrame*>(item->widget());
    return line && line->frameShape() == QFrame::HLine;
}

} // namespace

void SheetFrame::scrollBodyWithin() {
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (!column || column->direction() != QBoxLayout::TopToBottom ||
        findChild<QScrollArea*>(QStringLiteral("sheetBodyScroll"), Qt::FindDirectChildrenOnly))
        return;
    // The button row stays below the scrolling part: the last item holding the sheet's button box,
    // with the divider above it and whatever follows it. A sheet whose one item holds it all
    // scrolls whole.
    int footer = column->count();
    for (int i = column->count() - 1; i > 0; --i) {
        if (holdsButtonBox(column->itemAt(i))) {
            footer = i;
            break;
        }
    }
    if (footer < column->count() && footer > 1 && isDivider(column->itemAt(footer - 1)))
        --footer;
    std::vector<QLayoutItem*> tail;
    while (column->count() > footer)
        tail.push_back(column->takeAt(footer));
    const QMargins margins = column->contentsMargins();
    column->setContentsMargins(margins.left(), margins.top(), margins.right(), tail.empty() ? margins.bottom() : 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheetBodyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("sheetBody"));
    // The body takes the sheet's own column with every widget in it, so that what the sheet adds
    // to its column later lands in the body too.
    body->setLayout(column);
    scroll->setWidget(body);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(column->spacing());
    outer->addWidget(scroll, 1);
    if (!tail.empty()) {
        auto* buttons = new QWidget(this);
        buttons->setObjectName(QStringLiteral("sheetFooter"));
        auto* rows = new QVBoxLayout(buttons);
        rows->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        rows->setSpacing(column->spacing());
        for (QLayoutItem* item : tail) {
            if (QWidget* widget = item->widget()) {
                rows->addWidget(widget);
                delete item;
            } else if (QLayout* inner = item->layout()) {
                rows->addLayout(inner);
            } else {
                rows->addItem(item);
            }
        }
        outer->addWidget(buttons);
    }
}

void SheetFrame::markUnchanged() { m_touched.clear(); }

bool SheetFrame::hasUnsavedChanges() const {
    for (const auto& [key, before] : m_touched) {
        if (!before.widget)
            continue;
        const std::optional<QString> now = fieldState(before.widget);
        if (now && *now != before.shown)
            return true;
    }
    return false;
}

ConfirmationRequest SheetFrame::discardRequest() const {
    return {QStringLiteral("Discard Changes?"), QStringLiteral("What was entered in this sheet has not been saved."),
            QStringLiteral("Discard Changes")};
}

bool SheetFrame::mayDiscard() {
    return !m_asksBeforeDiscarding || !m_confirm || !hasUnsavedChanges() || m_confirm(this, discardRequest());
}

void SheetFrame::reject() {
    if (mayDiscard())
        QDialog::reject();
}

void SheetFrame::done(int result) {
    const QPointer<QWidget> opener = m_returnFocus ? m_returnFocus : m_opener;
    m_opener = nullptr;
    QDialog::done(result);
    // Taken while its window is inactive, the focus is where the window puts it once active again.
    if (opener && opener->isVisible() && opener->isEnabled() && opener->focusPolicy() != Qt::NoFocus)
        opener->setFocus(Qt::OtherFocusReason);
}

} // namespace quillfen
