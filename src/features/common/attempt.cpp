/*
 * Adapts a result-less action to attempt by wrapping it in a task that yields true, so a failure
 * or a vanished caller gives false.
 */
#include "features/common/attempt.h"

namespace orv {

QCoro::Task<bool> attemptVoid(QPointer<QObject> caller, QCoro::Task<void> action, AttemptFeedback feedback) {
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(action));
    const std::optional<bool> done = co_await attempt<bool>(caller, std::move(wrapped), std::move(feedback));
    co_return done.value_or(false);
}

} // namespace orv
