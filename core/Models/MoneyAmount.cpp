#include "Models/MoneyAmount.h"

namespace ledra {

namespace {
[[noreturn]] void overflow() { throw std::overflow_error("The amount is too large to calculate with."); }
} // namespace

MoneyAmount MoneyAmount::cents(std::int64_t cents) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(cents, std::int64_t{100}, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount MoneyAmount::dollars(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, kScale, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount MoneyAmount::negated() const {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount operator+(MoneyAmount a, MoneyAmount b) {
    std::int64_t raw = 0;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

MoneyAmount operator-(MoneyAmount a, MoneyAmount b) {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &raw))
        overflow();
    return MoneyAmount(raw);
}

} // namespace ledra
