#pragma once

#include "Views/Tax/TaxHubActions.h"

#include <QWidget>

namespace quillfen {

class TaxHubViewModel;

// The stored forms of the hub's year scope, filtered by type: each row opens its archived
// document, its editor or its delete confirmation. Built anew at every redraw.
class TaxFormsVaultTab : public QWidget {
    Q_OBJECT

public:
    TaxFormsVaultTab(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent = nullptr);
};

} // namespace quillfen
