#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace orv {

// Every user-visible format of money, quantities, percentages and dates, so all screens show
// figures the same way. Grouping is always "," and the decimal point "."; names are English.
namespace Fmt {

QString money(const QString& currency, double amount);
QString moneyCompact(const QString& currency, double amount);
QString compact(double n);
QString qty(double x);
QString percent(double x);
QString date(const std::optional<QDateTime>& d);
QString shortDate(const std::optional<QDateTime>& d);
QString dateTime(const std::optional<QDateTime>& d);
QString iso(const QDateTime& d);
QString relativeDay(const QDateTime& d);
QString greeting();
QString initials(const std::optional<QString>& name);

} // namespace Fmt
} // namespace orv
