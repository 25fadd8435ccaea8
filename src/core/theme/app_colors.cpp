/*
 * Maps app values to colours: a fixed table for status keys, a hashed pick for free text, parsing
 * of hex strings, and a translucent tint of any colour. Missing or empty input falls back to the
 * brand teal.
 */
#include "core/theme/app_colors.h"

#include <array>

namespace orv::AppColors {

QColor forStatus(const std::optional<QString>& key) {
    if (!key) return QColor::fromRgba(teal);
    // Statuses are grouped by tone: settled or won in green, failed or lapsed in red, in progress
    // in amber, sent or qualified in violet.
    static const std::array<std::pair<QStringView, QRgb>, 17> table{{
        {u"paid", green},         {u"accepted", green},  {u"converted", green}, {u"won", green},
        {u"received", green},     {u"unpaid", red},      {u"overdue", red},     {u"rejected", red},
        {u"lost", red},           {u"cancelled", red},   {u"expired", red},     {u"partiallyPaid", amber},
        {u"partial", amber},      {u"proposal", amber},  {u"negotiation", amber}, {u"sent", violet},
        {u"qualified", violet},
    }};
    for (const auto& [name, colour] : table)
        if (*key == name) return QColor::fromRgba(colour);
    if (*key == u"draft") return QColor::fromRgba(slate);
    return QColor::fromRgba(teal);
}

QColor forLabel(const std::optional<QString>& text) {
    static constexpr std::array<QRgb, 10> colours{0xFF11677A, 0xFF7C6CF2, 0xFFF2A33A, 0xFF22A06B, 0xFF1A8A9E,
                                                  0xFFE5484D, 0xFF3B82F6, 0xFFEC4899, 0xFF0B3C49, 0xFF8B5E34};
    if (!text || text->isEmpty()) return QColor::fromRgba(teal);
    quint64 h = 0;
    // A base-31 polynomial hash kept under 2^31 at each step, so it cannot overflow and depends
    // only on the UTF-16 units; the remainder by 10 picks the colour.
    for (const QChar c : *text) h = (h * 31 + c.unicode()) % (quint64(1) << 31);
    return QColor::fromRgba(colours[h % 10]);
}

QColor fromHex(const std::optional<QString>& text, QColor fallback) {
    if (!text || text->isEmpty()) return fallback;
    QString hex = *text;
    hex.remove(QLatin1Char('#'));
    // Six digits get an opaque alpha in front, so both accepted forms parse as AARRGGBB: "#11677A"
    // becomes "FF11677A".
    if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok || hex.isEmpty() || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-')))
        return fallback;
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

QColor pastel(const QColor& color, bool dark) {
    QColor out = color;
    out.setAlphaF(dark ? 0.22f : 0.14f);
    return out;
}

} // namespace orv::AppColors
