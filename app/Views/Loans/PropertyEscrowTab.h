#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The property and escrow view of one loan: the escrow health banner with its sync, the escrow
// cost tiles and yearly cost chart, the property cost records and the valuation history of the
// linked property. It writes through the loan and attachment services only; the host hands it a
// new loan summary after each write.
class PropertyEscrowTab : public QWidget {
    Q_OBJECT

public:
    using LogValuation = std::function<void(const ledra::Account&, std::optional<ledra::MoneyAmount>)>;

    PropertyEscrowTab(AppState& state, ledra::LedraVault& vault, LogValuation onLogValuation,
                      QWidget* parent = nullptr);

    void setLoan(const ledra::LoanScheduleSummary& loan);
    [[nodiscard]] const std::optional<ledra::LoanScheduleSummary>& loan() const { return m_loan; }
    [[nodiscard]] const QSet<QString>& attachedRecordIds() const { return m_attachedRecordIds; }

    // The actions the banner and the records table share. Returned sheets are for tests.
    void importForm1098s();
    QDialog* addOrBackfillYear();
    QDialog* scanBill(const QString& path);
    QDialog* editRecord(const ledra::PropertyCostRecord& record);
    void syncEscrow();
    void deleteRecord(const QString& id);
    void deleteValuation(const QString& id);
    void openFirstAttachment(const ledra::PropertyCostRecord& record);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void pickAndScanBill();
    QDialog* openRecordSheet(const std::optional<ledra::PropertyCostRecord>& existing,
                             const std::optional<QString>& scannedPath);
    QWidget* makeBanner(QWidget* parent);
    QWidget* makeTiles(QWidget* parent);
    QWidget* makeInflationChart(QWidget* parent);
    QWidget* makeRecordsCard(QWidget* parent);
    QWidget* makeValuationCard(const ledra::Account& asset, const ledra::AssetEquitySnapshot& equity, QWidget* parent);
    [[nodiscard]] QString currency() const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    LogValuation m_onLogValuation;
    std::optional<ledra::LoanScheduleSummary> m_loan;
    QSet<QString> m_attachedRecordIds;
    ledra::ObservationToken m_attachmentObservation;
    QVBoxLayout* m_column = nullptr;
};

} // namespace quillfen
