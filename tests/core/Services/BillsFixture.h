/*
 * Adds recurring bills to the ledger fixture: tests build a series here, save it through the
 * service and read it back by id.
 */
#pragma once

#include "LedgerFixture.h"
#include "Services/Bills/BillsService.h"

namespace ledra::testing {

// A ledger vault with the bills service on it and a builder for series.
class BillsFixture : public LedgerFixture {
protected:
    // Only builds the series and stores nothing. The sign picks the kind: a negative amount makes
    // a withdrawal, zero or more a deposit.
    RecurringSeries makeSeries(const Account& account, const QString& name, MoneyAmount amount,
                               RecurrenceFrequency frequency, LocalDate start) {
        const QDateTime now = currentTimestamp();
        return RecurringSeries::make(newRecordId(), account.id, name, name, std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, amount,
                                     amount.isNegative() ? TransactionKind::withdrawal : TransactionKind::deposit,
                                     frequency, 1, WeekendAdjustment::none, start, std::nullopt, std::nullopt,
                                     std::nullopt, false, 0, true, now, now);
    }

    // An unknown id records a failure without stopping the test, which goes on with a default
    // series.
    RecurringSeries stored(const QString& id) {
        for (const RecurringSeries& s : m_bills.fetchAllSeries(true))
            if (s.id == id)
                return s;
        ADD_FAILURE() << "no stored series " << id.toStdString();
        return {};
    }

    BillsService m_bills{*m_writer};
};

} // namespace ledra::testing
