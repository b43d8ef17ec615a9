#pragma once

#include <QLabel>

namespace quillfen {

// A name from the vault (a category, a payee, an account) shown as plain text that gives way when
// its room is short: the whole name where the room allows, shortened at its end with an ellipsis
// where it does not, the whole name always its tool tip and accessible name. The layout offers it
// the room of the whole name and may leave it a few letters; a figure never goes in one. A name
// written right to left reads in its own direction and gives way at its left, and, as every name,
// starts at the layout's leading edge (see NameDirection.h).
class NameLabel : public QLabel {
public:
    explicit NameLabel(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int drawnWidth(const QString& shown) const;
    [[nodiscard]] int indentRoom() const;
    [[nodiscard]] int textRoom() const;
    [[nodiscard]] QSize sizeShowing(const QString& shown) const;
    void alignToLeadingEdge();
    void showFitting();

    QString m_name;
};

} // namespace quillfen
