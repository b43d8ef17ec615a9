#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace quillfen {

// A small figure tile of the wizards: a caption over a bold value in its tint, in a rounded box.
class SummaryPill : public QFrame {
    Q_OBJECT
public:
    enum class Tint { primary, accent, green, orange, red, blue, purple };

    explicit SummaryPill(const QString& title, QWidget* parent = nullptr);
    void setValue(const QString& value, Tint tint);
    [[nodiscard]] QString value() const;
    [[nodiscard]] Tint tint() const { return m_tint; }

private:
    QLabel* m_value = nullptr;
    Tint m_tint = Tint::accent;
};

} // namespace quillfen
