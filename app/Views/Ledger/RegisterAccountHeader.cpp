/*
 * Lays out one row of an icon tile, a text column and three balance pills, and fills it from an
 * account summary. The constructor creates the widgets once; setAccountSummary() overwrites their
 * contents in place, so it can be called again for the same or another account. Parts that do not
 * apply, such as the closed badge and the rate, are hidden and not removed.
 */
#include "Views/Ledger/RegisterAccountHeader.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/FixedDecimalText.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Ledger/BalancePill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>


namespace quillfen {

namespace {

} // namespace

RegisterAccountHeader::RegisterAccountHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registerHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(16);
    m_typeIcon = new QLabel(this);
    m_typeIcon->setObjectName(QStringLiteral("accountTypeIcon"));
    m_typeIcon->setFixedSize(36, 36);
    m_typeIcon->setAlignment(Qt::AlignCenter);
    // The tile is a faint wash of the highlight colour, read from the palette once at
    // construction. HexArgb is needed below because the plain colour name leaves out the alpha,
    // which would make the tile solid.
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(0.12F);
    m_typeIcon->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    row->addWidget(m_typeIcon);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = makePlainLabel(QString(), QStringLiteral("accountTitle"), this);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    // A long account name wraps beside the balances rather than push them off the screen.
    m_title->setWordWrap(true);
    m_closedBadge = makePlainLabel(QStringLiteral("Closed"), QStringLiteral("closedBadge"), this);
    QFont badgeFont = m_closedBadge->font();
    badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.85);
    badgeFont.setWeight(QFont::Medium);
    m_closedBadge->setFont(badgeFont);
    m_closedBadge->setStyleSheet(
        QStringLiteral("background-color: rgba(128, 128, 128, 0.18); border-radius: 8px; padding: 2px 6px;"));
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_closedBadge);
    titleRow->addStretch();
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->setSpacing(6);
    m_description = makeCaption(QString(), QStringLiteral("accountDescription"), this);
    m_rateText = makeCaption(QString(), QStringLiteral("accountRateText"), this);
    descriptionRow->addWidget(m_description);
    descriptionRow->addWidget(m_rateText);
    descriptionRow->addStretch();
    column->addLayout(titleRow);
    column->addLayout(descriptionRow);
    row->addLayout(column);
    // Keeps the pills at the right edge, whatever the length of the name.
    row->addStretch();

    auto* pills = new QHBoxLayout;
    pills->setSpacing(24);
    m_reconciled = new BalancePill(QStringLiteral("Reconciled"), false, this);
    m_reconciled->setObjectName(QStringLiteral("reconciledPill"));
    m_cleared = new BalancePill(QStringLiteral("Cleared"), false, this);
    m_cleared->setObjectName(QStringLiteral("clearedPill"));
    m_current = new BalancePill(QStringLiteral("Current Balance"), true, this);
    m_current->setObjectName(QStringLiteral("currentBalancePill"));
    for (BalancePill* pill : {m_reconciled, m_cleared, m_current})
        pills->addWidget(pill);
    row->addLayout(pills);
}

std::optional<QString> RegisterAccountHeader::rateText(const ledra::Account& account) {
    // Both tests are needed: a rate stored on a type that does not support one stays hidden, and
    // the optional must hold a value before it is read below.
    if (!account.interestRate || !ledra::supportsInterestRate(account.type)) return std::nullopt;
    return shownDecimal(*account.interestRate, 2) + QStringLiteral("% ") +
           ledra::interestRateShortSuffix(account.type);
}

void RegisterAccountHeader::setAccountSummary(const ledra::AccountSummary& summary) {
    const ledra::Account& account = summary.account;
    // A 20-pixel icon centred in the 36-pixel tile leaves 8 pixels of tint on each side.
    m_typeIcon->setPixmap(accountKindIcon(account.type, *style()).pixmap(20, 20));
    m_title->setText(account.name);
    m_closedBadge->setVisible(account.isClosed);
    // The type's name is there for every account, so the line has a first part. Each optional part
    // brings its own bullet and is left out with it. An account with both reads as type, "•
    // institution", "•••• 1234", with two spaces between the parts.
    QStringList parts{ledra::displayName(account.type)};
    if (account.institutionName) parts << QStringLiteral("\u2022 ") + *account.institutionName;
    if (account.accountNumberLast4) parts << QStringLiteral("\u2022\u2022\u2022\u2022 ") + *account.accountNumberLast4;
    m_description->setText(parts.join(QStringLiteral("  ")));
    const std::optional<QString> rate = rateText(account);
    // Hidden when the account has no rate; the label then keeps the text and colour of the last
    // account, which are both replaced before it shows again.
    m_rateText->setVisible(rate.has_value());
    if (rate) {
        m_rateText->setText(QStringLiteral("\u2022 ") + *rate);
        // Orange for what the account costs, green for what it earns.
        m_rateText->setStyleSheet(ledra::isLiability(account.type) ? QStringLiteral("color: #e67e22;")
                                                                   : QStringLiteral("color: #2e7d32;"));
    }
    // One currency serves all three balances, as they belong to the same account.
    const QString& currency = account.currencyCode;
    m_reconciled->setAmount(summary.reconciledBalance, currency);
    m_cleared->setAmount(summary.clearedBalance, currency);
    m_current->setAmount(summary.currentBalance, currency);
}

} // namespace quillfen
