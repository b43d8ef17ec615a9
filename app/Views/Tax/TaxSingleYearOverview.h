#pragma once

#include "Views/Tax/TaxHubActions.h"

#include <QWidget>

namespace quillfen {

class TaxHubViewModel;

// One year's tax picture: four tiles, the empty-state and property banners when they apply, the
// bracket card, the trends card and the income and tax cards. Built anew at every redraw.
class TaxSingleYearOverview : public QWidget {
    Q_OBJECT

public:
    TaxSingleYearOverview(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent = nullptr);
};

} // namespace quillfen
