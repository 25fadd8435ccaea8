/*
 * Tests the HTTP client against a local fixture server, and how its failures map to ApiException:
 * status messages, field errors, the bearer token and unauthorized callback, the CSRF pre-request
 * for sign-in routes, timeouts, and body and query encoding. failureOf sends one request and
 * converts the TransportFailure it throws; a request that succeeds makes it throw runtime_error,
 * so that case fails. Clients built with shortLimits keep the timeout cases fast.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "support/await.h"
#include "support/fixture_server.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Fills only method, path and the optional JSON body; every other field keeps its default.
HttpRequest request(const char* method, const QString& path, std::optional<Json> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    r.body = std::move(body);
    return r;
}

// Sends through the client and returns the mapped ApiException of the failure.
ApiException failureOf(HttpClient& client, HttpRequest r) {
    // Only TransportFailure is caught; any other exception from send reaches the test as it is.
    try {
        await(client.send(std::move(r)));
    } catch (const TransportFailure& f) {
        return ApiException::fromTransport(f);
    }
    throw std::runtime_error("the request did not fail");
}

class Transport : public ::testing::Test {
protected:
    FixtureServer server;
    // The third limit, 300 ms, is the one the 1500 ms delayed answer in the timeout case exceeds.
    TimeLimits shortLimits{2s, 2s, 300ms};
};

} // namespace

TEST_F(Transport, StatusTable) {
    struct Case {
        int status;
        Json body;
        QString message;
        bool unauthorized;
    };
    // A non-blank message from the body wins, trimmed, for every status shown; without one each
    // status has fixed text, 5xx texts include the code, e.g. 503 gives (503), and unlisted
    // statuses such as 400 and 418 get the generic text.
    const Case cases[] = {
        {401, Json::object(), "Your session has expired. Please sign in again.", true},
        {401, {{"message", "Token revoked."}}, "Token revoked.", true},
        {403, Json::object(), "Your role doesn't allow that.", false},
        {404, {{"message", "   "}}, "Not found.", false}, // a blank message counts as none
        {404, {{"message", " Gone. "}}, "Gone.", false},
        {422, Json::object(), "Please check the details and try again.", false},
        {429, Json::object(), "Too many attempts. Wait a minute and try again.", false},
        {500, Json::object(), "The server ran into a problem (500). Please try again shortly.", false},
        {503, Json::object(), "The server ran into a problem (503). Please try again shortly.", false},
        {503, {{"message", "Maintenance."}}, "Maintenance.", false},
        {400, Json::object(), "Something went wrong. Please try again.", false},
        {418, "not json at all", "Something went wrong. Please try again.", false},
    };
    // One client serves every case; server.on replaces the answer for the same route each time
    // round.
    auto client = createClient(server.baseUrl(), std::nullopt, {}, shortLimits);
    for (const auto& c : cases) {
        Scripted answer = Scripted::json(c.status, c.body);
        // For the string case the raw text is sent instead of a JSON string, so the body cannot be
        // parsed at all.
        if (c.body.is_string()) answer.body = c.body.get<std::string>();
        server.on("GET", "/v1/thing", answer);
        const ApiException e = failureOf(*client, request("GET", "/v1/thing"));
        EXPECT_EQ(e.message, c.message) << c.status;
        EXPECT_EQ(e.statusCode, c.status);
        EXPECT_EQ(e.unauthorized, c.unauthorized);
        EXPECT_FALSE(e.network);
        EXPECT_FALSE(e.queued);
    }
}

TEST_F(Transport, ForbiddenKeepsDataAndCode) {
    server.on("GET", "/v1/x",
              Scripted::json(403, {{"success", false},
                                   {"message", "Confirm your e-mail first."},
                                   {"data", {{"code", "email_unverified"}, {"email", "a@b.c"}}}}));
    auto client = createClient(server.baseUrl(), std::nullopt);
    // A 403 keeps the envelope's data object in e.data, and code() reads its code field.
    const ApiException e = failureOf(*client, request("GET", "/v1/x"));
    EXPECT_EQ(e.message, "Confirm your e-mail first.");
    EXPECT_EQ(e.code(), QString("email_unverified"));
    ASSERT_TRUE(e.data.has_value());
    EXPECT_EQ((*e.data)["email"], "a@b.c");
}

TEST(ApiExceptionFields, Table) {
    struct Case {
        const char* body;
        std::vector<std::pair<QString, QString>> expected;
    };
    // Field errors come from data.errors when that is an object, from data itself when it has no
    // errors key, and from the top-level errors when data is no object; each field keeps its first
    // message, and a non-string first element or an empty array shows as its JSON text.
    const Case cases[] = {
        {R"({"message":"Bad","data":{"errors":{"email":["Taken.","Too long."],"name":"Required."}}})",
         {{"email", "Taken."}, {"name", "Required."}}},
        {R"({"data":{"phone":["Invalid."]}})", {{"phone", "Invalid."}}}, // no "errors": the data itself
        {R"({"data":{"errors":null,"qty":"Too many."}})", {{"errors", "null"}, {"qty", "Too many."}}},
        {R"({"errors":{"sku":["Duplicate."]}})", {{"sku", "Duplicate."}}},
        {R"({"data":[1,2],"errors":{"x":"y"}})", {{"x", "y"}}},
        {R"({"data":{"errors":"text"}})", {}},
        {R"([1,2])", {}},
        {R"({"data":{"errors":{"n":[],"m":[3]}}})", {{"n", "[]"}, {"m", "3"}}},
    };
    for (const auto& c : cases) {
        const FieldErrors got = fields(Json::parse(c.body));
        // The lists compare in order, so n before m shows fields keep the body's order and are not
        // sorted.
        EXPECT_EQ(got.items(), (QList<std::pair<QString, QString>>(c.expected.begin(), c.expected.end()))) << c.body;
    }
    // "errors" null inside data: the data object itself is read, "errors" included.
}

TEST_F(Transport, UnprocessableGivesMessageAndFirstFieldErrors) {
    server.on("POST", "/v1/parties",
              Scripted::json(422, {{"message", "The e-mail is taken."},
                                   {"data", {{"errors", {{"email", {"Taken.", "Invalid."}}}}}}}));
    auto client = createClient(server.baseUrl(), std::nullopt);
    const ApiException e = failureOf(*client, request("POST", "/v1/parties", Json::object()));
    EXPECT_EQ(e.message, "The e-mail is taken.");
    // Only a field's first message, Taken., is kept.
    EXPECT_EQ(e.fields.value("email"), QString("Taken."));
}

TEST_F(Transport, BearerTokenAndUnauthorizedCallbackRule) {
    server.on("GET", "/v1/me", Scripted::json(401, Json::object()));
    struct Case {
        std::optional<QString> token;
        bool header;
        bool callback;
    };
    // A token, even an empty one, makes a 401 call back; only a non-empty token adds the
    // Authorization header; with no token there is no callback.
    for (const Case& c : {Case{QString("t0k"), true, true}, Case{QString(""), false, true},
                          Case{std::nullopt, false, false}}) {
        server.clearRequests();
        int calls = 0;
        auto client = createClient(server.baseUrl(), c.token, [&] { ++calls; });
        const ApiException e = failureOf(*client, request("GET", "/v1/me"));
        EXPECT_TRUE(e.unauthorized); // the caller still gets the failure
        EXPECT_EQ(calls, c.callback ? 1 : 0);
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].hasHeader("Authorization"), c.header);
        if (c.header) {
            EXPECT_EQ(seen[0].header("Authorization"), "Bearer t0k");
        }
        // Accept: application/json is sent on every request, with or without a token.
        EXPECT_EQ(seen[0].header("Accept"), "application/json");
    }
    // Other statuses never call back.
    server.on("GET", "/v1/me", Scripted::json(403, Json::object()));
    int calls = 0;
    auto client = createClient(server.baseUrl(), QString("t"), [&] { ++calls; });
    failureOf(*client, request("GET", "/v1/me"));
    // A 403 leaves the callback uncalled even with a token set.
    EXPECT_EQ(calls, 0);
}

TEST_F(Transport, CsrfStepOnlyForProtectedPosts) {
    server.on("GET", "/v1/auth/csrf", Scripted::envelope({{"token", "csrf-123"}}));
    server.otherwise([](const RecordedRequest&) { return Scripted::envelope(nullptr); });
    auto client = createClient(server.baseUrl(), std::nullopt);
    struct Case {
        const char* method;
        const char* path;
        bool protectedRoute;
    };
    // Only POST to the five exact sign-in and recovery paths fetches a token first; logout,
    // change-password, other methods on those paths and longer paths do not.
    const Case cases[] = {
        {"POST", "/v1/auth/login", true},          {"POST", "/v1/auth/register", true},
        {"POST", "/v1/auth/verify-email", true},   {"POST", "/v1/auth/forgot-password", true},
        {"POST", "/v1/auth/password/reset", true}, {"POST", "/v1/auth/logout", false},
        {"POST", "/v1/auth/change-password", false}, {"GET", "/v1/auth/me", false},
        {"PUT", "/v1/auth/login", false},          {"DELETE", "/v1/auth/login", false},
        {"POST", "/v1/auth/login/extra", false},   {"POST", "/v1/expenses", false},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        // DELETE goes without a body; every other case sends an empty JSON object.
        await(client->send(request(c.method, c.path, std::string(c.method) == "DELETE" ? std::nullopt
                                                                                    : std::optional<Json>(Json::object()))));
        const auto seen = server.requests();
        // A protected POST makes two requests, the csrf GET first, and its token is echoed as
        // X-CSRF-Token; unprotected requests have no such header, which reads as empty.
        ASSERT_EQ(seen.size(), c.protectedRoute ? 2u : 1u) << c.method << " " << c.path;
        EXPECT_EQ(seen.back().path, c.path);
        EXPECT_EQ(seen.back().header("X-CSRF-Token"), c.protectedRoute ? "csrf-123" : "") << c.path;
        if (c.protectedRoute) {
            EXPECT_EQ(seen.front().path, "/v1/auth/csrf");
            EXPECT_EQ(seen.front().header("Accept"), "application/json");
        }
    }
}

TEST_F(Transport, CsrfFailureIsIgnored) {
    server.on("POST", "/v1/auth/login", Scripted::envelope({{"token", "session"}}));
    auto client = createClient(server.baseUrl(), std::nullopt);
    // A server error, a non-string token, a non-object payload and a dropped connection each still
    // let the login go out, without the header, and return its answer.
    for (Scripted csrf : {Scripted::json(500, Json::object()), Scripted::envelope({{"token", 5}}),
                          Scripted::envelope(Json::array()), Scripted::dropped()}) {
        server.on("GET", "/v1/auth/csrf", csrf);
        server.clearRequests();
        const HttpResponse answer = await(client->send(request("POST", "/v1/auth/login", Json::object())));
        EXPECT_EQ(answer.status, 200);
        EXPECT_FALSE(server.requests("POST", "/v1/auth/login").at(0).hasHeader("X-CSRF-Token"));
    }
}

TEST_F(Transport, TimeoutsAndConnectionFailures) {
    server.on("GET", "/v1/slow", [](const RecordedRequest&) {
        Scripted s = Scripted::envelope(1);
        s.delay = 1500ms;
        return s;
    });
    server.on("GET", "/v1/drop", Scripted::dropped());
    auto client = createClient(server.baseUrl(), std::nullopt, {}, shortLimits);

    // A timeout maps to a network failure with no status code.
    ApiException slow = failureOf(*client, request("GET", "/v1/slow"));
    EXPECT_EQ(slow.message, "The server took too long to respond. Please try again.");
    EXPECT_TRUE(slow.network);
    EXPECT_FALSE(slow.statusCode.has_value());

    ApiException dropped = failureOf(*client, request("GET", "/v1/drop"));
    EXPECT_EQ(dropped.message, "Can't reach Orvanta. Check your internet connection and try again.");
    EXPECT_TRUE(dropped.network);

    const int port = server.port();
    // After stop, connecting to the same port fails, and that refusal maps to the same message as
    // a dropped connection.
    server.stop();
    auto gone = createClient(QStringLiteral("http://127.0.0.1:%1/api").arg(port), std::nullopt, {}, shortLimits);
    ApiException refused = failureOf(*gone, request("GET", "/v1/x"));
    EXPECT_EQ(refused.message, "Can't reach Orvanta. Check your internet connection and try again.");
    EXPECT_TRUE(refused.network);
}

TEST_F(Transport, JsonBodiesAndEncodedQueries) {
    server.on("POST", "/v1/echo", [](const RecordedRequest& r) { return Scripted::envelope(r.json()); });
    server.on("GET", "/v1/search", [](const RecordedRequest& r) { return Scripted::envelope(r.queryValue("q")); });
    auto client = createClient(server.baseUrl(), std::nullopt);
    const Json body = Json::parse(R"({"b":1,"a":[true,null],"c":"é"})");
    const HttpResponse echoed = await(client->send(request("POST", "/v1/echo", body)));
    // Comparing dumped text shows the key order b, a, c and the é survive the round trip.
    EXPECT_EQ(echoed.body["data"].dump(), body.dump()); // order kept
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/json");

    HttpRequest search = request("GET", "/v1/search");
    search.query = {{"q", "a&b=c d+e/é#?"}};
    const HttpResponse found = await(client->send(search));
    EXPECT_EQ(found.body["data"], "a&b=c d+e/é#?");
    // Every reserved character in the value is percent-encoded, the space as %20 and not +, and é
    // as its UTF-8 bytes %C3%A9.
    EXPECT_EQ(server.requests().back().query, "q=a%26b%3Dc%20d%2Be%2F%C3%A9%23%3F");
}

TEST(DescribeError, Table) {
    // An ApiException keeps its own message, a transport failure is described by its kind, and any
    // other exception gets the generic text.
    EXPECT_EQ(describeError(std::make_exception_ptr(ApiException("Shown as is."))), "Shown as is.");
    EXPECT_EQ(describeError(std::make_exception_ptr(
                  TransportFailure(TransportFailure::Kind::Connection, std::nullopt, Json(), "refused"))),
              "Can't reach Orvanta. Check your internet connection and try again.");
    EXPECT_EQ(describeError(std::make_exception_ptr(
                  TransportFailure(TransportFailure::Kind::Cancelled, std::nullopt, Json(), ""))),
              "Request cancelled.");
    EXPECT_EQ(describeError(std::make_exception_ptr(std::runtime_error("internal"))),
              "Something went wrong. Please try again.");
}
