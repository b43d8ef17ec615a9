/*
 * Checks that MoneyAmount throws at the 64-bit limits, and that a cent is 100 raw units.
 */
#include "Models/MoneyAmount.h"

#include <gtest/gtest.h>

#include <limits>

using ledra::MoneyAmount;

TEST(MoneyAmount, CheckedArithmeticNeverWraps) {
    const auto max = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW((void)(max + MoneyAmount::fromRaw(1)), std::overflow_error);
    // The minimum has no positive counterpart in 64 bits.
    EXPECT_THROW((void)MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()).negated(),
                 std::overflow_error);
    EXPECT_EQ(MoneyAmount::cents(5).rawValue(), 500);
    EXPECT_EQ(MoneyAmount::dollars(5).rawValue(), 50000);
}
