#pragma once

namespace ledra {

class Connection;

// The schema statements of the vault migrations, grouped by the feature area whose tables they
// create or extend. Each function runs constant SQL on a connection that the migrator has
// already placed inside the step's transaction; none of them is ever edited once shipped.
namespace VaultSchema {

// Ledger tables (SchemaLedger.cpp).
void createMetadataAndCurrencies(Connection& connection);
void createLedgerTables(Connection& connection);
void createDocumentAttachments(Connection& connection);
void addAccountInterestRate(Connection& connection);
void addAttachmentPropertyCostLink(Connection& connection);
void addExpenseReportLinks(Connection& connection);
void addEmbeddedAttachmentData(Connection& connection);

// Statement import tables (SchemaImport.cpp).
void createImportTables(Connection& connection);
void createPdfStatementProfiles(Connection& connection);

// Bills, budgets, reports, home, goals and expense reports (SchemaPlanning.cpp).
void createRecurringTables(Connection& connection);
void createBudgetTables(Connection& connection);
void createReportAndHomeTables(Connection& connection);
void createSavingsGoals(Connection& connection);
void createExpenseReportTables(Connection& connection);

// Investments, loans, property, tax and equity compensation (SchemaInvestments.cpp).
void createInvestmentTables(Connection& connection);
void createLoanTerms(Connection& connection);
void addLoanPropertyColumns(Connection& connection);
void createPropertyTables(Connection& connection);
void createTaxTables(Connection& connection);
void createWatchlistTables(Connection& connection);
void createStockGrantTables(Connection& connection);
void createEsppPlans(Connection& connection);
void addEsppPurchaseColumns(Connection& connection);

} // namespace VaultSchema

} // namespace ledra
