/*
 * Declares a sheet that gathers a valuation in its fields and stores it through the vault when the
 * frame asks for a save.
 */
#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Values/MoneyAmount.h"
#include "Views/Loans/LoanSheetFrame.h"

#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class DateField;

// Logs one market value of an asset account, optionally bringing the account's balance to it.
class AssetValuationSheet : public LoanSheetFrame {
    Q_OBJECT

public:
    AssetValuationSheet(ledra::LedraVault& vault, ledra::Account asset, std::optional<ledra::MoneyAmount> latestValue,
                        std::function<void()> onSaved, QWidget* parent = nullptr);

    [[nodiscard]] static QStringList sourceOptions();

private:
    void save();

    // Held by reference, so the vault must outlive the sheet.
    ledra::LedraVault& m_vault;
    ledra::Account m_asset;
    // Run once after a successful store; may be empty.
    std::function<void()> m_onSaved;
    // The fields are set in the constructor and belong to Qt's widget tree, so they are not
    // deleted here.
    DateField* m_date = nullptr;
    QLineEdit* m_value = nullptr;
    QComboBox* m_source = nullptr;
    QLineEdit* m_notes = nullptr;
    QCheckBox* m_sync = nullptr;
};

} // namespace quillfen
