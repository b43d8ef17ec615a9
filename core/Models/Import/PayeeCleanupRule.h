#pragma once

#include "Models/Import/PayeeRuleMatchMode.h"
#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// A rule that turns the raw payee of a statement line into a clean one, and may propose a
// category. Rules are tried in ascending sortOrder; a disabled rule or an empty pattern matches
// nothing.
struct PayeeCleanupRule {
    static constexpr const char* kTableName = "payee_cleanup_rules";
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* matchPattern = "match_pattern";
        static constexpr const char* matchMode = "match_mode";
        static constexpr const char* replacementPayee = "replacement_payee";
        static constexpr const char* defaultCategoryId = "default_category_id";
        static constexpr const char* isEnabled = "is_enabled";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr std::array<const char*, 7> all{
            id, matchPattern, matchMode, replacementPayee, defaultCategoryId, isEnabled, sortOrder};
    };

    QString id;
    // Never trimmed: a pattern of spaces is not empty.
    QString matchPattern;
    PayeeRuleMatchMode matchMode = PayeeRuleMatchMode::contains;
    QString replacementPayee;
    std::optional<QString> defaultCategoryId;
    bool isEnabled = true;
    std::int64_t sortOrder = 0;

    // Whether the rule applies to a raw payee. Never fails. This compiles a regular expression on
    // every call; to test many payees, build one PayeeCleanupMatcher per rule instead.
    [[nodiscard]] bool matches(QStringView rawPayee) const;

    // The sentence that refuses the rule on save, or none when it can be saved: a regex pattern that
    // does not compile is refused here rather than silently matching nothing for ever after.
    [[nodiscard]] std::optional<QString> validationError() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored payee clean-up rule could not be read." when a required
    // column is NULL or a column is unreadable, or match_mode is no known mode.
    [[nodiscard]] static PayeeCleanupRule fromRow(const SqlRow& row);

    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<PayeeCleanupRule> fromJson(const QJsonObject& object);

    bool operator==(const PayeeCleanupRule&) const = default;
};

void PrintTo(const PayeeCleanupRule& rule, std::ostream* out);

} // namespace ledra
