#pragma once

#include <QCheckBox>

namespace quillfen {

// A check box whose text runs on as many lines as the room it is given needs, so that a text
// carrying a name (a payee to remember) never makes the form, and the sheet it is in, as wide as
// the name is long. Its text, shortcut marks and signals are a check box's own; the whole text is
// its accessible name.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;

private:
    // The indicator and the gap beside it, before the text.
    [[nodiscard]] int indicatorWidth() const;
    [[nodiscard]] QRect textRect(int width) const;
};

} // namespace quillfen
