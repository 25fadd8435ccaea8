/*
 * Pins the exact text Fmt produces for money, compact numbers, quantities, percentages, dates,
 * relative days, greetings and initials. Tests that depend on the current moment fix it with
 * ScopedClock. Each expected string is matched exactly, so any change to separators, rounding or
 * wording fails here.
 */
#include "core/platform/clock.h"
#include "core/utils/formatters.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(Fmt, MoneyTable) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "KES 1,234.50"}, {-20, "-KES 20.00"},  {0, "KES 0.00"},
        {-0.004, "-KES 0.00"},    {1e6, "KES 1,000,000.00"}, {0.1, "KES 0.10"},
    };
    // -0.004 rounds to 0.00 but keeps its minus, so the sign comes from the input rather than the
    // rounded value, and it goes before the currency code.
    for (const auto& [amount, text] : cases) EXPECT_EQ(Fmt::money("KES", amount), text) << amount;
}

TEST(Fmt, CompactMoneyTable) {
    // Below 10,000 the amount is rounded to a whole number with grouping, so 9999.6 gives 10,000
    // and not 10K. From 10,000 up, K, M or B is used with three significant digits and trailing
    // zeros dropped: 12345 gives 12.3K and 123456 gives 123K. 999950 shows as 1M rather than
    // 1000K, so rounding up into the next unit switches to that unit.
    const std::pair<double, const char*> cases[] = {
        {9999.6, "KES 10,000"}, {10000, "KES 10K"},    {12000, "KES 12K"},      {12345, "KES 12.3K"},
        {123456, "KES 123K"},   {1500000, "KES 1.5M"}, {1234567, "KES 1.23M"},  {999950, "KES 1M"},
        {2.5e9, "KES 2.5B"},    {500, "KES 500"},      {-12345, "-KES 12.3K"},  {1234.4, "KES 1,234"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(Fmt::moneyCompact("KES", amount), text) << amount;
}

TEST(Fmt, NumbersTable) {
    EXPECT_EQ(Fmt::compact(12345), "12.3K");
    EXPECT_EQ(Fmt::compact(-12345), "-12.3K");
    EXPECT_EQ(Fmt::compact(9999), "9,999");
    EXPECT_EQ(Fmt::compact(-512), "-512");
    EXPECT_EQ(Fmt::qty(2), "2");
    EXPECT_EQ(Fmt::qty(1.5), "1.5");
    // Quantities keep at most three decimals, drop trailing zeros and group thousands.
    EXPECT_EQ(Fmt::qty(0.3333), "0.333");
    EXPECT_EQ(Fmt::qty(1234.5), "1,234.5");
    // Percentages always keep exactly one decimal, even for whole numbers.
    EXPECT_EQ(Fmt::percent(12.345), "12.3%");
    EXPECT_EQ(Fmt::percent(5), "5.0%");
}

TEST(Fmt, DatesTable) {
    const QDateTime d(QDate(2025, 3, 5), QTime(14, 7));
    EXPECT_EQ(Fmt::date(d), "5 Mar 2025");
    EXPECT_EQ(Fmt::shortDate(d), "5 Mar");
    EXPECT_EQ(Fmt::dateTime(d), "5 Mar, 14:07");
    EXPECT_EQ(Fmt::iso(d), "2025-03-05");
    EXPECT_EQ(Fmt::date(std::nullopt), "\u2014");
    EXPECT_EQ(Fmt::shortDate(std::nullopt), "\u2014");
    EXPECT_EQ(Fmt::dateTime(std::nullopt), "\u2014");
}

TEST(Fmt, RelativeDayTable) {
    // With now on 12 March: back to six days ago a day shows its weekday name, and up to six days
    // ahead it shows In n days. Further out in the same year it shows weekday and date, and in
    // another year the full date. The 23:59 time shows that only the calendar day counts.
    ScopedClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0))); // a Wednesday
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2025, 3, 12), "Today"},        {QDate(2025, 3, 11), "Yesterday"},
        {QDate(2025, 3, 10), "Monday"},       {QDate(2025, 3, 6), "Thursday"},
        {QDate(2025, 3, 13), "Tomorrow"},     {QDate(2025, 3, 15), "In 3 days"},
        {QDate(2025, 3, 18), "In 6 days"},    {QDate(2025, 3, 4), "Tue, 4 Mar"}, // eight days ago
        {QDate(2025, 3, 19), "Wed, 19 Mar"},  {QDate(2024, 12, 30), "30 Dec 2024"},
    };
    for (const auto& [day, text] : cases) EXPECT_EQ(Fmt::relativeDay(QDateTime(day, QTime(23, 59))), text) << text;
}

TEST(Fmt, RelativeDayAcrossYears) {
    ScopedClock clock(QDateTime(QDate(2025, 12, 20), QTime(9, 0)));
    EXPECT_EQ(Fmt::relativeDay(QDateTime(QDate(2026, 1, 15), QTime(9, 0))), "15 Jan 2026"); // next month, next year
    EXPECT_EQ(Fmt::relativeDay(QDateTime(QDate(2026, 1, 1), QTime(9, 0))), "1 Jan 2026");
    // A second ScopedClock fixes now at 2 Jan 2026. A day two back in the previous year still gets
    // its weekday, so the near-day window beats the other-year rule.
    ScopedClock newYear(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    EXPECT_EQ(Fmt::relativeDay(QDateTime(QDate(2025, 12, 31), QTime(9, 0))), "Wednesday"); // 2 days back, last year
}

TEST(Fmt, GreetingByHour) {
    const std::pair<QTime, const char*> cases[] = {
        {QTime(0, 0), "Good morning"},    {QTime(11, 59), "Good morning"}, {QTime(12, 0), "Good afternoon"},
        {QTime(16, 59), "Good afternoon"}, {QTime(17, 0), "Good evening"},  {QTime(23, 59), "Good evening"},
    };
    for (const auto& [time, text] : cases) {
        // The clock is set per case inside the loop. The boundaries are 12:00 and 17:00, and
        // midnight counts as morning.
        ScopedClock clock(QDateTime(QDate(2025, 1, 15), time));
        EXPECT_EQ(Fmt::greeting(), text) << time.toString().toStdString();
    }
}

TEST(Fmt, InitialsTable) {
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {std::nullopt, "?"},          {QString("   "), "?"},       {QString("amina"), "A"},
        {QString("Amina Njoroge"), "AN"}, {QString(" jane  wanjiku  mwangi "), "JM"},
    };
    // Initials come from the first and last words, upper-cased, with extra spaces ignored and
    // middle names skipped. A blank or absent name gives ?.
    for (const auto& [name, text] : cases) EXPECT_EQ(Fmt::initials(name), text);
}
