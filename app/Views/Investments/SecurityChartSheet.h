/*
 * Declares a dialog driven by one SecurityPriceChartModel. reload fills the model from the vault
 * and setRange changes its range, and both end in refresh, which redraws the widgets from it.
 * addManualPrice and downloadHistory write to the vault side first and reload after success.
 */
#pragma once

#include "Models/Investments/HoldingPosition.h"
#include "Models/Investments/Security.h"
#include "Services/Investments/PriceHistoryDownload.h"
#include "ViewModels/Investments/SecurityPriceChartModel.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;
class TimeSeriesChartView;

// A security's stored price history over a chosen range, with its trades and the holding's average
// cost, where the user records a manual price or downloads the history.
class SecurityChartSheet : public SheetFrame {
    Q_OBJECT

public:
    SecurityChartSheet(AppState& state, ledra::LedraVault& vault, ledra::Security security,
                       std::optional<ledra::HoldingPosition> holding, QWidget* parent = nullptr);

    // Until this is set, downloadHistory only reports an empty outcome.
    void setHistoryDownload(PriceHistoryDownload download) { m_download = std::move(download); }
    [[nodiscard]] const SecurityPriceChartModel& model() const { return m_model; }
    [[nodiscard]] QString headerPriceText() const;
    [[nodiscard]] QString headerChangeText() const;

    void setRange(ChartTimeRange range);
    void reload();
    void addManualPrice();
    void downloadHistory();

private:
    void refresh();

    AppState& m_state;
    // Held by reference, so the vault has to outlive the sheet.
    ledra::LedraVault& m_vault;
    ledra::Security m_security;
    SecurityPriceChartModel m_model;
    PriceHistoryDownload m_download;
    // True from the start of a download until its outcome arrives; it blocks a second start.
    bool m_isDownloading = false;

    QLabel* m_price = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_date = nullptr;
    QTabBar* m_rangeBar = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QStackedWidget* m_plotStack = nullptr;
    TimeSeriesChartView* m_chart = nullptr;
    // Emptied and refilled on each refresh, so pointers to its widgets must not be kept.
    QHBoxLayout* m_stats = nullptr;
    DateField* m_quickDate = nullptr;
    QLineEdit* m_quickPrice = nullptr;
    QPushButton* m_addPoint = nullptr;
};

} // namespace quillfen
