#pragma once

#include "Models/Equity/StockGrantSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillfen {

class DateField;

// Sets a grant's manual (or 409A) price per share with the day of that valuation. The sheet writes
// nothing itself: it hands the price and day to its callback, which answers with the sentence of a
// failed write (the sheet then stays open with it on its red line) or none (the sheet closes).
class ManualSharePriceSheet : public SheetFrame {
    Q_OBJECT

public:
    using OnSave = std::function<std::optional<QString>(ledra::MoneyAmount price, const ledra::LocalDate& date)>;

    // `storedPrice` is the price the grant is valued at without any what-if price; the field starts there.
    ManualSharePriceSheet(const ledra::StockGrantSummary& summary, std::optional<ledra::MoneyAmount> storedPrice,
                          const ledra::LocalDate& today, OnSave onSave, QWidget* parent = nullptr);

    // The price as the save would take it: the typed amount's magnitude, zero when it reads as none.
    [[nodiscard]] ledra::MoneyAmount enteredPrice() const;
    void save();

private:
    void refresh();

    OnSave m_onSave;
    QLineEdit* m_price = nullptr;
    DateField* m_date = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace quillfen
