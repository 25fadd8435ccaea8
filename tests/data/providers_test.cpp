/*
 * Drives the container's cached data holders against a scripted fake server through an application
 * harness. A Watch keeps a holder live, peek reads its state without starting work, and
 * invalidation groups decide which holders reload. The tests count recorded GETs to pin down
 * exactly when requests happen. They also check how cached offline answers and per-user scope
 * interact with failures and with switching users. SetUp registers two users and awaits the
 * restore before any sign-in.
 */
#include "core/network/api_exception.h"
#include "support/app_harness.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {


class Providers : public ::testing::Test {
protected:
    AppHarness app;
    // Both users exist before restore, so any test can sign in either one, and restore is awaited
    // so the auth state is settled first.
    void SetUp() override {
        app.business.addUser("owner@shop.test", "pw", "tok-owner");
        app.business.addUser("cashier@shop.test", "pw", "tok-cashier");
        await(app.auth().restore());
    }
    // Counts the GETs the fake server recorded for an exact path, proving whether a reload really
    // reached the network.
    int gets(const std::string& path) { return int(app.server.requests("GET", path).size()); }
};

} // namespace

TEST_F(Providers, WatchedHoldersReloadOnInvalidateUnwatchedOnesWait) {
    app.signIn("owner@shop.test");
    app.server.on("GET", "/v1/accounts", Scripted::envelope({{"items", {{{"name", "Till"}}}}, {"total", 5}}));
    auto& accounts = app.container->accounts();
    {
        // The watch lives in its own block so that losing it can be tested afterwards. While it is
        // watched, invalidation reloads at once, making the second GET.
        Watch watch(&accounts);
        ASSERT_TRUE(eventually([&] { return accounts.peek().hasValue(); }));
        EXPECT_EQ(accounts.peek().value->total, 5);
        app.container->invalidateMoney();
        EXPECT_TRUE(accounts.peek().loading); // reloading at once
        ASSERT_TRUE(eventually([&] { return !accounts.peek().loading; }));
        EXPECT_EQ(gets("/v1/accounts"), 2);
    }
    app.container->invalidateMoney(); // nobody watches: the value is dropped, nothing is loaded
    EXPECT_FALSE(accounts.peek().hasValue());
    // After 50ms the count is still two, which shows the unwatched holder started no background
    // load.
    pump(50ms);
    EXPECT_EQ(gets("/v1/accounts"), 2);
    // Unlike peek, state() starts a load, which becomes the third GET.
    accounts.state(); // next use loads
    ASSERT_TRUE(eventually([&] { return accounts.peek().hasValue(); }));
    EXPECT_EQ(gets("/v1/accounts"), 3);
}

TEST_F(Providers, FailedLoadsKeepTheirErrorUntilRefreshed) {
    app.signIn("owner@shop.test");
    // A 500 with an empty body becomes a readable message that includes the status code.
    app.server.on("GET", "/v1/crm/pipeline", Scripted::json(500, Json::object()));
    auto& pipeline = app.container->pipeline();
    Watch watch(&pipeline);
    ASSERT_TRUE(eventually([&] { return pipeline.peek().hasError(); }));
    EXPECT_EQ(pipeline.peek().errorMessage, "The server ran into a problem (500). Please try again shortly.");
    // After 100ms there is still only one request, so the error stays in place rather than being
    // retried.
    pump(100ms);
    EXPECT_EQ(gets("/v1/crm/pipeline"), 1); // no automatic retry
    app.server.on("GET", "/v1/crm/pipeline", Scripted::envelope({{"columns", Json::array({{{"count", 3}}})}}));
    await(pipeline.refresh()); // ends when the fresh value is in
    ASSERT_TRUE(pipeline.peek().hasValue());
    EXPECT_FALSE(pipeline.peek().hasError());
    EXPECT_EQ(pipeline.peek().value->columns.at(0).count, 3);
}

TEST_F(Providers, DashboardShowsTheCachedAnswerFirstAndStaysOnItOffline) {
    app.signIn("owner@shop.test");
    // The cached answer is saved under this user's scope and the dashboard path before the holder
    // exists, and the server drops the connection.
    OfflineStore(*app.store, "owner@shop.test").saveAnswer("/v1/dashboard", Json{{"receivable", 10}});
    app.server.on("GET", "/v1/dashboard", Scripted::dropped());
    auto& dashboard = app.container->dashboard();
    Watch watch(&dashboard);
    ASSERT_TRUE(dashboard.peek().hasValue()); // at once, before any answer
    EXPECT_TRUE(dashboard.peek().loading);
    // When the dropped request ends, the cached value stays shown and no error is reported.
    ASSERT_TRUE(eventually([&] { return !dashboard.peek().loading; }));
    EXPECT_EQ(dashboard.peek().value->receivable(), 10);
    EXPECT_FALSE(dashboard.peek().hasError());

    app.server.on("GET", "/v1/dashboard", Scripted::envelope({{"receivable", 12}}));
    await(dashboard.refresh());
    EXPECT_EQ(dashboard.peek().value->receivable(), 12);
}

TEST_F(Providers, SwitchingUserReloadsThroughTheNewRequestLayer) {
    app.signIn("owner@shop.test");
    // The answer is 1 for the owner's token and 2 for any other, so the value shows whose
    // credentials made the call.
    app.server.on("GET", "/v1/dashboard", [](const RecordedRequest& r) {
        return Scripted::envelope({{"receivable", r.header("Authorization") == "Bearer tok-owner" ? 1 : 2}});
    });
    auto& dashboard = app.container->dashboard();
    Watch watch(&dashboard);
    ASSERT_TRUE(eventually([&] { return dashboard.peek().hasValue() && !dashboard.peek().loading; }));
    EXPECT_EQ(dashboard.peek().value->receivable(), 1);

    await(app.auth().signOut());
    app.server.on("GET", "/v1/dashboard", Scripted::dropped()); // the second user is offline
    app.signIn("cashier@shop.test");
    // After the switch the holder reloads as the cashier, whose scope holds no cached answer, so
    // the dropped request ends in an error.
    ASSERT_TRUE(eventually([&] { return !dashboard.peek().loading; }));
    // The owner's cached dashboard is never shown to the cashier.
    EXPECT_FALSE(dashboard.peek().hasValue());
    EXPECT_TRUE(dashboard.peek().hasError());
    app.server.on("GET", "/v1/dashboard", [](const RecordedRequest& r) {
        return Scripted::envelope({{"receivable", r.header("Authorization") == "Bearer tok-owner" ? 1 : 2}});
    });
    await(dashboard.refresh());
    EXPECT_EQ(dashboard.peek().value->receivable(), 2);
}

TEST_F(Providers, MoneyGroupLeavesCrmAlone) {
    app.signIn("owner@shop.test");
    auto& doc = app.container->document(DocKind::Invoice, 5);
    auto& lead = app.container->lead(3);
    Watch a(&doc), b(&lead);
    // One money-group holder and one CRM holder are watched, so invalidating money can be shown to
    // reload only the invoice.
    ASSERT_TRUE(eventually([&] { return doc.peek().hasValue() && lead.peek().hasValue(); }));
    app.container->invalidateMoney();
    EXPECT_TRUE(doc.peek().loading);
    EXPECT_FALSE(lead.peek().loading);
    EXPECT_TRUE(lead.peek().hasValue());
    ASSERT_TRUE(eventually([&] { return !doc.peek().loading; }));
    EXPECT_EQ(gets("/v1/invoices/5"), 2);
    EXPECT_EQ(gets("/v1/crm/leads/3"), 1);
}

TEST_F(Providers, PartiesOfEveryTypeAndCurrency) {
    EXPECT_EQ(app.container->currency(), "KES"); // nobody signed in
    app.signIn("owner@shop.test");
    // An empty type asks for parties of every type, sending the first page with perPage 50. A
    // different type gets its own holder.
    auto& all = app.container->parties("");
    Watch watch(&all);
    ASSERT_TRUE(eventually([&] { return all.peek().hasValue(); }));
    EXPECT_EQ(app.server.requests("GET", "/v1/parties").back().query, "page=1&perPage=50");
    EXPECT_NE(&app.container->parties("customer"), &all);
}
