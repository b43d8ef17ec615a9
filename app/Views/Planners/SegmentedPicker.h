#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QButtonGroup;

namespace quillfen {

// A row of exclusive buttons, one per choice, as the what-if screens pick a horizon or a target.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(const QString& objectName, const std::vector<QString>& choices, QWidget* parent = nullptr);

    [[nodiscard]] int current() const;
    // Shows the choice without announcing it.
    void setCurrent(int index);

Q_SIGNALS:
    void chosen(int index);

private:
    QButtonGroup* m_group = nullptr;
};

} // namespace quillfen
