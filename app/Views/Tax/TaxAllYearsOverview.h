#pragma once

#include "Views/Tax/TaxHubActions.h"

#include <QWidget>

namespace quillfen {

class TaxHubViewModel;

// Every year at once: four lifetime tiles, then the trends card and the year-by-year ledger, or
// the banner inviting an import while there are no trend points. A ledger row chooses its year.
class TaxAllYearsOverview : public QWidget {
    Q_OBJECT

public:
    TaxAllYearsOverview(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent = nullptr);
};

} // namespace quillfen
