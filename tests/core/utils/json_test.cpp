/*
 * Pins the lenient JsonRead helpers that pull typed values out of parsed JSON: key lookup with a
 * case-insensitive fallback, then strings, integers, numbers, flags, nested objects, lists and
 * dates. Most readers come as a form with a fallback and an OrNull form returning std::optional,
 * and the tables run both on the same input so they are checked to agree. Wrong types, nulls and
 * missing keys give the fallback or none instead of throwing.
 */
#include "core/utils/json.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::JsonRead::dateOrNull;

namespace {
Json parse(const char* text) { return Json::parse(text); }
} // namespace

TEST(JsonRead, KeyLookupPrefersExactKeyEvenWhenNull) {
    const Json both = parse(R"({"name": null, "Name": "x"})");
    // The exact key holds null, so the fallback wins even though Name has a value. The
    // case-insensitive search runs only when no exact key exists.
    EXPECT_EQ(JsonRead::str(both, "name", "fallback"), "fallback");
    EXPECT_EQ(JsonRead::str(parse(R"({"Name": "x"})"), "name"), "x");
    // First case-insensitive match in the map's order.
    EXPECT_EQ(JsonRead::str(parse(R"({"NAME": "first", "nAmE": "second"})"), "name"), "first");
    EXPECT_EQ(JsonRead::str(parse(R"({"other": 1})"), "name", "none"), "none");
    // Input that is not an object, here an array, yields the fallback.
    EXPECT_EQ(JsonRead::str(parse(R"([1, 2])"), "name", "none"), "none");
}

TEST(JsonRead, StrAndStrOrNull) {
    const Json m = parse(R"({"n": 5, "d": 2.5, "b": true, "e": "", "w": "  ", "z": null, "o": {"a": 1}})");
    // Non-string scalars are rendered as text, and a nested object as compact JSON with no spaces.
    EXPECT_EQ(JsonRead::str(m, "n"), "5");
    EXPECT_EQ(JsonRead::str(m, "d"), "2.5");
    EXPECT_EQ(JsonRead::str(m, "b"), "true");
    EXPECT_EQ(JsonRead::str(m, "z", "f"), "f");
    EXPECT_EQ(JsonRead::str(m, "o"), R"({"a":1})");
    // An empty string counts as none, but whitespace-only text is returned untouched.
    EXPECT_EQ(JsonRead::strOrNull(m, "e"), std::nullopt);
    EXPECT_EQ(JsonRead::strOrNull(m, "w"), QString("  ")); // blanks are kept, not trimmed
    EXPECT_EQ(JsonRead::strOrNull(m, "z"), std::nullopt);
    EXPECT_EQ(JsonRead::strOrNull(m, "missing"), std::nullopt);
}

TEST(JsonRead, IntegersTable) {
    struct Case {
        const char* json;
        std::optional<qint64> expected; // none: the fallback / none
    };
    // JSON numbers truncate toward zero (7.9 gives 7, -7.9 gives -7). Strings are trimmed and must
    // be whole digits, so " 12 " gives 12 while "7.0" and "12.5" are rejected. Booleans never
    // count as integers.
    const Case cases[] = {
        {R"({"v": 7})", 7},       {R"({"v": 7.9})", 7},     {R"({"v": -7.9})", -7},   {R"({"v": "7"})", 7},
        {R"({"v": " 12 "})", 12}, {R"({"v": "7.0"})", {}},  {R"({"v": "12.5"})", {}}, {R"({"v": "abc"})", {}},
        {R"({"v": null})", {}},   {R"({"v": true})", {}},   {R"({})", {}},
    };
    for (const auto& c : cases) {
        const Json m = parse(c.json);
        // -99 marks the fallback so that a wrongly returned 0 would show up.
        EXPECT_EQ(JsonRead::integer(m, "v", -99), c.expected.value_or(-99)) << c.json;
        EXPECT_EQ(JsonRead::intOrNull(m, "v"), c.expected) << c.json;
    }
}

TEST(JsonRead, NumbersTable) {
    struct Case {
        const char* json;
        std::optional<double> expected;
    };
    // Numeric strings parse as decimals, but grouping commas and empty text fail. Key V matches v
    // through the case-insensitive fallback. number() falls back to 0.
    const Case cases[] = {
        {R"({"v": 12})", 12},    {R"({"v": 12.5})", 12.5}, {R"({"v": "12.50"})", 12.5}, {R"({"v": ""})", {}},
        {R"({"v": "1,200"})", {}}, {R"({"v": null})", {}},   {R"({"v": "abc"})", {}},     {R"({"V": "-3"})", -3},
    };
    for (const auto& c : cases) {
        const Json m = parse(c.json);
        EXPECT_DOUBLE_EQ(JsonRead::number(m, "v"), c.expected.value_or(0)) << c.json;
        EXPECT_EQ(JsonRead::numberOrNull(m, "v"), c.expected) << c.json;
    }
}

TEST(JsonRead, FlagsTable) {
    struct Case {
        const char* json;
        bool fallback;
        bool expected;
    };
    // Real booleans and the string TRUE in any case count. A JSON number leaves the fallback in
    // place, as the two cases for 1 show, while the strings yes and 1 read as false rather than
    // the fallback.
    const Case cases[] = {
        {R"({"v": true})", false, true},  {R"({"v": false})", true, false}, {R"({"v": "TRUE"})", false, true},
        {R"({"v": "yes"})", true, false}, {R"({"v": 1})", false, false},    {R"({"v": 1})", true, true},
        {R"({"v": "1"})", false, false},  {R"({"v": null})", true, true},   {R"({})", true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonRead::flag(parse(c.json), "v", c.fallback), c.expected) << c.json;
}

TEST(JsonRead, ObjectsListsAndStrings) {
    const Json m = parse(R"({"o": {"a": 1}, "n": 3, "l": [{"id": 1}, 2, "x", {"id": 3}, null], "s": ["a", 1, null]})");
    EXPECT_EQ(JsonRead::obj(m, "o"), parse(R"({"a": 1})"));
    EXPECT_EQ(JsonRead::obj(m, "n"), Json::object());
    EXPECT_FALSE(JsonRead::objOrNull(m, "n").has_value());
    // Only object elements reach the mapper: 2, "x" and null are skipped, leaving ids 1 and 3.
    const auto ids = JsonRead::list(m, "l", [](const Json& e) { return JsonRead::integer(e, "id"); });
    EXPECT_EQ(ids, (QList<qint64>{1, 3}));
    // A key holding an object rather than an array yields an empty list.
    EXPECT_TRUE(JsonRead::list(m, "o", [](const Json&) { return 0; }).isEmpty());
    // strings renders every element as text, so null becomes the string null and is not dropped.
    EXPECT_EQ(JsonRead::strings(m, "s"), (QStringList{"a", "1", "null"}));
    EXPECT_TRUE(JsonRead::strings(m, "n").isEmpty());
}

TEST(JsonRead, DatesTable) {
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    const QDate d(2025, 3, 5);
    // An ISO date is accepted, optionally followed by a space or T and a time, and seconds are
    // dropped. An offset is subtracted to reach UTC wall time (14:30+03:00 gives 11:30,
    // 23:30-01:00 gives 00:30 the next day), yet the result is tagged local time, as the timeSpec
    // check below requires. Day-first text and impossible dates such as 30 February give none.
    const Case cases[] = {
        {"2025-03-05", QDateTime(d, QTime(0, 0))},
        {"2025-03-05 14:30", QDateTime(d, QTime(14, 30))},
        {"2025-03-05T14:30:59.999", QDateTime(d, QTime(14, 30))}, // seconds and fractions dropped
        {"2025-03-05T14:30:00Z", QDateTime(d, QTime(14, 30))},    // "Z" keeps the written time
        {"2025-03-05T14:30:00+03:00", QDateTime(d, QTime(11, 30))},
        {"2025-03-05T01:15:00-02:30", QDateTime(d, QTime(3, 45))},
        {"2025-03-05T23:30:00-01:00", QDateTime(QDate(2025, 3, 6), QTime(0, 30))},
        {"05/03/2025", std::nullopt},
        {"2025-02-30", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json m{{"at", c.text}};
        const auto got = dateOrNull(m, "at");
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
            EXPECT_EQ(got->timeSpec(), Qt::LocalTime) << c.text;
        }
    }
    EXPECT_FALSE(dateOrNull(parse(R"({"at": null})"), "at").has_value());
}
