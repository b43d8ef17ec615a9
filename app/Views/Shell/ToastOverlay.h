#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace quillfen {

// The toast: a short message floating at the bottom of its parent (the window, or a sheet open
// above it), over whatever it shows, with an optional "Undo" button; it stands above any button
// there (a sheet's "Done") rather than over it. It keeps itself placed when the parent is resized.
class ToastOverlay : public QWidget {
    Q_OBJECT

public:
    explicit ToastOverlay(QWidget& host);

    // None hides the toast.
    void showMessage(const std::optional<QString>& message, bool showsUndo);

Q_SIGNALS:
    void undoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // `place` (the toast's rectangle at the foot of its parent), moved up until it covers none of
    // the buttons its parent shows; as it is when no room above them is clear of them all.
    [[nodiscard]] QRect placeClearOfButtons(QRect place) const;

    QLabel* m_label = nullptr;
    QPushButton* m_undoButton = nullptr;
};

} // namespace quillfen
