/*
 * Tests attempt<T>, which awaits a task on behalf of a screen and turns the outcome into feedback.
 * A value comes back with no toast, an ApiException shows its message, any other exception shows a
 * generic message, and a queued change either closes the screen or calls onQueued. Nothing is
 * shown once the screen object has been deleted. after() builds tasks that finish on a timer so
 * the outcome arrives later, and Recorder counts what the feedback callbacks receive.
 */
#include "features/common/attempt.h"
#include "support/await.h"

#include <QTimer>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Waits on a single-shot timer, then returns outcome(); an exception thrown by outcome leaves the
// task as its failure.
template <typename T> QCoro::Task<T> after(std::chrono::milliseconds wait, std::function<T()> outcome) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(wait);
    co_await timer;
    co_return outcome();
}

struct Recorder {
    QStringList toasts;
    int closed = 0;
    int queued = 0;
    AttemptFeedback feedback(bool withOnQueued = false) {
        // The third member, onQueued, stays empty unless requested, so tests can reach both
        // queued-change paths.
        AttemptFeedback f{[this](const QString& t) { toasts << t; }, [this] { ++closed; }, {}};
        if (withOnQueued) f.onQueued = [this] { ++queued; };
        return f;
    }
};

} // namespace

TEST(Attempt, SuccessShowsNothing) {
    QObject screen;
    Recorder r;
    const auto result = await(attempt<int>(&screen, after<int>(1ms, [] { return 7; }), r.feedback()));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(r.toasts.isEmpty());
}

TEST(Attempt, FailuresBecomeNotices) {
    QObject screen;
    Recorder r;
    auto refused = after<int>(1ms, []() -> int { throw ApiException("Out of stock.", 422); });
    EXPECT_FALSE(await(attempt<int>(&screen, std::move(refused), r.feedback())).has_value());
    auto broken = after<int>(1ms, []() -> int { throw std::runtime_error("bug"); });
    EXPECT_FALSE(await(attempt<int>(&screen, std::move(broken), r.feedback())).has_value());
    EXPECT_EQ(r.toasts, (QStringList{"Out of stock.", "Something went wrong. Please try again."}));
    EXPECT_EQ(r.closed, 0);
}

// Without onQueued, the queued change closes the screen. With it, onQueued runs instead and closed
// stays at 1, and the last toast is the offline message.
TEST(Attempt, AQueuedChangeClosesOrRunsOnQueued) {
    QObject screen;
    Recorder r;
    auto queued = [] { return after<int>(1ms, []() -> int { throw ApiException::queuedChange(); }); };
    EXPECT_FALSE(await(attempt<int>(&screen, queued(), r.feedback())).has_value());
    EXPECT_EQ(r.closed, 1);
    await(attempt<int>(&screen, queued(), r.feedback(true)));
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.queued, 1);
    EXPECT_EQ(r.toasts.last(), "You're offline. Saved on this phone - it will be sent when you're back online.");
}

// The 50ms task fails only after the screen is deleted, so the result is empty and no toast
// appears.
TEST(Attempt, NothingWhenTheScreenIsGone) {
    auto* screen = new QObject;
    Recorder r;
    auto late = after<int>(50ms, []() -> int { throw ApiException("Too late.", 500); });
    auto running = attempt<int>(screen, std::move(late), r.feedback());
    delete screen;
    EXPECT_FALSE(await(std::move(running)).has_value());
    EXPECT_TRUE(r.toasts.isEmpty());
}
