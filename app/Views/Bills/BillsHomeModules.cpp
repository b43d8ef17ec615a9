#include "Views/Bills/BillsRegistration.h"

#include "App/AppState.h"
#include "App/Bills/BillsState.h"
#include "Views/Bills/BillsSheets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"
#include "Views/Common/WriteControls.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr std::size_t kListedDue = 8;

// The next 30 days' bills and deposits; Enter opens the occurrence sheet for one.
QWidget* makeUpcomingBills(const HomeModuleContext& context) {
    AppState& state = context.state;
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::upcomingBills);
    QFrame* box = card.frame;
    const auto& occurrences = state.feature<BillsState>().upcomingOccurrences();
    if (occurrences.empty()) {
        QLabel* none = HomeModuleCard::plainLabel(QStringLiteral("No bills or deposits due in the next 30 days."), box);
        none->setObjectName(QStringLiteral("noBillsDueLabel"));
        none->setForegroundRole(QPalette::PlaceholderText);
        card.body->addWidget(none);
        return box;
    }
    // Each bill takes two lines: its due date, amount and Enter button, lined up from bill to bill,
    // over its name, which has the width of the date and the amount and gives way at its end where
    // that is short.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(1);
    card.body->addLayout(grid);
    const ledra::LocalDate today = ledra::LocalDate::today();
    for (std::size_t row = 0; row < occurrences.size() && row < kListedDue; ++row) {
        const ledra::ScheduledOccurrence& occurrence = occurrences[row];
        // Each bill's two rows, and a row of space before every bill but the first.
        const int r = 3 * static_cast<int>(row);
        if (row > 0)
            grid->setRowMinimumHeight(r - 1, 6);
        QLabel* date = plainText(occurrence.dueDate.formattedShort(), QStringLiteral("billDueDate"), box, 0.85);
        paintText(*date, occurrence.dueDate < today ? SemanticColor::orange : SemanticColor::secondary);
        grid->addWidget(date, r, 0, Qt::AlignBottom);
        auto* name = new NameLabel(occurrence.series.name, box);
        name->setObjectName(QStringLiteral("billDueName"));
        grid->addWidget(name, r + 1, 0, 1, 2);
        QLabel* amount = plainText(occurrence.amount.formatted(occurrence.currencyCode, true, false),
                                   QStringLiteral("billDueAmount"), box);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintText(*amount, occurrence.amount.rawValue() >= 1 ? SemanticColor::green : SemanticColor::primary);
        grid->addWidget(amount, r, 1);
        auto* enter = new QPushButton(QStringLiteral("Enter"), box);
        enter->setObjectName(QStringLiteral("billDueEnterButton"));
        markWritesVault(state, enter);
        QObject::connect(enter, &QPushButton::clicked, box, [&state, occurrence, box] {
            if (ledra::LedraVault* vault = state.vault())
                presentOccurrenceSheet(state, *vault, occurrence, OccurrenceActionSheet::Mode::enter, box->window());
        });
        grid->addWidget(enter, r, 2, 2, 1, Qt::AlignVCenter);
    }
    grid->setColumnStretch(0, 1);
    if (occurrences.size() > kListedDue) {
        const auto more = static_cast<qint64>(occurrences.size() - kListedDue);
        QLabel* rest = HomeModuleCard::plainLabel(
            QStringLiteral("and ") + QString::number(more) + QStringLiteral(" more in Bills & Deposits"), box);
        rest->setObjectName(QStringLiteral("moreBillsDueLabel"));
        rest->setForegroundRole(QPalette::PlaceholderText);
        card.body->addWidget(rest);
    }
    return box;
}

} // namespace

void registerBillsHomeModules(HomeModuleRegistry& registry) {
    registry.add(HomeModuleKey::upcomingBills, &makeUpcomingBills);
}

} // namespace quillfen
