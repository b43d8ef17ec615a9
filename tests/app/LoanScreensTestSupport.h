/*
 * Builds the loan scenario in dependency order: accounts first, then the valuation and loan terms
 * that refer to them by id, and hands those ids back to the test. MortgageSpec carries what a test
 * may vary, while the 360-month term and the house figures stay fixed. The widget helpers then
 * read a label by object name or save a picture of a screen once its pending events have run.
 */
#pragma once

// What the loans screen tests share: the central state on an in-memory vault with a mortgage
// paid from a checking account and secured by a house, built through the services.

#include "AppTestSupport.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Records/RecordSupport.h"
#include "Services/Loans/LoanService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace quillfen::loantest {

using quillfen::testing::AppStateFixture;

// `house` stays empty when the mortgage was added with linkHouse off.
struct LoanIds {
    QString checking;
    QString house;
    QString mortgage;
};

struct MortgageSpec {
    QString name = QStringLiteral("Home Mortgage");
    ledra::MoneyAmount principal = ledra::MoneyAmount::dollars(300000);
    double rate = 6.25;
    ledra::MoneyAmount pmi = ledra::MoneyAmount::dollars(85);
    ledra::MoneyAmount hoa{};
    ledra::MoneyAmount taxEscrow = ledra::MoneyAmount::dollars(250);
    ledra::MoneyAmount insuranceEscrow = ledra::MoneyAmount::dollars(100);
    bool linkHouse = true;
    QString currency = QStringLiteral("USD");
};

// Each call adds its own checking account, and its own house when one is linked, so two mortgages
// in one fixture share neither.
inline LoanIds addMortgage(AppStateFixture& fixture, const MortgageSpec& spec = {}) {
    LoanIds ids;
    ids.checking = fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking,
                                      ledra::MoneyAmount::dollars(20000), spec.currency);
    if (spec.linkHouse) {
        ids.house = fixture.addAccount(QStringLiteral("Lake Cottage"), ledra::AccountType::asset,
                                       ledra::MoneyAmount::dollars(400000), spec.currency);
        (void)fixture.vault().loans().addAssetValuation(
            ledra::AssetValuation{.id = ledra::newRecordId(),
                                  .accountId = ids.house,
                                  .valuationDate = ledra::LocalDate(2024, 1, 1),
                                  .marketValue = ledra::MoneyAmount::dollars(400000),
                                  .source = QStringLiteral("Appraisal"),
                                  .createdAt = QDateTime::currentDateTimeUtc()},
            false);
    }
    // The loan account opens as a debt: 300,000 borrowed becomes a balance of -300,000, while the
    // terms below keep the same principal positive.
    ids.mortgage = fixture.addAccount(spec.name, ledra::AccountType::loan, spec.principal.negated(), spec.currency);
    ledra::LoanTerms terms;
    terms.id = ledra::newRecordId();
    terms.accountId = ids.mortgage;
    terms.loanType = ledra::LoanType::mortgage;
    terms.originalPrincipal = spec.principal;
    terms.annualInterestRate = spec.rate;
    terms.termMonths = 360;
    // Counted back from today so the loan's age does not depend on the run date; 40 days is longer
    // than any calendar month, so a full month has passed.
    terms.startDate = ledra::LocalDate::today().addingDays(-40);
    terms.monthlyPropertyTaxEscrow = spec.taxEscrow;
    terms.monthlyInsuranceEscrow = spec.insuranceEscrow;
    // The combined figure has to follow its two parts: 250 + 100 gives 350 by default.
    terms.monthlyEscrow = spec.taxEscrow + spec.insuranceEscrow;
    terms.monthlyPMI = spec.pmi;
    terms.monthlyHOA = spec.hoa;
    terms.paymentAccountId = ids.checking;
    if (spec.linkHouse) {
        terms.linkedAssetAccountId = ids.house;
        terms.purchasePrice = ledra::MoneyAmount::dollars(350000);
    }
    terms.createdAt = terms.updatedAt = QDateTime::currentDateTimeUtc();
    (void)fixture.vault().loans().saveLoanTerms(terms);
    return ids;
}

// The text of the named label inside `parent`, empty when it has none.
inline QString labelText(const QWidget& parent, const QString& objectName) {
    // The search covers nested children too. A missing label and a blank one both give an empty
    // string, so a test expecting empty text cannot tell them apart.
    const auto* label = parent.findChild<QLabel*>(objectName);
    return label ? label->text() : QString();
}

// The image format follows the suffix of `fileName`. A failed ASSERT leaves only this function:
// the calling test is marked failed but carries on.
inline void saveArtifact(QWidget& widget, const QString& fileName) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    // Widgets added to a shown layout appear once their queued show has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(artifacts.filePath(fileName)));
}

} // namespace quillfen::loantest
