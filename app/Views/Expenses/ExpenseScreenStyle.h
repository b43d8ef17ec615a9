#pragma once

#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Values/MoneyAmount.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen::expenses {

// The colours the expense screens tint amounts, statuses and banners with.
[[nodiscard]] QColor orange();
[[nodiscard]] QColor teal();
[[nodiscard]] QColor blue();
[[nodiscard]] QColor green();
[[nodiscard]] QColor purple();
[[nodiscard]] QColor red();
// The dimmed text colour of the widget's palette.
[[nodiscard]] QColor secondary(const QWidget& widget);

void setTextColor(QLabel& label, const QColor& color);
// Rows drawn as widgets in a list keep their tints, except while selected: then their labels take
// the highlighted text colour, so that they stay readable on the selection. Call after each change
// of the selection or of the rows.
void refreshRowTints(QListWidget& list);
// Shows `row` as the list's row for `item`, as wide as the list whatever its names would like: a
// list of such rows never scrolls sideways, and their names give way to the figures beside them.
void setRowWidget(QListWidget& list, QListWidgetItem& item, QWidget* row);
// A small semibold word on a capsule of its colour ("Split", "Reimbursable").
[[nodiscard]] QLabel* makeBadge(const QString& text, const QColor& color, const QString& objectName);
void setPointSizeDelta(QWidget& widget, double delta, bool bold = false);

// Totals that add up several accounts are shown in US dollars.
[[nodiscard]] QString usd(const ledra::MoneyAmount& amount);
// "1 item", "2 items".
[[nodiscard]] QString countText(qsizetype count, const QString& noun);
// The curly quotation marks the expense texts put around a title or a payee.
[[nodiscard]] QString quoted(const QString& text);

[[nodiscard]] QString statusText(ledra::ExpenseReportStatus status);
[[nodiscard]] QColor statusColor(ledra::ExpenseReportStatus status, const QWidget& widget);

// The frame the expense sheets share: a header with the title (a name that gives way, shortened
// with its whole text kept, in a narrow sheet) and a caption line under it when given, a divider,
// the content the caller adds to the returned layout, a divider and a button row with "Cancel"
// (Escape) and the primary button (Return).
struct SheetFrame {
    QVBoxLayout* content = nullptr;
    QHBoxLayout* buttons = nullptr;
    QLabel* caption = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* primary = nullptr;

    [[nodiscard]] static SheetFrame make(QDialog& sheet, const QString& title, const QString& caption,
                                         const QString& primaryLabel);
};

// Shows the message in a sheet's error line (the sheet frame's), or hides the line without one.
void showSheetError(QLabel& label, const std::optional<QString>& message);

// Each account's currency, so that a line shows its amount as its register does. Read from the
// vault once, closed accounts included, and again when an account id is not known yet.
class AccountCurrencies {
public:
    explicit AccountCurrencies(ledra::LedraVault& vault) : m_vault(vault) {}
    // "USD" for an account the vault does not hold (or cannot be read).
    [[nodiscard]] QString currencyOf(const QString& accountId);
    [[nodiscard]] QString money(const ledra::MoneyAmount& amount, const QString& accountId);
    [[nodiscard]] std::function<QString(const QString&)> lookup();

private:
    void reload();
    ledra::LedraVault& m_vault;
    QHash<QString, QString> m_codes;
    bool m_loaded = false;
};

} // namespace quillfen::expenses
