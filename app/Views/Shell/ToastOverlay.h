#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace quillfen {

// The toast: a short message floating at the bottom of its parent (the window, or a sheet open
// above it), over whatever it shows, with an optional "Undo" button. It keeps itself placed when
// the parent is resized.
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

    QLabel* m_label = nullptr;
    QPushButton* m_undoButton = nullptr;
};

} // namespace quillfen
