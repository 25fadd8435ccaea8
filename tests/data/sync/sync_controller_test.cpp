/*
 * Tests the sync run from end to end. Each test queues changes into a user's offline store,
 * scripts how the fake server or business answers, awaits syncNow, then checks the sync state, the
 * recorded requests and the order in which the business applied the keys. The Sync fixture signs
 * the owner in and runs one quiet sync, so each test starts with no recorded requests. It also
 * counts refreshes of the lookups holder as a measure of screens reloading. The scenarios cover
 * refused changes, dropped connections, empty-queue runs, overlapping runs, retried server errors,
 * randomly lost answers, and a user switch in the middle of a run.
 */
#include "core/network/api_exception.h"
#include "core/platform/clock.h"
#include "support/app_harness.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;
using Fault = FixtureBusiness::Fault;

namespace {

class Sync : public ::testing::Test {
protected:
    AppHarness app;
    // Counts the times the lookups holder is left with neither a value nor a load in progress; it
    // is reset at the end of SetUp so the start-up run does not count.
    int refreshes = 0;

    void SetUp() override {
        app.business.addUser("owner@shop.test", "pw", "tok-owner");
        app.business.addUser("cashier@shop.test", "pw", "tok-cashier");
        await(app.auth().restore());
        app.signIn("owner@shop.test");
        auto& holder = app.container->lookups(); // stands for every screen: counts refreshes
        QObject::connect(&holder, &HolderBase::changed, [this, &holder] {
            // Only a cleared holder counts; a changed signal during loading or after a value
            // arrives is ignored.
            if (!holder.peek().hasValue() && !holder.peek().loading) ++refreshes;
        });
        await(app.sync().syncNow(true)); // the start-up run, so tests begin from a quiet state
        // Clearing requests and refreshes after the start-up run means each test counts only what
        // its own runs caused.
        app.server.clearRequests();
        refreshes = 0;
    }
    // Builds a fresh OfflineStore over the harness's shared storage on each call, so reads always
    // see what the sync has already written; the user argument picks whose scope is read.
    OfflineStore store(const QString& user = QStringLiteral("owner@shop.test")) {
        return OfflineStore(*app.store, user);
    }
    // Enqueues n POST changes with fresh keys and returns the keys in queue order. Bodies vary
    // with i (i=0 gives amount 12.5, i=1 gives 13.5) and carry a non-ASCII note.
    QList<QString> queue(int n, const QString& path = QStringLiteral("/v1/sales/pos"),
                         const QString& user = QStringLiteral("owner@shop.test")) {
        QList<QString> keys;
        for (int i = 0; i < n; ++i) {
            QueuedChange c;
            c.key = OfflineStore::newKey();
            c.method = "POST";
            c.path = path;
            c.body = Json{{"n", i}, {"amount", 12.5 + i}, {"note", "sale é"}};
            c.queuedAt = now();
            store(user).enqueue(c);
            keys.append(c.key);
        }
        return keys;
    }
    // Keys in the order the fake business applied them; the tests compare this with the queued
    // keys to check each key is applied once and in order.
    std::vector<std::string> appliedKeys() {
        std::vector<std::string> out;
        for (const auto& a : app.business.applied()) out.push_back(a.key);
        return out;
    }
    // Converts the QString keys to std::string so they compare directly with appliedKeys().
    static std::vector<std::string> std_(const QList<QString>& keys) {
        std::vector<std::string> out;
        for (const auto& k : keys) out.push_back(k.toStdString());
        return out;
    }
};

} // namespace

// A 422 for the middle key becomes a refused entry with the server's message. The other two
// changes still go through, so there are three POSTs and nothing is left pending.
TEST_F(Sync, SecondOfThreeRefused) {
    const auto keys = queue(3);
    app.server.on("POST", "/v1/sales/pos", [&, keys](const RecordedRequest& r) {
        if (r.header("Idempotency-Key") == keys[1].toStdString())
            return Scripted::json(422, {{"success", false}, {"message", "Out of stock."}});
        return Scripted::envelope({{"id", 1}});
    });
    await(app.sync().syncNow(true));
    const SyncState& s = app.sync().state();
    EXPECT_EQ(s.pending(), 0);
    ASSERT_EQ(s.refused().size(), 1);
    EXPECT_EQ(s.refused()[0].key, keys[1]);
    EXPECT_EQ(s.refused()[0].error, QString("Out of stock."));
    EXPECT_EQ(app.server.requests("POST", "/v1/sales/pos").size(), 3u);
    EXPECT_GT(refreshes, 0);
    EXPECT_FALSE(s.syncing);

    await(app.sync().syncNow(false)); // a refused change is never sent again
    EXPECT_EQ(app.server.requests("POST", "/v1/sales/pos").size(), 3u);
    // Discarding the refused key empties both the in-memory queue and the stored queue.
    app.sync().discard(keys[1]);
    EXPECT_TRUE(app.sync().state().queue.isEmpty());
    EXPECT_TRUE(store().queue().isEmpty());
}

// A dropped connection on the first change ends the run. Later keys are never tried, the state
// turns offline, all three changes stay pending, and neither lastSync nor the refresh count moves.
TEST_F(Sync, NoConnectionSendsNothingAndKeepsTheLastSync) {
    const auto keys = queue(3);
    const auto before = store().lastSync();
    app.server.on("POST", "/v1/sales/pos", Scripted::dropped());
    await(app.sync().syncNow(true));
    // Stops at the first (Qt itself may resend a request whose connection dropped: same key).
    for (const auto& r : app.server.requests("POST", "/v1/sales/pos"))
        EXPECT_EQ(r.header("Idempotency-Key"), keys[0].toStdString());
    EXPECT_TRUE(app.sync().state().offline);
    EXPECT_EQ(app.sync().state().pending(), 3);
    EXPECT_EQ(store().lastSync(), before);
    EXPECT_EQ(refreshes, 0);
}

// With nothing queued, a quiet run sends only GET /v1/auth/me as a connection check. The fixed
// clock lets lastSync be compared exactly with 14:30.
TEST_F(Sync, EmptyQueueQuietRunChecksTheConnection) {
    ScopedClock clock(QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    await(app.sync().syncNow(true));
    EXPECT_EQ(app.server.requests().size(), 1u);
    EXPECT_EQ(app.server.requests("GET", "/v1/auth/me").size(), 1u);
    EXPECT_FALSE(app.sync().state().offline);
    EXPECT_EQ(app.sync().state().lastSync, QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    EXPECT_EQ(refreshes, 0);

    // Offline with a cached "me": answered from the cache, so offline, last sync unchanged.
    ScopedClock later(QDateTime(QDate(2025, 3, 5), QTime(15, 0)));
    app.server.on("GET", "/v1/auth/me", Scripted::dropped());
    await(app.sync().syncNow(true));
    EXPECT_TRUE(app.sync().state().offline);
    EXPECT_EQ(app.sync().state().lastSync, QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
}

// A manual run (false) with an empty queue sends no request, yet it still records a last sync and
// refreshes screens.
TEST_F(Sync, ManualRunWithEmptyQueueRefreshesWithoutCheck) {
    await(app.sync().syncNow(false));
    EXPECT_TRUE(app.server.requests().empty());
    EXPECT_TRUE(app.sync().state().lastSync.has_value());
    EXPECT_GT(refreshes, 0);
}

// The second call returns while the first is still syncing. The five keys must each be applied
// once and in queue order, with exactly five POSTs in total.
TEST_F(Sync, OverlappingRunsSendEachChangeOnce) {
    const auto keys = queue(5);
    auto first = app.sync().syncNow(false);
    auto second = app.sync().syncNow(false); // returns at once: a run is going on
    EXPECT_TRUE(app.sync().state().syncing);
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(appliedKeys(), std_(keys));
    EXPECT_EQ(app.server.requests("POST", "/v1/sales/pos").size(), 5u);
}

// The expense queued after the run started stays in the store. The next run sends it, so it ends
// up last in the applied order.
TEST_F(Sync, AChangeQueuedDuringARunIsKept) {
    queue(3);
    auto run = app.sync().syncNow(false);
    const auto late = queue(1, "/v1/expenses");
    await(std::move(run));
    await(app.sync().syncNow(false));
    EXPECT_EQ(appliedKeys().back(), late[0].toStdString());
    EXPECT_TRUE(store().queue().isEmpty());
}

// 503 answers leave both changes pending and not refused. Once faults are cleared and every route
// answers with an envelope, the next run empties the queue.
TEST_F(Sync, ServerErrorsAreRetriedNotRefused) {
    const auto keys = queue(2);
    app.server.on("POST", "/v1/sales/pos", Scripted::json(503, Json::object()));
    await(app.sync().syncNow(false));
    EXPECT_EQ(app.sync().state().pending(), 2);
    EXPECT_TRUE(app.sync().state().refused().isEmpty());
    app.business.setFaults({});
    app.server.otherwise([](const RecordedRequest&) { return Scripted::envelope(nullptr); });
    app.server.on("POST", "/v1/sales/pos", Scripted::envelope({{"id", 1}}));
    await(app.sync().syncNow(false));
    EXPECT_TRUE(store().queue().isEmpty());
}

// Queues 200 changes under random faults. Rolls 0-5 drop the answer after applying, 6-8 answer
// 600ms late after applying, 9-13 give a server error, and the rest pass. Up to 400 quiet runs
// must empty the queue, with every key applied exactly once and in order even though lost answers
// cause resends.
TEST_F(Sync, ExactlyOnceUnderFaults) {
    const auto keys = queue(200);
    app.business.lateBy = 600ms;
    app.business.setFaults([](const RecordedRequest&) {
        const int roll = int(QRandomGenerator::global()->bounded(100));
        return roll < 6 ? Fault::DropAfterApply : roll < 9 ? Fault::LateAfterApply : roll < 14 ? Fault::ServerError : Fault::None;
    });
    for (int run = 0; run < 400 && !store().queue().isEmpty(); ++run) await(app.sync().syncNow(true));
    EXPECT_TRUE(store().queue().isEmpty());
    EXPECT_EQ(appliedKeys(), std_(keys)); // each once, in the queued order
}

// For each cut position (first, second, middle and last of 50, and 50 for no cut) one answer is
// lost after the business applied the change. The resend must use the same key with an identical
// body, and this round's applied keys must still equal the queued keys, each once.
TEST_F(Sync, LostAnswersAreAppliedOnceWithTheSameKeyAndBody) {
    for (int k : {0, 1, 25, 49, 50}) {
        app.server.clearRequests();
        const size_t appliedBefore = app.business.applied().size();
        const auto keys = queue(50);
        // For k == 50 the cut is an empty string, and the 51-request check below is skipped for
        // that round.
        const std::string cut = k < 50 ? keys[k].toStdString() : std::string();
        bool cutDone = false;
        app.business.setFaults([&](const RecordedRequest& r) {
            if (!cutDone && r.header("Idempotency-Key") == cut) {
                cutDone = true;
                return Fault::DropAfterApply;
            }
            return Fault::None;
        });
        for (int run = 0; run < 5 && !store().queue().isEmpty(); ++run) await(app.sync().syncNow(false));
        ASSERT_TRUE(store().queue().isEmpty()) << k;
        const auto applied = app.business.applied();
        std::vector<std::string> got;
        for (size_t i = appliedBefore; i < applied.size(); ++i) got.push_back(applied[i].key);
        EXPECT_EQ(got, std_(keys)) << k;
        std::map<std::string, std::set<std::string>> bodies;
        for (const auto& r : app.server.requests("POST", "/v1/sales/pos")) bodies[r.header("Idempotency-Key")].insert(r.body);
        for (const auto& [key, variants] : bodies) EXPECT_EQ(variants.size(), 1u) << key;
        if (k < 50) {
            // Requests are cleared at the top of each round, so 50 changes plus at least one
            // resend of the lost answer give at least 51 POSTs.
            EXPECT_GE(app.server.requests("POST", "/v1/sales/pos").size(), 51u) << k;
        }
    }
}

// Each apply answers 150ms late. About 200ms in, the owner signs out and the cashier signs in
// while the run is still going. Every recorded POST must carry the owner's token, every applied
// change must belong to the owner, and fewer than all 20 may get through.
TEST_F(Sync, SignOutDuringARunNeverSendsTheFirstUsersChangesAsTheSecond) {
    queue(20);
    app.business.lateBy = 150ms;
    app.business.setFaults([](const RecordedRequest&) { return Fault::LateAfterApply; });
    app.sync(); // make sure it exists
    auto run = app.sync().syncNow(false);
    pump(200ms); // a change or so is through
    await(app.auth().signOut());
    app.signIn("cashier@shop.test");
    await(std::move(run));
    pump(300ms);
    for (const auto& r : app.server.requests("POST", "/v1/sales/pos"))
        EXPECT_EQ(r.header("Authorization"), "Bearer tok-owner");
    for (const auto& a : app.business.applied()) EXPECT_EQ(a.user, "owner@shop.test");
    EXPECT_LT(app.business.applied().size(), 20u);
    // The owner's unsent changes wait under their own scope; the cashier sees an empty queue.
    EXPECT_FALSE(store().queue().isEmpty());
    EXPECT_TRUE(app.sync().state().queue.isEmpty());
}
