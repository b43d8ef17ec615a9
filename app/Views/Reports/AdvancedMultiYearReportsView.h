#pragma once

#include "Models/Reports/MultiYearReportRows.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The multi-year and audit reports and the tax preparation packet as the reports center draws
// them, each from one summary and the actions the center hands it. They compute nothing but text.
namespace quillfen::reportviews {

// Four tiles, income against taxes per year and the rate trajectory side by side, and the
// year-by-year table; without a tax year, the empty state leading to the tax hub.
[[nodiscard]] QWidget* makeIncomeToTaxTrendView(const ledra::IncomeToTaxReportSummary& summary,
                                                std::function<void()> onOpenTaxHub, QWidget* parent);
// Tiles, the previous year against the latest for the first eight categories, and the matrix of
// the last four years with the year-over-year change.
[[nodiscard]] QWidget* makeCategoryInflationView(const ledra::CategoryInflationSummary& summary,
                                                 const ledra::LocalDate& today, QWidget* parent);
// Tiles, the yearly amounts by status, the year table and the open items.
[[nodiscard]] QWidget* makeReimbursableAuditView(const ledra::ReimbursableAuditSummary& audit,
                                                 std::function<void()> onOpenExpenseReports, QWidget* parent);
// The header with its two actions, tiles, the archived forms, the property records and the
// capital gains with the ledger's deduction lines. `ledgerLimit` says, under the header's title,
// which account the ledger lines come from when not from all.
[[nodiscard]] QWidget* makeTaxPrepPacketView(const ledra::TaxPrepPacketSummary& packet,
                                             std::function<void()> onExportPDF, std::function<void()> onOpenTaxHub,
                                             QWidget* parent, const std::optional<QString>& ledgerLimit = {});

} // namespace quillfen::reportviews
