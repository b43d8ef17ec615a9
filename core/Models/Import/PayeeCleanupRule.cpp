/*
 * Tests a payee against a clean-up rule, checks the rule's pattern before saving, and converts the
 * rule to and from rows and JSON. Matching and validation both go through PayeeCleanupMatcher, so
 * a pattern is checked under the same options and limits it later runs with. Both stored forms
 * pass through writeFields and readFields.
 */
#include "Models/Import/PayeeCleanupRule.h"

#include "Models/Import/PayeeCleanupMatcher.h"
#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = PayeeCleanupRule::Columns;

bool PayeeCleanupRule::matches(QStringView rawPayee) const {
    // The temporary matcher takes a copy of the rule and prepares its pattern, then is thrown away
    // after one test.
    return PayeeCleanupMatcher(*this).matches(rawPayee);
}

std::optional<QString> PayeeCleanupRule::validationError() const {
    // The other modes take the pattern as plain text, which cannot be malformed. An empty regex is
    // accepted too, since it matches nothing.
    if (matchMode != PayeeRuleMatchMode::regex || matchPattern.isEmpty()) return std::nullopt;
    const QRegularExpression compiled = PayeeCleanupMatcher::compileRegex(matchPattern);
    if (compiled.isValid()) return std::nullopt;
    // compileRegex puts a 40-character limit prefix before the pattern, and errorOffset takes it
    // off again: an error at offset 43 of the compiled text is reported as position 3, counted
    // from zero.
    return QStringLiteral("The pattern is not a valid regular expression: %1 at position %2.")
        .arg(compiled.errorString())
        .arg(PayeeCleanupMatcher::errorOffset(compiled));
}

namespace {

// Rows and JSON objects are written by the same field list so the two forms cannot drift apart.
template <typename Writer> void writeFields(const PayeeCleanupRule& rule, Writer& w) {
    w.put(C::id, rule.id);
    w.put(C::matchPattern, rule.matchPattern);
    w.put(C::matchMode, caseName(rule.matchMode));
    w.put(C::replacementPayee, rule.replacementPayee);
    w.put(C::defaultCategoryId, rule.defaultCategoryId);
    w.put(C::isEnabled, rule.isEnabled);
    w.put(C::sortOrder, rule.sortOrder);
}

// The order of the reads is the order of the struct's fields; a new field needs its place here, in
// writeFields and in Columns.
template <typename Reader> PayeeCleanupRule readFields(Reader& r) {
    return PayeeCleanupRule{r.text(C::id),
                            r.text(C::matchPattern),
                            r.enumeration(C::matchMode, &parsePayeeRuleMatchMode),
                            r.text(C::replacementPayee),
                            r.optionalText(C::defaultCategoryId),
                            r.boolean(C::isEnabled),
                            r.integer(C::sortOrder)};
}

} // namespace

SqlRow PayeeCleanupRule::toRow() const {
    RecordRowWriter w;
    writeFields(*this, w);
    return w.row();
}

PayeeCleanupRule PayeeCleanupRule::fromRow(const SqlRow& row) {
    // The sentence given here is the text of the error thrown when a column cannot be read, so no
    // check follows the read.
    const RecordRowReader r(row, "A stored payee clean-up rule could not be read.");
    return readFields(r);
}

QJsonObject PayeeCleanupRule::toJson() const {
    RecordJsonWriter w;
    writeFields(*this, w);
    return w.object();
}

std::optional<PayeeCleanupRule> PayeeCleanupRule::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    PayeeCleanupRule value = readFields(r);
    if (!r.ok()) return std::nullopt;
    return value;
}

void PrintTo(const PayeeCleanupRule& rule, std::ostream* out) {
    RecordPrinter(out, "PayeeCleanupRule")
        .field("id", rule.id)
        .field("matchPattern", rule.matchPattern)
        .custom("matchMode", [&](std::ostream* o) { PrintTo(rule.matchMode, o); })
        .field("replacementPayee", rule.replacementPayee)
        .field("defaultCategoryId", rule.defaultCategoryId)
        .field("isEnabled", rule.isEnabled)
        .field("sortOrder", rule.sortOrder);
}

} // namespace ledra
