#pragma once

#include <QWidget>

class QLabel;

namespace quillfen {

// The centred stand-in for an empty list or preview: a symbol, a title and an optional sentence.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    explicit EmptyStateView(QWidget* parent = nullptr);

    // An empty description hides its line.
    void setContent(const QString& title, const QString& symbol, const QString& description = {});
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString description() const;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace quillfen
