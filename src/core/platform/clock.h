#pragma once

#include <QDateTime>
#include <functional>

namespace orv {

// The one source of "now" for the whole app. Tests stand the clock at a fixed moment
// (16:59, the 15th of January, ...) instead of waiting for the real one.
QDateTime now();

// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

// Sets a fixed clock for the lifetime of the object, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::function<QDateTime()> m_previous;
};

} // namespace orv
