#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QListView;

namespace quillfen {

class BatchSidebarListModel;
class PDFStatementWorkbenchModel;

// The workbench's list of the batch's statements, for batches of two or more: the balanced and
// flagged counts, the "Flagged Only" filter and the included transaction total above one row per
// statement. Clicking a row makes its statement active; its checkbox includes or leaves it out.
class BatchSidebarPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 240;

    explicit BatchSidebarPane(PDFStatementWorkbenchModel& workbench, QWidget* parent = nullptr);

    [[nodiscard]] BatchSidebarListModel& listModel() const { return *m_listModel; }
    [[nodiscard]] QListView* listView() const { return m_list; }

private:
    void refreshSummary();

    PDFStatementWorkbenchModel& m_workbench;
    BatchSidebarListModel* m_listModel = nullptr;
    QLabel* m_balanced = nullptr;
    QLabel* m_flagged = nullptr;
    QLabel* m_flaggedIcon = nullptr;
    QCheckBox* m_flaggedOnly = nullptr;
    QLabel* m_total = nullptr;
    QListView* m_list = nullptr;
};

} // namespace quillfen
