#pragma once

#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QGridLayout;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The scenario lab: six what-if workspaces on the vault's live balances, rates and spending, one
// at a time beside their list. It seeds its inputs from the vault when it opens and only reads;
// "Done" (or Escape) closes it and nothing is kept.
class WhatIfScenarioLabSheet : public SheetFrame {
    Q_OBJECT

public:
    WhatIfScenarioLabSheet(AppState& state, ledra::LedraVault& vault, std::optional<ledra::MoneyAmount> monthlySurplus,
                           LabScenario selected, QWidget* parent = nullptr,
                           whatif::Today today = &ledra::LocalDate::today);
    ~WhatIfScenarioLabSheet() override;

    [[nodiscard]] WhatIfScenarioLabModel& model() const { return *m_model; }

private:
    // A workspace on screen: its widget and how it brings its results up to date.
    struct Page {
        QWidget* widget = nullptr;
        std::function<void()> refresh;
    };
    using Bindings = std::vector<std::pair<QLineEdit*, WhatIfScenarioLabModel::Text>>;

    void modelChanged();
    void showWorkspace();
    void updateList();
    Page makePage(LabScenario scenario);
    Page withdrawalPage();
    Page lumpSumPage();
    Page runwayPage();
    Page extraDebtPage();
    Page affordabilityPage();
    Page apyPage();

    // The pieces every workspace is built of.
    QWidget* makeWorkspace(const QString& objectName, const QString& title, const QString& subtitle,
                           QVBoxLayout** column);
    QGridLayout* makeGroup(const QString& title, QVBoxLayout& column, QWidget* parent, int rowSpacing = 10);
    QLineEdit* boundField(WhatIfScenarioLabModel::Text text, const QString& objectName, const QString& placeholder,
                          int width, QWidget* parent, Bindings& bindings);
    void syncFields(const Bindings& bindings) const;

    WhatIfScenarioLabModel* m_model = nullptr;
    QListWidget* m_list = nullptr;
    QVBoxLayout* m_workspaceArea = nullptr;
    Page m_page;
    std::optional<LabScenario> m_pageScenario;
};

} // namespace quillfen
