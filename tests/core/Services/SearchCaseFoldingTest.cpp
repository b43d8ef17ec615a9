#include "AttachmentTestSupport.h"
#include "LedgerFixture.h"

#include "Services/Ledger/AttachmentService.h"
#include "Services/Vault/MaintenanceService.h"

#include <set>

namespace ledra::testing {
namespace {

// The vault's search (its transactions and its bills, by name or payee), Bulk Find & Replace's
// preview and the register's two searches (the whole register, and the register screen's screenful
// with its row count) fold letter case alike, for every letter of every script.
class SearchCaseFoldingTest : public LedgerFixture {
protected:
    using Payees = std::set<QString>;

    Payees globalSearchFinds(const QString& query, GlobalSearchResultKind kind = GlobalSearchResultKind::transaction) {
        Payees found;
        for (const GlobalSearchHit& hit : m_maintenance.globalSearch(query, 40))
            if (hit.kind == kind)
                found.insert(hit.title);
        return found;
    }
    Payees bulkReplaceFinds(const QString& query) {
        Payees found;
        for (const Transaction& t : m_maintenance.findMatchingTransactions(query, std::nullopt, 40))
            found.insert(t.payeeName);
        return found;
    }
    Payees wholeRegisterFinds(const QString& query) {
        Payees found;
        for (const RegisterEntry& e : m_ledger.fetchRegister(m_account.id, RegisterFilter(query, {}, {}, {}, {}, true)))
            found.insert(e.transaction.payeeName);
        return found;
    }
    Payees screenfulFinds(const QString& query) {
        const RegisterWindow window =
            m_ledger.fetchRegisterWindow(m_account.id, RegisterFilter(query, {}, {}, {}, {}, true), 100);
        EXPECT_EQ(window.rowCount, static_cast<int>(window.firstRows.size()));
        Payees found;
        for (const RegisterEntry& e : window.firstRows)
            found.insert(e.transaction.payeeName);
        return found;
    }

    AttachmentService m_attachments{*m_writer, std::nullopt};
    MaintenanceService m_maintenance{*m_writer, std::nullopt, m_attachments};
    Account m_account = makeAccount(QStringLiteral("Checking"));
};

TEST_F(SearchCaseFoldingTest, EverySearchFoldsTheCaseOfEveryLetterAlike) {
    const QString amazon = QStringLiteral("AMAZON MKTPLACE");
    const QString acme = QStringLiteral("Acme Hardware");
    const QString are = QStringLiteral("\u00c5re Skidbutik");                                     // Åre Skidbutik
    const QString sodermalm = QStringLiteral("S\u00f6dermalm Bageri");                           // Södermalm Bageri
    const QString taverna = QStringLiteral("\u03a4\u03b1\u03b2\u03ad\u03c1\u03bd\u03b1 \u03a3\u03c0\u03cd\u03c1\u03bf\u03c2"); // Ταβέρνα Σπύρος
    const QString giannis = QStringLiteral("\u039c\u03b5\u03b6\u03ad\u03b4\u03b5\u03c2 \u0393\u03b9\u03ac\u03bd\u03bd\u03b7\u03c2"); // Μεζέδες Γιάννης
    const QString istanbul = QStringLiteral("\u0130stanbul Kebap");                             // İstanbul Kebap
    for (const QString& payee : {amazon, acme, are, sodermalm, taverna, giannis, istanbul})
        save(draft(m_account, cents(-1000), payee));
    // A bill found by its payee, not its name.
    const QString electricity = QStringLiteral("Electricity");
    RecurringSeries bill = makeSeries(m_account.id, electricity);
    bill.payeeName = QStringLiteral("\u00c5re Energi"); // Åre Energi
    store(*m_writer, bill);

    struct Case {
        const char* query;
        Payees expected;
        // The bills the vault's search finds.
        Payees bills = {};
    };
    const Case cases[] = {
        // ASCII: a lower-case search finds capitals, every letter of it or the first only.
        {"amazon", {amazon}},
        {"acme", {acme}},
        {"ACME HARD", {acme}},
        {"\u00e5re", {are}, {electricity}},               // åre
        {"\u00c5RE", {are}, {electricity}},               // ÅRE
        {"S\u00d6DERMALM", {sodermalm}},   // SÖDERMALM
        {"s\u00f6dermalm", {sodermalm}},   // södermalm
        {"\u03c4\u03b1\u03b2\u03ad\u03c1\u03bd\u03b1", {taverna}},       // ταβέρνα
        {"\u03a4\u0391\u0392\u0388\u03a1\u039d\u0391", {taverna}},       // ΤΑΒΈΡΝΑ
        // Σ, σ and the final ς are one letter: in the search or in the text.
        {"\u03c3\u03c0\u03cd\u03c1\u03bf\u03c2", {taverna}},             // σπύρος
        {"\u0393\u0399\u0386\u039d\u039d\u0397\u03a3", {giannis}},       // ΓΙΆΝΝΗΣ
        {"\u03b3\u03b9\u03ac\u03bd\u03bd\u03b7\u03c3", {giannis}},       // γιάννησ
        // The dotted capital İ folds to itself, as outside Turkish: only İ finds it, not i or I.
        {"\u0130STANBUL", {istanbul}},     // İSTANBUL
        {"istanbul", {}},
        {"ISTANBUL", {}},
        {"kebap", {istanbul}},             // after a letter that is not ASCII
        {"\u00e5rex", {}},
    };
    for (const Case& c : cases) {
        const QString query = QString::fromUtf8(c.query);
        SCOPED_TRACE(c.query);
        EXPECT_EQ(globalSearchFinds(query), c.expected);
        EXPECT_EQ(globalSearchFinds(query, GlobalSearchResultKind::recurringBill), c.bills);
        EXPECT_EQ(bulkReplaceFinds(query), c.expected);
        EXPECT_EQ(wholeRegisterFinds(query), c.expected);
        EXPECT_EQ(screenfulFinds(query), c.expected);
    }
}

} // namespace
} // namespace ledra::testing
