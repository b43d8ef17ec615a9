/*
 * Keeps the rule list, the add form and the footer in step with the view model. Input goes out
 * through the view model's setters, and its rulesChanged and formChanged signals bring rows and
 * field values back in, so the widgets are a copy of its state. The category choices come from
 * AppState instead and are refilled when they change as well as on each form update. The
 * constructor builds the widgets, then connects these signals, then asks for the first data, and
 * each step needs the one before it.
 */
#include "Views/Import/PayeeRulesSheet.h"

#include "App/AppState.h"
#include "Models/Import/PayeeRuleMatchMode.h"
#include "ViewModels/Import/PayeeRuleListModel.h"
#include "ViewModels/Import/PayeeRulesViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using Column = PayeeRuleListModel::Column;

// Gives the plain int that Qt's header and index calls take for a column.
constexpr int column(Column c) { return static_cast<int>(c); }

} // namespace

// The view model and the list model are children of the sheet and are deleted with it; the state
// is held by reference and has to outlive the sheet.
PayeeRulesSheet::PayeeRulesSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_viewModel(new PayeeRulesViewModel(state, vault, this)),
      m_model(new PayeeRuleListModel(this)) {
    setObjectName(QStringLiteral("payeeRulesSheet"));
    setWindowTitle(QStringLiteral("Payee Cleanup Rules"));
    setFixedSize(kSize);
    m_model->setIcons(style()->standardIcon(QStyle::SP_ArrowRight), style()->standardIcon(QStyle::SP_TrashIcon));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(makeDivider(this));

    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("ruleList"));
    m_list->setModel(m_model);
    m_list->setAlternatingRowColors(true);
    // With no selection a click leaves no highlighted row, yet clicked() is still sent, which the
    // deletion below relies on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setShowGrid(false);
    m_list->setFrameShape(QFrame::NoFrame);
    // A hidden horizontal header still rules the column widths, so the resize modes set below take
    // effect.
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->setWordWrap(false);
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This has to follow the call for all sections, which would overwrite it, and setModel(),
    // because a single section can only be given a mode once it exists. The replacement column
    // then takes the width the others leave over.
    header->setSectionResizeMode(column(Column::replacement), QHeaderView::Stretch);
    // A click on a row's trash cell deletes that rule, as its button would.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The rule is found by the id stored under the clicked index and not by its row number.
        // Clicks in other columns do nothing.
        if (index.column() == column(Column::remove))
            m_viewModel->deleteRule(index.data(PayeeRuleListModel::IdRole).toString());
    });
    layout->addWidget(m_list, 1);
    layout->addWidget(makeDivider(this));
    layout->addWidget(makeForm());
    layout->addWidget(makeDivider(this));
    layout->addWidget(makeFooter());

    // The list gets its rows only here, as a full new set, so this connection must stand before
    // reload() runs below; otherwise the first rows could be missed.
    connect(m_viewModel, &PayeeRulesViewModel::rulesChanged, this, [this] { m_model->setRows(m_viewModel->rows()); });
    connect(m_viewModel, &PayeeRulesViewModel::formChanged, this, &PayeeRulesSheet::updateForm);
    connect(&m_state, &AppState::categoriesChanged, this, &PayeeRulesSheet::fillCategoryPicker);
    // The rules belong to the vault that is going.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { done(QDialog::Rejected); });

    m_viewModel->reload();
    updateForm();
    // The caret starts in the new rule's pattern.
    focusFirstFieldOnShow(this, [this] { return m_patternField; });
}

// Returned without a parent, like the form and the footer; adding it to the sheet's layout makes
// the sheet its parent and owner.
QWidget* PayeeRulesSheet::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = makePlainLabel(QStringLiteral("Payee Cleanup Rules"), QStringLiteral("sheetTitle"));
    QFont titleFont = title->font();
    // Scales the label's own size instead of fixing one: a 10 pt font gives a 14 pt title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(makeCaption(QStringLiteral("Automatically rename messy bank descriptions and assign default "
                                                 "categories during statement import."),
                                  QStringLiteral("sheetSubtitle"), header));
    row->addLayout(titles);
    row->addStretch();
    return header;
}

// Creates the widgets that updateForm() writes to, so it must have run before the first
// formChanged is handled. It reads the view model and the state through fillCategoryPicker(), so
// both must be set by then.
QWidget* PayeeRulesSheet::makeForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("ruleForm"));
    form->setBackgroundRole(QPalette::AlternateBase);
    // A background role is only painted when the widget fills its own background.
    form->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_modePicker = new QComboBox;
    m_modePicker->setObjectName(QStringLiteral("modePicker"));
    m_modePicker->setAccessibleName(QStringLiteral("Mode"));
    m_modePicker->setFixedWidth(115);
    // The mode's number is stored with each item, so both the handler below and updateForm() go by
    // value, and the order of the items can change freely.
    for (ledra::PayeeRuleMatchMode mode : ledra::allPayeeRuleMatchModes())
        m_modePicker->addItem(ledra::displayName(mode), static_cast<int>(mode));
    // activated() is sent for the user's choice only, not for setCurrentIndex(), so updateForm()
    // can set the picker without calling back into the view model.
    connect(m_modePicker, &QComboBox::activated, this, [this](int index) {
        m_viewModel->setNewMode(static_cast<ledra::PayeeRuleMatchMode>(m_modePicker->itemData(index).toInt()));
    });
    first->addWidget(m_modePicker);
    m_patternField = new QLineEdit;
    m_patternField->setObjectName(QStringLiteral("patternField"));
    m_patternField->setPlaceholderText(QStringLiteral("Bank text (e.g. AMZN MKTP)"));
    // textEdited() likewise stays silent when code sets the text; textChanged() would send each
    // update from the view model straight back to it.
    connect(m_patternField, &QLineEdit::textEdited, m_viewModel, &PayeeRulesViewModel::setNewPattern);
    first->addWidget(m_patternField);
    m_replacementField = new QLineEdit;
    m_replacementField->setObjectName(QStringLiteral("replacementField"));
    m_replacementField->setPlaceholderText(QStringLiteral("Clean Payee (e.g. Amazon)"));
    connect(m_replacementField, &QLineEdit::textEdited, m_viewModel, &PayeeRulesViewModel::setNewReplacement);
    first->addWidget(m_replacementField);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(makePlainLabel(QStringLiteral("Default Category"), QString()));
    m_categoryPicker = new QComboBox;
    makeSearchable(m_categoryPicker);
    m_categoryPicker->setObjectName(QStringLiteral("categoryPicker"));
    m_categoryPicker->setMaximumWidth(320);
    connect(m_categoryPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_categoryPicker->itemData(index);
        // The first item carries no data, so its invalid variant becomes "no category"; the other
        // items pass on their category id.
        m_viewModel->setNewCategoryId(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    fillCategoryPicker();
    second->addWidget(m_categoryPicker, 1);
    second->addStretch();
    m_addButton = new QPushButton(QStringLiteral("Add Rule"));
    m_addButton->setObjectName(QStringLiteral("addRuleButton"));
    // A push button in a dialog is auto-default and would answer Enter while focused. Switched
    // off, it leaves Enter to the default button, Done.
    m_addButton->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, m_viewModel, &PayeeRulesViewModel::addRule);
    second->addWidget(m_addButton);
    layout->addLayout(second);

    // Why the rule cannot be added, when it is more than a blank field.
    m_validationMessage = makeErrorLine(QStringLiteral("ruleValidationMessage"), nullptr);
    layout->addWidget(m_validationMessage);
    return form;
}

QWidget* PayeeRulesSheet::makeFooter() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    auto* reapply = new QPushButton(QStringLiteral("Re-Apply Rules to Pending Queue"));
    reapply->setObjectName(QStringLiteral("reapplyButton"));
    connect(reapply, &QPushButton::clicked, m_viewModel, &PayeeRulesViewModel::reapplyToPending);
    // The action role neither accepts nor rejects a dialog, so running the rules again leaves the
    // sheet open.
    QDialogButtonBox* box = makeSheetButtonBox(footer, {{reapply, QDialogButtonBox::ActionRole}});
    QPushButton* done = box->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    // Closing has nothing to save, since rules are added and deleted through the view model at the
    // moment of the click. The local name hides QDialog::done() in this function.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(box);
    return footer;
}

// Rebuilds the choices and finds the selected one again by id, since positions may have moved. It
// only reads the view model; the signals of the picker are blocked so that emptying and refilling
// it is not announced as a series of choices.
void PayeeRulesSheet::fillCategoryPicker() {
    const QSignalBlocker blocker(m_categoryPicker);
    m_categoryPicker->clear();
    m_categoryPicker->addItem(QStringLiteral("No default category"));
    // Index 0 is the item without a category and stays selected when no id matches. With
    // categories A, B and C and B chosen, the picker holds three items once B is added, so current
    // becomes 3 - 1 = 2.
    int current = 0;
    for (const auto& category : m_state.categories()) {
        m_categoryPicker->addItem(category.fullName(), category.id());
        if (m_viewModel->newCategoryId() == category.id())
            current = m_categoryPicker->count() - 1;
    }
    m_categoryPicker->setCurrentIndex(current);
}

// Writes the whole form from the view model, whichever part changed. After a change of the fields
// from elsewhere this is what brings the widgets up to date.
void PayeeRulesSheet::updateForm() {
    showText(m_patternField, m_viewModel->newPattern());
    showText(m_replacementField, m_viewModel->newReplacement());
    m_modePicker->setCurrentIndex(m_modePicker->findData(static_cast<int>(m_viewModel->newMode())));
    fillCategoryPicker();
    const std::optional<QString> refusal = m_viewModel->validationMessage();
    // Without a message the line is hidden and emptied.
    m_validationMessage->setVisible(refusal.has_value());
    showText(m_validationMessage, refusal.value_or(QString()));
    // The button follows canAdd() and not the message, so it can be disabled while no reason is
    // shown, as for a blank field.
    m_addButton->setEnabled(m_viewModel->canAdd());
}

} // namespace quillfen
