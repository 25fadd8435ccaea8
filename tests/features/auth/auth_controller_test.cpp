/*
 * Tests the sign-in state machine against the harness's fake server. It covers restoring a stored
 * session (none, empty token, valid, revoked, offline with and without a cached me), signing in,
 * registering, signing out, reacting to a 401 from any request, replacing the current user and
 * reading signup info. The Auth fixture only adds two users; each test decides whether to restore,
 * sign in or write a session first. storeSession and stored read and write session storage
 * directly, so its contents can be checked after each step.
 */
#include "core/network/api_exception.h"
#include "core/config/app_settings.h"
#include "support/app_harness.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using Kind = AuthState::Kind;

namespace {

class Auth : public ::testing::Test {
protected:
    AppHarness app;
    void SetUp() override {
        app.business.addUser("owner@shop.test", "pw", "tok-owner");
        app.business.addUser("cashier@shop.test", "pw", "tok-cashier");
    }
    // Writes straight to session storage, without signing in, so the next restore() finds this
    // token and user.
    void storeSession(const QString& token, const QString& user) { await(app.container->sessionStorage().write({token, user})); }
    std::optional<Session> stored() { return await(app.container->sessionStorage().read()); }
};

} // namespace

TEST_F(Auth, RestoreWithoutStoredSession) {
    // Before restore() finishes, the state is Restoring. With nothing stored, it ends SignedOut
    // with no message.
    EXPECT_EQ(app.auth().state().kind, Kind::Restoring);
    await(app.auth().restore());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_FALSE(app.auth().state().message.has_value());
}

// An empty token counts as no session, so restore() sends no me request at all.
TEST_F(Auth, RestoreTreatsAnEmptyTokenAsNoSession) {
    storeSession("", "owner@shop.test");
    await(app.auth().restore());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_TRUE(app.server.requests("GET", "/v1/auth/me").empty());
}

TEST_F(Auth, RestoreWithAStoredSessionReadsAFreshMe) {
    storeSession("tok-owner", "owner@shop.test");
    await(app.auth().restore());
    ASSERT_EQ(app.auth().state().kind, Kind::SignedIn);
    EXPECT_EQ(app.auth().state().me->userName, "owner@shop.test");
    EXPECT_EQ(app.server.requests("GET", "/v1/auth/me").back().header("Authorization"), "Bearer tok-owner");
}

// "revoked" was never added as a user's token; the 401 that follows makes restore() sign out with
// kSessionExpired and delete the stored session.
TEST_F(Auth, RestoreRefusedWith401ClearsTheSession) {
    storeSession("revoked", "owner@shop.test");
    await(app.auth().restore());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_EQ(app.auth().state().message, kSessionExpired);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(Auth, RestoreWithoutConnectionUsesTheCachedMeOrKeepsTheSession) {
    storeSession("tok-owner", "owner@shop.test");
    app.server.on("GET", "/v1/auth/me", Scripted::dropped());
    await(app.auth().restore()); // nothing cached yet
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_EQ(app.auth().state().message, QString("Can't reach Orvanta. Check your internet connection and try again."));
    EXPECT_TRUE(stored().has_value()); // kept for the next start

    OfflineStore(*app.store, "Owner@Shop.test ").saveAnswer("/v1/auth/me", FixtureBusiness::meOf("owner@shop.test"));
    app.restart();
    await(app.auth().restore());
    ASSERT_EQ(app.auth().state().kind, Kind::SignedIn);
    EXPECT_EQ(app.auth().state().me->displayName, "owner");
}

// The padded email is trimmed before login and saved both in the session and as lastUserName. The
// login body must hold client "mobile" and a 32-character deviceId, and the request must carry no
// X-CSRF-Token header.
TEST_F(Auth, SignInStoresTheSessionCachesMeAndRemembersTheTypedEmail) {
    await(app.auth().restore());
    app.signIn("  owner@shop.test ");
    ASSERT_EQ(app.auth().state().kind, Kind::SignedIn);
    EXPECT_EQ(stored(), (Session{"tok-owner", "owner@shop.test"}));
    EXPECT_EQ(app.container->appSettings().settings().lastUserName, QString("owner@shop.test"));
    EXPECT_TRUE(OfflineStore(*app.store, "owner@shop.test").answer("/v1/auth/me").has_value());
    const Json body = app.server.requests("POST", "/v1/auth/login").back().json();
    EXPECT_EQ(body["email"], "owner@shop.test");
    EXPECT_EQ(body["client"], "mobile");
    EXPECT_EQ(body["deviceId"].get<std::string>().size(), 32u);
    EXPECT_TRUE(app.server.requests("POST", "/v1/auth/login").back().hasHeader("X-CSRF-Token") == false);
}

// A wrong password comes out of signIn as an ApiException with the server's message, and the state
// stays SignedOut.
TEST_F(Auth, FailedSignInLeavesTheStateAlone) {
    await(app.auth().restore());
    try {
        app.signIn("owner@shop.test", "wrong");
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message, "Wrong e-mail or password.");
    }
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
}

TEST_F(Auth, RegisterWithOrWithoutVerification) {
    await(app.auth().restore());
    app.server.on("POST", "/v1/auth/register", Scripted::envelope({{"verify", true}, {"devCode", "123456"}}));
    const auto asked = await(app.auth().registerBusiness(Json{{"email", "new@shop.test"}, {"password", "x"}}));
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ((*asked)["devCode"], "123456");
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    const Json body = app.server.requests("POST", "/v1/auth/register").back().json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"client", "email", "password", "deviceId", "deviceName", "platform",
                                              "appVersion"}));

    app.business.addUser("new@shop.test", "x", "tok-new");
    app.server.on("POST", "/v1/auth/register",
                  Scripted::envelope({{"token", "tok-new"}, {"me", FixtureBusiness::meOf("new@shop.test")}}));
    EXPECT_FALSE(await(app.auth().registerBusiness(Json{{"email", " New@Shop.test"}})).has_value());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedIn);
    EXPECT_EQ(app.container->appSettings().settings().lastUserName, QString("New@Shop.test"));
}

// Signing out with nothing queued removes every key under the owner's offline: prefix and the
// stored session, and sends logout with the owner's token.
TEST_F(Auth, SignOutKeepsQueuedChangesAndClearsAnEmptyScope) {
    await(app.auth().restore());
    app.signIn("owner@shop.test");
    OfflineStore(*app.store, "owner@shop.test").saveAnswer("/v1/dashboard", 1);
    await(app.auth().signOut());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_FALSE(app.auth().state().message.has_value());
    EXPECT_TRUE(app.store->keys("offline:owner@shop.test:").isEmpty());
    EXPECT_FALSE(stored().has_value());
    EXPECT_EQ(app.server.requests("POST", "/v1/auth/logout").back().header("Authorization"), "Bearer tok-owner");

    app.signIn("owner@shop.test");
    app.server.on("POST", "/v1/expenses", Scripted::dropped());
    // Each dropped expense save throws; both are expected to be in the queue after sign-out below.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(await(app.container->api()->saveExpense(Json{{"n", i}})), ApiException);
    app.server.on("POST", "/v1/auth/logout", Scripted::dropped()); // a failing logout never blocks signing out
    await(app.auth().signOut());
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    // Read through a differently cased, padded scope name, which the store is expected to match.
    EXPECT_EQ(OfflineStore(*app.store, " OWNER@shop.test").queue().size(), 2);
}

// Any request answered with 401 signs out with kSessionExpired, while the change queued just
// before survives. The test pumps 20ms before expecting session storage to be empty.
TEST_F(Auth, Unauthorized401FromAnyRequestSignsOutAndKeepsTheQueue) {
    await(app.auth().restore());
    app.signIn("owner@shop.test");
    app.server.on("POST", "/v1/expenses", Scripted::dropped());
    EXPECT_THROW(await(app.container->api()->saveExpense(Json::object())), ApiException);
    app.server.on("GET", "/v1/dashboard", Scripted::json(401, Json::object()));
    EXPECT_THROW(await(app.container->api()->dashboard()), ApiException);
    EXPECT_EQ(app.auth().state().kind, Kind::SignedOut);
    EXPECT_EQ(app.auth().state().message, kSessionExpired);
    EXPECT_EQ(OfflineStore(*app.store, "owner@shop.test").queue().size(), 1);
    pump(std::chrono::milliseconds(20));
    EXPECT_FALSE(stored().has_value());
    app.auth().handleUnauthorized(); // only the first 401 changes anything
    EXPECT_EQ(app.auth().state().message, kSessionExpired);
}

// applyMe replaces the container's me (company id 4) but must keep the same api object.
TEST_F(Auth, ApplyMeReplacesTheUserButNotTheRequestLayer) {
    await(app.auth().restore());
    app.signIn("owner@shop.test");
    const auto api = app.container->api();
    Me entered = *app.auth().state().me;
    entered.company = CompanyRef{4, "Duka", true};
    app.auth().applyMe(entered);
    EXPECT_EQ(app.container->me()->company->id, 4);
    EXPECT_EQ(app.container->api(), api);
}

// A 500 makes signupInfo return no value instead of throwing.
TEST_F(Auth, SignupInfoIsNoneOnAnyServerError) {
    app.server.on("GET", "/v1/auth/signup", Scripted::envelope({{"allowed", true}, {"emailCodes", false}}));
    EXPECT_EQ((*await(app.auth().signupInfo()))["allowed"], true);
    app.server.on("GET", "/v1/auth/signup", Scripted::json(500, Json::object()));
    EXPECT_FALSE(await(app.auth().signupInfo()).has_value());
}
