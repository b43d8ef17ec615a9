/*
 * Shows one form for both a new and an existing expense report; the optional report passed in
 * decides which. The constructor builds the fields and fills them from that report, and the
 * primary button leads to save. That method checks the title, works out the dates, builds a whole
 * new record and hands it to the vault's expense service. The caller's callback then gets the
 * record the service returned, and the sheet closes. When saving throws, the error appears in the
 * sheet, which stays open.
 */
#include "Views/Expenses/ExpenseReportEditorSheet.h"

#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Expenses/ExpenseScreenStyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace quillfen {

ExpenseReportEditorSheet::ExpenseReportEditorSheet(ledra::LedraVault& vault,
                                                   std::optional<ledra::ExpenseReport> existingReport, OnSaved onSaved,
                                                   QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_existing(std::move(existingReport)), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("expenseReportEditorSheet"));
    const bool isNew = !m_existing;
    setWindowTitle(isNew ? QStringLiteral("New Expense Report") : QStringLiteral("Edit Expense Report"));
    setFixedSize(460, 340);
    const expenses::SheetFrame frame = expenses::SheetFrame::make(
        *this, windowTitle(), QString(), isNew ? QStringLiteral("Create Report") : QStringLiteral("Save Changes"));

    auto* form = new QFormLayout;
    form->setContentsMargins(20, 14, 20, 10);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setPlaceholderText(QStringLiteral("e.g. Q4 Client Travel or Home Office Equipment"));
    form->addRow(QStringLiteral("Report Title"), m_title);
    m_employer = new QLineEdit;
    m_employer->setObjectName(QStringLiteral("employerField"));
    m_employer->setPlaceholderText(QStringLiteral("Optional company or project name"));
    form->addRow(QStringLiteral("Employer / Client"), m_employer);
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("statusPicker"));
    // The item data carries the enum value as an int, so neither the preselection below nor save
    // depends on the order or wording of the entries.
    for (const ledra::ExpenseReportStatus status : ledra::allExpenseReportStatuses())
        m_status->addItem(ledra::displayName(status), static_cast<int>(status));
    form->addRow(QStringLiteral("Status"), m_status);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("Optional submission ID, cost center, or notes"));
    // Tab moves on to the next field instead of putting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    const int line = m_notes->fontMetrics().lineSpacing();
    // Keeps the box between three and five text lines high, plus 12 for its edges: a line spacing
    // of 16 gives 60 to 92.
    m_notes->setMinimumHeight(3 * line + 12);
    m_notes->setMaximumHeight(5 * line + 12);
    form->addRow(QStringLiteral("Notes"), m_notes);
    m_error = makeErrorLine(QStringLiteral("errorLabel"), this);
    form->addRow(m_error);
    frame.content->addLayout(form);
    frame.content->addStretch();

    if (m_existing) {
        m_title->setText(m_existing->title);
        m_employer->setText(m_existing->employerOrClient.value_or(QString()));
        m_status->setCurrentIndex(m_status->findData(static_cast<int>(m_existing->status)));
        m_notes->setPlainText(m_existing->notes.value_or(QString()));
    }
    connect(frame.primary, &QPushButton::clicked, this, &ExpenseReportEditorSheet::save);
}

void ExpenseReportEditorSheet::save() {
    const QString title = m_title->text().trimmed();
    // A title of spaces alone is empty after trimming, so it is refused before any record is
    // built.
    if (title.isEmpty()) {
        expenses::showSheetError(*m_error, QStringLiteral("Please enter a title for the expense report."));
        return;
    }
    const auto status = static_cast<ledra::ExpenseReportStatus>(m_status->currentData().toInt());
    const ledra::LocalDate today = ledra::LocalDate::today();
    const QDateTime now = ledra::currentTimestamp();

    // Dates are only ever added here; "Reopen Draft" is the way to clear them.
    std::optional<ledra::LocalDate> submitted = m_existing ? m_existing->submittedDate : std::nullopt;
    // A date already present wins over today. A report submitted on the 3rd and saved again as
    // Submitted on the 9th keeps the 3rd. Going straight from no dates to Reimbursed fills the
    // reimbursed date and leaves the submitted one empty.
    if (!submitted && status == ledra::ExpenseReportStatus::submitted)
        submitted = today;
    std::optional<ledra::LocalDate> reimbursed = m_existing ? m_existing->reimbursedDate : std::nullopt;
    if (!reimbursed && status == ledra::ExpenseReportStatus::reimbursed)
        reimbursed = today;
    // The record trims the texts itself and keeps a blank employer or blank notes as none.
    const ledra::ExpenseReport report = ledra::ExpenseReport::make(
        m_existing ? m_existing->id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title,
        m_employer->text(), status, submitted, reimbursed, m_notes->toPlainText(),
        m_existing ? m_existing->createdAt : now, now);

    try {
        // The callback receives the returned record rather than the one built above, and it runs
        // while the sheet is still open, because accept comes last.
        const ledra::ExpenseReport stored = m_vault.expenses().saveReport(report);
        if (m_onSaved)
            m_onSaved(stored);
        accept();
    } catch (const std::exception& error) {
        expenses::showSheetError(*m_error, errorDescription(error));
    }
}

} // namespace quillfen
