#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace orv {

// Colours that carry meaning: the colour of a status, a stable colour for any name, colours the
// server stores as text, and the pale tint behind icons.
namespace AppColors {

// The brand palette.
inline constexpr QRgb deepTeal = 0xFF0B3C49;
inline constexpr QRgb teal = 0xFF11677A;
inline constexpr QRgb lightTeal = 0xFF1A8A9E;
inline constexpr QRgb aqua = 0xFF6CC5D1;
inline constexpr QRgb violet = 0xFF7C6CF2;
inline constexpr QRgb amber = 0xFFF2A33A;
inline constexpr QRgb green = 0xFF22A06B;
inline constexpr QRgb red = 0xFFE5484D;
inline constexpr QRgb slate = 0xFF5B7480;

// Exact, case-sensitive keys: "Paid" is not "paid" and gets the default teal.
QColor forStatus(const std::optional<QString>& key);
// The same text gives the same colour on every device and in every run.
QColor forLabel(const std::optional<QString>& text);
// "#11677A" (opaque), "8011677A" (alpha first); anything unparsable gives the fallback.
QColor fromHex(const std::optional<QString>& text, QColor fallback = QColor::fromRgba(teal));
// The tint behind icon tiles: 22 % opacity in the dark theme, 14 % in the light one.
QColor pastel(const QColor& color, bool dark);

} // namespace AppColors
} // namespace orv
