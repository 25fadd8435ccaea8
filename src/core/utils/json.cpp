/*
 * Reads members of decoded JSON objects without ever failing: a key is found exactly or else
 * ignoring letter case, and its value is coerced to the wanted type, with numbers and text
 * converted both ways and null or unusable values turned into a fallback or nullopt. Every typed
 * reader goes through member(), and most fall back on stringForm() plus a text parser when the
 * value is not already of the wanted type. parseDate is a hand-written ISO-8601 scanner used by
 * dateOrNull.
 */
#include "core/utils/json.h"

#include <cmath>
#include <limits>

namespace orv::JsonRead {
namespace {

const Json& nullJson() {
    // One shared null that member() returns by reference for missing keys; being static, the
    // reference never dangles.
    static const Json null;
    return null;
}

bool asciiOnly(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Pure-ASCII keys are folded byte by byte without building QStrings; anything else goes
    // through Qt's Unicode-aware comparison.
    if (asciiOnly(a) && asciiOnly(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return false;
        }
        return true;
    }
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}


// Whole-text integer parse with surrounding blanks allowed, as users and servers write them.
std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
    // toLongLong rejects fractions, empty text and values outside qint64, so "4.2" and "" give
    // nullopt while " 42 " gives 42.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<double> parseReal(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

qint64 truncate(double d) {
    // Saturates at the qint64 limits instead of overflowing in the conversion; inside the range it
    // cuts toward zero, so -2.7 gives -2.
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min())) return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}

} // namespace

const Json* lookup(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    // find() is the exact match, so it wins even when its value is null; only after it fails does
    // the linear scan run, in the map's stored order.
    const auto exact = map.find(key);
    if (exact != map.end()) return &*exact;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (equalsIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

const Json& member(const Json& map, std::string_view key) {
    const Json* found = lookup(map, key);
    return found ? *found : nullJson();
}

QString stringForm(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string: return qstr(v.get_ref<const std::string&>());
    case Json::value_t::number_integer: return QString::number(v.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(v.get<quint64>());
    case Json::value_t::boolean: return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null: return QStringLiteral("null");
    // Floats, objects and arrays fall to dump(), the value's JSON text.
    default: return qstr(v.dump());
    }
}

QString str(const Json& map, std::string_view key, const QString& fallback) {
    const Json& v = member(map, key);
    return v.is_null() ? fallback : stringForm(v);
}

std::optional<QString> strOrNull(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    if (v.is_null()) return std::nullopt;
    QString s = stringForm(v);
    // An empty string counts as absent, the same as null.
    if (s.isEmpty()) return std::nullopt;
    return s;
}

qint64 integer(const Json& map, std::string_view key, qint64 fallback) {
    return intOrNull(map, key).value_or(fallback);
}

std::optional<qint64> intOrNull(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    if (v.is_null()) return std::nullopt;
    // Whole numbers are taken as they are, floats are cut toward zero (2.9 gives 2), and anything
    // else goes through its text, so "17" gives 17 while true ("true") gives nullopt.
    if (v.is_number_integer()) return v.get<qint64>();
    if (v.is_number_float()) return truncate(v.get<double>());
    return parseInteger(stringForm(v));
}

double number(const Json& map, std::string_view key) { return numberOrNull(map, key).value_or(0.0); }

std::optional<double> numberOrNull(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    if (v.is_null()) return std::nullopt;
    if (v.is_number()) return v.get<double>();
    return parseReal(stringForm(v));
}

bool flag(const Json& map, std::string_view key, bool fallback) {
    const Json& v = member(map, key);
    if (v.is_boolean()) return v.get<bool>();
    // Any string other than "true" in any letter case, such as "yes" or "1", reads false rather
    // than the fallback; numbers, null and a missing key get the fallback.
    if (v.is_string()) return qstr(v.get_ref<const std::string&>()).compare(u"true", Qt::CaseInsensitive) == 0;
    return fallback;
}

Json obj(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    // Returns an empty object for a missing or non-object member, so callers can chain further
    // reads on the result.
    return v.is_object() ? v : Json::object();
}

std::optional<Json> objOrNull(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    if (!v.is_object()) return std::nullopt;
    return v;
}

QStringList strings(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    QStringList out;
    if (!v.is_array()) return out;
    out.reserve(qsizetype(v.size()));
    // Each element becomes text whatever its type: [1, null, "a"] gives "1", "null", "a".
    for (const auto& element : v) out.append(stringForm(element));
    return out;
}

std::optional<QDateTime> dateOrNull(const Json& map, std::string_view key) {
    const Json& v = member(map, key);
    if (v.is_null()) return std::nullopt;
    return parseDate(stringForm(v));
}

std::optional<QDateTime> parseDate(const QString& text) {
    // Hand-written rather than a regular expression: dates sit in every row of every list.
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Reads exactly count ASCII digits, advancing i, and fails on anything shorter; the bound at
    // '9' turns away digits of other scripts that isDigit accepts.
    auto digits = [&](int count, int& out) {
        out = 0;
        for (int k = 0; k < count; ++k, ++i) {
            if (i >= n || !t[i].isDigit() || t[i].unicode() > '9') return false;
            out = out * 10 + (t[i].unicode() - '0');
        }
        return true;
    };
    auto expect = [&](char c) {
        if (i < n && t[i] == QLatin1Char(c)) {
            ++i;
            return true;
        }
        return false;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day)) return std::nullopt;
    // The time part is optional; without it hour and minute stay 0, giving midnight.
    if (i < n && (t[i] == QLatin1Char('T') || t[i] == QLatin1Char('t') || t[i] == QLatin1Char(' '))) {
        ++i;
        if (!digits(2, hour) || !expect(':') || !digits(2, minute)) return std::nullopt;
        if (expect(':')) {
            if (!digits(2, second)) return std::nullopt;
            // Fractional seconds are only stepped over, whatever their length; they never reach
            // the result.
            if (expect('.') || expect(',')) {
                const qsizetype start = i;
                while (i < n && t[i].isDigit()) ++i;
                if (i == start) return std::nullopt;
            }
        }
    }
    int offsetMinutes = 0;
    if (i < n) {
        if (t[i] == QLatin1Char('Z') || t[i] == QLatin1Char('z')) {
            ++i;
        } else if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
            const int sign = t[i] == QLatin1Char('-') ? -1 : 1;
            ++i;
            int oh = 0, om = 0;
            if (!digits(2, oh)) return std::nullopt;
            // The offset's minutes and the colon before them are optional: "+03", "+0300" and
            // "+03:00" all give 180 minutes.
            if (i < n) {
                expect(':');
                if (!digits(2, om)) return std::nullopt;
            }
            offsetMinutes = sign * (oh * 60 + om);
        }
        // Anything left after the offset, or an unknown character after the date or time, rejects
        // the whole text.
        if (i != n) return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // A zero offset, from "Z", "+00:00" or no offset at all, keeps the written hour and minute.
    if (offsetMinutes == 0) return QDateTime(date, QTime(hour, minute));
    // Another offset is first moved to UTC; the seconds take part only through that shift.
    const QDateTime utc = QDateTime(date, QTime(hour, minute, second), Qt::UTC).addSecs(-qint64(offsetMinutes) * 60);
    // The UTC hour and minute become a local date-time: "2025-03-05T14:30+03:00" gives 11:30 the
    // same day, and 22:00 at "-05:30" gives 03:30 the next day.
    return QDateTime(utc.date(), QTime(utc.time().hour(), utc.time().minute()));
}

} // namespace orv::JsonRead
