#pragma once

#include <QWidget>

class QLabel;

namespace quillfen {

// A plain page in the detail area for a destination whose screen this version does not have, or
// for an account that is no longer listed: a title and one sentence, never a blank area.
class PlaceholderView : public QWidget {
    Q_OBJECT

public:
    PlaceholderView(const QString& title, const QString& message, QWidget* parent = nullptr);

    // "<Name> is not available in this version yet."
    [[nodiscard]] static QString notAvailableMessage(const QString& name);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace quillfen
