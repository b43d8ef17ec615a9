#pragma once

#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Import/PayeeRuleMatchMode.h"

#include <QObject>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// One rule as the list shows it.
struct PayeeRuleRow {
    QString id;
    // "Contains", "Regex"...
    QString modeText;
    // The stored pattern between straight double quotes.
    QString patternText;
    QString replacement;
    // The default category's full name, empty when it has none or the category is not listed.
    QString categoryText;

    bool operator==(const PayeeRuleRow&) const = default;
};

void PrintTo(const PayeeRuleRow& row, std::ostream* out);

// The payee clean-up rules sheet's state: the stored rules, the form of a new rule, and the calls
// that add, delete and re-apply rules. Failures go to AppState's errorMessage and the form keeps
// what was typed.
//
// A regular expression that does not compile is refused before it is stored, with the sentence
// saying why shown under the form; the import service refuses it as well.
class PayeeRulesViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString newPattern READ newPattern WRITE setNewPattern NOTIFY formChanged)
    Q_PROPERTY(ledra::PayeeRuleMatchMode newMode READ newMode WRITE setNewMode NOTIFY formChanged)
    Q_PROPERTY(QString newReplacement READ newReplacement WRITE setNewReplacement NOTIFY formChanged)
    Q_PROPERTY(std::optional<QString> newCategoryId READ newCategoryId WRITE setNewCategoryId NOTIFY formChanged)

public:
    PayeeRulesViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<ledra::PayeeCleanupRule>& rules() const { return m_rules; }
    [[nodiscard]] std::vector<PayeeRuleRow> rows() const;
    // Reads the rules again; a failed read empties the list and says why.
    void reload();

    [[nodiscard]] const QString& newPattern() const { return m_newPattern; }
    void setNewPattern(const QString& pattern);
    [[nodiscard]] ledra::PayeeRuleMatchMode newMode() const { return m_newMode; }
    void setNewMode(ledra::PayeeRuleMatchMode mode);
    [[nodiscard]] const QString& newReplacement() const { return m_newReplacement; }
    void setNewReplacement(const QString& replacement);
    [[nodiscard]] const std::optional<QString>& newCategoryId() const { return m_newCategoryId; }
    void setNewCategoryId(std::optional<QString> categoryId);

    // Why the form's rule cannot be stored (a regular expression that does not compile); none
    // when it can.
    [[nodiscard]] std::optional<QString> validationMessage() const;
    // Pattern and replacement not blank, and nothing to refuse.
    [[nodiscard]] bool canAdd() const;
    // Stores the form's rule after the stored ones; on success the texts and category clear, the
    // mode stays and the list reloads.
    // True when a rule was stored.
    bool addRule();
    // A failed delete says why; the list is read again either way, so it shows what is stored.
    void deleteRule(const QString& id);
    // Runs the enabled rules over the pending queue again; the toast carries no count.
    void reapplyToPending();

Q_SIGNALS:
    void rulesChanged();
    void formChanged();

private:
    [[nodiscard]] ledra::PayeeCleanupRule draftRule() const;
    void setErrorMessage(const QString& message);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<ledra::PayeeCleanupRule> m_rules;
    QString m_newPattern;
    ledra::PayeeRuleMatchMode m_newMode = ledra::PayeeRuleMatchMode::contains;
    QString m_newReplacement;
    std::optional<QString> m_newCategoryId;
};

} // namespace quillfen
