/*
 * Lays out a fixed-size dialog over an editor model that is built from one tax schedule. Typing
 * goes straight into the model's text members, so saving reads nothing back from the widgets. Save
 * and restore reach the vault's tax hub through the model, then meet in one closing step that
 * either shows the error and stays open or reports the message and accepts.
 */
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Tax/TaxHubCards.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;

// The vault is held by reference and has to outlive the sheet. The schedule is used during
// construction; later edits work on the model made from it.
TaxBracketScheduleEditorSheet::TaxBracketScheduleEditorSheet(ledra::LedraVault& vault,
                                                             const ledra::TaxBracketSchedule& schedule, OnSaved onSaved,
                                                             QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_model(schedule), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("taxBracketEditorSheet"));
    setWindowTitle(m_model.title());
    setFixedSize(500, 540);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 14, 20, 14);
    headerColumn->setSpacing(2);
    headerColumn->addWidget(styledLabel(m_model.title(), primary(*this), QFont::DemiBold, 3, header));
    headerColumn->addWidget(styledLabel(
        QStringLiteral("Customize standard deduction, SALT cap, or federal marginal thresholds for any year."),
        secondary(*this), QFont::Normal, -1, header));
    QLabel* borrowed = makeBorrowedTablesLine(header);
    showBorrowedTables(*borrowed, schedule.taxYear, schedule);
    headerColumn->addWidget(borrowed);
    column->addWidget(header);
    column->addWidget(makeDivider(this));

    // Created without a parent because the scroll area takes ownership of it in setWidget below.
    auto* page = new QWidget;
    auto* sections = new QVBoxLayout(page);
    auto* caps = new QGroupBox(QStringLiteral("Deductions & Caps"), page);
    auto* capsForm = new QFormLayout(caps);
    auto* deduction = new QLineEdit(m_model.standardDeductionText, caps);
    deduction->setObjectName(QStringLiteral("standardDeductionField"));
    markUnreadableNumbers(deduction);
    // textEdited fires for the user's typing and not for setText, and the handler stores the text
    // as typed, so a half-finished number reaches the model unchanged.
    connect(deduction, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.standardDeductionText = text; });
    auto* salt = new QLineEdit(m_model.saltCapText, caps);
    salt->setObjectName(QStringLiteral("saltCapField"));
    markUnreadableNumbers(salt);
    connect(salt, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.saltCapText = text; });
    capsForm->addRow(QStringLiteral("Standard Deduction ($)"), deduction);
    capsForm->addRow(QStringLiteral("SALT Deduction Cap ($)"), salt);
    sections->addWidget(caps);

    auto* tiers = new QGroupBox(QStringLiteral("Federal Ordinary Tax Brackets"), page);
    auto* tierColumn = new QVBoxLayout(tiers);
    // The handlers in this loop capture the row's index and look the row up on each edit. The
    // model's rows must therefore keep their number and order while the sheet is open.
    for (std::size_t i = 0; i < m_model.rows.size(); ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        auto* rate = new QLineEdit(m_model.rows[i].rateText, tiers);
        rate->setObjectName(QStringLiteral("rateField%1").arg(i));
        markUnreadableNumbers(rate, NumberField::number);
        rate->setAccessibleName(QStringLiteral("Rate"));
        rate->setFixedWidth(60);
        connect(rate, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { m_model.rows[i].rateText = text; });
        line->addWidget(rate);
        line->addWidget(styledLabel(QStringLiteral("%  up to"), secondary(*this), QFont::Normal, -1, tiers));
        // The top bracket gets a label in place of a bound field, so its index has a rate field
        // but no bound field. If the last of seven rows is the top one, the names run rateField0
        // to 6 and boundField0 to 5.
        if (m_model.rows[i].isTopBracket) {
            line->addWidget(
                styledLabel(QStringLiteral("No Cap (Top Bracket)"), secondary(*this), QFont::Normal, 0, tiers));
        } else {
            auto* bound = new QLineEdit(m_model.rows[i].upperBoundText, tiers);
            bound->setObjectName(QStringLiteral("boundField%1").arg(i));
            markUnreadableNumbers(bound);
            bound->setAccessibleName(QStringLiteral("Upper Taxable Income"));
            connect(bound, &QLineEdit::textEdited, this,
                    [this, i](const QString& text) { m_model.rows[i].upperBoundText = text; });
            line->addWidget(bound);
        }
        line->addStretch(1);
        tierColumn->addLayout(line);
    }
    sections->addWidget(tiers);
    m_error = makeErrorLine(QStringLiteral("editorError"), page);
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
    // Stays null for a schedule that is not custom, where there is no user's version to undo. The
    // null pointer is then still part of the list given to the button box.
    QPushButton* restore = nullptr;
    if (schedule.isCustom) {
        restore = new QPushButton(QStringLiteral("Restore IRS Default"), footer);
        restore->setObjectName(QStringLiteral("restoreDefaultButton"));
        connect(restore, &QPushButton::clicked, this, &TaxBracketScheduleEditorSheet::restoreDefault);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    // Edits live in the model and the vault is reached just from save and restore, so leaving this
    // way writes nothing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* saveButton = new QPushButton(QStringLiteral("Save Schedule"), footer);
    saveButton->setObjectName(QStringLiteral("saveScheduleButton"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &TaxBracketScheduleEditorSheet::save);
    footerRow->addWidget(makeSheetButtonBox(footer, {{restore, QDialogButtonBox::ResetRole},
                                                     {cancel, QDialogButtonBox::RejectRole},
                                                     {saveButton, QDialogButtonBox::AcceptRole}}));
    column->addWidget(footer);
}

// The model returns a message on success and nothing on failure; finish turns that into closing or
// staying open.
void TaxBracketScheduleEditorSheet::save() { finish(m_model.save(m_vault.taxHub())); }

// A failed restore keeps the sheet open with its error, never the success message.
void TaxBracketScheduleEditorSheet::restoreDefault() { finish(m_model.restoreDefault(m_vault.taxHub())); }

// Shared end of save and restore, so both treat failure alike: an empty optional means failure,
// and a message, whatever its text, means success.
void TaxBracketScheduleEditorSheet::finish(const std::optional<QString>& message) {
    if (!message) {
        // The reason is asked from the model, because the empty optional carries none. Should the
        // model have no reason either, the line is shown without text.
        m_error->setText(m_model.errorMessage().value_or(QString()));
        m_error->show();
        return;
    }
    // The callback runs before the dialog accepts, so its receiver is notified while the sheet
    // still exists. A caller may pass an empty callback.
    if (m_onSaved)
        m_onSaved(*message);
    accept();
}

} // namespace quillfen
