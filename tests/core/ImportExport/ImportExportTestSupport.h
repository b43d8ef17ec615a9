#pragma once

#include "Models/Import/ImportedTransaction.h"
#include "Persistence/LedraError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <ostream>

// Failing comparisons of text show the text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ledra::testing_support {

// The LedraError a reader threw, or none when it returned.
template <typename F> std::optional<LedraError> thrownError(F&& read) {
    try {
        read();
    } catch (const LedraError& error) {
        return error;
    }
    return std::nullopt;
}

inline MoneyAmount money(const char* text) { return *MoneyAmount::parsing(QString::fromUtf8(text)); }

inline std::optional<QString> text(const char* value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// A statement line with the fields most tests vary; the rest as the readers set them for a
// plain, cleared line.
inline ImportedTransaction line(LocalDate date, const char* amount, const char* payee, const char* memo = nullptr,
                                const char* number = nullptr, const char* fitid = nullptr) {
    return ImportedTransaction::make(date, text(number), QString::fromUtf8(payee), text(memo), money(amount),
                                     std::nullopt, text(fitid), std::nullopt, std::nullopt, true, {});
}

} // namespace ledra::testing_support
