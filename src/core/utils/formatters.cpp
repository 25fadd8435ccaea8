/*
 * Turns numbers and dates into display text with a fixed English (US) locale: money with the
 * currency code in front, compact K/M/B/T figures from ten thousand up, quantities, percentages,
 * and dates at several lengths or relative to today. Missing dates show a dash, and relativeDay
 * and greeting read the current time through now().
 */
#include "core/utils/formatters.h"

#include "core/platform/clock.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace orv::Fmt {
namespace {

const QString kNone = QStringLiteral("\u2014");

// Created once and shared: number formatting sits on hot paths (every tile of a list).
const QLocale& numbers() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString grouped(double value, int decimals) { return numbers().toString(value, 'f', decimals); }

// Only text with a decimal point is trimmed, so "1,000" keeps its zeros; "2.500" becomes "2.5" and
// "3.000" becomes "3".
QString dropTrailingZeros(QString s) {
    if (!s.contains(QLatin1Char('.'))) return s;
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// The short compact decimal form: K, M, B, T with at least three significant digits and
// trailing zeros dropped (12,000 → 12K, 12,345 → 12.3K, 1,500,000 → 1.5M).
QString shortCompact(double value) {
    static const char* const suffixes[] = {"", "K", "M", "B", "T"};
    const bool negative = value < 0;
    double a = std::fabs(value);
    int unit = 0;
    // Stops at T, so a quadrillion reads "1000T".
    while (a >= 1000 && unit < 4) {
        a /= 1000;
        ++unit;
    }
    // Decimals shrink as the integer part grows, keeping three significant digits: 12.345 gets one
    // (12.3), 1.5 gets two (1.50, trimmed to 1.5).
    auto decimalsFor = [](double x) { return x >= 100 ? 0 : (x >= 10 ? 1 : 2); };
    int decimals = decimalsFor(a);
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(a * scale) / scale;
    if (rounded >= 1000 && unit < 4) { // 999.95K reads as 1M, not 1000K
        a = rounded / 1000;
        ++unit;
        decimals = decimalsFor(a);
        scale = std::pow(10.0, decimals);
        rounded = std::round(a * scale) / scale;
    }
    QString digits = dropTrailingZeros(QString::number(rounded, 'f', decimals));
    return (negative ? QStringLiteral("-") : QString()) + digits + QLatin1String(suffixes[unit]);
}

QString dateFormat(const QDateTime& d, const QString& pattern) {
    // Date formats are made per call; the locale is the app's default (English, US).
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, pattern);
}

} // namespace

QString money(const QString& currency, double amount) {
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    // The sign goes before the currency: -1234.5 in "USD" gives "-USD 1,234.50".
    return sign + currency + QLatin1Char(' ') + grouped(std::fabs(amount), 2);
}

QString moneyCompact(const QString& currency, double amount) {
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    const double a = std::fabs(amount);
    // Under 10,000 the amount shows rounded to units (9,876.4 gives "9,876"); from 10,000 it
    // switches to the short form (12,345 gives "12.3K").
    return sign + currency + QLatin1Char(' ') + (a >= 10000 ? shortCompact(a) : grouped(a, 0));
}

QString compact(double n) { return std::fabs(n) >= 10000 ? shortCompact(n) : grouped(n, 0); }

QString qty(double x) { return dropTrailingZeros(grouped(x, 3)); }

QString percent(double x) { return grouped(x, 1) + QLatin1Char('%'); }

QString date(const std::optional<QDateTime>& d) { return d ? dateFormat(*d, QStringLiteral("d MMM yyyy")) : kNone; }

QString shortDate(const std::optional<QDateTime>& d) { return d ? dateFormat(*d, QStringLiteral("d MMM")) : kNone; }

QString dateTime(const std::optional<QDateTime>& d) {
    return d ? dateFormat(*d, QStringLiteral("d MMM, HH:mm")) : kNone;
}

QString iso(const QDateTime& d) { return d.date().toString(Qt::ISODate); }

QString relativeDay(const QDateTime& d) {
    const QDate today = now().date();
    const QDate day = d.date();
    // A positive n means the day is past: 1 is yesterday, 2 to 6 name the weekday, and future days
    // within six show as "In n days".
    const qint64 n = day.daysTo(today);
    if (n == 0) return QStringLiteral("Today");
    if (n == 1) return QStringLiteral("Yesterday");
    if (n >= 2 && n <= 6) return dateFormat(d, QStringLiteral("dddd"));
    if (n == -1) return QStringLiteral("Tomorrow");
    if (n >= -6 && n <= -2) return QStringLiteral("In %1 days").arg(-n);
    // Beyond six days either way, the year is written only when it differs from the current one.
    if (day.year() == today.year()) return dateFormat(d, QStringLiteral("ddd, d MMM"));
    return dateFormat(d, QStringLiteral("d MMM yyyy"));
}

QString greeting() {
    const int hour = now().time().hour();
    // Cut-offs are noon and 17:00 of the current local hour.
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour < 17) return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString initials(const std::optional<QString>& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.value_or(QString()).trimmed().split(blanks, Qt::SkipEmptyParts);
    auto first = [](const QString& s) {
        // A character outside the basic plane is a surrogate pair; taking both units keeps it
        // whole instead of cutting it in half.
        const int len = s.at(0).isHighSurrogate() && s.size() > 1 ? 2 : 1;
        return s.left(len).toUpper();
    };
    if (parts.isEmpty()) return QStringLiteral("?");
    if (parts.size() == 1) return first(parts.first());
    // Only the first and last words count: "ada king lovelace" gives "AL". SkipEmptyParts
    // guarantees each part has a first character.
    return first(parts.first()) + first(parts.last());
}

} // namespace orv::Fmt
