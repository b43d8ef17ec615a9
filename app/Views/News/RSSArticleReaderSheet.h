#pragma once

#include "Models/News/RSSArticle.h"

#include "Views/Common/SheetFrame.h"

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quillfen {

class AppState;

// Reads the dashboard's headlines one at a time: a header with badges, the title, the byline and the
// article's reader blocks (or its summary), with paging, the reading size and typeface (kept in the
// preferences), copying, sharing by link or e-mail and opening the page in the browser. Every text
// is plain text; only http and https links are offered, and they open through the external opener.
class RSSArticleReaderSheet : public SheetFrame {
    Q_OBJECT

public:
    RSSArticleReaderSheet(AppState& state, std::vector<ledra::RSSArticle> articles,
                          const ledra::RSSArticle& initialArticle, QWidget* parent = nullptr);

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] const ledra::RSSArticle* article() const;
    [[nodiscard]] double fontSize() const { return m_fontSize; }
    [[nodiscard]] bool useSerif() const { return m_useSerif; }

    // The article as text: title, byline ("By " author " — " source, or the source), then after an
    // empty line its plain text or summary, then after an empty line its link.
    [[nodiscard]] static QString shareableText(const ledra::RSSArticle& article);
    // The index of the first article with the picked one's id, or 0.
    [[nodiscard]] static int initialIndex(const std::vector<ledra::RSSArticle>& articles,
                                          const ledra::RSSArticle& picked);

    void showPrevious();
    void showNext();
    void makeSmaller();
    void makeLarger();
    void toggleTypeface();
    void copyText();

private:
    void rebuild();
    void buildToolbar(QVBoxLayout& layout);
    [[nodiscard]] QFont readingFont(double size, bool bold = false, bool italic = false) const;
    [[nodiscard]] QWidget* blockView(const ledra::RSSArticleBlock& block, QWidget* parent) const;
    void openLink();
    void emailArticle();

    AppState& m_state;
    std::vector<ledra::RSSArticle> m_articles;
    int m_currentIndex = 0;
    double m_fontSize = 15;
    bool m_useSerif = true;
    bool m_copied = false;

    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_position = nullptr;
    QPushButton* m_typeface = nullptr;
    QPushButton* m_smaller = nullptr;
    QPushButton* m_larger = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_share = nullptr;
    QPushButton* m_openInBrowser = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace quillfen
