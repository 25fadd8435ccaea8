#pragma once

#include "core/network/api_exception.h"

#include <QObject>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace orv {

// What a screen does with the outcome of a server action.
struct AttemptFeedback {
    std::function<void(const QString&)> toast; // the two-second notice
    std::function<void()> close;               // pop the page or sheet that made the change
    std::function<void()> onQueued;            // instead of closing, for a change saved offline
};

// Runs one server action for a screen and is the one place its failures are caught: an
// ApiException becomes a notice (a change saved offline counts as done: `onQueued` runs, or the
// page closes), anything else the general apology. Nothing at all happens when `caller` is gone
// by the time the action ends. Returns the result, or none after a failure.
template <typename T>
QCoro::Task<std::optional<T>> attempt(QPointer<QObject> caller, QCoro::Task<T> action, AttemptFeedback feedback) {
    std::optional<ApiException> refused;
    std::exception_ptr other;
    try {
        co_return co_await std::move(action);
    } catch (const ApiException& e) {
        refused = e;
    } catch (...) {
        other = std::current_exception();
    }
    if (!caller) co_return std::nullopt;
    if (refused) {
        if (feedback.toast) feedback.toast(refused->message);
        if (refused->queued) {
            if (feedback.onQueued) feedback.onQueued();
            else if (feedback.close) feedback.close();
        }
    } else if (feedback.toast) {
        feedback.toast(describeError(other));
    }
    co_return std::nullopt;
}

// For actions without a result: true when it succeeded.
QCoro::Task<bool> attemptVoid(QPointer<QObject> caller, QCoro::Task<void> action, AttemptFeedback feedback);

} // namespace orv
