/*
 * Pins the money arithmetic. clamp bounds a percentage to 0..100 and turns NaN into 0. lineAmounts
 * splits one line into gross, discount, tax and total, and documentTotals sums the lines and then
 * takes a document discount. The boolean argument chooses whether tax is already inside the price
 * or added on top, and every expected figure is in whole cents.
 */
#include "core/utils/money.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace orv;

TEST(Money, RoundsToCentsHalfAwayFromZero) {
    const std::pair<double, double> cases[] = {
        {0, 0},         {0.125, 0.13}, {-0.125, -0.13}, {1.005, 1.01}, {2.345, 2.35},
        {-2.345, -2.35}, {9.5952, 9.6}, {1.234, 1.23},   {-0.004, -0.0}, {1e9 + 0.005, 1e9 + 0.01},
    };
    for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(r(in), out) << in;
}

TEST(Money, ClampsPercentages) {
    EXPECT_EQ(clamp(150), 100);
    EXPECT_EQ(clamp(-5), 0);
    EXPECT_EQ(clamp(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clamp(16), 16);
}

TEST(Money, LineAmountsTable) {
    struct Case {
        LineInput line;
        bool included;
        LineAmounts expected;
    };
    // Worked case: 3 × 19.99 gives 59.97 gross. With tax on top, 16 % is 9.5952, which rounds to
    // 9.60, for a total of 69.57. With tax included, the tax is 59.97 × 16/116 = 8.27 and the
    // total stays 59.97. The third field is a discount percent: 10 on 100 takes 10, and 250 is
    // capped so the discount equals the gross, leaving tax and total at 0.
    const Case cases[] = {
        {{3, 19.99, 0, 16}, false, {59.97, 0, 9.60, 69.57}},
        {{3, 19.99, 0, 16}, true, {59.97, 0, 8.27, 59.97}},
        {{1, 100, 0, 16}, false, {100, 0, 16, 116}},
        {{1, 116, 0, 16}, true, {116, 0, 16, 116}},
        {{2, 50, 10, 0}, false, {100, 10, 0, 90}},
        {{1, 100, 0, 150}, false, {100, 0, 100, 200}},                             // rate 150 counts as 100
        {{1, 100, 0, -5}, false, {100, 0, 0, 100}},                                // negative rate as 0
        {{1, 100, 0, std::numeric_limits<double>::quiet_NaN()}, true, {100, 0, 0, 100}}, // not a number: 0
        {{1, 100, 250, 16}, false, {100, 100, 0, 0}},                              // discount capped at 100 %
    };
    for (const auto& c : cases) {
        const LineAmounts a = lineAmounts(c.line, c.included);
        EXPECT_DOUBLE_EQ(a.gross, c.expected.gross);
        EXPECT_DOUBLE_EQ(a.discount, c.expected.discount);
        EXPECT_DOUBLE_EQ(a.tax, c.expected.tax);
        EXPECT_DOUBLE_EQ(a.lineTotal, c.expected.lineTotal);
    }
}

TEST(Money, DocumentTotalsTakeTheDiscountAfterTax) {
    const std::vector<LineInput> one{{3, 19.99, 0, 16}};
    // The document discount is an amount taken from subtotal plus tax: 59.97 + 9.60 − 10 = 59.57,
    // and with tax included 59.97 − 10 = 49.97.
    auto t = documentTotals(one, false, 10);
    EXPECT_DOUBLE_EQ(t.subtotal, 59.97);
    EXPECT_DOUBLE_EQ(t.tax, 9.60);
    EXPECT_DOUBLE_EQ(t.total, 59.57);
    t = documentTotals(one, true, 10);
    EXPECT_DOUBLE_EQ(t.tax, 8.27);
    EXPECT_DOUBLE_EQ(t.total, 49.97);
    t = documentTotals(one, false, 1000); // larger than the total: 0, never negative
    EXPECT_DOUBLE_EQ(t.total, 0);
    EXPECT_DOUBLE_EQ(t.subtotal, 59.97);
}

TEST(Money, DocumentTotalsOfNoLinesAreZero) {
    for (double discount : {0.0, 25.0}) {
        const auto t = documentTotals({}, false, discount);
        EXPECT_EQ(t.subtotal, 0);
        EXPECT_EQ(t.tax, 0);
        EXPECT_EQ(t.total, 0);
    }
}

TEST(Money, SumsOfRoundedLinesAreRoundedOnce) {
    // Ten lines of 0.1 at 16 %: each line's tax is 0.02; the sums come out at cents exactly.
    const std::vector<LineInput> lines(10, LineInput{1, 0.1, 0, 16});
    // Each line's 0.1 × 16 % = 0.016 rounds to 0.02 on its own, so the tax is 0.2, the sum of
    // rounded lines, and not 0.16 from rounding the sum.
    const auto t = documentTotals(lines, false, 0);
    EXPECT_DOUBLE_EQ(t.subtotal, 1.0);
    EXPECT_DOUBLE_EQ(t.tax, 0.2);
    EXPECT_DOUBLE_EQ(t.total, 1.2);
}
