/*
 * Builds a temporary vault with many ledger lines, the same way on each run, for benchmarks to
 * read. The constructor opens the vault and populate() fills it in a single write: it reads the
 * default categories, then adds accounts, payees, ledger lines with their splits, and last the
 * investment data. Later steps use ids gathered by earlier ones, so the order matters. Along the
 * way populate() records ids and counts in members, which describe what was written. The ledger's
 * choices come from one seeded generator, so a changed draw alters those after it.
 */
#include "support/LargeVaultGenerator.h"

#include "Models/Ledger/Account.h"
#include "Models/Ledger/Category.h"
#include "Models/Ledger/Payee.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionSplit.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "support/LargeInvestmentData.h"

#include <QHash>
#include <QtGlobal>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace ledra::bench {

namespace {

// Any constant will do; it only has to stay the same from one run to the next.
constexpr std::uint32_t kSeed = 20'240'611;

// The investment data keeps its own copy of this day and of the span; change them together so that
// both sides of the vault cover the same dates.
constexpr LocalDate kFirstDay(2010, 1, 1);
// 2010-01-01 to 2024-12-31.
constexpr std::int64_t kDaySpan = 5479;

// Position in the table carries meaning: populate() takes entries 0 and 1 as the sources of
// transfers and the accounts for income, entry 3 as the savings account, and kTransferTargets
// lists further positions. Inserting or moving a row means updating those indexes.
struct AccountPlan {
    const char* name;
    AccountType type;
    // Whole dollars, negative for a debt that is already open, as with the two loans.
    std::int64_t openingDollars;
    // The share of ordinary lines (not transfers) booked in the account.
    int weight;
};

// The everyday checking account comes first and takes well over half of the ordinary lines, so its
// register is the largest one a user would scroll.
constexpr std::array<AccountPlan, LargeVaultGenerator::kAccountCount> kAccounts = {{
    {"Everyday Checking", AccountType::checking, 2'500, 620},
    {"Joint Checking", AccountType::checking, 1'200, 60},
    {"Side Business Checking", AccountType::checking, 500, 30},
    {"High-Yield Savings", AccountType::savings, 10'000, 8},
    {"Emergency Fund", AccountType::savings, 5'000, 2},
    {"Vacation Savings", AccountType::savings, 0, 2},
    {"Cash Wallet", AccountType::cash, 100, 40},
    {"Visa Rewards", AccountType::creditCard, 0, 110},
    {"Mastercard", AccountType::creditCard, 0, 50},
    {"Department Store Card", AccountType::creditCard, 0, 15},
    {"Travel Card", AccountType::creditCard, 0, 25},
    {"Brokerage", AccountType::investment, 15'000, 6},
    {"401(k)", AccountType::retirement, 30'000, 4},
    {"College 529 Plan", AccountType::education, 2'000, 2},
    {"Home Equity Line", AccountType::lineOfCredit, 0, 3},
    {"Mortgage", AccountType::loan, -280'000, 6},
    {"Car Loan", AccountType::loan, -24'000, 4},
    {"House", AccountType::asset, 350'000, 1},
    {"Car", AccountType::asset, 28'000, 1},
    {"Property Tax Owed", AccountType::liability, 0, 1},
}};

// A payee's position is also its index into the id and category lists that populate() builds.
struct PayeePlan {
    const char* name;
    // A default category of the vault, by name.
    const char* category;
    // Both bounds are inclusive and positive, even for spending; the sign is applied from income
    // when the line is made.
    std::int64_t minCents;
    std::int64_t maxCents;
    bool income;
    // How often the payee comes up, relative to the others.
    int weight;
};

constexpr std::array<PayeePlan, 40> kPayees = {{
    {"Whole Foods Market", "Groceries", 1'500, 25'000, false, 60},
    {"Trader Joe's", "Groceries", 1'200, 18'000, false, 50},
    {"Safeway", "Groceries", 800, 21'000, false, 45},
    {"Costco Wholesale", "Groceries", 4'000, 45'000, false, 25},
    {"Corner Grocery", "Groceries", 300, 4'500, false, 20},
    {"Starbucks", "Coffee Shops", 350, 1'800, false, 55},
    {"Blue Bottle Coffee", "Coffee Shops", 400, 1'500, false, 15},
    {"Chipotle Mexican Grill", "Restaurants", 900, 4'500, false, 30},
    {"Olive Garden", "Restaurants", 3'000, 12'000, false, 10},
    {"Thai Basil Kitchen", "Restaurants", 1'800, 7'500, false, 15},
    {"Shell Oil", "Fuel & Charging", 2'000, 9'000, false, 35},
    {"Chevron", "Fuel & Charging", 2'000, 9'500, false, 30},
    {"City Parking Authority", "Parking & Tolls", 200, 3'000, false, 10},
    {"Pacific Gas & Electric", "Electricity", 4'000, 32'000, false, 12},
    {"City Water Department", "Water & Sewer", 2'500, 12'000, false, 12},
    {"Comcast Xfinity", "Internet", 5'999, 12'999, false, 12},
    {"Verizon Wireless", "Mobile Phone", 4'500, 18'000, false, 12},
    {"Netflix", "Streaming & Cable", 899, 2'299, false, 12},
    {"Spotify", "Streaming & Cable", 999, 1'699, false, 10},
    {"Amazon.com", "Household Supplies", 500, 30'000, false, 50},
    {"Target", "Household Supplies", 800, 25'000, false, 35},
    {"Home Depot", "Home Improvement", 1'000, 60'000, false, 15},
    {"IKEA", "Furnishings", 2'000, 120'000, false, 4},
    {"CVS Pharmacy", "Prescriptions", 500, 9'000, false, 15},
    {"Bright Smile Dental", "Dental", 5'000, 45'000, false, 3},
    {"Riverside Medical Clinic", "Doctor & Clinic", 2'500, 30'000, false, 4},
    {"Nordstrom", "Apparel", 3'000, 40'000, false, 6},
    {"Foot Locker", "Shoes", 4'000, 18'000, false, 4},
    {"AMC Theatres", "Movies & Events", 1'200, 6'000, false, 6},
    {"Barnes & Noble", "Books & Media", 800, 6'000, false, 5},
    {"Oak Street Daycare", "Daycare & Babysitting", 40'000, 120'000, false, 3},
    {"State Farm Insurance", "Insurance", 9'000, 40'000, false, 3},
    {"Red Cross", "Cash Donations", 2'500, 20'000, false, 2},
    {"Jiffy Lube", "Automobile", 4'000, 15'000, false, 3},
    {"Bank Service Fee", "Service Charge", 500, 3'500, false, 2},
    {"Acme Corporation Payroll", "Net Pay", 180'000, 420'000, true, 20},
    {"Freelance Client", "Side Business", 20'000, 250'000, true, 4},
    {"Interest Payment", "Interest Income", 10, 9'000, true, 6},
    {"Vanguard Dividends", "Dividends", 500, 60'000, true, 3},
    {"IRS Treasury", "Tax Refund", 10'000, 300'000, true, 1},
}};

constexpr std::array<const char*, 8> kMemos = {"Weekly shop",      "Split with roommate", "Receipt in folder",
                                              "Monthly bill",     "Gift for Sam",        "Business lunch",
                                              "Refund requested", "Paid in store"};

// Writes rows of one table through a single prepared statement, whose columns are those of the
// record's toRow() in that order.
class RowInserter {
public:
    // The sample only supplies the column names; its values are not written until it is passed to
    // insert().
    RowInserter(Connection& connection, const char* table, const SqlRow& sample)
        : m_statement(connection.prepareUncached(insertSql(table, sample))) {}

    // Binds by position without looking at names, so each row must have the sample's columns in
    // the same order. An optional field that is empty still needs its place, or the later values
    // would shift by one.
    void insert(const SqlRow& row) {
        int index = 1;
        for (const auto& column : row.columns())
            m_statement.bind(index++, column.second);
        m_statement.run();
        m_statement.reset();
    }

private:
    // Static, so it can run in the constructor's initializer list before m_statement exists.
    static QString insertSql(const char* table, const SqlRow& sample) {
        QStringList names;
        QStringList places;
        for (const auto& column : sample.columns()) {
            names << QLatin1Char('"') + column.first + QLatin1Char('"');
            places << QStringLiteral("?%1").arg(places.size() + 1);
        }
        return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")));
    }

    Statement m_statement;
};

// Fixed to UTC so that the stamps do not depend on the time zone of the machine.
QDateTime noonOf(const LocalDate& date, int secondsLater) {
    return QDateTime(QDate(static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day)),
                     QTime(12, 0), QTimeZone::utc())
        .addSecs(secondsLater);
}

// Draws from a table by its weights.
template <class Plan, std::size_t N> std::discrete_distribution<std::size_t> weighted(const std::array<Plan, N>& plans) {
    std::vector<double> weights;
    for (const Plan& plan : plans)
        weights.push_back(plan.weight);
    return std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
}

} // namespace

LargeVaultGenerator& LargeVaultGenerator::shared() {
    // Built on the first call and kept until the program ends, so its callers share one vault and
    // pay for filling it once. If the constructor throws, the next call tries again.
    static LargeVaultGenerator instance;
    return instance;
}

// A count of 0 or 1 is raised to 2, which event 0 fills with a single transfer pair.
LargeVaultGenerator::LargeVaultGenerator(const LargeInvestmentData::Scale& investments, int transactionCount)
    : m_transactionCount(std::max(2, transactionCount)) {
    if (!m_folder.isValid())
        throw std::runtime_error("The benchmark vault's temporary folder could not be made.");
    // Kept on request, to look at the generated vault (query plans, for one) after the run.
    if (qEnvironmentVariableIsSet("LEDRA_BENCH_KEEP_VAULT")) {
        // Only the variable's presence is tested, so an empty value or 0 keeps the folder too.
        m_folder.setAutoRemove(false);
        qInfo("Benchmark vault kept in %s", qPrintable(m_folder.path()));
    }
    // Opening has to leave the default categories in place, since populate() reads them and throws
    // if it finds no expense subcategory.
    m_vault = LedraVault::open(m_folder.filePath(QStringLiteral("Benchmark.ledramac")));
    populate(investments);
}

LargeVaultGenerator::~LargeVaultGenerator() = default;

void LargeVaultGenerator::populate(const LargeInvestmentData::Scale& investments) {
    std::mt19937 random(kSeed);
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    // True about once in oneIn calls. Each call uses up a draw, so where it stands behind && it is
    // drawn only if the conditions before it hold.
    const auto chance = [&](int oneIn) { return between(1, oneIn) == 1; };
    const LocalDate lastDay = kFirstDay.addingDays(kDaySpan - 1);

    // Everything is written in this one call, the investment data included. The members filled
    // inside are appended to or counted up, never cleared, so it is meant to run once per object.
    m_vault->dbWriter().write([&](Connection& connection) {
        // Categories are the vault's seeded defaults, looked up by name.
        QHash<QString, QString> categoryIdByName;
        // The ordering gives m_expenseCategoryIds a settled order, so that the same random index
        // picks the same category on each run.
        for (const SqlRow& row : connection.fetchAll("SELECT * FROM categories ORDER BY sort_order, name")) {
            const Category category = Category::fromRow(row);
            // If two categories share a name, the first in sort order is the one found by name.
            if (!categoryIdByName.contains(category.name))
                categoryIdByName.insert(category.name, category.id);
            // Only subcategories qualify; a top-level expense category is never drawn for a split
            // part.
            if (category.kind == CategoryKind::expense && category.parentId)
                m_expenseCategoryIds.push_back(category.id);
        }
        // The fallback below and the draws for split parts both need at least one entry.
        if (m_expenseCategoryIds.empty())
            throw std::runtime_error("The vault has no default expense categories.");
        // A name that is not among the categories falls back to the first expense subcategory, so
        // a renamed default does not stop the run.
        const auto categoryFor = [&](const char* name) -> QString {
            const auto found = categoryIdByName.constFind(QString::fromUtf8(name));
            return found != categoryIdByName.cend() ? *found : m_expenseCategoryIds.front();
        };

        const QDateTime created = noonOf(kFirstDay, 0);
        std::vector<Account> accounts;
        for (std::size_t i = 0; i < kAccounts.size(); ++i) {
            Account account;
            account.id = newRecordId();
            account.name = QString::fromUtf8(kAccounts[i].name);
            account.type = kAccounts[i].type;
            account.currencyCode = QStringLiteral("USD");
            account.openingBalance = MoneyAmount::dollars(kAccounts[i].openingDollars);
            account.openingDate = kFirstDay;
            // The cards stand at positions 7 to 10, whose remainders 3, 0, 1 and 2 give limits of
            // 12,500, 5,000, 7,500 and 10,000 dollars.
            if (account.type == AccountType::creditCard)
                account.creditLimit = MoneyAmount::dollars(5'000 + 2'500 * static_cast<std::int64_t>(i % 4));
            account.sortOrder = static_cast<std::int64_t>(i);
            account.createdAt = created;
            account.updatedAt = created;
            accounts.push_back(account);
        }
        // The first account is the sample for all of them. It has no credit limit while the cards
        // do, so toRow() has to list that column even when it is empty.
        RowInserter accountRows(connection, Account::kTableName, accounts.front().toRow());
        for (const Account& account : accounts)
            accountRows.insert(account.toRow());
        m_largestAccountId = accounts[0].id;
        m_savingsAccountId = accounts[3].id;

        // Both lists run parallel to kPayees, so one drawn index serves all three.
        std::vector<QString> payeeIds;
        std::vector<QString> payeeCategoryIds;
        // Created at the first payee, because the inserter needs a row to take its columns from.
        // The line and split inserters below work the same way.
        std::unique_ptr<RowInserter> payeeRows;
        for (const PayeePlan& plan : kPayees) {
            const QString categoryId = categoryFor(plan.category);
            const Payee payee(newRecordId(), QString::fromUtf8(plan.name), categoryId, std::nullopt, std::nullopt,
                              std::nullopt, noonOf(lastDay, 0));
            if (!payeeRows)
                payeeRows = std::make_unique<RowInserter>(connection, Payee::kTableName, payee.toRow());
            payeeRows->insert(payee.toRow());
            payeeIds.push_back(payee.id);
            payeeCategoryIds.push_back(categoryId);
        }

        std::unique_ptr<RowInserter> lineRows;
        std::unique_ptr<RowInserter> splitRows;
        // Every ledger line goes through here, transfer legs included, which keeps the count for
        // the largest account complete.
        const auto insertLine = [&](const Transaction& line) {
            if (!lineRows)
                lineRows = std::make_unique<RowInserter>(connection, Transaction::kTableName, line.toRow());
            lineRows->insert(line.toRow());
            if (line.accountId == m_largestAccountId)
                ++m_largestAccountLineCount;
        };
        const auto insertSplit = [&](const TransactionSplit& split) {
            if (!splitRows)
                splitRows = std::make_unique<RowInserter>(connection, TransactionSplit::kTableName, split.toRow());
            splitRows->insert(split.toRow());
        };

        auto pickAccount = weighted(kAccounts);
        auto pickPayee = weighted(kPayees);
        // Transfers leave the everyday account for savings, card payments, investments and loans.
        constexpr std::array<std::size_t, 11> kTransferTargets = {3, 4, 5, 7, 8, 9, 10, 11, 13, 15, 16};

        int written = 0;
        // event counts passes and written counts lines. A transfer adds two lines in one pass, so
        // 20 events normally make 21 lines. The kind of an event follows event, while dates and
        // the end of the loop follow written.
        for (int event = 0; written < m_transactionCount; ++event) {
            // Lines advance through the span in step with written, plus up to two days: of 100,000
            // lines, number 50,000 falls on offset 2,739 to 2,741. The cast comes before the
            // product, which would outgrow 32 bits at about 392,000 lines. The minimum holds the
            // last lines on the final day.
            const LocalDate date = kFirstDay.addingDays(std::min<std::int64_t>(
                kDaySpan - 1, static_cast<std::int64_t>(written) * kDaySpan / m_transactionCount + between(0, 2)));
            // ISO dates sort as text in date order. Adding 90 days to 2024-10-02 gives exactly the
            // last day, which is not later, so the recent lines begin on 2024-10-03.
            const bool recent = date.addingDays(90).isoString() > lastDay.isoString();
            // The void draw comes first, so about one event in 250 is voided whatever its date.
            // The status is drawn once per event, which gives both legs of a transfer the same
            // one.
            const TransactionStatus status = chance(250) ? TransactionStatus::voided
                                             : recent     ? TransactionStatus::unreconciled
                                                          : TransactionStatus::cleared;
            const QDateTime stamp = noonOf(date, written % 3'600);

            // One event in twenty is a transfer pair, as long as both legs still fit in the count.
            if (event % 20 == 0 && written + 2 <= m_transactionCount) {
                // Events 0, 40 and 80 leave the second account, events 20, 60 and 100 the first.
                const Account& from = event % 40 == 0 ? accounts[1] : accounts[0];
                // The targets contain neither 0 nor 1, so a transfer cannot end in the account it
                // came from.
                const Account& to = accounts[kTransferTargets[static_cast<std::size_t>(
                    between(0, static_cast<std::int64_t>(kTransferTargets.size()) - 1))]];
                // Whole dollars only, from 50 to 2,500.
                const MoneyAmount amount = MoneyAmount::cents(between(50, 2'500) * 100);
                Transaction out;
                out.id = newRecordId();
                Transaction in;
                // Both ids are made before the legs are filled, because each leg stores the id of
                // the other.
                in.id = newRecordId();
                for (Transaction* leg : {&out, &in}) {
                    const bool sending = leg == &out;
                    leg->accountId = sending ? from.id : to.id;
                    leg->date = date;
                    leg->payeeName = (sending ? QStringLiteral("Transfer to ") : QStringLiteral("Transfer from ")) +
                                     (sending ? to.name : from.name);
                    // The legs carry opposite signs and add up to zero.
                    leg->amount = sending ? amount.negated() : amount;
                    leg->kind = TransactionKind::transfer;
                    leg->status = status;
                    leg->transferAccountId = sending ? to.id : from.id;
                    leg->transferTransactionId = sending ? in.id : out.id;
                    leg->createdAt = stamp;
                    leg->updatedAt = stamp;
                }
                insertLine(out);
                insertLine(in);
                // When only one line is left to write, the test above sends the event on to an
                // ordinary line, so the total is met exactly.
                written += 2;
                ++m_transferPairCount;
                continue;
            }

            const std::size_t payeeIndex = pickPayee(random);
            const PayeePlan& plan = kPayees[payeeIndex];
            // Pay days go to a checking account, not to a card or a loan.
            const std::size_t accountIndex = plan.income ? (chance(8) ? 1 : 0) : pickAccount(random);
            const std::int64_t magnitude = between(plan.minCents, plan.maxCents);
            Transaction line;
            line.id = newRecordId();
            line.accountId = accounts[accountIndex].id;
            line.date = date;
            // Gives about one in thirty checking withdrawals a four-digit number. Event 9,000
            // starts again at 1000, so numbers can repeat in a long run.
            if (accounts[accountIndex].type == AccountType::checking && !plan.income && chance(30))
                line.number = QString::number(1'000 + event % 9'000);
            line.payeeId = payeeIds[payeeIndex];
            line.payeeName = QString::fromUtf8(plan.name);
            if (chance(4))
                line.memo = QString::fromUtf8(kMemos[static_cast<std::size_t>(between(0, kMemos.size() - 1))]);
            line.amount = MoneyAmount::cents(plan.income ? magnitude : -magnitude);
            line.kind = plan.income ? TransactionKind::deposit : TransactionKind::withdrawal;
            line.status = status;
            // A few work expenses to claim back, as the expense dashboard finds them.
            line.isReimbursable = !plan.income && event % 400 == 7;
            line.createdAt = stamp;
            line.updatedAt = stamp;

            // A fifth of the ordinary lines are split two to four ways; the parts add up exactly.
            std::vector<TransactionSplit> splits;
            if (chance(5)) {
                line.isSplit = true;
                const int parts = static_cast<int>(between(2, 4));
                // Raises small amounts to at least 100 cents per part, so that each part can be
                // given something. A 350-cent coffee split four ways becomes 400 cents, which is
                // why the line's amount is set again below.
                std::int64_t remaining = std::max<std::int64_t>(magnitude, parts * 100);
                line.amount = MoneyAmount::cents(plan.income ? remaining : -remaining);
                for (int part = 0; part < parts; ++part) {
                    const int left = parts - part;
                    std::int64_t cents = remaining;
                    if (left > 1) {
                        const std::int64_t share = remaining / left;
                        // A part takes between half and one and a half times the even share, and
                        // the upper limit leaves at least one cent for each part still to come.
                        // With 1,000 cents in three parts the share is 333; a draw of 200 gives
                        // 366. Of the remaining 634 a draw of 100 gives 258, and the last part
                        // takes the 376 left over, so the sum is exact.
                        cents = std::clamp<std::int64_t>(share / 2 + between(0, share), 1, remaining - (left - 1));
                    }
                    remaining -= cents;
                    // The first part keeps the payee's own category, and the others get a random
                    // expense subcategory, on income lines too.
                    const QString categoryId =
                        part == 0 ? payeeCategoryIds[payeeIndex]
                                  : m_expenseCategoryIds[static_cast<std::size_t>(between(
                                        0, static_cast<std::int64_t>(m_expenseCategoryIds.size()) - 1))];
                    splits.emplace_back(newRecordId(), line.id, part, categoryId, std::nullopt,
                                        part == 1 ? std::optional<QString>(QStringLiteral("Shared part")) : std::nullopt,
                                        MoneyAmount::cents(plan.income ? cents : -cents), false, false, std::nullopt);
                }
                // Counts the lines that are split, not their parts.
                ++m_splitCount;
            } else {
                // Only an unsplit line has a category of its own; on a split line the parts hold
                // them.
                line.categoryId = payeeCategoryIds[payeeIndex];
            }
            // Written once its amount and split mark are final, and before its parts, so that the
            // row they refer to exists.
            insertLine(line);
            for (const TransactionSplit& split : splits)
                insertSplit(split);
            ++written;
        }

        for (const Account& account : accounts)
            if (group(account.type) == AccountGroup::investments)
                m_investmentAccountIds.push_back(account.id);
        // Comes after the accounts are written, since the transactions name their ids. It draws
        // from its own generator, so a different investment scale leaves the ledger lines' drawn
        // values unchanged.
        LargeInvestmentData::populate(connection, m_investmentAccountIds, investments);
    });
}

} // namespace ledra::bench
