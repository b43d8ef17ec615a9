/*
 * Builds a form from a copy of one tranche and turns the form back into a tranche on demand.
 * editedTranche is the one reader of the controls: edits to the share field go through it to
 * enable or disable Save, and save takes from it what it hands to the callback. save then checks
 * the date, runs the callback and closes the sheet only when no failure sentence comes back. The
 * copy taken at the start stays unaltered, so a refused save can be tried again.
 */
#include "Views/Equity/VestingTrancheEditorSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Equity/VestingTrancheStatus.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace InvestmentWidgets;

VestingTrancheEditorSheet::VestingTrancheEditorSheet(const ledra::VestingTranche& tranche, OnSave onSave,
                                                     QWidget* parent)
    : SheetFrame(parent), m_tranche(tranche), m_onSave(std::move(onSave)) {
    setObjectName(QStringLiteral("vestingTrancheEditorSheet"));
    setWindowTitle(QStringLiteral("Edit Vesting Tranche #") + QString::number(tranche.trancheNumber));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    QLabel* title = plainLabel(windowTitle(), QStringLiteral("trancheSheetTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* form = new QFormLayout;
    m_date = makeDateField(QStringLiteral("trancheVestDate"), this);
    m_date->setDate(tranche.vestDate);
    form->addRow(QStringLiteral("Vest Date"), m_date);
    m_shares = new QLineEdit(fieldText(tranche.shares));
    m_shares->setObjectName(QStringLiteral("trancheShares"));
    markUnreadableNumbers(m_shares, NumberField::number);
    form->addRow(QStringLiteral("Shares in Tranche"), m_shares);
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("trancheStatus"));
    for (const auto status : ledra::allVestingTrancheStatuss()) {
        m_status->addItem(ledra::displayName(status), static_cast<int>(status));
        // The item just added is the last one, so its index is the count less one: a match on the
        // third status gives a count of 3 and index 2. With no match the box stays on its first
        // entry.
        if (status == tranche.status)
            m_status->setCurrentIndex(m_status->count() - 1);
    }
    form->addRow(QStringLiteral("Status"), m_status);
    m_notes = new QLineEdit(tranche.notes.value_or(QString()));
    m_notes->setObjectName(QStringLiteral("trancheNotes"));
    form->addRow(QStringLiteral("Notes (optional)"), m_notes);
    column->addLayout(form);
    m_error = makeErrorLine(QStringLiteral("trancheSheetError"), this);
    column->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    m_save = button(QStringLiteral("Save Tranche"), QStringLiteral("saveTrancheButton"), {}, true);
    // No default button here (an accepting one would become it): Save acts.
    buttons->addWidget(
        makeSheetButtonBox(this, {{cancel, QDialogButtonBox::RejectRole}, {m_save, QDialogButtonBox::ActionRole}}));
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &VestingTrancheEditorSheet::save);
    // Only the share text decides whether Save is enabled; the date is judged in save. The call
    // after this one is needed because the initial text was set before this connection existed.
    connect(m_shares, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(editedTranche().has_value()); });
    m_save->setEnabled(editedTranche().has_value());
}

std::optional<ledra::VestingTranche> VestingTrancheEditorSheet::editedTranche() const {
    const auto shares = readTypedShares(m_shares->text());
    // Unreadable text and a share count of zero or less both yield no tranche, which keeps Save
    // disabled.
    if (!shares || !shares->isPositive())
        return std::nullopt;
    // Starting from the whole stored tranche keeps each value that has no control here.
    ledra::VestingTranche edited = m_tranche;
    edited.vestDate = m_date->date();
    edited.shares = *shares;
    edited.status = static_cast<ledra::VestingTrancheStatus>(m_status->currentData().toInt());
    // Clearing the field removes the note instead of storing an empty one; a note of spaces alone
    // is kept.
    edited.notes = m_notes->text().isEmpty() ? std::nullopt : std::optional<QString>(m_notes->text());
    return edited;
}

void VestingTrancheEditorSheet::save() {
    const auto edited = editedTranche();
    if (!edited)
        return;
    // Checked before the callback runs, so a date the field refuses is not handed over.
    if (!m_date->hasAcceptableDate()) {
        showError(m_error, m_date->refusalMessage());
        return;
    }
    // Without a callback there is no failure to report, and the sheet simply closes.
    if (const auto failure = m_onSave ? m_onSave(*edited) : std::nullopt) {
        showError(m_error, *failure);
        return;
    }
    accept();
}

} // namespace quillfen
