#pragma once

#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Services/Investments/TickerLookup.h"

#include "Views/Common/SheetFrame.h"

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class DateField;

// Creates a security or edits one: ticker, name, type, asset class and the watchlist flag, with
// an optional manual price recorded in the same step. The offered latest price is recorded again
// only when the user changed the price or its date, or a look-up filled it: saving a new name
// alone records no price.
class SecurityEditorSheet : public SheetFrame {
    Q_OBJECT

public:
    using SavedHandler = std::function<void(const ledra::Security& stored)>;

    SecurityEditorSheet(AppState& state, ledra::LedraVault& vault, std::optional<ledra::Security> existing,
                        SavedHandler onSaved, QWidget* parent = nullptr);

    void setTickerLookup(TickerLookup lookup) { m_lookup = std::move(lookup); }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] const std::vector<ledra::SecurityPrice>& recentPrices() const { return m_recentPrices; }

    void save();
    void lookupTicker();

private:
    void updateButtons();
    void showError(const QString& text);

    ledra::LedraVault& m_vault;
    std::optional<ledra::Security> m_existing;
    SavedHandler m_onSaved;
    TickerLookup m_lookup;
    std::vector<ledra::SecurityPrice> m_recentPrices;
    bool m_priceTouched = false;
    bool m_isLookingUp = false;

    QLineEdit* m_symbol = nullptr;
    QPushButton* m_lookupButton = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_assetClass = nullptr;
    QCheckBox* m_watchlist = nullptr;
    QLineEdit* m_price = nullptr;
    DateField* m_priceDate = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace quillfen
