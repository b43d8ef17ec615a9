#pragma once

#include "Views/Common/SheetFrame.h"

#include <optional>

class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillfen {

class NameLabel;

// The frame the loan sheets share: a fixed size, a title over a one-line subtitle, a divider, the
// form (scrolling when taller than the sheet) ending in the red error line, a divider and the
// button box with "Cancel" (Escape) and the default button (Return) that saves.
class LoanSheetFrame : public SheetFrame {
    Q_OBJECT

public:
    LoanSheetFrame(const QString& title, const QString& subtitle, const QString& saveLabel, QSize size,
                   QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* formColumn() const { return m_form; }
    // Where a section goes: down the form's one column, or down the left or right column of a row
    // of two (made at the first such section), so that a long form shows whole on a laptop screen.
    enum class SectionColumn { whole, left, right };
    // A titled group of rows added to the form.
    QFormLayout* addSection(const QString& title, SectionColumn column = SectionColumn::whole);
    [[nodiscard]] QPushButton* saveButton() const { return m_save; }
    // A button that deletes what the sheet shows, placed in the button box where the platform puts
    // such a button.
    void addRemoveButton(QPushButton* remove);
    [[nodiscard]] QLabel* headerBox() const { return m_headerBox; }
    void setTitle(const QString& title);
    void showError(const std::optional<QString>& message);

Q_SIGNALS:
    void saveRequested();

private:
    NameLabel* m_title;
    QLabel* m_headerBox;
    QVBoxLayout* m_form;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QLabel* m_error;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_save;
};

} // namespace quillfen
