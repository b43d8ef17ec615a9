/*
 * Shows a tax-table package before it is installed and runs the install. The constructor builds
 * the whole sheet from its own copy of the package: a fixed header, a scrolling page with summary,
 * notes and schedule rows, and a fixed footer with the buttons. After that only the error line
 * changes. Cancel rejects the dialog, while the install button runs install(), which hands the
 * package to the vault's tax hub. A failure keeps the sheet open for another try; success goes to
 * the caller's callback first and then accepts the dialog.
 */
#include "Views/Tax/TaxPackageImportPreviewSheet.h"

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Tax/TaxHubTexts.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Tax/TaxHubCards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;

namespace {

// A package figure in dollars as an amount, to the ten-thousandth.
QString dollarsText(double dollars) {
    // The double becomes decimal text first, so the amount is parsed from digits. Text that does
    // not parse gives a dash in the row.
    const auto amount = ledra::MoneyAmount::parsing(ledra::fixedDecimalText(dollars, 4));
    return amount ? taxtexts::usd(*amount) : QStringLiteral("—");
}

} // namespace

// The package and the callback are moved into members, so the body must read m_package and not the
// emptied parameter. The vault is held by reference and has to outlive the sheet.
TaxPackageImportPreviewSheet::TaxPackageImportPreviewSheet(ledra::LedraVault& vault,
                                                           ledra::TaxTableUpdatePackage package,
                                                           OnInstalled onInstalled, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_package(std::move(package)), m_onInstalled(std::move(onInstalled)) {
    setObjectName(QStringLiteral("taxPackagePreviewSheet"));
    setWindowTitle(QStringLiteral("Install Tax Table Update Package"));
    setFixedSize(520, 470);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 14, 20, 14);
    headerColumn->setSpacing(2);
    headerColumn->addWidget(
        styledLabel(QStringLiteral("Install Tax Table Update Package"), primary(*this), QFont::DemiBold, 3, header));
    QLabel* title = styledLabel(m_package.title, secondary(*this), QFont::Normal, 0, header);
    title->setObjectName(QStringLiteral("packageTitle"));
    headerColumn->addWidget(title);
    column->addWidget(header);
    column->addWidget(makeDivider(this));

    // The page has no parent until the scroll area takes ownership of it in setWidget() below.
    auto* page = new QWidget;
    auto* body = new QVBoxLayout(page);
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(14);
    QFrame* summary = makeCard(QStringLiteral("packageSummary"), 12, 6, page);
    // The cast is unchecked: it relies on makeCard giving its frame a QVBoxLayout. The schedule
    // list below depends on the same thing.
    auto* summaryColumn = static_cast<QVBoxLayout*>(summary->layout());
    // The stretch between the two labels pushes the value to the right edge. Capturing by
    // reference is fine because the lambda is used only while the constructor runs.
    const auto summaryRow = [&](const QString& label, const QString& value, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(styledLabel(label, secondary(*this), QFont::Normal, 0, summary));
        row->addStretch(1);
        QLabel* text = styledLabel(value, primary(*this), QFont::DemiBold, 0, summary);
        text->setObjectName(QString::fromLatin1(name));
        row->addWidget(text);
        summaryColumn->addLayout(row);
    };
    QStringList years;
    for (const std::int64_t year : m_package.coveredYears())
        years << QString::number(year);
    summaryRow(QStringLiteral("Tax Years Covered:"), years.join(QStringLiteral(", ")), "coveredYears");
    // Counted once and reused for the install button, so the summary and the button show the same
    // number.
    const auto count = static_cast<std::int64_t>(m_package.schedules.size());
    summaryRow(QStringLiteral("Filing Status Schedules:"), taxtexts::counted(count, QStringLiteral("schedule")),
               "scheduleCount");
    summaryRow(QStringLiteral("Published:"), m_package.publishedDate, "publishedDate");
    // A missing reference and an empty one are treated alike: the row is left out instead of
    // showing a label without a value.
    if (m_package.sourceReference && !m_package.sourceReference->isEmpty())
        summaryRow(QStringLiteral("Source Reference:"), *m_package.sourceReference, "sourceReference");
    body->addWidget(summary);
    if (m_package.notes && !m_package.notes->isEmpty()) {
        QLabel* notes = styledLabel(*m_package.notes, secondary(*this), QFont::Normal, -1, page);
        notes->setObjectName(QStringLiteral("packageNotes"));
        notes->setWordWrap(true);
        body->addWidget(notes);
    }
    body->addWidget(styledLabel(QStringLiteral("Schedules Included"), primary(*this), QFont::DemiBold, 1, page));
    QFrame* list = makeCard(QStringLiteral("scheduleList"), 0, 0, page);
    auto* rows = static_cast<QVBoxLayout*>(list->layout());
    for (std::size_t i = 0; i < m_package.schedules.size(); ++i) {
        const auto& s = m_package.schedules[i];
        auto* row = new QWidget(list);
        // The rows share one object name, so a lookup has to collect them all and tell them apart
        // by position.
        row->setObjectName(QStringLiteral("scheduleRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        auto* left = new QVBoxLayout;
        left->setSpacing(1);
        left->addWidget(
            styledLabel(QString::number(s.taxYear) + QStringLiteral(" — ") + ledra::displayName(s.filingStatus),
                        primary(*this), QFont::Medium, 0, row));
        left->addWidget(
            styledLabel(QString::number(s.ordinaryBrackets.size()) + QStringLiteral(" ordinary brackets • ") +
                            QString::number(s.capitalGainsBrackets.size()) + QStringLiteral(" capital gains tiers"),
                        secondary(*this), QFont::Normal, -2, row));
        line->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        right->setSpacing(1);
        right->addWidget(styledLabel(QStringLiteral("Std Ded: ") + dollarsText(s.standardDeduction), primary(*this),
                                     QFont::Normal, -1, row),
                         0, Qt::AlignRight);
        right->addWidget(styledLabel(QStringLiteral("SALT Cap: ") + dollarsText(s.saltCap), secondary(*this),
                                     QFont::Normal, -2, row),
                         0, Qt::AlignRight);
        line->addLayout(right);
        rows->addWidget(row);
        // Dividers go between rows, not after the last: three schedules get two, after indexes 0
        // and 1, and a single schedule gets none.
        if (i + 1 < m_package.schedules.size())
            rows->addWidget(makeDivider(list));
    }
    body->addWidget(list);
    // Created before the install button is connected, so install() has a label to write to
    // whenever it runs.
    m_error = makeErrorLine(QStringLiteral("installError"), page);
    body->addWidget(m_error);
    body->addStretch(1);
    auto* scroller = new QScrollArea(this);
    // The page follows the width of the viewport, which the wrapped notes need to break their
    // lines.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(page);
    // Only the scroller has a stretch factor, so in the fixed-size sheet it takes the height that
    // the header and footer leave over.
    column->addWidget(scroller, 1);
    column->addWidget(makeDivider(this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(14, 14, 14, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only a count of 1 takes the singular: 0 gives "Install 0 Schedules" and 3 gives "Install 3
    // Schedules".
    auto* installButton = new QPushButton(QStringLiteral("Install ") + QString::number(count) +
                                              (count == 1 ? QStringLiteral(" Schedule") : QStringLiteral(" Schedules")),
                                          footer);
    installButton->setObjectName(QStringLiteral("installButton"));
    installButton->setDefault(true);
    // Connected to install() and not to accept(), so that a failed import does not close the sheet
    // as if it had worked.
    connect(installButton, &QPushButton::clicked, this, &TaxPackageImportPreviewSheet::install);
    footerRow->addWidget(makeSheetButtonBox(
        footer, {{cancel, QDialogButtonBox::RejectRole}, {installButton, QDialogButtonBox::AcceptRole}}));
    column->addWidget(footer);
}

void TaxPackageImportPreviewSheet::install() {
    // Declared outside the try block so that the callback can run after it. An exception thrown by
    // the callback is therefore not reported as a failed install.
    ledra::TaxPackageImportResult result;
    try {
        result = m_vault.taxHub().importUpdatePackage(m_package);
    } catch (const ledra::TaxIntelligenceService::TaxPackageError& error) {
        // Package errors bring their own text. This handler has to stay ahead of the one for
        // std::exception, which would otherwise catch any error type derived from it first.
        m_error->setText(error.errorDescription());
        m_error->show();
        return;
    } catch (const std::exception& error) {
        m_error->setText(errorDescription(error));
        m_error->show();
        // Returning here skips both the callback and accept(). The package is unchanged, so
        // pressing the button again sends the same one.
        return;
    }
    // An empty callback is skipped, since calling an empty std::function throws. The callback runs
    // before accept(), while the sheet is still open.
    if (m_onInstalled)
        m_onInstalled(result);
    accept();
}

} // namespace quillfen
