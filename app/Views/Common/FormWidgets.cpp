#include "Views/Common/FormWidgets.h"

#include "Views/Common/DateField.h"
#include "Views/Common/NameDirection.h"
#include "Views/Common/SheetPlacement.h"
#include "Views/Common/WidgetSync.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QVBoxLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QDialogButtonBox>
#include <QScrollBar>
#include <QStringListModel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace quillfen {

bool takesTyping(const QWidget* widget) {
    if (!widget->isVisibleTo(widget->window()) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

namespace {

// A picker's tool tip is the whole of the name it shows at the time it is asked for, however the
// choice was made (a refill of the list changes it without a signal).
class WholeNameTip : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            if (auto* picker = qobject_cast<QComboBox*>(watched))
                picker->setToolTip(plainToolTip(picker->currentText()));
        return false;
    }
};

// Over a searchable picker's line, or a field holding a name, while the user is not editing it:
// the name shortened at its end with an ellipsis where the line is too narrow for it, which the
// line itself would cut mid-letter. Editing starts with a click in the line or a key that types or
// moves the caret, and ends when the line is left or the program sets its text (a choice made in
// the picker's list, which leaves the caret in the line). The whole name is the tool tip of the
// picker (or the field) and its "wholeName", what shows its "shownName".
class ShortenedNameOver : public QWidget {
public:
    ShortenedNameOver(QWidget* owner, QLineEdit* line)
        : QWidget(line), m_owner(owner), m_line(line), m_ownToolTip(owner->toolTip()) {
        setObjectName(QStringLiteral("shortenedName"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        line->installEventFilter(this);
        QObject::connect(line, &QLineEdit::textChanged, this, [this] {
            // The program's setText leaves the line unmodified; typing does not.
            if (!m_line->isModified())
                m_editing = false;
            follow();
        });
        QObject::connect(line, &QLineEdit::textEdited, this, [this] { startEditing(); });
        QObject::connect(line, &QLineEdit::selectionChanged, this, [this] { update(); });
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            startEditing();
            break;
        case QEvent::KeyPress:
            if (movesCaretOrTypes(*static_cast<QKeyEvent*>(event)))
                startEditing();
            break;
        case QEvent::FocusOut:
            if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_editing = false;
            follow();
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette palette = m_line->palette();
        painter.fillRect(rect(), palette.base());
        painter.setFont(m_line->font());
        // The whole text selected, as a line the keyboard moves into has it: what is typed takes
        // its place.
        const bool selected = m_line->hasFocus() && !m_line->text().isEmpty() &&
                              m_line->selectedText().size() == m_line->text().size();
        const QRect room = textRoom().translated(-pos());
        if (selected) {
            const int width = std::min(room.width(), QFontMetrics(m_line->font()).horizontalAdvance(m_shown));
            painter.fillRect(QRect(room.left(), room.top() + 1, width, room.height() - 2), palette.highlight());
        }
        painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, m_shown);
    }

private:
    // Keys that move through the dialog or a picker's choices, rather than through the text.
    static bool movesCaretOrTypes(const QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return false;
        default:
            return true;
        }
    }

    // Where the line draws its text: inside its text margins and the two pixels it keeps at each side.
    [[nodiscard]] QRect textRoom() const {
        return m_line->rect().marginsRemoved(m_line->textMargins()).adjusted(2, 0, -2, 0);
    }

    void startEditing() {
        if (m_editing)
            return;
        m_editing = true;
        follow();
    }

    void follow() {
        const QString name = m_line->text();
        const QFontMetrics metrics(m_line->font());
        const int room = textRoom().width();
        const bool shortened = !m_editing && metrics.horizontalAdvance(name) > room;
        m_shown = shortened ? elidedName(metrics, name, room) : name;
        m_owner->setProperty("wholeName", name);
        m_owner->setProperty("shownName", withoutIsolates(m_shown));
        // A picker's tool tip is its whole name whatever shows (WholeNameTip); a field's own tip
        // comes back once its text shows whole.
        if (shortened)
            m_owner->setToolTip(plainToolTip(name));
        else if (m_owner == m_line)
            m_owner->setToolTip(m_ownToolTip);
        // Inside the field's frame, which stays drawn around it.
        const int frame =
            m_line->hasFrame() ? m_line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_line) : 0;
        setGeometry(m_line->rect().adjusted(frame, frame, -frame, -frame));
        setVisible(shortened);
        update();
    }

    QWidget* m_owner;
    QLineEdit* m_line;
    QString m_ownToolTip;
    QString m_shown;
    bool m_editing = false;
};

// A field or searchable picker that is left shows the start of a name too long for it, wherever
// the caret was left in it (a name typed whole leaves it at the end). Not while a completion list
// or another window only borrows the focus.
class StartShownWhenLeft : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A line the keyboard moves into has its whole text selected, and shows its end: it shows
        // its start with the same selection, so what is typed still takes its place.
        if (event->type() == QEvent::FocusIn) {
            if (auto* line = qobject_cast<QLineEdit*>(watched)) {
                QMetaObject::invokeMethod(
                    line,
                    [line] {
                        const int length = static_cast<int>(line->text().size());
                        if (line->hasFocus() && length > 0 && line->selectionStart() == 0 &&
                            line->selectedText().size() == length)
                            line->setSelection(length, -length);
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (auto* picker = qobject_cast<QComboBox*>(watched); picker && picker->lineEdit())
            picker->lineEdit()->setCursorPosition(0);
        else if (auto* line = qobject_cast<QLineEdit*>(watched))
            line->setCursorPosition(0);
        return false;
    }
};

constexpr const char* kShowsStartProperty = "ledraShowsTextStart";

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

// Keeps a wrapping label's least height at what its lines need at its present width.
class WrappedLinesHeight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) {
            auto* label = static_cast<QLabel*>(watched);
            const int needed = label->heightForWidth(label->width());
            if (needed > 0 && needed != label->minimumHeight())
                label->setMinimumHeight(needed);
        }
        return false;
    }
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

constexpr const char* kFitToFormName = "fitHeightToForm";

class FitToForm : public QObject {
public:
    FitToForm(QWidget* sheet, QScrollArea* scroll, int width, std::function<int()> least)
        : QObject(sheet), m_sheet(sheet), m_scroll(scroll), m_width(width), m_least(std::move(least)) {}

    void fit() const {
        const int least = m_least ? m_least() : 0;
        int wanted = least;
        int width = m_width;
        // What the window leaves, and never more than the screen holds with the sheet's title bar.
        const SheetRoom room = sheetRoom(*m_sheet);
        const bool bounded = room.owner.isValid() || room.available.isValid();
        const QSize largest = largestSheet(room);
        int most = bounded ? largest.height() : wanted;
        const int widest = bounded ? largest.width() : width;
        if (QWidget* form = m_scroll->widget()) {
            // The scroll area's frame, and the margins of the column it sits in, beside the form.
            int frame = 2 * m_scroll->frameWidth();
            if (const QLayout* column = m_sheet->layout()) {
                const QMargins margins = column->contentsMargins();
                frame += margins.left() + margins.right();
            }
            // Rows that need more than the sheet's own width (a font wider than the one it was laid
            // out with, a long name) widen it while there is room, rather than scroll sideways.
            const int formLeast = form->minimumSizeHint().width();
            if (formLeast + frame > width)
                width = std::max(m_width, std::min(formLeast + frame, widest));
            const int formWidth = width - frame;
            const int formHeight = std::max(form->hasHeightForWidth() ? form->heightForWidth(formWidth)
                                                                      : form->sizeHint().height(),
                                            form->minimumSizeHint().height());
            // Everything else in the sheet's column (header, dividers, buttons) at its own height.
            int around = 0;
            if (auto* column = qobject_cast<QBoxLayout*>(m_sheet->layout())) {
                const QMargins margins = column->contentsMargins();
                around = margins.top() + margins.bottom();
                int shownItems = 0;
                for (int i = 0; i < column->count(); ++i) {
                    QLayoutItem* item = column->itemAt(i);
                    if (item->isEmpty() && item->widget() != m_scroll)
                        continue;
                    ++shownItems;
                    if (item->widget() != m_scroll)
                        around += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
                }
                around += std::max(0, shownItems - 1) * std::max(0, column->spacing());
            }
            wanted = std::max(least, around + formHeight + 2 * m_scroll->frameWidth());
            // Where the sheet must scroll, the scroll bar takes its width from the form's.
            if (wanted > most && formLeast + frame + m_scroll->verticalScrollBar()->sizeHint().width() > width)
                width = std::max(m_width, std::min(formLeast + frame + m_scroll->verticalScrollBar()->sizeHint().width(),
                                                   widest));
        }
        if (!bounded)
            most = wanted;
        int height = std::clamp(wanted, least, std::max(least, most));
        // The size the sheet was built at gives way to a screen that holds less (a laptop at a large
        // scale): its form scrolls there, and its buttons stay on the screen. Never below what the
        // sheet's column needs around the form.
        const QSize onScreen = largestOnScreen(room);
        if (height > onScreen.height() || width > onScreen.width()) {
            const QSize needed = m_sheet->layout() ? m_sheet->layout()->totalMinimumSize() : QSize();
            height = std::max(std::min(height, onScreen.height()), needed.height());
            width = std::max(std::min(width, onScreen.width()), needed.width());
        }
        m_sheet->setFixedSize(width, height);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The form asks for a new layout when rows come and go. Sections inside it (a list that
        // fills once loaded) settle on their sizes a turn of the event loop later, so the sheet fits
        // now and once more then.
        const bool relaid = event->type() == QEvent::LayoutRequest &&
                            (watched == m_scroll->widget() || watched == m_scroll->viewport());
        if (relaid || (watched == m_sheet && event->type() == QEvent::Show)) {
            fit();
            if (!m_fitQueued) {
                m_fitQueued = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_fitQueued = false;
                        fit();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QWidget* m_sheet;
    QScrollArea* m_scroll;
    int m_width;
    std::function<int()> m_least;
    bool m_fitQueued = false;
};

} // namespace

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QDialogButtonBox* makeSheetButtonBox(QWidget* parent, std::initializer_list<SheetButton> buttons) {
    auto* box = new QDialogButtonBox(parent);
    box->setObjectName(QStringLiteral("buttonBox"));
    for (const SheetButton& entry : buttons) {
        if (!entry.button)
            continue;
        if (!entry.button->isDefault())
            entry.button->setAutoDefault(false);
        box->addButton(entry.button, entry.role);
    }
    return box;
}

QPushButton* addSheetButtons(QDialog& sheet, QVBoxLayout& column, const QString& primaryText,
                             const QString& primaryObjectName, QPushButton* leading) {
    column.addWidget(makeDivider(&sheet));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    QDialogButtonBox* box = makeSheetButtonBox(&sheet, {{leading, QDialogButtonBox::DestructiveRole}});
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    QPushButton* primary = box->addButton(primaryText, QDialogButtonBox::AcceptRole);
    primary->setObjectName(primaryObjectName);
    primary->setDefault(true);
    buttons->addWidget(box);
    column.addLayout(buttons);
    // Not the box's accepted(): the sheet closes only once its own work has succeeded.
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    return primary;
}

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString plainMenuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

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

void setWrappedTextWidth(QLabel* label, int width) {
    label->setWordWrap(true);
    label->setFixedWidth(width);
    label->setMinimumHeight(label->heightForWidth(width));
}

void keepWrappedLinesWhole(QLabel* label) {
    label->setWordWrap(true);
    label->installEventFilter(new WrappedLinesHeight(label));
}

void centreOnParentWhenShown(QWidget* window) { window->installEventFilter(new CentreOnParent(window)); }

void fitHeightToForm(QWidget* sheet, QScrollArea* scroll, int width, std::function<int()> least) {
    auto* fitter = new FitToForm(sheet, scroll, width, std::move(least));
    fitter->setObjectName(QString::fromLatin1(kFitToFormName));
    sheet->installEventFilter(fitter);
    if (QWidget* form = scroll->widget())
        form->installEventFilter(fitter);
    scroll->viewport()->installEventFilter(fitter);
    fitter->fit();
}

FormLabelColumn formLabelColumn(const QWidget* sheet, const QList<QFormLayout*>& forms) {
    FormLabelColumn column;
    for (QFormLayout* form : forms) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            QWidget* label = item ? item->widget() : nullptr;
            if (!label)
                continue;
            column.labels.push_back(label);
            if (label->isVisibleTo(sheet))
                column.widest = std::max(column.widest, label->sizeHint().width());
        }
    }
    return column;
}

void alignFormLabels(const QWidget* sheet, std::initializer_list<QFormLayout*> forms) {
    const FormLabelColumn column = formLabelColumn(sheet, QList<QFormLayout*>(forms));
    for (QWidget* label : column.labels)
        label->setMinimumWidth(column.widest);
}

bool fitsHeightToForm(const QWidget* sheet) {
    return sheet->findChild<QObject*>(QString::fromLatin1(kFitToFormName), Qt::FindDirectChildrenOnly) != nullptr;
}

void refitHeightToForm(QWidget* sheet) {
    // Only fitHeightToForm names a child so.
    if (auto* fitter = sheet->findChild<QObject*>(QString::fromLatin1(kFitToFormName), Qt::FindDirectChildrenOnly))
        static_cast<FitToForm*>(fitter)->fit();
}

namespace {
// The widest name a searchable picker holds, kept as its names arrive.
constexpr const char* kWidestNameProperty = "ledraWidestName";
} // namespace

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
    // The list, and the list of what typing finds, open wide enough for their longest name; a name
    // too long for the screen's list keeps both its ends. The whole chosen name is the picker's
    // tool tip.
    picker->view()->setTextElideMode(Qt::ElideMiddle);
    completer->popup()->setTextElideMode(Qt::ElideMiddle);
    // Names are measured as they arrive, each once: a list filled one name at a time (every card of
    // a long review queue fills one) would otherwise be measured whole after each of them.
    const auto fitList = [picker](int first, int last, bool fromScratch) {
        const QFontMetrics metrics(picker->view()->font());
        int widest = fromScratch ? 0 : picker->property(kWidestNameProperty).toInt();
        for (int i = first; i <= last && i < picker->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(picker->itemText(i)));
        picker->setProperty(kWidestNameProperty, widest);
        const int frame = 2 * picker->view()->frameWidth() + picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
        const int screenWidth = picker->screen() ? picker->screen()->availableGeometry().width() / 2 : 800;
        picker->view()->setMinimumWidth(std::min(widest + frame, screenWidth));
        if (QCompleter* found = picker->completer())
            found->popup()->setMinimumWidth(std::min(widest + frame, screenWidth));
    };
    const auto fitWholeList = [picker, fitList] { fitList(0, picker->count() - 1, true); };
    QObject::connect(picker->model(), &QAbstractItemModel::rowsInserted, picker,
                     [fitList](const QModelIndex&, int first, int last) { fitList(first, last, false); });
    QObject::connect(picker->model(), &QAbstractItemModel::rowsRemoved, picker, fitWholeList);
    QObject::connect(picker->model(), &QAbstractItemModel::modelReset, picker, fitWholeList);
    fitWholeList();
    picker->installEventFilter(new WholeNameTip(picker));
    picker->installEventFilter(new StartShownWhenLeft(picker));
    if (!picker->lineEdit()->findChild<QWidget*>(QStringLiteral("shortenedName"), Qt::FindDirectChildrenOnly))
        (void)new ShortenedNameOver(picker, picker->lineEdit());
    // A chosen name wider than the closed picker shows its start, as a list choice does, not its end:
    // the one it showed before it took typing too.
    picker->lineEdit()->setCursorPosition(0);
    QObject::connect(picker->lineEdit(), &QLineEdit::textChanged, picker, [picker] {
        // Only for a name set by choosing (setText clears the modified flag), never while typing.
        if (!picker->lineEdit()->isModified())
            picker->lineEdit()->setCursorPosition(0);
    });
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

void makeSearchable(QComboBox* picker, std::function<QStringList(const QString& typed)> ranked) {
    makeSearchable(picker);
    // The line edit emits textEdited before it asks the completer for the popup, so the popup
    // always lists the order made for the text it shows.
    auto* offered = new QStringListModel(picker);
    picker->completer()->setModel(offered);
    QObject::connect(picker->lineEdit(), &QLineEdit::textEdited, offered,
                     [offered, ranked = std::move(ranked)](const QString& typed) { offered->setStringList(ranked(typed)); });
}

void shortenLongName(QLineEdit* field) {
    if (!field || field->findChild<QWidget*>(QStringLiteral("shortenedName"), Qt::FindDirectChildrenOnly))
        return;
    showTextStart(field);
    (void)new ShortenedNameOver(field, field);
}

void showTextStart(QLineEdit* field) {
    if (!field || field->property(kShowsStartProperty).toBool())
        return;
    field->setProperty(kShowsStartProperty, true);
    if (!field->hasFocus())
        field->setCursorPosition(0);
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
        // Only for a text the screen sets (setText clears the modified flag) while the user is not
        // in the field: a field that tidies what is being typed keeps the caret where it was.
        if (!field->isModified() && !field->hasFocus())
            field->setCursorPosition(0);
    });
    field->installEventFilter(new StartShownWhenLeft(field));
}

void whenChosen(QComboBox* picker, QObject* context, std::function<void(const QVariant& data)> chosen) {
    QObject::connect(picker, &QComboBox::activated, context,
                     [picker, context, chosen = std::move(chosen)](int index) {
                         // The data now: the picker may be gone by the time the choice is handed on.
                         QMetaObject::invokeMethod(
                             context, [chosen, data = picker->itemData(index)] { chosen(data); },
                             Qt::QueuedConnection);
                     });
}

void focusFirstFieldOnShow(QWidget* sheet, std::function<QWidget*()> first) {
    sheet->installEventFilter(new FirstFieldFocus(sheet, std::move(first)));
}

void markUnreadableNumbers(QLineEdit* field, NumberField kind) {
    markUnreadableNumbers(field, [kind](const QString& text) {
        switch (kind) {
        case NumberField::amount:
            return typedAmountProblem(text);
        case NumberField::number:
            return typedNumberProblem(text);
        case NumberField::rate:
            break;
        }
        // "4.5%" reads as 4.5; the sentence names the text as typed.
        return typedRateProblem(text);
    });
}

void markUnreadableNumbers(QLineEdit* field, std::function<QString(const QString& text)> problemOf) {
    if (!field || field->property("marksUnreadable").toBool())
        return;
    field->setProperty("marksUnreadable", true);
    const auto check = [field, problemOf = std::move(problemOf)] {
        const QString problem = problemOf(field->text());
        const bool unreadable = !problem.isEmpty();
        if (unreadable == field->property("unreadable").toBool() && (!unreadable || field->toolTip() == problem))
            return;
        if (unreadable && !field->property("unreadable").toBool())
            field->setProperty("readableToolTip", field->toolTip());
        field->setProperty("unreadable", unreadable);
        if (unreadable) {
            QPalette palette = field->palette();
            palette.setColor(QPalette::Text, colorOf(SemanticColor::red, *field));
            field->setPalette(palette);
        } else {
            // A palette that sets nothing takes every colour from the field's surroundings again.
            field->setPalette(QPalette());
        }
        field->setToolTip(unreadable ? problem : field->property("readableToolTip").toString());
    };
    QObject::connect(field, &QLineEdit::textChanged, field, check);
    check();
}

namespace {

class NameButton final : public QPushButton {
public:
    NameButton(const QString& name, QWidget* parent) : QPushButton(parent), m_name(name) {
        setFlat(true);
        setStyleSheet(QStringLiteral("text-align: left"));
        // A button's usual policy keeps it at least as wide as its whole text.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setToolTip(plainToolTip(name));
        setAccessibleName(name);
        showFitting();
    }

    [[nodiscard]] QSize sizeHint() const override { return withTextOf(m_name); }
    // A few letters and the ellipsis.
    [[nodiscard]] QSize minimumSizeHint() const override { return withTextOf(m_name.left(4) + QChar(0x2026)); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        showFitting();
    }

private:
    [[nodiscard]] int shownTextWidth() const {
        return fontMetrics().horizontalAdvance(QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    // What the frame takes besides the text, at least a few pixels at each side.
    [[nodiscard]] int padding() const { return std::max(QPushButton::sizeHint().width() - shownTextWidth(), 12); }
    // The size that shows `shown`.
    [[nodiscard]] QSize withTextOf(const QString& shown) const {
        return {padding() + fontMetrics().horizontalAdvance(shown), QPushButton::sizeHint().height()};
    }
    // The whole name until a layout has given the button its width.
    void showFitting() {
        const int padding = this->padding();
        const QString fitting = testAttribute(Qt::WA_Resized)
                                    ? elidedName(fontMetrics(), m_name, std::max(0, width() - padding))
                                    : isolatedName(m_name);
        if (plainMenuText(fitting) != text())
            setText(plainMenuText(fitting));
    }

    QString m_name;
};

} // namespace

QPushButton* makeNameButton(const QString& name, const QString& objectName, QWidget* parent) {
    auto* button = new NameButton(name, parent);
    button->setObjectName(objectName);
    return button;
}

void lineUpWidths(const std::vector<QWidget*>& cells) {
    int widest = 0;
    for (const QWidget* cell : cells)
        widest = std::max(widest, cell->sizeHint().width());
    for (QWidget* cell : cells)
        cell->setFixedWidth(widest);
}

} // namespace quillfen
