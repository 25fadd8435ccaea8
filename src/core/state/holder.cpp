/*
 * A Watch counts itself on a holder: construction adds one and calls onWatched on the first,
 * release takes one away. The QPointer lets a Watch outlive its holder; describeLoadError forwards
 * to describeError.
 */
#include "core/state/holder.h"

#include "core/network/api_exception.h"

namespace orv {

Watch::Watch(HolderBase* holder) : m_holder(holder) {
    if (!m_holder) return;
    // The post-increment compares the old count, so only the step from 0 to 1 calls onWatched.
    if (m_holder->m_watchers++ == 0) m_holder->onWatched();
}

Watch::~Watch() { release(); }

Watch::Watch(Watch&& other) noexcept : m_holder(other.m_holder) { other.m_holder = nullptr; }

Watch& Watch::operator=(Watch&& other) noexcept {
    if (this != &other) {
        release();
        m_holder = other.m_holder;
        other.m_holder = nullptr;
    }
    return *this;
}

void Watch::release() {
    // No hook runs on leaving, so a holder keeps its value at zero watchers; a destroyed holder
    // leaves the QPointer null and nothing is counted.
    if (m_holder) --m_holder->m_watchers;
    m_holder = nullptr;
}

QString describeLoadError(std::exception_ptr error) { return describeError(error); }

} // namespace orv
