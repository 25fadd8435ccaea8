#pragma once

#include "db.h"
#include "security.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace orvs {

// A refusal with its status, the user's sentence and optional data (field errors, codes).
// The work done before a refusal is undone, unless `keep` says it belongs to the answer (a new
// e-mail code sent with a "confirm your e-mail first" refusal).
struct HttpError : std::exception {
    HttpError(int s, std::string m, Json d = nullptr, bool k = false)
        : status(s), message(std::move(m)), data(std::move(d)), keep(k) {}
    const char* what() const noexcept override { return message.c_str(); }
    int status;
    std::string message;
    Json data;
    bool keep;
};

// 422 with {"errors": {field: [text]}}; collects problems while a body is checked.
class Invalid {
public:
    void add(const std::string& field, const std::string& text) {
        if (!m_errors.contains(field)) m_errors[field] = Json::array();
        m_errors[field].push_back(text);
    }
    bool empty() const { return m_errors.empty(); }
    void raise(const std::string& message = "Please check the details and try again.") const {
        if (!m_errors.empty()) throw HttpError(422, message, Json{{"errors", m_errors}});
    }

private:
    Json m_errors = Json::object();
};

// The signed-in user behind a request.
struct Caller {
    long long userId = 0;
    long long companyId = 0; // 0: a platform administrator outside any business
    std::string email;
    std::vector<std::string> roles;
    std::set<std::string> permissions;
    bool platformAdmin = false;
    bool can(const std::string& p) const { return permissions.count(p) > 0; }
};

struct Call {
    const httplib::Request& http;
    Json body;                   // the decoded JSON body (an object; empty without one)
    std::optional<Caller> caller;
    std::string message;         // the envelope's "message" on success
    int status = 200;

    std::string query(const std::string& key) const;
    long long id(int match = 1) const; // a number captured from the path
    const Caller& user() const { return *caller; }
    void require(const std::string& permission) const;
};

struct Options {
    std::string demoPassword = "demo1234";
    bool emailCodes = true; // no mail server: codes come back as "devCode"
};

// Routes, the answer envelope, authentication, CSRF and idempotency around every handler.
class App {
public:
    enum class Access { Public, SignIn, SignedIn };
    using Handler = std::function<Json(Call&)>;

    App(Db& db, Options options);
    void install(httplib::Server& server);

    Db& db() { return m_db; }
    const Options& options() const { return m_options; }
    CsrfTokens& csrf() { return m_csrf; }
    LoginLimiter& limiter() { return m_limiter; }

    // `access` SignIn: public, but a POST needs a fresh CSRF token. SignedIn: a bearer token.
    void route(const std::string& method, const std::string& pattern, Access access, Handler handler);

    // Issues a session token for a user (stored only as its digest) and records the device.
    std::string issueToken(long long userId, const Json& body);
    Json me(long long userId);
    std::optional<Caller> callerOf(long long userId);

    // Kept this long so a phone that was offline for weeks still replays safely.
    static constexpr long long idempotencyRetentionSeconds = 30LL * 24 * 3600;

private:
    std::optional<Caller> authenticate(const httplib::Request& req);
    void registerRoutes();

    Db& m_db;
    Options m_options;
    CsrfTokens m_csrf;
    LoginLimiter m_limiter;
    httplib::Server* m_server = nullptr;
    struct Route {
        std::string method, pattern;
        Access access;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

// Route groups, each in its own file.
void authRoutes(App& app);
void catalogueRoutes(App& app);
void salesRoutes(App& app);
void dashboardRoutes(App& app);

// Shared helpers of the route files.
std::string nowIso();            // local wall-clock time "yyyy-MM-ddTHH:mm:ss"
std::string todayIso();          // "yyyy-MM-dd"
long long epochSeconds();
double round2(double x);         // cents, halves away from zero
std::string trimmed(const Json& body, const char* key);
std::optional<double> numberOf(const Json& value);

} // namespace orvs
