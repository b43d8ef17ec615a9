#pragma once

#include "Views/Common/SheetFrame.h"

class QLabel;
class QPlainTextEdit;

namespace quillfen {

class PDFStatementWorkbenchModel;

// The page texts of the workbench's active statement as they were read from the file, line by
// line, in a fixed-pitch font that can be selected and copied. Shown while the workbench's flag is
// up; "Done" and Escape lower it.
class RawExtractedTextSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{760, 540};

    explicit RawExtractedTextSheet(PDFStatementWorkbenchModel& workbench, QWidget* parent = nullptr);

    void refresh();
    void done(int result) override;

private:
    PDFStatementWorkbenchModel& m_workbench;
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace quillfen
