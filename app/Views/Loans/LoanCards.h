#pragma once

#include "ViewModels/Loans/LoanPresentation.h"

#include <QColor>
#include <QFrame>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillfen {

// The palette colour of a tint of the loan screens.
[[nodiscard]] QColor tintColor(LoanTint tint, const QPalette& palette);
// A label whose text colour is the tint's.
void applyTint(QLabel* label, LoanTint tint);

// The rounded, outlined card the loan screens put their sections on, with 16 points of padding
// (or `padding`); its layout is a vertical box.
class LoanCard : public QFrame {
    Q_OBJECT

public:
    explicit LoanCard(QWidget* parent = nullptr, int padding = 16, int radius = 12);
    [[nodiscard]] QVBoxLayout* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_body;
    int m_radius;
};

// The metric tile: a caption title, a bold value in its tint and a one-line subtitle.
class LoanKPITile : public LoanCard {
    Q_OBJECT

public:
    explicit LoanKPITile(const LoanKPI& kpi, QWidget* parent = nullptr);
    [[nodiscard]] const LoanKPI& kpi() const { return m_kpi; }

private:
    LoanKPI m_kpi;
};

// The loan-against-equity bar: a green track, the loan's share filled from the leading edge (blue
// up to 80 % LTV, orange above) and a mark at 80 %.
class LTVGauge : public QWidget {
    Q_OBJECT

public:
    explicit LTVGauge(double ltvPercent, QWidget* parent = nullptr);
    // The share of the bar the loan fills: 0 to 1, 0 for a value that is not a number.
    [[nodiscard]] static double fillFraction(double ltvPercent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ltv;
};

// The stacked bar of the next payment's parts.
class BreakdownBar : public QWidget {
    Q_OBJECT

public:
    explicit BreakdownBar(std::vector<LoanBreakdownEntry> entries, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LoanBreakdownEntry> m_entries;
};

// Caption-sized or headline-sized text for the cards.
[[nodiscard]] QLabel* makeCaptionText(const QString& text, const QString& objectName, QWidget* parent,
                                      double scale = 0.85, bool dimmed = true);
[[nodiscard]] QLabel* makeHeadline(const QString& text, const QString& objectName, QWidget* parent);
// A label of the card's own (a name that gives way) in the headline's face.
void styleAsHeadline(QLabel* label);

} // namespace quillfen
