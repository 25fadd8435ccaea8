#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace orv {

// Keeps key order: bodies go out in the order they were built, and the lenient key lookup
// walks a map in the order the server wrote it.
using Json = nlohmann::ordered_json;

// Lenient readers of one member of a decoded JSON object. Records never fail to read: a
// missing member, a number sent as text or a key in another letter case still gives a usable
// value. Every reader first looks the key up: an exact key wins, even when its value is null;
// otherwise the first key that matches ignoring letter case, in the map's order; otherwise null.
namespace JsonRead {

// The member's value, or nullptr when the lookup finds nothing (reads as null).
const Json* lookup(const Json& map, std::string_view key);
// The member's value, or a null value when the lookup finds nothing.
const Json& member(const Json& map, std::string_view key);

// The string form of any value: strings as they are, 5 as "5", 2.5 as "2.5", true as "true",
// null as "null", objects and arrays as their JSON text.
QString stringForm(const Json& value);

QString str(const Json& map, std::string_view key, const QString& fallback = {});
std::optional<QString> strOrNull(const Json& map, std::string_view key);
qint64 integer(const Json& map, std::string_view key, qint64 fallback = 0);
std::optional<qint64> intOrNull(const Json& map, std::string_view key);
double number(const Json& map, std::string_view key);
std::optional<double> numberOrNull(const Json& map, std::string_view key);
bool flag(const Json& map, std::string_view key, bool fallback = false);
Json obj(const Json& map, std::string_view key);
std::optional<Json> objOrNull(const Json& map, std::string_view key);
QStringList strings(const Json& map, std::string_view key);
std::optional<QDateTime> dateOrNull(const Json& map, std::string_view key);

// Parses an ISO-8601 date or date-time ("2025-03-05", "2025-03-05 14:30", "...T14:30:00.123Z",
// "...+03:00") into a local date-time of its year, month, day, hour and minute. A "Z" keeps the
// written wall-clock time; another offset is first moved to UTC.
std::optional<QDateTime> parseDate(const QString& text);

// The elements of an array member that are objects, each read with `fromJson`; other
// elements are skipped; anything but an array gives an empty list.
template <typename F> auto list(const Json& map, std::string_view key, F&& fromJson) {
    using T = std::decay_t<decltype(fromJson(std::declval<const Json&>()))>;
    QList<T> out;
    const Json* value = lookup(map, key);
    if (!value || !value->is_array()) return out;
    out.reserve(qsizetype(value->size()));
    for (const auto& element : *value)
        if (element.is_object()) out.append(fromJson(element));
    return out;
}

} // namespace JsonRead

// Converts between the wire's JSON and Qt strings.
inline QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string sstr(const QString& s) { return s.toStdString(); }

} // namespace orv
