/*
 * Shows the workbench model's raw text read-only and tells the model when the sheet ends. The
 * constructor builds the widgets and fills them through refresh(), which can be called again to
 * take over another title and text. The model is held by reference and has to outlive the sheet.
 */
#include "Views/Import/RawExtractedTextSheet.h"

#include "ViewModels/Import/PDFStatementWorkbenchModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Import/WorkbenchStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

RawExtractedTextSheet::RawExtractedTextSheet(PDFStatementWorkbenchModel& workbench, QWidget* parent)
    : SheetFrame(parent), m_workbench(workbench) {
    using namespace workbench_style;
    setObjectName(QStringLiteral("rawExtractedTextSheet"));
    setWindowTitle(QStringLiteral("Raw Text"));
    setFixedSize(kSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    m_title = plainLabel(QString(), "rawTextTitle");
    QFont headline = m_title->font();
    headline.setWeight(QFont::DemiBold);
    m_title->setFont(headline);
    header->addWidget(m_title, 1);
    auto* doneButton = new QPushButton(QStringLiteral("Done"));
    doneButton->setObjectName(QStringLiteral("rawTextDoneButton"));
    doneButton->setDefault(true);
    header->addWidget(makeSheetButtonBox(this, {{doneButton, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(header);
    layout->addWidget(makeDivider(this));
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("rawTextBody"));
    m_text->setReadOnly(true);
    // setReadOnly() sets these flags itself and allows selection by mouse alone, so the keyboard
    // has to be added after it.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Long lines scroll sideways instead of wrapping, which keeps text that is aligned by spaces
    // in its columns.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(monospacedCaption(font()));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->document()->setDocumentMargin(14);
    layout->addWidget(m_text, 1);
    connect(doneButton, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void RawExtractedTextSheet::refresh() {
    showText(m_title, m_workbench.rawTextSheetTitle());
    showText(m_text, m_workbench.rawText());
}

// QDialog's accept() and reject() both come through here, so one override covers both. The base
// call goes first: the sheet has already ended when the flag drops and others react to it.
void RawExtractedTextSheet::done(int result) {
    SheetFrame::done(result);
    m_workbench.setShowingRawTextSheet(false);
}

} // namespace quillfen
