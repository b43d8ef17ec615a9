#pragma once

#include <QFrame>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace quillfen {

class HomeModuleRegistry;
class HomeWhatIfCardModel;
class SegmentedPicker;

// The home dashboard's "What if…?" card: four quick scenarios, one at a time behind a row of
// pills, and two ways into the scenario lab. It shows what its model works out; the model outlives
// the card when the dashboard lays its modules out again.
class HomeWhatIfCard : public QFrame {
    Q_OBJECT

public:
    explicit HomeWhatIfCard(HomeWhatIfCardModel& model, QWidget* parent = nullptr);

    [[nodiscard]] HomeWhatIfCardModel& model() const { return m_model; }
    // The lab, on the card's scenario; it closes itself.
    void openScenarioLab();

private:
    QWidget* makeWithdrawalPage();
    QWidget* makeExtraDebtPage();
    QWidget* makeAffordabilityPage();
    QWidget* makeRunwayPage();
    void refresh();
    void refreshWithdrawal();
    void refreshExtraDebt();
    void refreshAffordability();
    void refreshRunway();

    HomeWhatIfCardModel& m_model;
    std::array<QPushButton*, 4> m_pills{};
    QStackedWidget* m_bodies = nullptr;

    QComboBox* m_accountPicker = nullptr;
    QLineEdit* m_withdrawalField = nullptr;
    QLabel* m_rateLabel = nullptr;
    QWidget* m_fallbackRow = nullptr;
    QLineEdit* m_fallbackField = nullptr;
    SegmentedPicker* m_horizon = nullptr;
    QVBoxLayout* m_withdrawalResult = nullptr;

    QSlider* m_extraSlider = nullptr;
    QLabel* m_extraText = nullptr;
    QVBoxLayout* m_extraDebtResult = nullptr;

    QLineEdit* m_newCostField = nullptr;
    QVBoxLayout* m_affordabilityResult = nullptr;

    QVBoxLayout* m_runwayResult = nullptr;
};

// "What if…? Scenarios", in the right-hand column, with today's month surplus.
void registerWhatIfHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
