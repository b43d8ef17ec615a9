#pragma once

#include <QComboBox>

namespace quillfen {

// A picker of names from the vault (a loan, an account) that takes no typing: the chosen name shows
// whole where the closed picker has room for it, shortened at its end with an ellipsis where it
// has not (a plain picker cuts it mid-letter), the whole name always its tool tip. Its
// "wholeName" and "shownName" say what it holds and what shows of it. A layout may give it less
// than the room of its longest name, down to its minimum contents length; it asks for that room.
class NamePicker : public QComboBox {
public:
    explicit NamePicker(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillfen
