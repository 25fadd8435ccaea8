/*
 * Drives Api against a local FixtureServer to pin the request layer. It covers how query objects
 * are cleaned, encoded and turned into cache keys, and when a GET is answered from the per-user
 * offline cache. It also covers how the response envelope is unwrapped, and when a failed change
 * is queued for replay with its idempotency key. The RequestLayer fixture builds a fresh Api on
 * each call over one shared TempStore, so a test can inspect both what the server recorded and
 * what OfflineStore holds afterwards.
 */
#include "core/network/api_exception.h"
#include "data/api.h"
#include "support/await.h"
#include "support/fixture_server.h"
#include "support/temp_store.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// An idempotency key is exactly 32 lower-case hex characters.
const QRegularExpression kKeyPattern(QStringLiteral("^[0-9a-f]{32}$"));

class RequestLayer : public ::testing::Test {
protected:
    FixtureServer server;
    TempStore store;
    // Counts calls to the callback Api runs each time it queues a change.
    int queuedCalls = 0;

    std::shared_ptr<Api> api(const QString& user = QStringLiteral("owner@demo.test"), bool withStore = true) {
        // The limits are short enough that the 1200 ms fixture delays below run past the receive
        // limit.
        auto client = createClient(server.baseUrl(), QStringLiteral("token"), {}, TimeLimits{2s, 2s, 400ms});
        std::optional<OfflineStore> offline;
        // withStore false leaves offline empty, giving an Api with no offline store.
        // SignInDataAndStorelessChangesAreNeverQueued shows that such an Api queues nothing.
        if (withStore) offline.emplace(*store, user);
        return std::make_shared<Api>(client, offline, [this] { ++queuedCalls; });
    }
    // A separate OfflineStore over the same store and user reads back what Api wrote.
    OfflineStore offlineStore(const QString& user = QStringLiteral("owner@demo.test")) {
        return OfflineStore(*store, user);
    }
    // Returns the ApiException the task throws. If the task finishes without one, a runtime_error
    // ends the test instead.
    template <typename T> ApiException failure(QCoro::Task<T> task) {
        try {
            await(std::move(task));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::runtime_error("no ApiException");
    }
};

} // namespace

TEST_F(RequestLayer, QueryIsCleanedAndKeyedIndependentlyOfOrder) {
    server.on("GET", "/v1/products", Scripted::envelope(Json::array({1, 2})));
    auto a = api();
    const Json query = Json::parse(R"({"page":1,"search":"","active":true,"category":null})");
    EXPECT_EQ(await(a->get("/v1/products", query)), Json::array({1, 2}));
    const auto sent = server.requests().back();
    // Cleaning drops empty strings and nulls, writes true as 1 and keeps the caller's order on the
    // wire. requestKey sorts the parameters by name, so the same query in any order maps to one
    // cache entry.
    EXPECT_EQ(sent.query, "page=1&active=1");
    EXPECT_EQ(Api::requestKey("/v1/products", Api::clean(query)), "/v1/products?active=1&page=1");
    EXPECT_EQ(Api::requestKey("/v1/products", Api::clean(Json::parse(R"({"active":true,"page":1})"))),
              "/v1/products?active=1&page=1");
    EXPECT_EQ(offlineStore().answer("/v1/products?active=1&page=1"), Json::array({1, 2}));
    EXPECT_FALSE(Api::clean(Json()).is_object()); // an absent query stays absent
    // false becomes 0 and whitespace-only strings are kept; only empty strings are removed.
    EXPECT_EQ(Api::clean(Json::parse(R"({"f":false,"s":" "})")), Json::parse(R"({"f":0,"s":" "})"));
}

TEST_F(RequestLayer, QueryValuesAreEncodedOnTheWireButNotInTheKey) {
    server.on("GET", "/v1/parties", Scripted::envelope(Json::array()));
    auto a = api();
    await(a->get("/v1/parties", Json{{"q", "Mama & Sons"}}));
    // On the wire, spaces become %20 rather than + and & is escaped, while the cache key keeps the
    // raw text.
    EXPECT_EQ(server.requests().back().query, "q=Mama%20%26%20Sons");
    EXPECT_TRUE(offlineStore().answer("/v1/parties?q=Mama & Sons").has_value());
}

TEST_F(RequestLayer, NullOnlyQueryIsCachedUnderTheBarePath) {
    server.on("GET", "/v1/auth/me", Scripted::envelope({{"name", "Amina"}}));
    auto a = api();
    // A query whose only member is null cleans to nothing, so the key has no trailing ? and
    // saved() finds the answer under the bare path.
    await(a->get("/v1/auth/me", Json{{"refresh", nullptr}}));
    EXPECT_EQ(server.requests().back().query, "");
    EXPECT_TRUE(offlineStore().answer("/v1/auth/me").has_value());
    EXPECT_EQ(a->saved("/v1/auth/me"), Json({{"name", "Amina"}}));
}

TEST_F(RequestLayer, ServesTheCacheWhenNoAnswerComesAndOnlyThen) {
    auto a = api();
    server.on("GET", "/v1/dashboard", Scripted::envelope({{"sales", 10}}));
    await(a->get("/v1/dashboard"));
    EXPECT_FALSE(a->offline());

    server.on("GET", "/v1/dashboard", [](const RecordedRequest&) {
        Scripted s = Scripted::envelope({{"sales", 99}});
        s.delay = 1200ms; // past the receive limit
        return s;
    });
    // The late answer of 99 is ignored: the cached 10 comes back and offline() turns true.
    EXPECT_EQ(await(a->get("/v1/dashboard")), Json({{"sales", 10}}));
    EXPECT_TRUE(a->offline());

    server.on("GET", "/v1/dashboard", Scripted::dropped());
    // A dropped connection is also answered from the cache.
    EXPECT_EQ(await(a->get("/v1/dashboard")), Json({{"sales", 10}}));

    // Refusals are never answered from the cache.
    for (int status : {404, 500}) {
        server.on("GET", "/v1/dashboard", Scripted::json(status, Json::object()));
        EXPECT_EQ(failure(a->get("/v1/dashboard")).statusCode, status);
    }

    // A fresh answer replaces the cached copy and turns offline() back to false.
    server.on("GET", "/v1/dashboard", Scripted::envelope({{"sales", 11}}));
    EXPECT_EQ(await(a->get("/v1/dashboard")), Json({{"sales", 11}}));
    EXPECT_FALSE(a->offline());

    // Nothing cached: the connection failure itself.
    server.on("GET", "/v1/accounts", Scripted::dropped());
    // With nothing cached for the path, the network failure surfaces with the can't-reach message.
    const ApiException e = failure(a->get("/v1/accounts"));
    EXPECT_EQ(e.message, "Can't reach Orvanta. Check your internet connection and try again.");
}

TEST_F(RequestLayer, DataPathsAreNeverCached) {
    auto a = api();
    // /v1/database is not cached either, so the exclusion matches the text prefix /v1/data rather
    // than a path segment.
    for (const char* path : {"/v1/data", "/v1/data/export", "/v1/database"}) {
        server.on("GET", path, Scripted::envelope({{"ok", true}}));
        await(a->get(path));
        EXPECT_FALSE(offlineStore().answer(path).has_value()) << path;
        server.on("GET", path, Scripted::dropped());
        // With no cached copy to fall back on, the dropped connection fails with network set.
        EXPECT_TRUE(failure(a->get(path)).network) << path;
    }
}

TEST_F(RequestLayer, EnvelopeCases) {
    auto a = api();
    // success false with no message gives the generic text, keeps the HTTP status and sets none of
    // the network, unauthorized or queued flags.
    server.on("GET", "/v1/a", Scripted::json(200, {{"success", false}}));
    ApiException e = failure(a->get("/v1/a"));
    EXPECT_EQ(e.message, "Request failed.");
    EXPECT_EQ(e.statusCode, 200);
    EXPECT_FALSE(e.network || e.unauthorized || e.queued);

    // A success value that is not true also counts as failure, and the server's message is passed
    // through.
    server.on("GET", "/v1/a", Scripted::json(201, {{"success", "yes"}, {"message", "Not today."}}));
    EXPECT_EQ(failure(a->get("/v1/a")).message, "Not today.");

    // A body without the envelope, here a bare array, is returned as it is.
    server.on("GET", "/v1/a", Scripted::json(200, Json::array({{{"id", 1}}})));
    EXPECT_EQ(await(a->get("/v1/a")), Json::array({{{"id", 1}}}));

    server.on("POST", "/v1/b", Scripted::envelope({{"id", 3}}, "Invoice sent."));
    EXPECT_EQ(await(a->post("/v1/b")), Json({{"id", 3}}));
    // lastMessage holds the envelope message of the latest call and goes back to none when the
    // next call carries no message.
    EXPECT_EQ(a->lastMessage(), QString("Invoice sent."));
    server.on("POST", "/v1/b", Scripted::json(200, {{"success", true}}));
    EXPECT_TRUE(await(a->post("/v1/b")).is_null()); // no data member: none
    EXPECT_EQ(a->lastMessage(), std::nullopt);
}

TEST_F(RequestLayer, ChangesCarryAFreshKeyAndTheirBodies) {
    // otherwise answers every route not registered with on, here with a null data envelope.
    server.otherwise([](const RecordedRequest&) { return Scripted::envelope(nullptr); });
    auto a = api();
    await(a->post("/v1/expenses"));
    await(a->put("/v1/products/4", Json{{"name", "Soap"}}));
    await(a->del("/v1/sms/rules/2"));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].body, "{}"); // post without a body sends an empty object
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].json(), Json({{"name", "Soap"}}));
    EXPECT_EQ(seen[2].method, "DELETE");
    EXPECT_EQ(seen[2].body, "");
    QSet<std::string> keys;
    for (const auto& r : seen) {
        // Each change gets its own key in the expected format, and three distinct keys in the set
        // show that none repeats.
        EXPECT_TRUE(kKeyPattern.match(QString::fromStdString(r.header("Idempotency-Key"))).hasMatch());
        keys.insert(r.header("Idempotency-Key"));
    }
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(RequestLayer, ChangeWithoutAnAnswerIsQueuedWithItsKeyAndBody) {
    server.on("POST", "/v1/expenses", Scripted::dropped());
    auto a = api();
    const Json body = Json::parse(R"({"amount":250.5,"note":"Fuel","accountId":null})");
    const ApiException e = failure(a->post("/v1/expenses", body));
    EXPECT_TRUE(e.queued);
    EXPECT_TRUE(e.network);
    EXPECT_FALSE(e.statusCode.has_value());
    EXPECT_EQ(e.message, "You're offline. Saved on this phone - it will be sent when you're back online.");
    // The queue callback runs exactly once for this one queued change.
    EXPECT_EQ(queuedCalls, 1);

    const auto queue = offlineStore().queue();
    ASSERT_EQ(queue.size(), 1);
    EXPECT_TRUE(kKeyPattern.match(queue[0].key).hasMatch());
    EXPECT_EQ(queue[0].key.toStdString(), server.requests().back().header("Idempotency-Key"));
    EXPECT_EQ(queue[0].method, "POST");
    EXPECT_EQ(queue[0].path, "/v1/expenses");
    // The stored body keeps the null accountId and serialises to the same bytes that were sent.
    EXPECT_EQ(queue[0].body.dump(), body.dump());
    EXPECT_FALSE(queue[0].error.has_value());

    // The replay carries the same key and the same body bytes.
    server.on("POST", "/v1/expenses", Scripted::envelope({{"id", 1}}));
    // replay resends the stored entry, and the server must see the stored key and the exact body
    // bytes.
    await(a->replay(queue[0]));
    const auto replayed = server.requests().back();
    EXPECT_EQ(replayed.header("Idempotency-Key"), queue[0].key.toStdString());
    EXPECT_EQ(replayed.body, body.dump());
}

TEST_F(RequestLayer, TimeoutQueuesToo) {
    server.on("PUT", "/v1/products/7", [](const RecordedRequest&) {
        Scripted s = Scripted::envelope(nullptr);
        s.delay = 1200ms;
        return s;
    });
    auto a = api();
    EXPECT_TRUE(failure(a->put("/v1/products/7", Json{{"price", 5}})).queued);
    // A PUT to a product item path gets the queue label Update product.
    EXPECT_EQ(offlineStore().queue().at(0).label(), "Update product");
}

TEST_F(RequestLayer, SignInDataAndStorelessChangesAreNeverQueued) {
    server.otherwise([](const RecordedRequest&) { return Scripted::dropped(); });
    auto a = api();
    // Sign-in and data-import changes fail with the plain can't-reach message instead of being
    // queued.
    for (const char* path : {"/v1/auth/login", "/v1/data/import"}) {
        const ApiException e = failure(a->post(path, Json{{"x", 1}}));
        EXPECT_FALSE(e.queued) << path;
        EXPECT_EQ(e.message, "Can't reach Orvanta. Check your internet connection and try again.");
    }
    auto storeless = api("x", false);
    // An Api built without a store cannot queue, so the failure is not marked queued and the
    // callback never runs.
    EXPECT_FALSE(failure(storeless->post("/v1/expenses", Json::object())).queued);
    EXPECT_TRUE(offlineStore().queue().isEmpty());
    EXPECT_EQ(queuedCalls, 0);

    // Refusals are never queued either.
    server.otherwise([](const RecordedRequest&) { return Scripted::json(422, {{"message", "No."}}); });
    // A 422 refusal passes its message through and leaves the queue empty.
    EXPECT_EQ(failure(a->post("/v1/expenses", Json::object())).message, "No.");
    EXPECT_TRUE(offlineStore().queue().isEmpty());
}

TEST_F(RequestLayer, UsersKeepTheirOwnCaches) {
    server.on("GET", "/v1/dashboard", Scripted::envelope({{"who", "a"}}));
    await(api("A@shop.test")->get("/v1/dashboard"));
    server.on("GET", "/v1/dashboard", Scripted::dropped());
    EXPECT_TRUE(failure(api("b@shop.test")->get("/v1/dashboard")).network);
    EXPECT_EQ(await(api("  a@SHOP.test ")->get("/v1/dashboard")), Json({{"who", "a"}}));
}
