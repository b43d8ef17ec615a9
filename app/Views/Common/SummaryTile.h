#pragma once

#include "ViewModels/Common/SemanticColor.h"

#include <QFrame>

class QLabel;

namespace quillfen {

// One key figure of the forecast and budget screens: a caption, the figure in its tint and a note
// below, in a bordered rounded card that takes the width its grid column gives. The forecast's
// tiles set their lines 5 points apart, the budget's 4. All three texts are plain text.
class SummaryTile : public QFrame {
    Q_OBJECT

public:
    static constexpr int kForecastSpacing = 5;
    static constexpr int kBudgetSpacing = 4;

    SummaryTile(const QString& title, const QString& value, const QString& subtitle, SemanticColor tint, int spacing,
                QWidget* parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString value() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] SemanticColor tint() const { return m_tint; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_subtitle = nullptr;
    SemanticColor m_tint;
};

} // namespace quillfen
