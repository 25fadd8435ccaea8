/*
 * PrintTo overloads that Google Test uses in failure messages: quoted text, a bracketed
 * comma-joined list, and ISO time with milliseconds.
 */
#pragma once
// Readable Qt values in test failure messages.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QDateTime& d, std::ostream* os) {
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
