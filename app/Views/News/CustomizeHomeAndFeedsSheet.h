#pragma once

#include "Models/News/RSSFeedSource.h"
#include "Models/Shell/HomeModuleConfig.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

// Arranges the home dashboard's modules (order and on/off, saved on "Done") and manages the news
// feeds (each change written at once). A failure is said on the sheet's message line; a module
// list that cannot be saved keeps the sheet open.
class CustomizeHomeAndFeedsSheet : public SheetFrame {
    Q_OBJECT

public:
    enum class Tab { modules, feeds };

    CustomizeHomeAndFeedsSheet(ledra::LedraVault& vault, Tab initialTab, std::function<void()> onUpdated,
                               QWidget* parent = nullptr);

    [[nodiscard]] Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    [[nodiscard]] const std::vector<ledra::HomeModuleConfig>& modules() const { return m_modules; }
    [[nodiscard]] const std::vector<ledra::RSSFeedSource>& feeds() const { return m_feeds; }
    [[nodiscard]] QString message() const;

    void moveModule(int index, int by);
    void setModuleEnabled(int index, bool enabled);
    void setFeedEnabled(int index, bool enabled);
    void deleteFeed(int index);
    void addFeed();
    void done();

    [[nodiscard]] static QString tabLabel(Tab tab);

private:
    void reload();
    void reloadFeeds();
    void rebuildModuleRows();
    void rebuildFeedRows();
    void updateAddButton();
    void showMessage(const QString& text);

    ledra::LedraVault& m_vault;
    std::function<void()> m_onUpdated;
    Tab m_tab;
    std::vector<ledra::HomeModuleConfig> m_modules;
    std::vector<ledra::RSSFeedSource> m_feeds;

    QPushButton* m_tabButtons[2] = {nullptr, nullptr};
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_moduleRows = nullptr;
    QVBoxLayout* m_feedRows = nullptr;
    QLineEdit* m_newTitle = nullptr;
    QLineEdit* m_newURL = nullptr;
    QLineEdit* m_newTag = nullptr;
    QPushButton* m_addFeed = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace quillfen
