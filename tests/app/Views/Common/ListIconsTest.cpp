/*
 * Builds real lists of the app and checks that each follows one rule about icons. For every list a
 * function creates its view under a shown host, reads what the rows display into Entry values and,
 * where icons are expected, pairs each with the symbol name it should be drawn from. The test at
 * the end holds a table of those functions and runs the same checks over whatever they return. The
 * host owns the views, so what a function returns must stand on its own as texts, pixmaps and
 * icons.
 */
#include "Views/Common/SymbolIcon.h"

#include "AppTestSupport.h"
#include "Models/Reports/ReportDatePreset.h"
#include "Models/Reports/ReportType.h"
#include "Models/Reports/SavedReport.h"
#include "Models/Loans/LoanType.h"
#include "Models/Planners/SavingsGoalType.h"
#include "Models/Shell/HomeModuleKey.h"
#include "Persistence/LedraVault.h"
#include "Services/Reports/ReportService.h"
#include "ViewModels/Planners/FinancialCalculatorsModel.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"
#include "Views/Loans/LoanEditorSheet.h"
#include "Views/News/CustomizeHomeAndFeedsSheet.h"
#include "Views/Planners/FinancialCalculatorsHubView.h"
#include "Views/Planners/SavingsGoalEditorSheet.h"
#include "Views/Planners/WhatIfScenarioLabSheet.h"
#include "Views/Reports/ReportsCenterView.h"
#include "Views/Shell/SidebarView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace quillfen;
using quillfen::testing::AppStateFixture;

namespace {

// Characters shown as colour pictures where an emoji font is installed: the pictographic blocks,
// the symbols and dingbats blocks, and the joiner and selector that make emoji of other characters.
bool isEmojiCodepoint(char32_t c) {
    // The ranges take in whole blocks, so a plain check mark (U+2713) counts as well as a star
    // (U+2B50), while a bullet (U+2022) falls outside them.
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) ||
           (c >= 0x2300 && c <= 0x23FF) || c == 0xFE0F || c == 0x200D;
}

// Returns the first offending character in hexadecimal, such as "1f600", so a failed comparison
// names it. A null string means there is none and compares equal to the QString() the test
// expects.
QString emojiIn(const QString& text) {
    // UCS-4 joins surrogate pairs. Read as UTF-16, U+1F600 would be 0xD83D and 0xDE00, neither in
    // a range, and would pass unnoticed.
    for (char32_t c : text.toUcs4())
        if (isEmojiCodepoint(c))
            return QString::number(static_cast<uint>(c), 16);
    return {};
}

// A line icon is drawn in one colour, the text's, with at most a small accent: of its opaque
// pixels only a few are strongly coloured. A full-colour picture (an application's icon, a
// package) is coloured over most of it.
double colouredShare(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The faint edge pixels of antialiasing count neither as opaque nor as coloured.
            if (colour.alpha() < 128)
                continue;
            ++opaque;
            // Both limits are needed: greys have no saturation, but an almost black pixel such as
            // (10, 0, 0) is fully saturated, and only its low value keeps it out.
            if (colour.hsvSaturationF() > 0.4 && colour.valueF() > 0.3)
                ++coloured;
        }
    }
    // A wholly transparent picture counts as fully coloured, which avoids dividing by zero and
    // makes a blank icon fail the test's limit. With 200 opaque pixels, 5 coloured ones give 0.025
    // and pass, 30 give 0.15 and fail.
    return opaque == 0 ? 1.0 : static_cast<double>(coloured) / opaque;
}

// One entry of a list as shown: its texts, the picture beside it (null for none) and the symbol
// name it is drawn from (empty where the list shows no icons).
struct Entry {
    QStringList texts;
    QPixmap icon;
    // Kept beside the pixmap because only a QIcon carries a theme name. It stays null where a row
    // shows its picture in a label, and the test then skips the comparison of names.
    QIcon shownIcon;
    QString symbol;
};

struct ShownList {
    const char* name;
    // Chooses the rule for the whole list: true asks for an icon on every entry, false for none on
    // any.
    bool hasIcons;
    std::function<std::vector<Entry>(AppStateFixture&, QWidget&)> entries;
};

// The search goes through nested children too. A label that shows a pixmap adds an empty string.
QStringList labelTexts(const QWidget& row) {
    QStringList texts;
    for (const QLabel* label : row.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A fixed day for the views that take one, so their contents don't depend on when the test runs.
const ledra::LocalDate kToday(2025, 6, 15);

std::vector<Entry> calculatorRows(AppStateFixture& fixture, QWidget& host) {
    auto* hub = new FinancialCalculatorsHubView(fixture.state(), fixture.vault(), &host, kToday);
    hub->show();
    const QList<QPushButton*> rows = hub->findChildren<QPushButton*>(QStringLiteral("calculatorRow"));
    const std::vector<CalculatorKind> kinds = allCalculatorKinds();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be
    // used in a function that returns one. The loop below therefore stops at the shorter of the
    // two lengths.
    EXPECT_EQ(static_cast<std::size_t>(rows.size()), kinds.size());
    std::vector<Entry> entries;
    // Buttons and kinds are paired by position, so the hub must create its rows in the order of
    // allCalculatorKinds.
    for (qsizetype i = 0; i < rows.size() && i < static_cast<qsizetype>(kinds.size()); ++i)
        entries.push_back({{rows[i]->text()}, rows[i]->icon().pixmap(rows[i]->iconSize()), rows[i]->icon(),
                           symbolName(kinds[static_cast<std::size_t>(i)])});
    return entries;
}

std::vector<Entry> labScenarioRows(AppStateFixture& fixture, QWidget& host) {
    auto* lab = new WhatIfScenarioLabSheet(fixture.state(), fixture.vault(), std::nullopt, LabScenario::lumpSum,
                                           &host, [] { return kToday; });
    lab->show();
    auto* list = lab->findChild<QListWidget*>(QStringLiteral("scenarioList"));
    std::vector<Entry> entries;
    for (int row = 0; row < list->count(); ++row) {
        QWidget* shown = list->itemWidget(list->item(row));
        if (!shown) {
            ADD_FAILURE() << "scenario row " << row << " shows nothing";
            continue;
        }
        const auto* icon = shown->findChild<QLabel*>(QStringLiteral("scenarioSymbol"));
        // The row number picks the scenario, so the list must keep the order of kLabScenarios. A
        // missing label becomes a null pixmap, which the test reports as "no icon".
        entries.push_back({labelTexts(*shown), icon ? icon->pixmap() : QPixmap(), QIcon(),
                           labSymbol(kLabScenarios[static_cast<std::size_t>(row)])});
    }
    return entries;
}

// Saves a report before the view is made, so that the catalogue has a favourite to show beside the
// plain report types.
std::vector<Entry> reportCatalogRows(AppStateFixture& fixture, QWidget& host) {
    using ledra::ReportType;
    (void)fixture.vault().reports().saveReport(ledra::SavedReport::make(
        QStringLiteral("FAV-1"), QStringLiteral("Groceries this year"), ReportType::spendingByPayee,
        ledra::ReportDatePreset::ytd, std::nullopt, false, QDateTime::currentDateTimeUtc()));
    ReportsCenterView::Environment env;
    // Drops the work it is handed: only the catalogue is read here, not a report's figures.
    env.executor = [](const std::function<void()>&) {};
    env.today = [] { return kToday; };
    auto* view = new ReportsCenterView(fixture.state(), fixture.vault(), env, &host);
    view->show();
    auto* catalog = view->findChild<QListWidget*>(QStringLiteral("reportCatalog"));
    std::vector<Entry> entries;
    int favorites = 0;
    for (int row = 0; row < catalog->count(); ++row) {
        QListWidgetItem* item = catalog->item(row);
        if (item->flags() == Qt::ItemIsEnabled)
            continue; // a section's title
        // A favourite is drawn by a widget of its own, while a plain report type uses the item's
        // text and icon. Its expected symbol is that of the type saved above.
        if (QWidget* favorite = catalog->itemWidget(item)) {
            ++favorites;
            const auto* icon = favorite->findChild<QLabel*>(QStringLiteral("favoriteIcon"));
            entries.push_back({labelTexts(*favorite), icon ? icon->pixmap() : QPixmap(), QIcon(),
                               ledra::systemImage(ReportType::spendingByPayee)});
            continue;
        }
        QString symbol;
        // The item is matched to its type by the name it displays. A name no type has leaves the
        // symbol empty and fails the check below.
        for (ReportType candidate : ledra::allReportTypes())
            if (ledra::displayName(candidate) == item->text())
                symbol = ledra::systemImage(candidate);
        EXPECT_FALSE(symbol.isEmpty()) << item->text().toStdString();
        entries.push_back({{item->text()}, item->icon().pixmap(catalog->iconSize()), item->icon(), symbol});
    }
    // One row for each report type and one for the favourite; section titles were skipped.
    EXPECT_EQ(entries.size(), ledra::allReportTypes().size() + 1);
    EXPECT_EQ(favorites, 1);
    return entries;
}

// A picker's choices, one for each of `types` in its order, each drawn from the type's symbol.
template <typename Types> std::vector<Entry> pickerChoices(const QComboBox& picker, const Types& types) {
    EXPECT_EQ(static_cast<std::size_t>(picker.count()), types.size());
    std::vector<Entry> entries;
    for (int i = 0; i < picker.count() && i < static_cast<int>(types.size()); ++i)
        entries.push_back({{picker.itemText(i)}, picker.itemIcon(i).pixmap(picker.iconSize()), picker.itemIcon(i),
                           ledra::systemImage(types[static_cast<std::size_t>(i)])});
    return entries;
}

std::vector<Entry> goalTypeChoices(AppStateFixture& fixture, QWidget& host) {
    auto* sheet = new SavingsGoalEditorSheet(fixture.state(), fixture.vault(), std::nullopt, {}, &host);
    sheet->show();
    return pickerChoices(*sheet->findChild<QComboBox*>(QStringLiteral("goalTypePicker")),
                         ledra::allSavingsGoalTypes());
}

std::vector<Entry> loanTypeChoices(AppStateFixture& fixture, QWidget& host) {
    auto* sheet = new LoanEditorSheet(fixture.state(), fixture.vault(), std::nullopt, {}, &host);
    sheet->show();
    return pickerChoices(*sheet->findChild<QComboBox*>(QStringLiteral("loanTypePicker")), ledra::allLoanTypes());
}

std::vector<Entry> homeModuleRows(AppStateFixture& fixture, QWidget& host) {
    auto* sheet = new CustomizeHomeAndFeedsSheet(fixture.vault(), CustomizeHomeAndFeedsSheet::Tab::modules, {}, &host);
    sheet->show();
    std::vector<Entry> entries;
    for (ledra::HomeModuleKey key : ledra::allHomeModuleKeys()) {
        const auto* row = sheet->findChild<QWidget*>(QStringLiteral("moduleRow_") + ledra::caseName(key));
        if (!row) {
            ADD_FAILURE() << "no row for " << ledra::caseName(key).toStdString();
            continue;
        }
        // Stays null unless some label in the row holds a picture, and null is what the test wants
        // of this list.
        QPixmap shown;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                shown = label->pixmap();
        entries.push_back({labelTexts(*row), shown, QIcon(), {}});
    }
    return entries;
}

std::vector<Entry> sidebarRows(AppStateFixture& fixture, QWidget& host) {
    (void)fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking,
                             ledra::MoneyAmount::dollars(100));
    auto* sidebar = new SidebarView(fixture.state(), &host);
    EXPECT_TRUE(fixture.waitForAccounts(1));
    std::vector<Entry> entries;
    const QAbstractItemModel& model = *sidebar->model();
    // A std::function, because the lambda has to call itself by name. Each row is recorded before
    // its children, to any depth.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const QIcon icon = qvariant_cast<QIcon>(model.data(index, Qt::DecorationRole));
            entries.push_back({{model.data(index).toString()}, icon.pixmap(16, 16), icon, {}});
            walk(index);
        }
    };
    walk({});
    // Guards against a sidebar that is barely filled, whose few rows would pass the checks without
    // proving much.
    EXPECT_GT(entries.size(), 10u);
    return entries;
}

} // namespace

// Every list of calculators, reports, goal and loan types and modules shows an icon on every entry, each a line icon
// from the shared mapping in the theme's style, or shows icons on none; no entry's text holds a
// character drawn as a colour emoji.
TEST(ListIconsTest, EveryEntryHasALineIconFromTheSharedMappingOrNoneHasAnIconAndNoTextIsAnEmoji) {
    // The mapping chooses the icon theme the first time it is asked.
    (void)symbolIcon(QStringLiteral("percent"), *QApplication::style());
    // "hicolor" is only the fallback theme, so without a real one the checks on theme names below
    // could not hold.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        GTEST_SKIP() << "no icon theme installed";

    const ShownList lists[] = {
        {"calculators", true, &calculatorRows},
        {"what-if scenarios", true, &labScenarioRows},
        {"reports and favourites", true, &reportCatalogRows},
        {"savings goal types", true, &goalTypeChoices},
        {"loan types", true, &loanTypeChoices},
        {"home modules", false, &homeModuleRows},
        {"sidebar", false, &sidebarRows},
    };
    for (const ShownList& list : lists) {
        SCOPED_TRACE(list.name);
        // A new fixture for each list keeps the report or account one function adds out of the
        // next. Declared before the host, it is destroyed after it and so outlives the views that
        // use its state and vault.
        AppStateFixture fixture;
        QWidget host;
        host.resize(1600, 1000);
        host.show();
        const std::vector<Entry> entries = list.entries(fixture, host);
        // With no entries the loop below would check nothing and pass. This failure is fatal and
        // ends the test, so later lists are not run.
        ASSERT_FALSE(entries.empty());
        for (const Entry& entry : entries) {
            const QString shown = entry.texts.join(u'|');
            SCOPED_TRACE(shown.toStdString());
            EXPECT_EQ(emojiIn(shown), QString());
            if (!list.hasIcons) {
                EXPECT_TRUE(entry.icon.isNull());
                continue;
            }
            if (entry.icon.isNull()) {
                ADD_FAILURE() << "no icon";
                continue;
            }
            // The symbol is one the mapping knows, and the theme draws it (a style's stand-in has
            // no theme name).
            const QIcon mapped = symbolIcon(entry.symbol, *QApplication::style());
            EXPECT_FALSE(mapped.name().isEmpty()) << entry.symbol.toStdString();
            if (!entry.shownIcon.isNull()) {
                // Theme names are compared because QIcon has no equality operator.
                EXPECT_EQ(entry.shownIcon.name(), mapped.name());
            }
            EXPECT_LT(colouredShare(entry.icon), 0.1) << entry.symbol.toStdString() << " is a colour picture";
        }
    }
}
