#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace quillfen {

class PDFStatementWorkbenchModel;

// The arithmetic of one workbench statement in a line: the opening and ending balances as
// editable fields, the net of the included rows, and whether opening plus net gives the ending
// balance. The fields store what is typed on every keystroke; the status follows at once.
class BalanceCrossCheckBar : public QFrame {
    Q_OBJECT

public:
    explicit BalanceCrossCheckBar(PDFStatementWorkbenchModel& workbench, QWidget* parent = nullptr);

    // The statement shown; none empties the bar.
    void setEntryId(std::optional<QString> entryId);
    void refresh();

private:
    PDFStatementWorkbenchModel& m_workbench;
    std::optional<QString> m_entryId;
    QLabel* m_openingLabel = nullptr;
    QLineEdit* m_openingField = nullptr;
    QLabel* m_netLabel = nullptr;
    QLabel* m_netValue = nullptr;
    QLabel* m_endingLabel = nullptr;
    QLineEdit* m_endingField = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_balancedBadge = nullptr;
    QFrame* m_offBalanceBox = nullptr;
    QLabel* m_diffLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
};

} // namespace quillfen
