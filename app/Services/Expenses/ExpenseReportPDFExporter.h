#pragma once

#include "Models/Expenses/ExpenseReportSummary.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace ledra {
class AttachmentService;
}

namespace quillfen {

// A failure of the PDF export, with its code and its sentence (error domain
// "ExpenseReportPDFExporter").
class ExpenseReportPDFError : public std::exception {
public:
    enum class Code { couldNotInitialize = 1, couldNotWrite = 2 };

    explicit ExpenseReportPDFError(Code code);
    [[nodiscard]] Code code() const { return m_code; }
    [[nodiscard]] QString message() const;
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Code m_code;
    QByteArray m_utf8;
};

// An expense report as a printable PDF on US Letter pages: the header, a box of four totals, the
// itemised expenses, the matched reimbursements and a footer on every page, followed, for the
// packet, by the receipts of its expenses. Receipts are files from outside: each one is read on its
// own, a file that cannot be read is left out and counted, and nothing in a receipt can fail the
// export or reach beyond its own pages.
namespace ExpenseReportPDFExporter {

// One receipt file to append, found through the attachment service.
struct Receipt {
    // None when the attachment's stored name is unusable; then it is counted as not added.
    std::optional<QString> path;
    bool isPdf = false;
};

struct Outcome {
    // Receipts that were to go in but could not be read or found.
    int receiptsNotAdded = 0;
};

// Everything the work needs, taken on the thread that owns the vault so that the work itself can
// run elsewhere.
struct Job {
    ledra::ExpenseReportSummary summary;
    std::vector<Receipt> receipts;
    // Receipts whose attachments could not even be listed.
    int unlistedReceipts = 0;
    std::function<QString(const QString& accountId)> currencyOf;
    ledra::LocalDate today;
};

// Items in the order the table prints them: by date, oldest first, keeping their order in a day.
[[nodiscard]] std::vector<ledra::ExpenseLineItem> itemsInPrintOrder(const ledra::ExpenseReportSummary& summary);

// The receipts of the items in print order, each attachment once (the split lines of one
// transaction share its files). Reads the vault: call it on the vault's thread.
[[nodiscard]] Job prepare(const ledra::ExpenseReportSummary& summary, ledra::AttachmentService* attachments,
                          std::function<QString(const QString&)> currencyOf, const ledra::LocalDate& today);

// Writes the PDF to `target`, replacing a file there only once the whole file is written. Reads
// only the job and the receipt files, so it may run on any thread. `progress` hears (done, total)
// after the report pages and after each receipt. Throws ExpenseReportPDFError.
Outcome write(const Job& job, const QString& target, const std::function<void(int, int)>& progress = {});

// The report pages alone, as bytes.
[[nodiscard]] QByteArray renderReportPages(const Job& job);

} // namespace ExpenseReportPDFExporter

} // namespace quillfen
