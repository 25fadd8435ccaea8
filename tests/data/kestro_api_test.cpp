/*
 * Pins how KestroApi turns each business operation into Api calls, covering method, path, query
 * order and body, and how it reads list and record answers. The Catalogue fixture wires one
 * KestroApi to a FixtureServer and a TempStore-backed OfflineStore. SetUp answers every
 * unregistered route with an empty-object envelope, and last() shows the most recent recorded
 * request.
 */
#include "core/network/api_exception.h"
#include "data/kestro_api.h"
#include "support/await.h"
#include "support/fixture_server.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {

class Catalogue : public ::testing::Test {
protected:
    FixtureServer server;
    TempStore store;
    // Members are built in declaration order, so server and store exist before api reads the base
    // URL and the store.
    KestroApi api{std::make_shared<Api>(createClient(server.baseUrl(), QStringLiteral("t")),
                                        OfflineStore(*store, QStringLiteral("owner@demo.test")))};

    void SetUp() override {
        // Default answer, so operations whose routes are not registered still succeed.
        server.otherwise([](const RecordedRequest&) { return Scripted::envelope(Json::object()); });
    }
    // Valid only after at least one request has been recorded.
    RecordedRequest last() { return server.requests().back(); }
    void answer(const std::string& method, const std::string& path, const Json& data) {
        server.on(method, path, Scripted::envelope(data));
    }
};

} // namespace

TEST_F(Catalogue, DocumentsFilter) {
    const std::tuple<const char*, const char*> cases[] = {
        {"open", "open=1&page=1&perPage=30"}, {"paid", "status=paid&page=1&perPage=30"}, {"", "page=1&perPage=30"}};
    for (const auto& [filter, query] : cases) {
        await(api.documents(DocKind::Quotation, filter));
        EXPECT_EQ(last().path, "/v1/quotations");
        EXPECT_EQ(last().query, query) << filter;
    }
    // Bills are read from /v1/purchases, and partyName comes from the nested supplier name.
    answer("GET", "/v1/purchases", {{"items", {{{"id", 1}, {"supplier", {{"name", "Bidco"}}}}}}, {"total", 1}});
    const auto bills = await(api.documents(DocKind::Bill, ""));
    EXPECT_EQ(bills.items.at(0).partyName, QString("Bidco"));
}

TEST_F(Catalogue, MeIsCachedUnderItsBarePath) {
    answer("GET", "/v1/auth/me", {{"userName", "owner@demo.test"}, {"isAdministrator", true}});
    const Me me = await(api.me());
    EXPECT_EQ(me.userName, "owner@demo.test");
    // me() sends no query, so its answer is cached under the bare path.
    EXPECT_EQ(last().query, "");
    EXPECT_TRUE(OfflineStore(*store, "owner@demo.test").answer("/v1/auth/me").has_value());
}

TEST_F(Catalogue, ExportDataMoment) {
    await(api.exportData(std::nullopt, false));
    EXPECT_EQ(last().path, "/v1/data/export");
    // With no moment, only images=0 is sent, and the flag travels as 0 or 1.
    EXPECT_EQ(last().query, "images=0");
    const QDateTime moment = QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::OffsetFromUTC, 3 * 3600);
    await(api.exportData(moment, true));
    // The moment goes out in UTC with milliseconds and Z: 14:30 at +03:00 becomes 11:30:00.000Z.
    EXPECT_EQ(last().queryValue("since"), "2025-03-05T11:30:00.000Z");
    EXPECT_EQ(last().queryValue("images"), "1");
    // The export answer is not cached, consistent with Api leaving /v1/data paths out of the
    // cache.
    EXPECT_FALSE(OfflineStore(*store, "owner@demo.test").answer("/v1/data/export?images=1&since=2025-03-05T11:30:00.000Z"));
}

TEST_F(Catalogue, CreateOrEdit) {
    const Json body{{"name", "Kamau"}, {"type", "customer"}};
    // No id means create, a POST to the collection. An id, whether integer or string, means a PUT
    // to the item path.
    await(api.saveParty(std::nullopt, body));
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().path, "/v1/parties");
    EXPECT_EQ(last().json(), body);
    await(api.saveParty(12, body));
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().path, "/v1/parties/12");
    await(api.saveUser(QString("u-9"), body));
    EXPECT_EQ(last().method, "PUT");
    EXPECT_EQ(last().path, "/v1/settings/users/u-9");
}

TEST_F(Catalogue, ListsOfTheWrongShapeAreEmpty) {
    answer("GET", "/v1/reports/trend", {{"period", "2025-01"}});
    // A trend answer that is an object rather than an array gives an empty list. Dates go out as
    // yyyy-MM-dd with no time.
    EXPECT_TRUE(await(api.trend(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime(QDate(2025, 3, 31), QTime()), "month"))
                    .isEmpty());
    EXPECT_EQ(last().query, "from=2025-01-01&to=2025-03-31&by=month");
    // Only the object element becomes a trend row; the number and the string are skipped.
    answer("GET", "/v1/reports/trend", Json::array({{{"period", "Jan"}, {"sales", 5}}, 3, "x"}));
    EXPECT_EQ(await(api.trend(QDateTime::currentDateTime(), QDateTime::currentDateTime(), "day")).size(), 1);
    answer("GET", "/v1/sms/senders", {{"id", 1}});
    EXPECT_TRUE(await(api.smsSenders()).isEmpty());
    // The null element is skipped, and isBlocked is read from the object.
    answer("GET", "/v1/settings/devices", Json::array({{{"id", 4}, {"isBlocked", true}}, nullptr}));
    EXPECT_TRUE(await(api.devices()).at(0).isBlocked);
}

TEST_F(Catalogue, MoveLeadSendsNullReason) {
    await(api.moveLead(4, "qualified", std::nullopt));
    EXPECT_EQ(last().path, "/v1/crm/leads/4/move");
    // An absent reason is still sent as an explicit JSON null, with stage first.
    EXPECT_EQ(last().body, R"({"stage":"qualified","lostReason":null})");
    await(api.moveLead(4, "lost", QString("Too pricey")));
    EXPECT_EQ(last().json()["lostReason"], "Too pricey");
}

TEST_F(Catalogue, SignInBodiesCarryTheDevice) {
    answer("POST", "/v1/auth/login", {{"token", "abc"}, {"me", {{"userName", "owner@demo.test"}}}});
    const Json device{{"deviceId", "d"}, {"deviceName", "n"}, {"platform", "linux"}, {"appVersion", "1.1.0"}};
    // The e-mail is trimmed before it is sent. The body adds client mobile after the credentials
    // and then the device fields in their given order.
    const SignInResult result = await(api.login("  owner@demo.test ", "pw", device));
    EXPECT_EQ(result.token, "abc");
    EXPECT_EQ(result.me.userName, "owner@demo.test");
    EXPECT_EQ(last().body, R"({"email":"owner@demo.test","password":"pw","client":"mobile","deviceId":"d",)"
                           R"("deviceName":"n","platform":"linux","appVersion":"1.1.0"})");
    // reset goes to forgot-password; verify goes to resend-code with the purpose in the body.
    await(api.sendCode("a@b.c", "reset"));
    EXPECT_EQ(last().path, "/v1/auth/forgot-password");
    await(api.sendCode("a@b.c", "verify"));
    EXPECT_EQ(last().path, "/v1/auth/resend-code");
    EXPECT_EQ(last().body, R"({"email":"a@b.c","purpose":"verify"})");
}

TEST_F(Catalogue, LogoutSwallowsEveryFailure) {
    // logout returns normally both on a 500 refusal and on a dropped connection.
    server.on("POST", "/v1/auth/logout", Scripted::json(500, Json::object()));
    EXPECT_NO_THROW(await(api.logout()));
    server.on("POST", "/v1/auth/logout", Scripted::dropped());
    EXPECT_NO_THROW(await(api.logout()));
}

TEST_F(Catalogue, RecordReadersNeverSeeAQueuedChange) {
    server.on("POST", "/v1/sales/pos", Scripted::dropped());
    try {
        // The queued failure reaches the caller as an ApiException, so pos() hands back no record
        // for it.
        await(api.pos(Json{{"partyId", nullptr}}));
        // Reaching here means pos() returned instead of throwing.
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_TRUE(e.queued);
    }
}

// One operation of every table: method, path and query.
TEST_F(Catalogue, OneOperationOfEveryTable) {
    const QDateTime from(QDate(2025, 3, 1), QTime()), to(QDate(2025, 3, 31), QTime());
    struct Case {
        std::function<void()> call;
        const char* method;
        const char* path;
        const char* query;
    };
    // Each operation sends its query parameters in its own fixed order, with filters before paging
    // and page before perPage.
    const Case cases[] = {
        {[&] { await(api.signupInfo()); }, "GET", "/v1/auth/signup", ""},
        {[&] { await(api.lookups()); }, "GET", "/v1/settings/lookups", ""},
        {[&] { await(api.products()); }, "GET", "/v1/products", "page=1&perPage=200"},
        {[&] { await(api.parties("supplier")); }, "GET", "/v1/parties", "type=supplier&page=1&perPage=50"},
        {[&] { await(api.transactions(from, to, "sale")); }, "GET", "/v1/transactions",
         "from=2025-03-01&to=2025-03-31&type=sale&page=1&perPage=40"},
        {[&] { await(api.aging("receivable")); }, "GET", "/v1/reports/aging", "kind=receivable"},
        {[&] { await(api.activities()); }, "GET", "/v1/crm/activities", "done=0&perPage=100"},
        {[&] { await(api.smsMessages()); }, "GET", "/v1/sms/messages", "status=pending&perPage=200"},
        {[&] { await(api.deleteListRow(ListKind::TaxRates, 3)); }, "DELETE", "/v1/settings/tax-rates/3", ""},
        {[&] { await(api.platformUsers("active")); }, "GET", "/v1/platform/users", "status=active"},
        {[&] { await(api.convertQuotation(8)); }, "POST", "/v1/quotations/8/convert", ""},
        {[&] { await(api.recategorizeSms(5, 2)); }, "POST", "/v1/sms/messages/5/category", ""},
        {[&] { await(api.blockDevice(6, true)); }, "POST", "/v1/settings/devices/6/block", ""},
        {[&] { await(api.enterCompany(2)); }, "POST", "/v1/platform/companies/2/enter", ""},
        {[&] { await(api.savePlatformSettings(Json{{"allowSignup", true}})); }, "PUT", "/v1/platform/settings", ""},
    };
    for (const auto& c : cases) {
        // Each call finishes synchronously through await before the last recorded request is
        // checked.
        c.call();
        EXPECT_EQ(last().method, c.method) << c.path;
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(last().query, c.query) << c.path;
    }
    // Only the final case's body is checked: the settings JSON is sent unchanged.
    EXPECT_EQ(last().body, R"({"allowSignup":true})");
}
