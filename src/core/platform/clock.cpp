/*
 * now() asks one function-local clock slot, falling back to the system time while it is empty;
 * setClock and ScopedClock replace it.
 */
#include "core/platform/clock.h"

namespace orv {
namespace {
std::function<QDateTime()>& clockSlot() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now() {
    const auto& clock = clockSlot();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

// The previous clock is copied before it is replaced, so the destructor restores it, and nested
// scoped clocks unwind in reverse order.
ScopedClock::ScopedClock(const QDateTime& fixed) : m_previous(clockSlot()) {
    setClock([fixed] { return fixed; });
}

ScopedClock::~ScopedClock() { setClock(std::move(m_previous)); }

} // namespace orv
