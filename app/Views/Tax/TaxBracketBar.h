#pragma once

#include <QColor>
#include <QWidget>

namespace quillfen {

// One bracket's fill: a rounded track, and over it from the leading edge the filled share, at
// least 4 points wide when there is any.
class TaxBracketBar : public QWidget {
    Q_OBJECT

public:
    TaxBracketBar(double fraction, const QColor& fill, QWidget* parent = nullptr);

    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QColor fillColour() const { return m_fill; }
    // The bar's fill colour for a row: the accent for the marginal bracket, else by the rate.
    [[nodiscard]] static QColor colourFor(double ratePct, bool isMarginal, const QColor& accent);

    [[nodiscard]] QSize sizeHint() const override { return {120, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    QColor m_fill;
};

} // namespace quillfen
