/*
 * Builds the whole forms page in one constructor: a filter bar on top, then either an empty state
 * or a scrolling table with a row per filtered form. Data flows one way, from the model into
 * labels and buttons. Clicks go back through the model's setters or through the callbacks in the
 * actions struct, and nothing here refreshes widgets that already exist, so a changed filter shows
 * only once a new tab is built. The header and the rows pass the same width array to one cell
 * helper, which keeps the columns aligned.
 */
#include "Views/Tax/TaxFormsVaultTab.h"

#include "ViewModels/Tax/TaxHubTexts.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Tax/TaxHubCards.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;
using ledra::TaxFormRecord;

namespace {

// A table row that opens its record's editor on a double click anywhere in it.
class FormRow : public QFrame {
public:
    // The callback is taken by value and moved in, so the row owns whatever the closure captured
    // for as long as the row lives.
    FormRow(std::function<void()> onDoubleClick, QWidget* parent)
        : QFrame(parent), m_onDoubleClick(std::move(onDoubleClick)) {}

protected:
    // Reacts to the left button only. The event goes on to the base class in either case, so the
    // usual handling still runs.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onDoubleClick)
            m_onDoubleClick();
        QFrame::mouseDoubleClickEvent(event);
    }

private:
    std::function<void()> m_onDoubleClick;
};

// Stacks one or two labels in a cell. With no second text the lower label is not created at all,
// so the cell is one line high; a present but empty string would still add a line.
QWidget* twoLines(const QString& first, const std::optional<QString>& second, int firstWeight, Qt::Alignment align,
                  const QColor& firstColour, const QColor& secondColour, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    QLabel* top = styledLabel(first, firstColour, firstWeight, 0, cell);
    top->setObjectName(QStringLiteral("primaryLine"));
    top->setAlignment(align);
    lines->addWidget(top);
    if (second) {
        QLabel* bottom = styledLabel(*second, secondColour, QFont::Normal, -2, cell);
        bottom->setObjectName(QStringLiteral("secondaryLine"));
        bottom->setAlignment(align);
        lines->addWidget(bottom);
    }
    return cell;
}

// A positive width fixes the column; zero marks the column that takes the spare space, with a
// floor of 130. With the widths used below, a row needs 516 for the fixed cells, 130 for the
// flexible one, 40 for five gaps and 28 for the margins, 714 in all.
void addCell(QHBoxLayout* layout, QWidget* cell, int width) {
    if (width > 0) {
        cell->setFixedWidth(width);
        layout->addWidget(cell);
    } else {
        cell->setMinimumWidth(130);
        layout->addWidget(cell, 1);
    }
}

} // namespace

// The model is captured by reference in the click handlers, so it must outlive the tab. The action
// callbacks are copied into the handlers instead, so the struct itself is needed only while the
// constructor runs. The writes callback is called without a check and must be set, as calling an
// empty std::function throws.
TaxFormsVaultTab::TaxFormsVaultTab(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("formsVaultTab"));
    const std::vector<TaxFormRecord> forms = model.filteredForms();
    // Taken from the full snapshot rather than the filtered list: with 12 stored forms and 3
    // passing the filter, the left side of the bar says 12 and the count on the right says 3.
    const auto totalForms = static_cast<std::int64_t>(model.snapshot().allForms.size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("formsFilterBar"));
    bar->setAutoFillBackground(true);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(18, 10, 18, 10);
    barRow->setSpacing(10);
    auto* typePicker = new QComboBox(bar);
    typePicker->setObjectName(QStringLiteral("formTypePicker"));
    typePicker->setAccessibleName(QStringLiteral("Form Type"));
    typePicker->setFixedWidth(200);
    typePicker->addItem(QStringLiteral("All Form Types"));
    for (const auto type : ledra::allTaxFormTypes()) {
        // The enum value travels as the item's data, so the handler below doesn't depend on how
        // item positions map to enum values. The first entry, for all types, carries no data.
        typePicker->addItem(ledra::displayName(type), static_cast<int>(type));
        // The item just added is the last one, hence count minus one. If no type matches the
        // filter, the first entry stays selected.
        if (model.formTypeFilter() == type)
            typePicker->setCurrentIndex(typePicker->count() - 1);
    }
    // Connected only after the items are in and the saved filter is selected. Earlier, both steps
    // would emit currentIndexChanged and write to the model while the tab is still being built.
    connect(typePicker, &QComboBox::currentIndexChanged, this, [&model, typePicker](int index) {
        // Index 0 is the entry for all types and -1 means no selection; both clear the filter, so
        // the item data is read only for real types.
        if (index <= 0)
            model.setFormTypeFilter(std::nullopt);
        else
            model.setFormTypeFilter(static_cast<ledra::TaxFormType>(typePicker->itemData(index).toInt()));
    });
    barRow->addWidget(typePicker);
    const QString total = QStringLiteral(" (") + QString::number(totalForms) + QStringLiteral(" total)");
    // Without a selected year the bar shows a plain label, since there is no year scope to lift;
    // with one it offers a button that clears the year.
    if (!model.selectedYear()) {
        QLabel* scope = styledLabel(QStringLiteral("Viewing All Years") + total, accent(*this), QFont::Medium, -1, bar);
        scope->setObjectName(QStringLiteral("yearScope"));
        barRow->addWidget(scope);
    } else {
        auto* showAll = new QPushButton(QStringLiteral("Show All Years") + total, bar);
        showAll->setObjectName(QStringLiteral("showAllYearsButton"));
        connect(showAll, &QPushButton::clicked, this, [&model] { model.setSelectedYear(std::nullopt); });
        barRow->addWidget(showAll);
    }
    barRow->addStretch(1);
    QLabel* count = styledLabel(taxtexts::counted(static_cast<std::int64_t>(forms.size()), QStringLiteral("form")) +
                                    QStringLiteral(" shown"),
                                secondary(*this), QFont::Normal, -1, bar);
    count->setObjectName(QStringLiteral("formsShownCount"));
    barRow->addWidget(count);
    column->addWidget(bar);
    column->addWidget(makeDivider(this));

    // The filter bar is already in place, so the type and year scope can still be changed when no
    // form matches. The early return skips the table.
    if (forms.empty()) {
        auto* empty = new QWidget(this);
        auto* emptyColumn = new QVBoxLayout(empty);
        // One part of stretch above and two below place the message about a third of the way down
        // the free space instead of in the middle.
        emptyColumn->addStretch(1);
        auto* state = new EmptyStateView(empty);
        state->setObjectName(QStringLiteral("formsEmptyState"));
        state->setContent(QStringLiteral("No Tax Forms Stored"), QStringLiteral("doc.text"),
                          QStringLiteral("Import W-2, 1099-INT/DIV/B/NEC/R, Form 1098, or Form 1040 PDFs or photos "
                                         "to archive them locally and feed your multi-year tax analytics."));
        emptyColumn->addWidget(state);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* import = new QPushButton(QStringLiteral("Import Tax Forms (PDF / Photo)…"), empty);
        import->setObjectName(QStringLiteral("emptyImportButton"));
        import->setDefault(true);
        connect(import, &QPushButton::clicked, this, [open = actions.openWorkbench] { open(); });
        auto* manual = new QPushButton(QStringLiteral("Add Form Manually"), empty);
        manual->setObjectName(QStringLiteral("emptyManualButton"));
        manual->setFlat(true);
        connect(manual, &QPushButton::clicked, this, [open = actions.openNewManualForm] { open(); });
        // Both buttons open something that writes, so they go through the same hook as the edit
        // and delete buttons in the rows.
        actions.writes(*import);
        actions.writes(*manual);
        buttons->addWidget(import);
        buttons->addWidget(manual);
        buttons->addStretch(1);
        emptyColumn->addLayout(buttons);
        emptyColumn->addStretch(2);
        column->addWidget(empty, 1);
        return;
    }

    auto* scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands ownership to the scroll area.
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(18, 18, 18, 18);
    QFrame* table = makeCard(QStringLiteral("formsTable"), 0, 0, page);
    // The cast relies on makeCard installing a QVBoxLayout. The inset and spacing of 0 let rows
    // and dividers reach the card's edges.
    auto* rows = static_cast<QVBoxLayout*>(table->layout());

    // The last column holds the two row buttons, drawn as words where the style has no icon.
    constexpr int kWidths[6] = {48, 82, 0, 210, 66, 110};
    auto* header = new QFrame(table);
    auto* headerRow = new QHBoxLayout(header);
    // These margins and the spacing must equal those of the form rows, or the titles drift away
    // from their columns.
    headerRow->setContentsMargins(14, 8, 14, 8);
    headerRow->setSpacing(8);
    const std::array<QString, 6> titles = {
        QStringLiteral("Year"),        QStringLiteral("Form"), QStringLiteral("Issuer / Employer"),
        QStringLiteral("Key Figures"), QStringLiteral("PDF"),  QString()};
    for (int i = 0; i < 6; ++i) {
        QLabel* title = styledLabel(titles[i], secondary(*this), QFont::DemiBold, -1, header);
        // Follows the cells below: key figures and row buttons sit at the right, the document
        // column is centred, the rest start at the left.
        title->setAlignment(i == 3 || i == 5 ? Qt::AlignRight : i == 4 ? Qt::AlignHCenter : Qt::AlignLeft);
        addCell(headerRow, title, kWidths[i]);
    }
    rows->addWidget(header);
    rows->addWidget(makeDivider(table));

    const QStyle& style = *this->style();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const TaxFormRecord& form = forms[i];
        // The record is captured by value, because the forms vector is a local that is gone by the
        // time anyone clicks.
        auto* row = new FormRow([edit = actions.editForm, form] { edit(form); }, table);
        row->setObjectName(QStringLiteral("formRow"));
        // Rows share one object name, so the id property is what tells them apart.
        row->setProperty("formId", form.id);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(14, 10, 14, 10);
        cells->setSpacing(8);
        addCell(cells, styledLabel(taxtexts::year(form.taxYear), primary(*this), QFont::DemiBold, 0, row), kWidths[0]);
        auto* type = new QWidget(row);
        auto* typeRow = new QHBoxLayout(type);
        typeRow->setContentsMargins(0, 0, 0, 0);
        typeRow->setSpacing(4);
        auto* icon = new QLabel(type);
        icon->setPixmap(symbolIcon(ledra::systemImage(form.formType), style).pixmap(14, 14));
        typeRow->addWidget(icon);
        typeRow->addWidget(styledLabel(ledra::shortLabel(form.formType), accent(*this), QFont::DemiBold, -1, type), 1);
        addCell(cells, type, kWidths[1]);
        // Without the last four digits the second line is left out, and the issuer's name stands
        // alone.
        addCell(cells,
                twoLines(form.issuerName,
                         form.accountOrEINLast4
                             ? std::optional<QString>(QStringLiteral("•••• ") + *form.accountOrEINLast4)
                             : std::nullopt,
                         QFont::Medium, Qt::AlignLeft, primary(*this), secondary(*this), row),
                kWidths[2]);
        addCell(cells,
                twoLines(taxtexts::primaryFigureLabel(form), taxtexts::secondaryFigureLabel(form), QFont::DemiBold,
                         Qt::AlignRight, primary(*this), secondary(*this), row),
                kWidths[3]);
        // Only a form with an attachment gets the button. The dash otherwise fills the same fixed
        // width, so the following column stays in place.
        if (form.attachmentId) {
            auto* view = new QPushButton(symbolIcon(QStringLiteral("paperclip"), style), QStringLiteral("View"), row);
            view->setObjectName(QStringLiteral("viewDocumentButton"));
            view->setToolTip(QStringLiteral("Open archived tax form in Preview"));
            // The id is copied out of the optional here, so the handler needs neither the record
            // nor another check for a missing attachment.
            connect(view, &QPushButton::clicked, this,
                    [&model, id = *form.attachmentId] { model.openArchivedDocument(id); });
            addCell(cells, view, kWidths[4]);
        } else {
            QLabel* none = styledLabel(QStringLiteral("—"), secondary(*this), QFont::Normal, -1, row);
            none->setAlignment(Qt::AlignHCenter);
            addCell(cells, none, kWidths[4]);
        }
        auto* tools = new QWidget(row);
        auto* toolRow = new QHBoxLayout(tools);
        toolRow->setContentsMargins(0, 0, 0, 0);
        toolRow->setSpacing(6);
        // The leading stretch pushes both buttons to the right edge of their fixed cell.
        toolRow->addStretch(1);
        auto* edit = new QToolButton(tools);
        edit->setObjectName(QStringLiteral("editFormButton"));
        edit->setIcon(symbolIcon(QStringLiteral("pencil"), style));
        edit->setText(QStringLiteral("Edit"));
        edit->setToolTip(QStringLiteral("Edit form values"));
        edit->setAutoRaise(true);
        connect(edit, &QToolButton::clicked, this, [open = actions.editForm, form] { open(form); });
        auto* remove = new QToolButton(tools);
        remove->setObjectName(QStringLiteral("deleteFormButton"));
        remove->setIcon(symbolIcon(QStringLiteral("trash"), style));
        remove->setText(QStringLiteral("Delete"));
        remove->setToolTip(QStringLiteral("Delete form record"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [ask = actions.confirmDelete, form] { ask(form); });
        actions.writes(*edit);
        actions.writes(*remove);
        toolRow->addWidget(edit);
        toolRow->addWidget(remove);
        addCell(cells, tools, kWidths[5]);
        rows->addWidget(row);
        // Dividers go between rows only: three forms get two, and the last row ends at the card's
        // edge.
        if (i + 1 < forms.size()) {
            auto* divider = new QWidget(table);
            auto* inset = new QHBoxLayout(divider);
            // The left inset equals the row's left margin, so the line starts where the text does
            // and runs on to the right edge.
            inset->setContentsMargins(14, 0, 0, 0);
            inset->addWidget(makeDivider(divider));
            rows->addWidget(divider);
        }
    }
    pageColumn->addWidget(table);
    pageColumn->addStretch(1);
    scroller->setWidget(page);
    column->addWidget(scroller, 1);
}

} // namespace quillfen
