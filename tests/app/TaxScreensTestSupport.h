#pragma once

// What the tax hub screen tests share: the central state on an in-memory vault whose tax snapshot
// has arrived, forms saved the way the sheets save them, and the texts a screen shows.

#include "App/Tax/TaxHubState.h"
#include "AppTestSupport.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Persistence/LedraVault.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillfen::taxtest {

inline ledra::MoneyAmount usd(std::int64_t dollars) { return ledra::MoneyAmount::dollars(dollars); }

inline ledra::TaxFormRecord form(std::int64_t year, ledra::TaxFormType type, const QString& issuer, std::int64_t gross,
                                 std::int64_t withheld = 0) {
    ledra::TaxFormRecord record;
    record.id = ledra::newRecordId();
    record.taxYear = year;
    record.formType = type;
    record.issuerName = issuer;
    record.grossIncome = usd(gross);
    record.federalTaxWithheld = usd(withheld);
    record.createdAt = QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    record.updatedAt = record.createdAt;
    return record;
}

class TaxFixture : public testing::AppStateFixture {
public:
    TaxHubState& tax() { return state().feature<TaxHubState>(); }

    // Waits until the snapshot holds exactly `count` forms.
    [[nodiscard]] bool waitForForms(std::size_t count) {
        return waitFor([&] { return tax().taxHubSnapshot() && tax().taxHubSnapshot()->allForms.size() == count; });
    }
    ledra::TaxFormRecord save(const ledra::TaxFormRecord& record) { return vault().taxHub().saveFormRecord(record); }
};

// Every label's text under the widget, in widget order.
inline QStringList labelTexts(const QWidget& root) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

inline bool showsText(const QWidget& root, const QString& text) { return labelTexts(root).contains(text); }

inline QAbstractButton* buttonWithText(const QWidget& root, const QString& text) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace quillfen::taxtest

#include <QCoreApplication>
#include <QDir>

namespace quillfen::taxtest {

// Saves the widget's picture under the tests' artifacts folder.
inline bool saveScreenshot(QWidget& widget, const QString& name) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    if (!artifacts.mkpath(QStringLiteral(".")))
        return false;
    return widget.grab().save(artifacts.filePath(name));
}

} // namespace quillfen::taxtest
