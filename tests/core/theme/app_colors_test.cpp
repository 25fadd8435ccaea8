/*
 * Pins the colour tables in AppColors: status names map to fixed colours, labels pick one of ten
 * colours through a 32-bit string hash, hex text becomes a colour or a fallback, and pastel lowers
 * opacity without touching RGB. Unknown, wrongly cased or absent input ends on teal.
 */
#include "core/theme/app_colors.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(AppColors, StatusTable) {
    const std::pair<std::optional<QString>, QRgb> cases[] = {
        {QString("paid"), 0xFF22A06B},     {QString("won"), 0xFF22A06B},        {QString("received"), 0xFF22A06B},
        {QString("overdue"), 0xFFE5484D},  {QString("expired"), 0xFFE5484D},    {QString("partiallyPaid"), 0xFFF2A33A},
        {QString("negotiation"), 0xFFF2A33A}, {QString("sent"), 0xFF7C6CF2},    {QString("qualified"), 0xFF7C6CF2},
        {QString("draft"), 0xFF5B7480},    {QString("Paid"), 0xFF11677A},       {QString("whatever"), 0xFF11677A},
        {std::nullopt, 0xFF11677A},
    };
    // Status names match case-sensitively: Paid lands on the fallback just like whatever and none.
    for (const auto& [key, colour] : cases) EXPECT_EQ(AppColors::forStatus(key).rgba(), colour) << key.value_or("none").toStdString();
}

TEST(AppColors, LabelColourIsStableHash) {
    // h("A") = 65 → entry 5; h("ab") = 97*31+98 = 3105 → entry 5; "" and none → teal.
    EXPECT_EQ(AppColors::forLabel(QString("A")).rgba(), 0xFFE5484Du);
    EXPECT_EQ(AppColors::forLabel(QString("ab")).rgba(), 0xFFE5484Du);
    EXPECT_EQ(AppColors::forLabel(QString("")).rgba(), 0xFF11677Au);
    EXPECT_EQ(AppColors::forLabel(std::nullopt).rgba(), 0xFF11677Au);
    // A long text wraps at 2^31 like the other platforms' 32-bit arithmetic; computed by hand:
    quint64 h = 0;
    const QString text = QString("Mama Mboga Groceries & Supplies Ltd").repeated(4);
    // Each step is h = h*31 + code unit, reduced modulo 2^31, and h % 10 then picks the table
    // entry.
    for (QChar c : text) h = (h * 31 + c.unicode()) % 2147483648ull;
    // Two distinct QString objects with the same text give the same colour, so only the content
    // feeds the hash.
    EXPECT_EQ(AppColors::forLabel(text), AppColors::forLabel(QString(text)));
    const QRgb table[] = {0xFF11677A, 0xFF7C6CF2, 0xFFF2A33A, 0xFF22A06B, 0xFF1A8A9E,
                          0xFFE5484D, 0xFF3B82F6, 0xFFEC4899, 0xFF0B3C49, 0xFF8B5E34};
    EXPECT_EQ(AppColors::forLabel(text).rgba(), table[h % 10]);
}

TEST(AppColors, FromHexTable) {
    const QColor fallback = QColor::fromRgba(0xFF123456);
    // Six digits read as RGB with full alpha, eight as ARGB, and #80#11677A reads as if every #
    // were removed. Three digits are not shorthand: FFF yields 0x00000FFF with zero alpha. Empty
    // text, a lone # or non-hex text gives the fallback.
    const std::pair<std::optional<QString>, QRgb> cases[] = {
        {QString("#11677A"), 0xFF11677A}, {QString("11677A"), 0xFF11677A}, {QString("8011677A"), 0x8011677A},
        {QString("#80#11677A"), 0x8011677A}, {QString("xyz"), 0xFF123456}, {QString("FFF"), 0x00000FFF},
        {QString(""), 0xFF123456},        {std::nullopt, 0xFF123456},     {QString("#"), 0xFF123456},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(AppColors::fromHex(text, fallback).rgba(), colour) << text.value_or("none").toStdString();
    EXPECT_EQ(AppColors::fromHex(QString("zz")).rgba(), 0xFF11677Au); // default fallback is teal
}

TEST(AppColors, PastelOpacity) {
    const QColor teal = QColor::fromRgba(0xFF11677A);
    // Only alpha changes: 0.22 when the flag is true, 0.14 when it is false.
    EXPECT_NEAR(AppColors::pastel(teal, true).alphaF(), 0.22, 0.005);
    EXPECT_NEAR(AppColors::pastel(teal, false).alphaF(), 0.14, 0.005);
    EXPECT_EQ(AppColors::pastel(teal, false).rgb(), teal.rgb());
}
