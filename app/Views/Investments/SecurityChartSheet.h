#pragma once

#include "Models/HoldingPosition.h"
#include "Models/Security.h"
#include "ViewModels/SecurityPriceChartModel.h"

#include <QDialog>

#include <functional>
#include <optional>

class QDateEdit;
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
class TimeSeriesChartView;

// What a price history download came to: the points stored, or why it failed. A failure to store
// is the vault's and shows in "Notice"; anything else (no feed, no network, nothing returned) is
// reported as no feed for the symbol.
struct PriceHistoryDownloadOutcome {
    int storedPoints = 0;
    std::optional<QString> storageError;
};
// Downloads a security's closes for a range text ("3mo") into its stored prices and reports once
// on `context`'s thread. Without one, a download finds no feed.
using PriceHistoryDownload =
    std::function<void(ledra::LedraVault& vault, const ledra::Security& security, const QString& rangeText,
                       QObject* context, std::function<void(PriceHistoryDownloadOutcome)> done)>;

// A security's stored price history over a chosen range, with its trades and the holding's average
// cost, where the user records a manual price or downloads the history.
class SecurityChartSheet : public QDialog {
    Q_OBJECT

public:
    SecurityChartSheet(AppState& state, ledra::LedraVault& vault, ledra::Security security,
                       std::optional<ledra::HoldingPosition> holding, QWidget* parent = nullptr);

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
    ledra::LedraVault& m_vault;
    ledra::Security m_security;
    SecurityPriceChartModel m_model;
    PriceHistoryDownload m_download;
    bool m_isDownloading = false;

    QLabel* m_price = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_date = nullptr;
    QTabBar* m_rangeBar = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QStackedWidget* m_plotStack = nullptr;
    TimeSeriesChartView* m_chart = nullptr;
    QHBoxLayout* m_stats = nullptr;
    QDateEdit* m_quickDate = nullptr;
    QLineEdit* m_quickPrice = nullptr;
    QPushButton* m_addPoint = nullptr;
};

} // namespace quillfen
