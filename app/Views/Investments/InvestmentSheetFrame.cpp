/*
 * Builds the title label the investment sheets share. Its size is 1.3 times the label's own
 * default, so a 10 point font gives 13, and markup in the text is not interpreted.
 */
#include "Views/Investments/InvestmentSheetFrame.h"

#include "Views/Common/FormWidgets.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

QLabel* makeInvestmentSheetTitle(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    return title;
}

} // namespace quillfen
