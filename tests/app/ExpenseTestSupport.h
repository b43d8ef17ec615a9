/*
 * Builds expense data in an in-memory vault through the ledger and expense services, and stands in
 * for the panels and prompts of the expense screen. The builders return record ids, or the saved
 * report, which a test passes on to link items to reports. Since the screen's state follows the
 * vault through the event loop, settle() comes between a change and the checks on what is shown.
 * The view takes its callbacks from environment(); they answer from the fixture's public fields
 * and record there what was asked.
 */
#pragma once

#include "AppTestSupport.h"

#include "App/Expenses/ExpenseState.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Ledger/TransactionSplitDraft.h"
#include "Persistence/LedraVault.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Ledger/LedgerService.h"
#include "Views/Expenses/ExpenseReportsView.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

namespace quillfen::testing {

// The text must be one that MoneyAmount::parsing accepts, as the result is dereferenced directly.
inline ledra::MoneyAmount usd(const char* text) { return *ledra::MoneyAmount::parsing(QString::fromLatin1(text)); }

// An in-memory vault with a checking account and builders for reimbursable withdrawals, split
// lines, reports and deposits, and an expense screen whose panels and prompts the test answers.
class ExpenseScreenFixture {
public:
    ExpenseScreenFixture() {
        m_checking = m_app.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, usd("5000"));
        // The variable is set for the whole process, to a folder that lasts as long as the
        // fixture.
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    }

    AppState& state() { return m_app.state(); }
    ledra::LedraVault& vault() { return m_app.vault(); }
    // Looked up on each call, so after replaceVault() this is the new vault's service.
    ledra::ExpenseReportService& expenses() { return vault().expenses(); }
    const QString& checking() const { return m_checking; }
    QString folder(const QString& name) const { return m_dir.filePath(name); }

    // The amount is given without a sign and negated here: "42.50" is saved as -42.50. Without an
    // accountId the line goes to the checking account.
    QString withdrawal(const QString& payee, const char* amount, ledra::LocalDate date, bool reimbursable = true,
                       std::optional<QString> reportId = std::nullopt, std::optional<QString> memo = std::nullopt,
                       std::optional<QString> accountId = std::nullopt) {
        ledra::TransactionDraft draft;
        draft.accountId = accountId.value_or(m_checking);
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = usd(amount).negated();
        draft.kind = ledra::TransactionKind::withdrawal;
        draft.memo = std::move(memo);
        // A line on a report is reimbursable even when the caller passes false.
        draft.isReimbursable = reimbursable || reportId.has_value();
        draft.expenseReportId = std::move(reportId);
        return vault().ledger().saveTransaction(draft).id;
    }

    QString deposit(const QString& payee, const char* amount, ledra::LocalDate date) {
        ledra::TransactionDraft draft;
        draft.accountId = m_checking;
        draft.date = date;
        draft.payeeName = payee;
        draft.amount = usd(amount);
        draft.kind = ledra::TransactionKind::deposit;
        return vault().ledger().saveTransaction(draft).id;
    }

    // A withdrawal in two reimbursable split lines on the report.
    QString splitOrder(const QString& payee, const char* first, const char* second, ledra::LocalDate date,
                       std::optional<QString> reportId) {
        ledra::TransactionDraft draft;
        draft.accountId = m_checking;
        draft.date = date;
        draft.payeeName = payee;
        // The total is the sum of its parts, so the lines balance it: "30" and "12.50" give
        // -42.50, split into -30 and -12.50.
        draft.amount = (usd(first) + usd(second)).negated();
        draft.kind = ledra::TransactionKind::withdrawal;
        for (const char* part : {first, second}) {
            ledra::TransactionSplitDraft line;
            line.id = ledra::newRecordId();
            line.amount = usd(part).negated();
            line.isReimbursable = true;
            // With no report id, the lines stay reimbursable but unassigned.
            line.expenseReportId = reportId;
            draft.splits.push_back(line);
        }
        return vault().ledger().saveTransaction(draft).id;
    }

    ledra::ExpenseReport report(const QString& title) {
        ledra::ExpenseReport report;
        report.id = ledra::newRecordId();
        report.title = title;
        return expenses().saveReport(report);
    }

    // Waits for the live snapshot to agree with the vault as it is now.
    void settle() {
        // The target is read once, before the wait, so changes the test has already saved are what
        // the live state must catch up with.
        const ledra::ExpenseDashboardSnapshot now = expenses().fetchDashboardSnapshot();
        (void)AppStateFixture::waitFor([&] {
            const auto& live = state().feature<ExpenseState>().expenseSnapshot();
            // The live snapshot can still be empty, so it is tested before its fields are
            // compared.
            return live && live->reports == now.reports && live->unassignedItems == now.unassignedItems;
        });
    }

    // The callbacks capture this fixture, so it must outlive any view that uses them. They read
    // the answers when called, so a test can change an answer between two prompts.
    ExpenseReportsView::Environment environment() {
        ExpenseReportsView::Environment env;
        env.savePanel = [this](QWidget*, const QString& title, const QString& proposed) -> std::optional<QString> {
            savePanelTitle = title;
            proposedName = proposed;
            return savePath;
        };
        env.openPanel = [this](QWidget*, const QString& title) -> std::optional<QString> {
            openPanelTitle = title;
            return openPath;
        };
        env.confirm = [this](QWidget*, const ConfirmationRequest& request) {
            // The request is recorded whichever answer is given, so a test can also check a prompt
            // it declines.
            confirmations.push_back(request);
            return confirmAnswer;
        };
        env.openDocument = [this](const QString& path) -> std::optional<QString> {
            openedDocuments.push_back(path);
            return std::nullopt;
        };
        return env;
    }

    // While unset, the panel returns no path.
    std::optional<QString> savePath;
    std::optional<QString> openPath;
    bool confirmAnswer = true;
    QString savePanelTitle, proposedName, openPanelTitle;
    std::vector<ConfirmationRequest> confirmations;
    std::vector<QString> openedDocuments;

    // The texts of the labels with that object name under the widget, in creation order.
    static QStringList texts(const QWidget& widget, const QString& objectName) {
        QStringList out;
        for (const QLabel* label : widget.findChildren<QLabel*>(objectName))
            out << label->text();
        return out;
    }

    std::optional<QString> toast() { return state().toastMessage(); }
    // Another in-memory vault takes the open one's place.
    void replaceVault() { m_app.attachInMemoryVault(); }

private:
    QTemporaryDir m_dir;
    AppStateFixture m_app;
    // Set once in the constructor; replaceVault() leaves it as it is.
    QString m_checking;
};

} // namespace quillfen::testing
