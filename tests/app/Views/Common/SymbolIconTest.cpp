#include "Views/Common/SymbolIcon.h"

#include "Models/Ledger/AccountSummary.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Loans/LoanType.h"
#include "Views/Ledger/RegisterAccountHeader.h"

#include <QApplication>
#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace quillfen;

namespace {

bool themeInstalled() {
    // The mapping chooses the icon theme the first time it is asked.
    (void)symbolIcon(QStringLiteral("percent"), *QApplication::style());
    return !QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor");
}

} // namespace

// Each kind of loan shows its own symbol, and the theme installed draws every one of them: none is
// missing (a style's stand-in has no theme name) and no two are alike.
TEST(SymbolIconTest, EachLoanTypeShowsItsOwnSymbolFromTheTheme) {
    if (!themeInstalled())
        GTEST_SKIP() << "no icon theme installed";
    struct Case {
        ledra::LoanType type;
        const char* symbol;
    };
    const Case cases[] = {
        {ledra::LoanType::mortgage, "house.fill"},        {ledra::LoanType::autoLoan, "car.fill"},
        {ledra::LoanType::student, "graduationcap.fill"}, {ledra::LoanType::personal, "person.fill"},
        {ledra::LoanType::other, "doc.text.fill"},
    };
    ASSERT_EQ(std::size(cases), ledra::allLoanTypes().size());
    QSet<QString> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(ledra::systemImage(c.type), QString::fromLatin1(c.symbol));
        const QIcon icon = symbolIcon(ledra::systemImage(c.type), *QApplication::style());
        EXPECT_FALSE(icon.name().isEmpty());
        EXPECT_TRUE(QIcon::hasThemeIcon(icon.name())) << icon.name().toStdString();
        names.insert(icon.name());
    }
    EXPECT_EQ(names.size(), qsizetype(std::size(cases))) << "two kinds of loan share an icon";
}

// Every account kind shows an icon the theme draws; kinds of one family share one (a card and a
// line of credit, the three investment kinds) and the families differ. An asset, such as the home
// the set-up wizard adds, shows the house its kind stands for, not a car.
TEST(SymbolIconTest, AccountKindsShowTheirFamilysIconAndAnAssetAHouse) {
    if (!themeInstalled())
        GTEST_SKIP() << "no icon theme installed";
    using ledra::AccountType;
    const std::vector<std::vector<AccountType>> families = {
        {AccountType::checking},
        {AccountType::savings},
        {AccountType::cash},
        {AccountType::creditCard, AccountType::lineOfCredit},
        {AccountType::investment, AccountType::retirement, AccountType::education},
        {AccountType::asset},
        {AccountType::liability},
        {AccountType::loan},
    };
    QSet<QString> familyIcons;
    std::size_t kinds = 0;
    for (const auto& family : families) {
        QSet<QString> names;
        for (AccountType type : family) {
            SCOPED_TRACE(ledra::caseName(type).toStdString());
            const QIcon icon = accountKindIcon(type, *QApplication::style());
            EXPECT_TRUE(QIcon::hasThemeIcon(icon.name())) << icon.name().toStdString();
            names.insert(icon.name());
            ++kinds;
        }
        EXPECT_EQ(names.size(), 1) << "one family, one icon";
        familyIcons.unite(names);
    }
    EXPECT_EQ(kinds, ledra::allAccountTypes().size());
    EXPECT_EQ(familyIcons.size(), qsizetype(families.size())) << "two families share an icon";

    const QIcon asset = accountKindIcon(AccountType::asset, *QApplication::style());
    EXPECT_EQ(asset.name(), symbolIcon(QStringLiteral("house.fill"), *QApplication::style()).name());
    EXPECT_NE(asset.name(), symbolIcon(QStringLiteral("car.fill"), *QApplication::style()).name());

    // The register's header of the home shows that house.
    ledra::AccountSummary home;
    home.account.name = QStringLiteral("Primary Residence");
    home.account.type = AccountType::asset;
    RegisterAccountHeader header;
    header.setAccountSummary(home);
    const auto* shown = header.findChild<QLabel*>(QStringLiteral("accountTypeIcon"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixmap().toImage(), asset.pixmap(20, 20).toImage());
}
