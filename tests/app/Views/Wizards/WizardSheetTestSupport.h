#pragma once

// What the set-up wizard sheet tests share: the central state on an in-memory vault, the sheet's
// widgets by name, typing, screenshots, the footer's buttons and SQL run straight on the vault.

#include "AppTestSupport.h"
#include "Views/Wizards/WizardFrame.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

namespace quillfen::testing {

class WizardSheetTest : public ::testing::Test {
protected:
    // The sheet's widget of that name, reported as a failure when the sheet lacks it.
    template <typename T> static T* child(QWidget& parent, const char* name) {
        T* widget = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Replaces the field's text as the user would, key by key.
    static void type(QLineEdit* field, const QString& text) {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Shows the sheet and saves a picture of it among the test's artifacts.
    static void screenshot(QWidget& sheet, const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        sheet.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet.grab().save(artifacts.filePath(name)));
    }
    // The texts of the footer's buttons in the order its button box shows them ("&&" read as "&"),
    // once the buttons they replaced are deleted. Offscreen the box orders them as on Windows: the
    // accepting (default) button, then those that act, then the rejecting one.
    template <typename Sheet> static QStringList footerButtons(Sheet& sheet) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        QHBoxLayout* footer = sheet.frame()->footer();
        for (int i = 0; i < footer->count(); ++i) {
            auto* box = qobject_cast<QDialogButtonBox*>(footer->itemAt(i)->widget());
            if (!box)
                continue;
            for (int j = 0; j < box->layout()->count(); ++j)
                if (auto* button = qobject_cast<QPushButton*>(box->layout()->itemAt(j)->widget()))
                    texts << button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        return texts;
    }
    std::int64_t count(const char* sql) {
        return m_fixture.vault().dbWriter().read([&](ledra::Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    void craft(const char* sql) {
        m_fixture.vault().dbWriter().write([&](ledra::Connection& c) { c.execute(sql); });
    }

    AppStateFixture m_fixture;
};

} // namespace quillfen::testing
