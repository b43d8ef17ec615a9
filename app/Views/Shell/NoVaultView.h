#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillfen {

// What the window shows while no vault is open: a way to open another vault or to start a new one,
// so a vault that cannot be opened never leaves the user with nothing to do.
class NoVaultView : public QWidget {
    Q_OBJECT

public:
    explicit NoVaultView(QWidget* parent = nullptr);

Q_SIGNALS:
    void openVaultRequested();
    void newVaultRequested();

private:
    QPushButton* m_openButton = nullptr;
    QPushButton* m_newButton = nullptr;
};

} // namespace quillfen
