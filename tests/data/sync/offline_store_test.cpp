/*
 * Exercises the per-user offline store kept in a preferences backend. It holds cached GET answers
 * under a bounded index, a queue of pending changes and a last-sync time, all under keys prefixed
 * by a normalised user scope. The tests check the raw stored strings as well as the decoded
 * values. They cover corrupt data and two store objects sharing one backend. The last test
 * repeatedly kills a separate writer process to show the queue stays decodable.
 */
#include "core/platform/clock.h"
#include "data/sync/offline_store.h"
#include "support/temp_store.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {
// Each change gets a fresh random key and a fixed queued time with milliseconds, so round trips
// can compare exact timestamps.
QueuedChange change(const QString& method, const QString& path, Json body = Json::object()) {
    QueuedChange c;
    c.key = OfflineStore::newKey();
    c.method = method;
    c.path = path;
    c.body = std::move(body);
    c.queuedAt = QDateTime(QDate(2025, 3, 5), QTime(14, 30, 12, 345));
    return c;
}
} // namespace

TEST(OfflineStore, KeysCarryTheScope) {
    TempStore store;
    // The scope is trimmed and lower-cased, and every key starts with offline:<scope>: so users
    // never share entries.
    OfflineStore s(*store, "  Owner@Demo.Test ");
    EXPECT_EQ(s.scope(), "owner@demo.test");
    EXPECT_EQ(s.cachePrefix(), "offline:owner@demo.test:get:");
    EXPECT_EQ(s.indexKey(), "offline:owner@demo.test:index");
    EXPECT_EQ(s.queueKey(), "offline:owner@demo.test:queue");
    EXPECT_EQ(s.lastSyncKey(), "offline:owner@demo.test:lastSync");
}

TEST(OfflineStore, IndexKeepsTheLatest400ByLastSave) {
    TempStore store;
    OfflineStore s(*store, "u");
    s.saveAnswer("k0", 0);
    s.saveAnswer("k1", 1);
    // Saving an existing key replaces its answer and moves it to the end of the index.
    s.saveAnswer("k0", 2); // moves to the end, no duplicate
    EXPECT_EQ(store->getStringList(s.indexKey()), (QStringList{"k1", "k0"}));
    EXPECT_EQ(s.answer("k0"), Json(2));

    TempStore big;
    OfflineStore b(*big, "u");
    // The index is filled to exactly 400, and reading k0 does not refresh it, so saving k400
    // evicts k0 as the oldest by last save. Resaving k1 moves it to the end, which leaves k2 as
    // the oldest, and k401 then evicts k2.
    for (int i = 0; i < 400; ++i) b.saveAnswer(QStringLiteral("k%1").arg(i), i);
    b.answer("k0"); // reading does not change the order
    b.saveAnswer("k400", 400);
    EXPECT_FALSE(b.answer("k0").has_value());
    EXPECT_EQ(big->getStringList(b.indexKey())->size(), 400);
    b.saveAnswer("k1", 1); // saved again instead of a new one: k2 is next to go
    b.saveAnswer("k401", 401);
    EXPECT_TRUE(b.answer("k1").has_value());
    EXPECT_FALSE(b.answer("k2").has_value());
    EXPECT_EQ(big->keys(b.cachePrefix()).size(), 400);
}

TEST(OfflineStore, ScopesAreKeptApart) {
    TempStore store;
    // a2 differs from a only by case and a leading space, so it reads a's data.
    OfflineStore a(*store, "a@x.test"), b(*store, "b@x.test"), a2(*store, " A@X.TEST");
    a.saveAnswer("/v1/dashboard", 1);
    a.enqueue(change("POST", "/v1/sales/pos"));
    a.markSynced();
    b.saveAnswer("/v1/dashboard", 2);
    EXPECT_EQ(a2.answer("/v1/dashboard"), Json(1));
    EXPECT_EQ(b.answer("/v1/dashboard"), Json(2));
    EXPECT_TRUE(b.queue().isEmpty());
    // clear removes every key in a's scope, including the queue and lastSync, while b's answer
    // survives.
    a.clear();
    EXPECT_TRUE(store->keys("offline:a@x.test:").isEmpty());
    EXPECT_EQ(b.answer("/v1/dashboard"), Json(2));
    EXPECT_FALSE(a.lastSync().has_value());
}

TEST(OfflineStore, QueueRoundTrip) {
    TempStore store;
    OfflineStore s(*store, "u");
    EXPECT_TRUE(s.queue().isEmpty());
    // Nothing is written under queueKey until the first enqueue.
    EXPECT_FALSE(store->contains(s.queueKey()));
    // A null body is kept as null rather than turned into an empty object.
    QueuedChange del = change("DELETE", "/v1/expenses/9", nullptr);
    s.enqueue(del);
    // Each enqueue rewrites the whole queue as one JSON array.
    EXPECT_EQ(Json::parse(store->getString(s.queueKey())->toStdString()).size(), 1u);
    QueuedChange post = change("POST", "/v1/sales/pos", Json::parse(R"({"lines":[{"productId":3,"qty":2}]})"));
    s.enqueue(post);
    const auto queue = s.queue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[0], del);
    EXPECT_TRUE(queue[0].body.is_null());
    EXPECT_EQ(queue[1], post);
    EXPECT_EQ(queue[1].queuedAt, QDateTime(QDate(2025, 3, 5), QTime(14, 30, 12, 345)));
    const Json stored = Json::parse(store->getString(s.queueKey())->toStdString());
    EXPECT_EQ(stored[1]["queuedAt"], "2025-03-05T14:30:12.345");
    // Offset 1 means "key" comes right after the opening brace of the stored object.
    EXPECT_EQ(stored[1].dump().find(R"("key")"), 1u); // keys in their documented order
}

TEST(OfflineStore, QueuedChangeReading) {
    // The clock is pinned so an unreadable queuedAt can be seen falling back to the current time,
    // 09:00 on 15 January.
    ScopedClock clock(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
    const auto c = QueuedChange::fromJson(Json::parse(R"({"key":"k","method":"POST","path":"/v1/x","body":[1],"queuedAt":"junk","error":"No stock."})"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->queuedAt, QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
    EXPECT_EQ(c->error, QString("No stock."));
    EXPECT_EQ(c->body, Json::array({1}));
    // A non-string key or a missing method makes the entry unreadable, giving none.
    EXPECT_FALSE(QueuedChange::fromJson(Json::parse(R"({"key":1,"method":"POST","path":"/v1/x"})")).has_value());
    EXPECT_FALSE(QueuedChange::fromJson(Json::parse(R"({"key":"k","path":"/v1/x"})")).has_value());
}

TEST(OfflineStore, LabelsTable) {
    // Each row pins one label, because the noun does not follow a single visible rule: "tax rates"
    // stays plural while "stock adjustment" does not. PATCH reads "New" like POST, and a path made
    // only of numbers falls back to "change".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"POST", "/v1/sales/pos", "New sale"},
        {"PUT", "/v1/products/17", "Update product"},
        {"DELETE", "/v1/expenses/9", "Delete expense"},
        {"POST", "/v1/crm/leads/4/convert", "New convert"},
        {"POST", "/v1/payments-in", "New payment received"},
        {"POST", "/v1/stock/adjustments", "New stock adjustment"},
        {"POST", "/v1/settings/tax-rates", "New tax rates"},
        {"POST", "/v1/12/34", "New change"},
        {"PATCH", "/v1/parties/3", "New customer or supplier"},
        {"PUT", "/v1/crm/activities/8", "Update activity"},
    };
    for (const auto& [method, path, label] : cases) EXPECT_EQ(change(method, path).label(), label) << path;
}

TEST(OfflineStore, NewKeysAreRandomHex) {
    // Keys must be 32 lower-case hex characters, and 1000 draws must contain no repeat.
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString key = OfflineStore::newKey();
        ASSERT_TRUE(hex.match(key).hasMatch()) << key.toStdString();
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(OfflineStore, LastSyncIsLocalIsoWithoutZone) {
    TempStore store;
    OfflineStore s(*store, "u");
    EXPECT_FALSE(s.lastSync().has_value());
    // The clock is pinned at 14:30, so markSynced stores that instant as local text with
    // milliseconds and no zone.
    ScopedClock clock(QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    s.markSynced();
    EXPECT_EQ(store->getString(s.lastSyncKey()), QString("2025-03-05T14:30:00.000"));
    EXPECT_EQ(s.lastSync(), QDateTime(QDate(2025, 3, 5), QTime(14, 30)));
    // Stored text that does not parse as a time reads back as none rather than failing.
    store->setString(s.lastSyncKey(), "yesterday");
    EXPECT_FALSE(s.lastSync().has_value());
}

TEST(OfflineStore, AChangeQueuedDuringASyncRunSurvivesItsRewrites) {
    TempStore store;
    // Two store objects share one backend, one playing the app and one a sync run.
    OfflineStore app(*store, "u"), sync(*store, "u");
    const QueuedChange first = change("POST", "/v1/sales/pos"), second = change("POST", "/v1/expenses");
    app.enqueue(first);
    app.enqueue(second);
    const auto runCopy = sync.queue(); // the run walks its own copy...
    const QueuedChange during = change("POST", "/v1/sales/pos");
    app.enqueue(during); // ...while the counter queues another sale
    for (const auto& sent : runCopy) {
        // The callback receives the queue as currently stored, not the run's copy. Removing only
        // the sent keys therefore keeps the change queued mid-run, whereas writing back runCopy
        // would drop it.
        sync.updateQueue([&](QList<QueuedChange> current) {
            current.removeIf([&](const QueuedChange& c) { return c.key == sent.key; });
            return current;
        });
    }
    const auto left = app.queue();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].key, during.key);
}

TEST(OfflineStore, CorruptDataNeverCrashesAndIsKept) {
    TempStore store;
    OfflineStore s(*store, "u");
    // An undecodable cached answer reads as none and is left in place.
    store->setString(s.cachePrefix() + "/v1/x", "{not json");
    EXPECT_FALSE(s.answer("/v1/x").has_value());
    EXPECT_EQ(store->getString(s.cachePrefix() + "/v1/x"), QString("{not json")); // left in place

    const QueuedChange good = change("POST", "/v1/sales/pos");
    // The queue holds one good entry, one with a numeric key and a bare 7, and reading returns
    // only the good entry.
    const QString corrupt = QString::fromStdString(
        "[" + good.toJson().dump() + R"(, {"key": 5, "method": "POST", "path": "/v1/x"}, 7])");
    store->setString(s.queueKey(), corrupt);
    const auto queue = s.queue(); // what still decodes
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0].key, good.key);
    // The first enqueue over a corrupt queue copies the original text to a quarantine key before
    // rewriting.
    s.enqueue(change("POST", "/v1/expenses"));
    EXPECT_EQ(s.queue().size(), 2);
    const QStringList aside = store->keys("quarantine:u:queue:");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(store->getString(aside[0]), corrupt);

    // Wholly unparseable text reads as an empty queue, and the next enqueue quarantines it too,
    // giving two kept copies. Quarantine keys lie outside the offline: prefix, so clear leaves
    // them.
    store->setString(s.queueKey(), "garbage");
    EXPECT_TRUE(s.queue().isEmpty());
    s.enqueue(change("POST", "/v1/incomes"));
    EXPECT_EQ(s.queue().size(), 1);
    EXPECT_EQ(store->keys("quarantine:u:queue:").size(), 2);
    s.clear(); // sign-out leaves the kept copies alone
    EXPECT_EQ(store->keys("quarantine:u:queue:").size(), 2);
}

TEST(OfflineStore, QueueSurvivesTheProcessBeingKilled) {
    TempStore store;
    const QString file = store->path();
    // This process drops its handle, and a fresh one is opened after each run to read what the
    // child left.
    store.prefs.reset(); // the child writes; this process only reads between runs
    QStringList written;
    for (int run = 0; run < 24; ++run) {
        QProcess child;
        // The writer receives the store file, and stdout lines of exactly 32 characters are taken
        // as the keys it reported.
        child.start(QStringLiteral(ORVANTA_WRITER_PATH), {file});
        ASSERT_TRUE(child.waitForStarted());
        // Each child runs for 30 to 279 ms before it is killed.
        const int lifetime = 30 + int(QRandomGenerator::global()->bounded(250));
        child.waitForFinished(lifetime);
        child.kill(); // SIGKILL: no clean-up, possibly mid-write
        child.waitForFinished();
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.size() == 32) written.append(QString::fromLatin1(line));

        auto prefs = Preferences::open(file);
        OfflineStore s(*prefs, "counter@shop.test");
        // Once any key has been reported, the queue key must exist.
        ASSERT_TRUE(prefs->getString(s.queueKey()).has_value() || written.isEmpty());
        // Parsing runs with exceptions off, so a torn write would show as discarded rather than
        // throw.
        const auto decoded = Json::parse(prefs->getString(s.queueKey()).value_or("[]").toStdString(), nullptr, false);
        ASSERT_FALSE(decoded.is_discarded()) << "run " << run;
        QStringList stored;
        for (const auto& c : s.queue()) stored.append(c.key);
        // Every change whose enqueue returned is there, in order; at most one more (written,
        // but killed before it could say so).
        ASSERT_GE(stored.size(), written.size()) << "run " << run;
        // Each run so far, this one included, may have left one unreported change, which sets the
        // upper bound.
        ASSERT_LE(stored.size(), written.size() + run + 1) << "run " << run;
        QStringList reported;
        for (const QString& key : stored)
            if (written.contains(key)) reported.append(key);
        // Keeping only the reported keys must reproduce the reported list in order, so none was
        // lost or reordered.
        ASSERT_EQ(reported, written) << "run " << run;
    }
    // More than 24 keys over 24 runs shows the children really got to write.
    EXPECT_GT(written.size(), 24);
}
