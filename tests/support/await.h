#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace orv::test {

// Runs the event loop until `task` ends and returns its value, rethrowing its exception
// (QCoro::waitFor swallows it). Fails the test when the task does not end within `limit`.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    struct Outcome {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
        bool done = false;
        QEventLoop loop;
    };
    auto outcome = std::make_shared<Outcome>();
    auto runner = [](QCoro::Task<T> inner, std::shared_ptr<Outcome> out) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                out->value = true;
            } else {
                out->value.emplace(co_await std::move(inner));
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
        out->loop.quit();
    };
    auto running = runner(std::move(task), outcome);
    if (!outcome->done) {
        QTimer::singleShot(limit, &outcome->loop, [&] { outcome->loop.quit(); });
        outcome->loop.exec();
    }
    if (!outcome->done) throw std::runtime_error("the task did not finish in time");
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// Runs the event loop for `duration` (lets queued work and replies arrive).
inline void pump(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done()` holds (or about `tries` × 10 ms have passed); returns it.
template <typename F> bool eventually(F done, int tries = 300) {
    for (int i = 0; i < tries && !done(); ++i) pump(std::chrono::milliseconds(10));
    return done();
}

} // namespace orv::test
