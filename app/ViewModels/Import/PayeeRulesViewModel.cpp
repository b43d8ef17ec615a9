/*
 * Keeps the stored payee rules and the form for a new one, and passes the user's changes to the
 * import service. Adding and deleting both end in reload, which fetches the rules again and emits
 * rulesChanged, so rows is built from what the service returned. The form's setters feed
 * draftRule, from which both the validation and the stored rule are made. Errors thrown by the
 * service are caught here and shown through AppState.
 */
#include "ViewModels/Import/PayeeRulesViewModel.h"

#include "App/AppState.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/TextTrimming.h"

#include <algorithm>
#include <exception>

namespace quillfen {

void PrintTo(const PayeeRuleRow& row, std::ostream* out) {
    *out << "{" << row.modeText.toStdString() << " " << row.patternText.toStdString() << " -> "
         << row.replacement.toStdString() << " [" << row.categoryText.toStdString() << "]}";
}

PayeeRulesViewModel::PayeeRulesViewModel(AppState& state, ledra::LedraVault& vault, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault) {
    // The rows carry category names looked up at the time of the call, so a change of the
    // categories makes them stale even though no rule changed.
    connect(&m_state, &AppState::categoriesChanged, this, &PayeeRulesViewModel::rulesChanged);
}

std::vector<PayeeRuleRow> PayeeRulesViewModel::rows() const {
    std::vector<PayeeRuleRow> rows;
    rows.reserve(m_rules.size());
    const auto& categories = m_state.categories();
    for (const ledra::PayeeCleanupRule& rule : m_rules) {
        PayeeRuleRow row{rule.id,
                         ledra::displayName(rule.matchMode),
                         QStringLiteral("\"") + rule.matchPattern + QStringLiteral("\""),
                         rule.replacementPayee,
                         {}};
        // A rule may name a category that is not in the list; the text then stays empty and the
        // row is still shown.
        if (rule.defaultCategoryId) {
            const auto found = std::find_if(categories.begin(), categories.end(),
                                            [&](const auto& item) { return item.id() == *rule.defaultCategoryId; });
            if (found != categories.end())
                row.categoryText = found->fullName();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PayeeRulesViewModel::setErrorMessage(const QString& message) { m_state.setErrorMessage(message); }

void PayeeRulesViewModel::reload() {
    try {
        // m_rules is assigned only once the fetch has returned, so the signal below follows either
        // the full new list or an empty one.
        m_rules = m_vault.imports().fetchPayeeRules();
    } catch (const std::exception& error) {
        // The list then shows nothing, and the user learns why rather than seeing no rules.
        m_rules.clear();
        setErrorMessage(errorDescription(error));
    }
    Q_EMIT rulesChanged();
}

void PayeeRulesViewModel::setNewPattern(const QString& pattern) {
    // An equal value sends no signal, which keeps a field bound both ways from going round in
    // circles.
    if (pattern == m_newPattern)
        return;
    m_newPattern = pattern;
    Q_EMIT formChanged();
}

void PayeeRulesViewModel::setNewMode(ledra::PayeeRuleMatchMode mode) {
    if (mode == m_newMode)
        return;
    m_newMode = mode;
    Q_EMIT formChanged();
}

void PayeeRulesViewModel::setNewReplacement(const QString& replacement) {
    if (replacement == m_newReplacement)
        return;
    m_newReplacement = replacement;
    Q_EMIT formChanged();
}

void PayeeRulesViewModel::setNewCategoryId(std::optional<QString> categoryId) {
    if (categoryId == m_newCategoryId)
        return;
    m_newCategoryId = std::move(categoryId);
    Q_EMIT formChanged();
}

// Each call makes a new id, so the draft that was validated and the one that is stored differ in
// id but not in content.
ledra::PayeeCleanupRule PayeeRulesViewModel::draftRule() const {
    // The texts go as typed: the service trims them as it stores them.
    return ledra::PayeeCleanupRule{ledra::newRecordId(), m_newPattern, m_newMode, m_newReplacement,
                                   m_newCategoryId,      true,         0};
}

std::optional<QString> PayeeRulesViewModel::validationMessage() const {
    // Judged as it will be stored, trimmed.
    ledra::PayeeCleanupRule stored = draftRule();
    // Only the copy is trimmed; the field keeps what the user typed.
    stored.matchPattern = stored.matchPattern.trimmed();
    return stored.validationError();
}

// The blank checks come first, so an empty field just disables adding, while validationMessage
// supplies a sentence for the form.
bool PayeeRulesViewModel::canAdd() const {
    return !trimmedOfSpacesAndTabs(m_newPattern).isEmpty() && !trimmedOfSpacesAndTabs(m_newReplacement).isEmpty() &&
           !validationMessage();
}

bool PayeeRulesViewModel::addRule() {
    if (!canAdd())
        return false;
    // Built once and before the fields are cleared, since draftRule reads them.
    const ledra::PayeeCleanupRule rule = draftRule();
    try {
        (void)m_vault.imports().savePayeeRule(rule);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    m_newPattern.clear();
    m_newReplacement.clear();
    m_newCategoryId.reset();
    // One signal covers the three cleared fields, which are set directly rather than through their
    // setters.
    Q_EMIT formChanged();
    reload();
    return true;
}

void PayeeRulesViewModel::deleteRule(const QString& id) {
    try {
        m_vault.imports().deletePayeeRule(id);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
    }
    reload();
}

void PayeeRulesViewModel::reapplyToPending() {
    try {
        m_vault.imports().reapplyRulesToPending();
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        // Leaves before the toast, so success is not announced after an error.
        return;
    }
    m_state.showToast(QStringLiteral("Updated pending statement items with cleanup rules"), false);
}

} // namespace quillfen
