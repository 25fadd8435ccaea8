/*
 * Tests two amount formatters. signedAmount puts a minus sign (U+2212) before "out" amounts, "+"
 * before "in" amounts and nothing otherwise. splitAmount cuts a formatted amount into prefix,
 * whole part and decimals.
 */
#include "features/common/display_text.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(DisplayText, SignedAmounts) {
    EXPECT_EQ(signedAmount("KES 250.00", "out"), QString::fromUtf8("\u2212KES 250.00"));
    EXPECT_EQ(signedAmount("KES 250.00", "in"), "+KES 250.00");
    EXPECT_EQ(signedAmount("KES 250.00", "none"), "KES 250.00");
}

TEST(DisplayText, BigAmountParts) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* whole;
        const char* decimals;
    };
    // A compact amount such as "12K" has empty decimals, and an amount with no currency has an
    // empty prefix.
    const Case cases[] = {
        {"KES 1,234.50", "KES ", "1,234", ".50"},
        {"-KES 20.00", "-KES ", "20", ".00"},
        {"KES 12K", "KES ", "12K", ""},
        {"1,234.50", "", "1,234", ".50"},
    };
    for (const auto& c : cases) {
        const AmountParts p = splitAmount(c.text);
        EXPECT_EQ(p.prefix, c.prefix) << c.text;
        EXPECT_EQ(p.whole, c.whole) << c.text;
        EXPECT_EQ(p.decimals, c.decimals) << c.text;
    }
}
