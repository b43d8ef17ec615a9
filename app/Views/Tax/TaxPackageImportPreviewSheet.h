#pragma once

#include "Models/Tax/TaxTableUpdatePackage.h"

#include "Views/Common/SheetFrame.h"

#include <functional>

class QLabel;

namespace ledra {
class LedraVault;
}

namespace quillfen {

// What a checked tax-table package holds, shown as plain text before it is installed; installs
// every schedule in one write, or, when that fails, nothing, with the reason in the sheet.
class TaxPackageImportPreviewSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnInstalled = std::function<void(const ledra::TaxPackageImportResult&)>;

    TaxPackageImportPreviewSheet(ledra::LedraVault& vault, ledra::TaxTableUpdatePackage package,
                                 OnInstalled onInstalled, QWidget* parent = nullptr);

    void install();

private:
    ledra::LedraVault& m_vault;
    ledra::TaxTableUpdatePackage m_package;
    OnInstalled m_onInstalled;
    QLabel* m_error = nullptr;
};

} // namespace quillfen
