#pragma once

#include <QWidget>

class QBoxLayout;
class QFrame;

namespace quillfen {

// Two parts side by side, the first taking the room the second leaves, that stack (the second
// under the first, at the leading edge) when the width is less than both need side by side: a
// form and its results that fit a narrow window by growing downwards instead of sideways.
class SideBySide : public QWidget {
public:
    struct Options {
        int spacing = 16;
        // A vertical rule stands between the parts while they are side by side.
        bool divided = false;
        // Side by side, the first part takes the room left over; otherwise both keep to the
        // leading edge.
        bool firstTakesRoom = true;
        // Where the second part stands beside the first.
        Qt::Alignment besideAlignment = Qt::AlignTop;
        // Side by side while the second part has its least width beside the first (a table whose
        // names give way), rather than the width it would like.
        bool secondMayNarrow = false;
    };

    SideBySide(QWidget* first, QWidget* second, Options options, QWidget* parent = nullptr);

    [[nodiscard]] bool isStacked() const;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_box = nullptr;
    QWidget* m_first = nullptr;
    QWidget* m_second = nullptr;
    QFrame* m_rule = nullptr;
    int m_spacing = 0;
    Qt::Alignment m_besideAlignment;
    bool m_secondMayNarrow = false;
};

} // namespace quillfen
