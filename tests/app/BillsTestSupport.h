#pragma once

#include "AppTestSupport.h"
#include "Models/Bills/RecurringSeries.h"
#include "Services/Bills/BillsService.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QUuid>
#include <QWidget>

namespace quillfen::testing {

// A series stored through the bills service, as the editor stores one.
inline ledra::RecurringSeries addSeries(ledra::LedraVault& vault, const QString& accountId, const QString& name,
                                        ledra::MoneyAmount amount, const ledra::LocalDate& due,
                                        ledra::RecurrenceFrequency frequency = ledra::RecurrenceFrequency::monthly,
                                        ledra::TransactionKind kind = ledra::TransactionKind::withdrawal) {
    ledra::RecurringSeries series;
    series.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    series.accountId = accountId;
    series.name = name;
    series.payeeName = name;
    series.amount = amount;
    series.kind = kind;
    series.frequency = frequency;
    series.startDate = due;
    series.nextDueDate = due;
    series.createdAt = QDateTime::currentDateTimeUtc();
    series.updatedAt = series.createdAt;
    return vault.bills().saveSeries(series);
}

// The texts of the labels with that object name under `root`, in layout order of creation.
inline QStringList labelTexts(const QWidget& root, const QString& objectName) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>(objectName))
        texts << label->text();
    return texts;
}

// Saves a picture of the widget under the test binary's artifacts folder.
inline bool saveArtifact(QWidget& widget, const QString& fileName) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    if (!artifacts.mkpath(QStringLiteral(".")))
        return false;
    QCoreApplication::processEvents();
    return widget.grab().save(artifacts.filePath(fileName));
}

} // namespace quillfen::testing
