#pragma once

// Bank and card statements made on the spot for the workbench tests: the same statement as a PDF
// with a text layer, as a scanned PDF (only a picture of each page, so reading it needs OCR) or as
// a photo. Needs a QGuiApplication for the fonts.

#include "DocumentFixtures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fixtures {

// One transaction line: "01/05", "ACME PAYROLL", and the signed amount in cents (money into the
// account positive).
struct StatementActivity {
    QString date;
    QString description;
    std::int64_t cents = 0;
};

// A statement as its pages print it. The header lines come first, then the opening balance, the
// column heading, one line per transaction and the ending balance on the last page. A bank line
// prints its amount without sign and then the running balance, which signs it; a card line prints
// a charge as a plain number and a payment or credit with a minus sign, and card balances are the
// amounts owed.
struct StatementDocument {
    QStringList headerLines{QStringLiteral("Wells Fargo Bank, N.A."), QStringLiteral("Everyday Checking Account"),
                            QStringLiteral("Account Number: XXXXXX4321"),
                            QStringLiteral("Statement Period: January 1, 2024 through January 31, 2024")};
    QString openingLabel = QStringLiteral("Beginning Balance");
    std::int64_t openingCents = 100000;
    QString endingLabel = QStringLiteral("Ending Balance");
    // The printed ending balance; none prints the opening plus the activity, so the statement
    // balances.
    std::optional<std::int64_t> endingCents;
    std::vector<StatementActivity> activity;
    bool isCard = false;
    int activityLinesPerPage = 16;

    [[nodiscard]] std::int64_t computedEndingCents() const {
        std::int64_t total = openingCents;
        for (const StatementActivity& line : activity)
            total += isCard ? -line.cents : line.cents;
        return total;
    }
    [[nodiscard]] std::int64_t printedEndingCents() const { return endingCents.value_or(computedEndingCents()); }
};

// "1,250.00", "-45.10".
inline QString moneyText(std::int64_t cents) {
    const std::int64_t magnitude = std::llabs(cents);
    QString units = QString::number(magnitude / 100);
    for (int at = static_cast<int>(units.size()) - 3; at > 0; at -= 3)
        units.insert(at, QLatin1Char(','));
    return (cents < 0 ? QStringLiteral("-") : QString()) + units + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The pieces of each page in points (612 by 792), columns far enough apart to be read as columns.
inline std::vector<std::vector<PlacedText>> statementPages(const StatementDocument& statement) {
    constexpr double kDate = 50, kDescription = 110, kAmount = 380, kBalance = 480, kLineGap = 20;
    std::vector<std::vector<PlacedText>> pages;
    std::vector<PlacedText> page;
    double y = 60;
    for (const QString& line : statement.headerLines) {
        page.push_back({kDate, y, line});
        y += kLineGap;
    }
    page.push_back({kDate, y += 10, statement.openingLabel});
    page.push_back({kAmount, y, moneyText(statement.openingCents)});
    y += kLineGap;
    const auto heading = [&] {
        page.push_back({kDate, y, QStringLiteral("Date")});
        page.push_back({kDescription, y, QStringLiteral("Description")});
        page.push_back({kAmount, y, QStringLiteral("Amount")});
        if (!statement.isCard) page.push_back({kBalance, y, QStringLiteral("Balance")});
        y += kLineGap;
    };
    heading();
    std::int64_t balance = statement.openingCents;
    int onPage = 0;
    for (const StatementActivity& line : statement.activity) {
        if (onPage == statement.activityLinesPerPage) {
            pages.push_back(std::move(page));
            page.clear();
            y = 60;
            onPage = 0;
            heading();
        }
        balance += line.cents;
        page.push_back({kDate, y, line.date});
        page.push_back({kDescription, y, line.description});
        if (statement.isCard) {
            page.push_back({kAmount, y, moneyText(-line.cents)});
        } else {
            page.push_back({kAmount, y, moneyText(std::llabs(line.cents))});
            page.push_back({kBalance, y, moneyText(balance)});
        }
        y += kLineGap;
        ++onPage;
    }
    page.push_back({kDate, y += 10, statement.endingLabel});
    page.push_back({kAmount, y, moneyText(statement.printedEndingCents())});
    pages.push_back(std::move(page));
    return pages;
}

// The statement with a text layer.
inline QByteArray statementPdf(const StatementDocument& statement) {
    const std::vector<std::vector<PlacedText>> pages = statementPages(statement);
    return makePdf(static_cast<int>(pages.size()),
                   [&](QPainter& painter, int page) { drawTexts(painter, pages[static_cast<size_t>(page)]); });
}

inline std::vector<PlacedText> scaled(const std::vector<PlacedText>& texts, double factor) {
    std::vector<PlacedText> result;
    for (const PlacedText& t : texts)
        result.push_back({t.x * factor, t.baseline * factor, t.text});
    return result;
}

// The statement scanned: every page only a picture of its text, with no text layer at all.
inline QByteArray scannedStatementPdf(const StatementDocument& statement) {
    const std::vector<std::vector<PlacedText>> pages = statementPages(statement);
    // drawScannedPage paints three pixels per point.
    return makePdf(static_cast<int>(pages.size()), [&](QPainter& painter, int page) {
        drawScannedPage(painter, scaled(pages[static_cast<size_t>(page)], 3));
    });
}

// The first page photographed, as PNG bytes.
inline QByteArray statementPhoto(const StatementDocument& statement) {
    const std::vector<std::vector<PlacedText>> pages = statementPages(statement);
    return encoded(imageOfText(QSize(612 * 3, 792 * 3), scaled(pages.front(), 3), 36), "PNG");
}

// A small checking statement of January 2024 for the account ending in `last4`, opening at
// 1,000.00 with a payroll deposit of 500.00 and a grocery purchase of 200.00 (ending 1,300.00).
inline StatementDocument checkingStatement(const QString& last4 = QStringLiteral("4321")) {
    StatementDocument statement;
    statement.headerLines[2] = QStringLiteral("Account Number: XXXXXX") + last4;
    statement.activity = {{QStringLiteral("01/05"), QStringLiteral("ACME PAYROLL"), 50000},
                          {QStringLiteral("01/12"), QStringLiteral("GROCERY MART"), -20000}};
    return statement;
}

// A card statement of Capital One for the card ending in `last4`: 400.00 owed before, a payment of
// 400.00 and charges of 150.00, 150.00 owed after.
inline StatementDocument cardStatement(const QString& last4 = QStringLiteral("9876")) {
    StatementDocument statement;
    statement.headerLines = {QStringLiteral("Capital One"), QStringLiteral("Platinum Card"),
                             QStringLiteral("Account Ending in ") + last4,
                             QStringLiteral("Billing Period: 01/01/2024 - 01/31/2024"),
                             QStringLiteral("Minimum Payment Due $25.00")};
    statement.openingLabel = QStringLiteral("Previous Balance");
    statement.openingCents = 40000;
    statement.endingLabel = QStringLiteral("New Balance");
    statement.isCard = true;
    statement.activity = {{QStringLiteral("01/10"), QStringLiteral("ONLINE PAYMENT - THANK YOU"), 40000},
                          {QStringLiteral("01/15"), QStringLiteral("COFFEE ROASTERS"), -5000},
                          {QStringLiteral("01/20"), QStringLiteral("HARDWARE STORE"), -10000}};
    return statement;
}

} // namespace fixtures
