#include "core/utils/json.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace orv::JsonRead {
namespace {

const Json& nullJson() {
    static const Json null;
    return null;
}

bool asciiOnly(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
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

const Json& value(const Json& map, std::string_view key) {
    const Json* found = lookup(map, key);
    return found ? *found : nullJson();
}

// Whole-text integer parse with surrounding blanks allowed, as users and servers write them.
std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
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
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min())) return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}

} // namespace

const Json* lookup(const Json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    const auto exact = map.find(key);
    if (exact != map.end()) return &*exact;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (equalsIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

QString stringForm(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string: return qstr(v.get_ref<const std::string&>());
    case Json::value_t::number_integer: return QString::number(v.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(v.get<quint64>());
    case Json::value_t::boolean: return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null: return QStringLiteral("null");
    default: return qstr(v.dump());
    }
}

QString str(const Json& map, std::string_view key, const QString& fallback) {
    const Json& v = value(map, key);
    return v.is_null() ? fallback : stringForm(v);
}

std::optional<QString> strOrNull(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    if (v.is_null()) return std::nullopt;
    QString s = stringForm(v);
    if (s.isEmpty()) return std::nullopt;
    return s;
}

qint64 integer(const Json& map, std::string_view key, qint64 fallback) {
    return intOrNull(map, key).value_or(fallback);
}

std::optional<qint64> intOrNull(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    if (v.is_null()) return std::nullopt;
    if (v.is_number_integer()) return v.get<qint64>();
    if (v.is_number_float()) return truncate(v.get<double>());
    return parseInteger(stringForm(v));
}

double number(const Json& map, std::string_view key) { return numberOrNull(map, key).value_or(0.0); }

std::optional<double> numberOrNull(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    if (v.is_null()) return std::nullopt;
    if (v.is_number()) return v.get<double>();
    return parseReal(stringForm(v));
}

bool flag(const Json& map, std::string_view key, bool fallback) {
    const Json& v = value(map, key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return qstr(v.get_ref<const std::string&>()).compare(u"true", Qt::CaseInsensitive) == 0;
    return fallback;
}

Json obj(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    return v.is_object() ? v : Json::object();
}

std::optional<Json> objOrNull(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    if (!v.is_object()) return std::nullopt;
    return v;
}

QStringList strings(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    QStringList out;
    if (!v.is_array()) return out;
    out.reserve(qsizetype(v.size()));
    for (const auto& element : v) out.append(stringForm(element));
    return out;
}

std::optional<QDateTime> dateOrNull(const Json& map, std::string_view key) {
    const Json& v = value(map, key);
    if (v.is_null()) return std::nullopt;
    return parseDate(stringForm(v));
}

std::optional<QDateTime> parseDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)?)"
                       R"(\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?\s*\z)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    QDateTime wall(date, QTime(hour, minute), Qt::UTC);
    const QString zone = m.captured(7);
    if (!zone.isEmpty() && zone.compare(u"z", Qt::CaseInsensitive) != 0) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int offsetMinutes = digits.left(2).toInt() * 60 + (digits.size() > 2 ? digits.mid(2, 2).toInt() : 0);
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        // The seconds take part in the shift only through the minute they fall in.
        wall = QDateTime(date, QTime(hour, minute, second), Qt::UTC).addSecs(-sign * offsetMinutes * 60);
    }
    const QDate d = wall.date();
    const QTime t = wall.time();
    return QDateTime(d, QTime(t.hour(), t.minute()));
}

} // namespace orv::JsonRead
