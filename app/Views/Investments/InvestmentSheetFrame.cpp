#include "Views/Investments/InvestmentSheetFrame.h"

#include "Views/FormWidgets.h"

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

QPushButton* addInvestmentSheetButtons(QDialog& sheet, QVBoxLayout& column, const QString& primaryText,
                                       const QString& primaryObjectName) {
    column.addWidget(makeDivider(&sheet));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    auto* primary = new QPushButton(primaryText);
    primary->setObjectName(primaryObjectName);
    primary->setDefault(true);
    buttons->addWidget(primary);
    column.addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    return primary;
}

} // namespace quillfen
