// The stand-in server over HTTP, through the app's own client and request layer.
#include "app/app_services.h"
#include "core/network/api_exception.h"
#include "data/kestro_api.h"
#include "data/providers.h"
#include "features/auth/auth_controller.h"
#include "features/more/more_view_model.h"
#include "routing/app_router.h"
#include "support/await.h"
#include "support/server_process.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {

// One server process is shared by every test in the suite, so users, failed-login counts, stock
// and stored idempotency answers carry from test to test. Each test gets its own TempStore.
class Server : public ::testing::Test {
protected:
    // Kept static so SetUpTestSuite and TearDownTestSuite can reach it without a test instance.
    static inline ServerProcess* server = nullptr;
    static void SetUpTestSuite() { server = new ServerProcess(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    TempStore store;

    // A raw client: `key` sets the Idempotency-Key of a change.
    static HttpResponse call(const QByteArray& method, const QString& path, std::optional<Json> body = std::nullopt,
                             const QString& token = {}, const QString& key = {}) {
        // An empty token becomes nullopt, so the client is built without one.
        auto client = createClient(server->baseUrl(), token.isEmpty() ? std::nullopt : std::optional<QString>(token));
        HttpRequest r;
        r.method = method;
        r.path = path;
        r.body = std::move(body);
        // The header is added only for a non-empty key, so the default sends a change with no
        // Idempotency-Key.
        if (!key.isEmpty()) r.headers.append({QByteArray("Idempotency-Key"), key.toLatin1()});
        try {
            return await(client->send(r));
        } catch (const TransportFailure& f) {
            // A refused request comes back as a response instead of an exception, with status 0
            // when the failure carries none. This lets tests compare refused replies the same way
            // as accepted ones.
            return HttpResponse{f.status.value_or(0), f.body};
        }
    }
    static QString signIn(const QString& email, const QString& password = QStringLiteral("demo1234")) {
        const HttpResponse r = call("POST", "/v1/auth/login", Json{{"email", sstr(email)}, {"password", sstr(password)}});
        // Throws so that a failed sign-in stops the test instead of carrying on with an empty
        // token.
        if (r.status != 200) throw std::runtime_error("sign-in failed: " + r.body.dump());
        return qstr(r.body["data"]["token"].get<std::string>());
    }
    KestroApi api(const QString& token) {
        // Each call builds a new client over this test's TempStore, tagged "t".
        return KestroApi(std::make_shared<Api>(createClient(server->baseUrl(), token), OfflineStore(*store, "t")));
    }
    // Returns the ApiException that the task throws. A task that succeeds fails the test with "no
    // failure", and any other exception type passes through.
    template <typename T> ApiException failure(QCoro::Task<T> task) {
        try {
            await(std::move(task));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::runtime_error("no failure");
    }
    static Json saleBody(qint64 productId, double quantity, const char* mode = "cash", Json partyId = nullptr) {
        // A credit payment carries only its mode; every other mode also asks for the full amount.
        Json payment = std::string(mode) == "credit" ? Json{{"paymentMode", "credit"}}
                                                     : Json{{"paymentMode", mode}, {"amount", "full"}};
        // Every line is priced at 70 with no discount, and partyId defaults to JSON null, meaning
        // no customer.
        return Json{{"partyId", partyId},
                    {"discountAmount", 0},
                    {"lines", Json::array({{{"productId", productId}, {"quantity", quantity}, {"unitPrice", 70}}})},
                    {"payment", payment}};
    }
};

} // namespace

TEST_F(Server, SignInNeedsAFreshCsrfToken) {
    HttpRequest bare;
    bare.method = "POST";
    bare.path = "/v1/auth/login";
    bare.body = Json{{"email", "owner@demo.orvanta.test"}, {"password", "demo1234"}};
    bare.headers.append({QByteArray("X-CSRF-Token"), QByteArray("made-up")});
    auto client = createClient(server->baseUrl(), std::nullopt);
    // The client fetches a real token first, but an explicit header set afterwards wins.
    try {
        // The request carries a made-up CSRF token in place of the one the client fetched.
        await(client->send(bare));
        FAIL() << "accepted a made-up CSRF token";
    } catch (const TransportFailure& f) {
        // The rejection is a 403, and its code maps to "csrf" through ApiException.
        EXPECT_EQ(f.status, 403);
        EXPECT_EQ(ApiException::fromTransport(f).code(), QString("csrf"));
    }
    // An ordinary sign-in still succeeds afterwards, so the refused request did not block the
    // account.
    EXPECT_FALSE(signIn("owner@demo.orvanta.test").isEmpty());
}

TEST_F(Server, SignInRoutesAndTheLoginLimit) {
    KestroApi anonymous(std::make_shared<Api>(createClient(server->baseUrl(), std::nullopt), std::nullopt));
    const ApiException wrong = failure(anonymous.login("sales@demo.orvanta.test", "nope", Json::object()));
    // An unknown password is a 422 with a fixed message.
    EXPECT_EQ(wrong.statusCode, 422);
    EXPECT_EQ(wrong.message, "Wrong email or password.");
    // Four more wrong attempts make five in all, after which even the right password is refused
    // with 429.
    for (int i = 0; i < 4; ++i) failure(anonymous.login("sales@demo.orvanta.test", "nope", Json::object()));
    const ApiException limited = failure(anonymous.login("sales@demo.orvanta.test", "demo1234", Json::object()));
    EXPECT_EQ(limited.statusCode, 429);

    // Signs in with another email, because the first one is now limited.
    const SignInResult owner = await(anonymous.login("owner@demo.orvanta.test", "demo1234",
                                                     Json{{"deviceId", "0123456789abcdef0123456789abcdef"},
                                                          {"deviceName", "till-1"}, {"platform", "linux"}, {"appVersion", "1.1.0"}}));
    EXPECT_TRUE(owner.me.isOwner);
    EXPECT_TRUE(owner.me.can("canManageUsers"));
    EXPECT_EQ(owner.me.business.currency, "KES");
    const Me me = await(api(owner.token).me());
    EXPECT_EQ(me.userName, "owner@demo.orvanta.test");
    await(api(owner.token).logout());
    // After logout the same token is refused with 401.
    EXPECT_EQ(failure(api(owner.token).me()).statusCode, 401);
}

TEST_F(Server, RegistrationWithAnEmailCode) {
    KestroApi anonymous(std::make_shared<Api>(createClient(server->baseUrl(), std::nullopt), std::nullopt));
    const ApiException invalid = failure(anonymous.registerBusiness(Json{{"businessName", ""}, {"email", "x"}, {"password", "1"}}));
    EXPECT_EQ(invalid.statusCode, 422);
    // The empty name and the one-character password are both reported per field.
    EXPECT_TRUE(invalid.fields.value("businessName").has_value());
    EXPECT_TRUE(invalid.fields.value("password").has_value());

    const Json asked = await(anonymous.registerBusiness(Json{{"businessName", "Kiosk"}, {"firstName", "Ann"},
                                                             {"email", "ann@kiosk.test"}, {"password", "secret1"}}));
    // Registration asks for verification and, in this setup, returns the six-character code in
    // `devCode`.
    EXPECT_EQ(asked["verify"], true);
    const std::string code = asked["devCode"];
    EXPECT_EQ(code.size(), 6u);

    const ApiException unverified = failure(anonymous.login("ann@kiosk.test", "secret1", Json::object()));
    EXPECT_EQ(unverified.statusCode, 403);
    EXPECT_EQ(unverified.code(), QString("email_unverified"));
    // A sign-in before verifying is refused with 403, and `data` carries a new code plus the wait
    // before another is sent.
    const std::string fresh = (*unverified.data)["devCode"];
    EXPECT_EQ((*unverified.data)["retryAfter"], 60);
    // Once a new code is issued, the first code is rejected with 422.
    EXPECT_EQ(failure(anonymous.verifyEmail("ann@kiosk.test", QString::fromStdString(code), Json::object())).statusCode, 422)
        << "the older code was replaced";
    // Verifying with the current code signs the user in as owner of the new business.
    const SignInResult in = await(anonymous.verifyEmail("ann@kiosk.test", QString::fromStdString(fresh), Json::object()));
    EXPECT_EQ(in.me.business.name, QString("Kiosk"));
    EXPECT_TRUE(in.me.isOwner);
}

TEST_F(Server, RolesDecideWhatEachUserSees) {
    const QString cashier = signIn("cashier@demo.orvanta.test");
    const ApiException denied = failure(api(cashier).accounts());
    EXPECT_EQ(denied.statusCode, 403);
    EXPECT_EQ(denied.message, "Your role doesn't allow that.");
    const Dashboard d = await(api(cashier).dashboard());
    // A cashier can read the dashboard but not accounts, and the dashboard leaves out cash on
    // hand.
    EXPECT_FALSE(d.cash().has_value()); // money on hand is left out for the role
    EXPECT_FALSE(await(api(cashier).me()).can("canViewAccounts"));
    // The store user is refused a POS sale with 403.
    EXPECT_EQ(failure(api(signIn("store@demo.orvanta.test")).pos(saleBody(1, 1))).statusCode, 403);

    const Dashboard full = await(api(signIn("owner@demo.orvanta.test")).dashboard());
    ASSERT_TRUE(full.cash().has_value());
    // These counts come from the server's demo data: three accounts and a 14-point trend.
    EXPECT_EQ(full.accounts().size(), 3);
    EXPECT_GT(JsonRead::number(full.month(), "sales"), 0);
    EXPECT_EQ(full.trend().size(), 14);
    EXPECT_FALSE(full.lowStock().isEmpty());
}

TEST_F(Server, CatalogueAndParties) {
    KestroApi owner = api(signIn("owner@demo.orvanta.test"));
    const auto products = await(owner.products());
    // The demo catalogue has at least 36 products and five payment modes.
    EXPECT_GE(products.items.size(), 36);
    EXPECT_EQ(await(owner.lookups()).paymentModes().size(), 5);

    const Product made = await(owner.saveProduct(std::nullopt, Json{{"name", " Chapati "}, {"barcode", "999001"},
                                                                    {"categoryId", nullptr}, {"isService", false},
                                                                    {"trackStock", true}, {"salePrice", 20},
                                                                    {"purchasePrice", 12}, {"reorderLevel", 5},
                                                                    {"openingStock", 40}}));
    // The name is trimmed of spaces, and the opening stock becomes both `onHand` and a single
    // stock-card entry.
    EXPECT_EQ(made.name, "Chapati");
    EXPECT_EQ(made.onHand, 40);
    const ProductDetail detail = await(owner.product(made.id));
    EXPECT_EQ(detail.stockCard.size(), 1);
    // A second product with the same barcode is refused with 422, and the error is flagged on the
    // barcode field.
    const ApiException duplicate = failure(owner.saveProduct(std::nullopt, Json{{"name", "Other"}, {"barcode", "999001"}}));
    EXPECT_EQ(duplicate.statusCode, 422);
    EXPECT_TRUE(duplicate.fields.value("barcode").has_value());
    // A non-numeric price is rejected with the field message shown.
    EXPECT_EQ(failure(owner.saveProduct(std::nullopt, Json{{"name", "X"}, {"salePrice", "lots"}})).fields.value("salePrice"),
              QString("Must be a number of 0 or more."));

    const Party p = await(owner.saveParty(std::nullopt, Json{{"name", "Zawadi Stores"}, {"type", "customer"}, {"phone", "0799 000 111"},
                                                            {"email", ""}, {"city", "Eldoret"}, {"address", ""}, {"notes", ""}}));
    EXPECT_EQ(p.balance, 0);
    // An empty email comes back absent, not as an empty string.
    EXPECT_FALSE(p.email.has_value());
    await(owner.pos(saleBody(made.id, 3, "credit", p.id)));
    EXPECT_EQ(await(owner.party(p.id)).balance, 243.6); // 3 × 70 with 16 % VAT on top, owed on credit
}

TEST_F(Server, ASaleSentTwiceWithOneKeyIsRecordedOnce) {
    const QString token = signIn("owner@demo.orvanta.test");
    KestroApi owner = api(token);
    const Product before = await(owner.product(1)).product;
    const auto accountsBefore = await(owner.accounts());
    // A fresh key keeps this sale from matching answers stored by earlier tests on the shared
    // server.
    const QString key = OfflineStore::newKey();
    const Json body = saleBody(1, 2);
    const HttpResponse first = call("POST", "/v1/sales/pos", body, token, key);
    // The repeat wraps the same key in double quotes. The equal status and body show the server
    // treats the quoted and bare forms as one key.
    const HttpResponse again = call("POST", "/v1/sales/pos", body, token, QStringLiteral("\"%1\"").arg(key));
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(again.status, 201);
    EXPECT_EQ(first.body.dump(), again.body.dump());
    // Stock falls by 2 only once, although the sale was sent twice.
    EXPECT_EQ(await(owner.product(1)).product.onHand, *before.onHand - 2);
    const double till = await(owner.accounts()).items.at(0).balance.value_or(0);
    // The till rises by the sale total once, within 0.001.
    EXPECT_NEAR(till - accountsBefore.items.at(0).balance.value_or(0), first.body["data"]["total"].get<double>(), 0.001);

    // Reusing the key with a different body (quantity 5) is refused with 422, so a key stays bound
    // to the first body sent with it.
    const HttpResponse other = call("POST", "/v1/sales/pos", saleBody(1, 5), token, key);
    EXPECT_EQ(other.status, 422);
    // A new key (the old one with "0" appended) and an invalid body give a 422; sending it again
    // returns the identical body.
    const HttpResponse refused = call("POST", "/v1/sales/pos", Json{{"lines", "nope"}}, token, key + "0");
    const HttpResponse refusedAgain = call("POST", "/v1/sales/pos", Json{{"lines", "nope"}}, token, key + "0");
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body.dump(), refusedAgain.body.dump()); // refusals are remembered too
}

TEST_F(Server, SaleValidation) {
    KestroApi owner = api(signIn("owner@demo.orvanta.test"));
    const ApiException e = failure(owner.pos(Json{{"partyId", "x"}, {"lines", Json::array({{{"productId", 999999}, {"quantity", 0}}})},
                                                  {"payment", {{"paymentMode", "barter"}}}}));
    EXPECT_EQ(e.statusCode, 422);
    // Only the party and payment-mode errors are asserted; the product and quantity errors are not
    // checked here.
    for (const char* field : {"partyId", "payment.paymentMode"}) EXPECT_TRUE(e.fields.value(field).has_value()) << field;
    const ApiException credit = failure(owner.pos(saleBody(1, 1, "credit")));
    // A credit sale with no partyId names the missing customer.
    EXPECT_EQ(credit.fields.value("partyId"), QString("Choose the customer for a sale on credit."));

    const Doc sale = await(owner.pos(saleBody(2, 1, "mobileMoney")));
    // A mobile-money sale counts as a cash sale and is marked paid at once.
    EXPECT_TRUE(sale.isCashSale);
    EXPECT_EQ(sale.status->key, QString("paid"));
    EXPECT_EQ(sale.lines.size(), 1);
    EXPECT_EQ(sale.payments.at(0).accountName, QString("M-Pesa"));
    const auto open = await(owner.documents(DocKind::Invoice, "open"));
    // Every invoice under the "open" filter still has a positive balance.
    for (const Doc& d : open.items) EXPECT_GT(d.balance, 0);
    EXPECT_EQ(await(owner.document(DocKind::Invoice, sale.id)).code, sale.code);
}

// The app's own container, auth controller and router against the real server.
TEST_F(Server, SignInLandsOnHomeAndSignOutReturnsToLogin) {
    TempStore local;
    Container::Options options;
    options.preferences = local.prefs.get();
    options.serverOverride = server->baseUrl();
    options.secureStore = std::make_shared<MemorySecureStore>();
    options.restoreSession = false;
    Container container(options);
    AppRouter router(container.auth());
    // Before restore runs, the auth state is restoring, so the router sits on /splash.
    EXPECT_EQ(router.location(), "/splash");
    await(container.auth().restore());
    // No session was stored, so restore leaves the user signed out and the router moves to /login.
    EXPECT_EQ(router.location(), "/login");

    await(container.auth().signIn("owner@demo.orvanta.test", "demo1234"));
    EXPECT_EQ(router.location(), "/home");
    router.go("/crm");
    // An owner may stay on /crm.
    EXPECT_EQ(router.location(), "/crm");
    await(container.auth().signOut());
    EXPECT_EQ(router.location(), "/login");

    await(container.auth().signIn("admin@demo.orvanta.test", "demo1234"));
    // A platform admin with no business lands on /platform and is sent back there from /crm.
    EXPECT_EQ(router.location(), "/platform");
    router.go("/crm");
    EXPECT_EQ(router.location(), "/platform");

    // Inside a business the administrator has the shell; "Console" on the More tab leads back.
    container.auth().applyMe(await(container.api()->enterCompany(1)));
    // Entering a business through `applyMe` moves the admin to /home.
    EXPECT_EQ(router.location(), "/home");
    // Installed so that MoreViewModel, built with no arguments, can reach this container.
    AppServices::install(&container);
    {
        MoreViewModel more;
        EXPECT_TRUE(more.isPlatformAdmin());
        EXPECT_EQ(more.workingIn(), "Working in Mama Njeri Duka");
        EXPECT_FALSE(more.businessEntries().isEmpty());
        more.leaveCompany();
        // Leaving the business completes asynchronously, so the test waits for the router to reach
        // /platform.
        EXPECT_TRUE(eventually([&] { return router.location() == "/platform"; }));
    }
    // Uninstalled before signing out, so no view model is left bound to this container.
    AppServices::install(nullptr);
    await(container.auth().signOut());
}
