#pragma once

#include <QDateTime>

namespace ledra {

class Connection;

// The rows the vault migrations write besides their schema. The steps of later migrations look
// first at what the vault holds and add only what is missing, so they are harmless on a vault
// that was created with the complete data. Every new row gets a fresh record id unless a fixed
// one is part of the data (the default watchlist).
namespace VaultSeedData {

void insertCurrencies(Connection& connection);
void insertDefaultCategories(Connection& connection);
// "schema_version" 1, "base_currency" USD and "created_at" as ISO 8601 text in UTC.
void insertVaultFacts(Connection& connection, const QDateTime& now);
void insertPayeeCleanupRules(Connection& connection);
void insertNewsFeeds(Connection& connection);
void insertHomeModules(Connection& connection);
void copyLoanInterestRates(Connection& connection);
void addMissingHomeModules(Connection& connection);
void addMissingShoppingAndMediaCategories(Connection& connection);
void addMissingMortgageInsuranceCategory(Connection& connection);
// The default watchlist, holding every security flagged as watched, ordered by symbol.
void createDefaultWatchlist(Connection& connection, const QDateTime& now);

} // namespace VaultSeedData

} // namespace ledra
