/*
 * Lays out a fixed-size dialog for one tax form's data, with the widgets writing into an editor
 * model as the user types. A field and a label are made up front for each box the model knows;
 * choosing a form type then hides, renames and reorders those rows instead of building new ones.
 * Saving hands the model's state to the vault's tax hub, and success passes the stored record to
 * the caller before the dialog closes.
 */
#include "Views/Tax/TaxFormManualEditorSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Tax/TaxHubCards.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

using Field = TaxFormManualEditorModel::Field;

// The vault is held by reference and has to outlive the sheet. The optional record moves into the
// model, which from then on supplies the title, the starting texts and the save button's label.
TaxFormManualEditorSheet::TaxFormManualEditorSheet(ledra::LedraVault& vault, std::int64_t defaultTaxYear,
                                                   std::optional<ledra::TaxFormRecord> existingRecord, OnSaved onSaved,
                                                   QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_model(defaultTaxYear, std::move(existingRecord)),
      m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("taxFormManualEditorSheet"));
    setWindowTitle(m_model.title());
    setFixedSize(520, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->addWidget(taxcards::styledLabel(m_model.title(), taxcards::primary(*this), QFont::DemiBold, 3, header));
    column->addWidget(header);
    column->addWidget(makeDivider(this));

    // Has no parent yet; setWidget on the scroll area below takes ownership.
    auto* page = new QWidget;
    auto* sections = new QVBoxLayout(page);
    auto* info = new QGroupBox(QStringLiteral("Document Info"), page);
    auto* infoForm = new QFormLayout(info);
    m_type = new QComboBox(info);
    m_type->setObjectName(QStringLiteral("formTypePicker"));
    for (const auto type : ledra::allTaxFormTypes())
        m_type->addItem(ledra::displayName(type), static_cast<int>(type));
    // The enum value is stored as item data and searched for, so the list's order need not follow
    // the enum's numbers.
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(m_model.formType)));
    m_year = new QLineEdit(m_model.taxYearText, info);
    m_year->setObjectName(QStringLiteral("taxYearField"));
    m_year->setPlaceholderText(QStringLiteral("2025"));
    m_issuer = new QLineEdit(m_model.issuerName, info);
    m_issuer->setObjectName(QStringLiteral("issuerField"));
    m_issuer->setPlaceholderText(QStringLiteral("Company or Financial Institution"));
    m_last4 = new QLineEdit(m_model.last4, info);
    m_last4->setObjectName(QStringLiteral("last4Field"));
    m_last4->setPlaceholderText(QStringLiteral("Optional"));
    infoForm->addRow(QStringLiteral("Form Type"), m_type);
    infoForm->addRow(QStringLiteral("Tax Year"), m_year);
    infoForm->addRow(QStringLiteral("Issuer / Employer / Lender"), m_issuer);
    infoForm->addRow(QStringLiteral("EIN / Account Last 4"), m_last4);
    sections->addWidget(info);

    auto* boxes = new QGroupBox(QStringLiteral("Tax Form Boxes"), page);
    m_boxes = new QFormLayout(boxes);
    // The loop index is cast to a Field and also picks the slot in m_fields and m_labels. This
    // needs the Field values to run from 0 without gaps up to kFieldCount.
    for (std::size_t i = 0; i < TaxFormManualEditorModel::kFieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        m_fields[i] = new QLineEdit(m_model.text(field), boxes);
        m_fields[i]->setObjectName(QStringLiteral("boxField%1").arg(i));
        markUnreadableNumbers(m_fields[i]);
        // The text stays empty here because it depends on the form type; showBoxesOfType fills it
        // in.
        m_labels[i] = makePlainLabel(QString(), QStringLiteral("boxLabel%1").arg(i), boxes);
        m_boxes->addRow(m_labels[i], m_fields[i]);
        connect(m_fields[i], &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_model.setText(field, text); });
    }
    sections->addWidget(boxes);

    auto* notesBox = new QGroupBox(QStringLiteral("Notes"), page);
    auto* notesLayout = new QVBoxLayout(notesBox);
    m_notes = new QPlainTextEdit(m_model.notes, notesBox);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("Optional notes"));
    // The notes box may range from two to four text lines plus 12 for its frame: a line spacing of
    // 16 gives 44 to 76.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(line * 2 + 12);
    m_notes->setMaximumHeight(line * 4 + 12);
    notesLayout->addWidget(m_notes);
    sections->addWidget(notesBox);

    m_error = makeErrorLine(QStringLiteral("validationError"), page);
    sections->addWidget(m_error);
    sections->addStretch(1);

    auto* scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(page);
    column->addWidget(scroller, 1);
    column->addWidget(makeDivider(this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* saveButton = new QPushButton(m_model.saveLabel(), footer);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &TaxFormManualEditorSheet::save);
    footerRow->addWidget(makeSheetButtonBox(
        footer, {{cancel, QDialogButtonBox::RejectRole}, {saveButton, QDialogButtonBox::AcceptRole}}));
    column->addWidget(footer);

    // Connected after the picker got its first index and the box rows were made, so the handler
    // cannot run on a half-built form. The first layout is therefore done by the direct call at
    // the end. The model's type is set before the redraw, which reads it.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        m_model.formType = static_cast<ledra::TaxFormType>(m_type->currentData().toInt());
        showBoxesOfType();
    });
    connect(m_year, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.taxYearText = text; });
    connect(m_issuer, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.issuerName = text; });
    connect(m_last4, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.last4 = text; });
    // QPlainTextEdit has no textEdited signal and textChanged carries no text, so the handler
    // reads the whole note again.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_model.notes = m_notes->toPlainText(); });
    showBoxesOfType();
}

// Only the boxes of the chosen type show, in that type's order and with its labels; the others
// keep their text.
void TaxFormManualEditorSheet::showBoxesOfType() {
    const auto shown = TaxFormManualEditorModel::boxes(m_model.formType);
    // Hides the rows of the former type first, since the loop below deals just with the boxes of
    // the new one.
    for (std::size_t i = 0; i < TaxFormManualEditorModel::kFieldCount; ++i)
        m_boxes->setRowVisible(m_fields[i], false);
    for (std::size_t position = 0; position < shown.size(); ++position) {
        const auto i = static_cast<std::size_t>(shown[position].field);
        m_labels[i]->setText(shown[position].label);
        // Move the row to its place in this type's order.
        QLabel* label = m_labels[i];
        QLineEdit* field = m_fields[i];
        // takeRow lifts the row out but keeps its label and field alive, where removeRow would
        // delete them and leave dangling pointers in m_labels and m_fields.
        m_boxes->takeRow(field);
        // Filling positions from the top leaves rows already placed where they are. If a type
        // wants field 5 and then field 2, 5 goes to row 0 and 2 to row 1, and the hidden rows
        // slide below them.
        m_boxes->insertRow(static_cast<int>(position), label, field);
        m_boxes->setRowVisible(field, true);
    }
}

// Works from the model alone, which the edit handlers keep current. An empty result means nothing
// to report back, so the sheet stays open with the model's reason.
void TaxFormManualEditorSheet::save() {
    const auto stored = m_model.save(m_vault.taxHub());
    if (!stored) {
        m_error->setText(m_model.validationError().value_or(QString()));
        m_error->show();
        return;
    }
    // Called before accept, with a reference to the record as stored; a receiver that wants it
    // later should take a copy.
    if (m_onSaved)
        m_onSaved(*stored);
    accept();
}

} // namespace quillfen
