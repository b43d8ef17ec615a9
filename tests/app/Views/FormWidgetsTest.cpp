/*
 * Checks that quillfen::makeDateField shows one date in three locales' own forms, with a
 * four-digit year and a calendar popup.
 */
#include "Views/FormWidgets.h"

#include <QDateEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FormWidgetsTest, DateFieldsShowTheLocalesOrderWithTheWholeYear) {
    const QLocale original;
    struct Case {
        QLocale locale;
        const char* shown;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/31/2024"},
        {QLocale(QLocale::German, QLocale::Germany), "31.01.2024"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Set before the field is made and put back after the loop, since the default locale
        // belongs to the whole process and would reach later tests.
        QLocale::setDefault(c.locale);
        auto field = std::unique_ptr<QDateEdit>(quillfen::makeDateField(QStringLiteral("dateField")));
        field->setDate(QDate(2024, 1, 31));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(field->calendarPopup());
    }
    QLocale::setDefault(original);
}

} // namespace
