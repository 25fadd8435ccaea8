/*
 * Wraps every route handler in one shared request pipeline. The constructor collects routes from
 * the route groups into m_routes, and install registers each of them with an httplib server, so
 * any route added after install is never served. Each request has its body parsed as a JSON object
 * and, on sign-in POSTs, its CSRF token checked. It then runs under the database lock, with the
 * caller authenticated by bearer token where the route needs it, inside a transaction that undoes
 * refused work. For signed-in changes that carry an Idempotency-Key, the answer is stored so that
 * every repeat of the key gets the same answer. The file also holds the small time, rounding and
 * JSON helpers that the route files share.
 */
#include "app.h"

#include "permissions.h"

#include <httplib.h>

#include <atomic>
#include <cmath>
#include <ctime>

namespace orvs {

// Uses localtime_r, so the text is local wall-clock time with no zone suffix; the 19 characters
// written fit the 32-byte buffer.
std::string nowIso() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string todayIso() { return nowIso().substr(0, 10); }

long long epochSeconds() { return static_cast<long long>(std::time(nullptr)); }

// The sign is taken off before rounding, so halves go away from zero. The tiny addition lifts
// values stored just under a half: 1.005 * 100 is held as about 100.4999999, which becomes 101 and
// gives 1.01.
double round2(double x) {
    if (x == 0) return 0;
    const double sign = x < 0 ? -1 : 1;
    return sign * std::round(std::fabs(x) * 100 + 0.000000001) / 100;
}

// Gives an empty string for a missing key, a non-string value or an all-whitespace value. Only
// space, tab, CR and LF are trimmed from the ends.
std::string trimmed(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return {};
    std::string s = it->get<std::string>();
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A string counts only when stod consumes all of it: "12.5" gives 12.5, but "12abc" stops after 2
// characters and gives nullopt. An empty or non-numeric string throws inside stod and also gives
// nullopt.
std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        try {
            size_t used = 0;
            const std::string s = value.get<std::string>();
            const double d = std::stod(s, &used);
            if (used == s.size()) return d;
        } catch (...) {
        }
    }
    return std::nullopt;
}

// A missing parameter and an empty one both come back as "".
std::string Call::query(const std::string& key) const { return http.has_param(key) ? http.get_param_value(key) : ""; }

// A path capture that isn't a number, or that overflows stoll, is answered as 404, the same as an
// unknown record.
long long Call::id(int match) const {
    try {
        return std::stoll(http.matches[match].str());
    } catch (...) {
        throw HttpError(404, "Not found.");
    }
}

// A call without a caller, such as one on a public route, is refused as forbidden as well.
void Call::require(const std::string& permission) const {
    if (!caller || !caller->can(permission)) throw HttpError(403, "Your role doesn't allow that.", Json{{"code", "forbidden"}});
}

// All route groups register here, before install can run, so install sees the full route list.
App::App(Db& db, Options options) : m_db(db), m_options(std::move(options)) {
    authRoutes(*this);
    catalogueRoutes(*this);
    salesRoutes(*this);
    dashboardRoutes(*this);
    // Error reports of the apps, kept for the operators.
    route("POST", "/v1/logs", Access::SignedIn, [this](Call& call) {
        // The whole decoded body is stored as JSON text, together with the user and the time it
        // was received.
        m_db.exec("INSERT INTO logs(user_id, received_at, body) VALUES(?,?,?)",
                  {call.user().userId, nowIso(), call.body.dump()});
        return Json(nullptr);
    });
}

// Every pattern gets the "/api" prefix, so "/v1/logs" is served at "/api/v1/logs".
void App::route(const std::string& method, const std::string& pattern, Access access, Handler handler) {
    m_routes.push_back({method, "/api" + pattern, access, std::move(handler)});
}

// Gives nothing for an unknown or deactivated user, or for one whose business is deactivated. A
// user with a null company_id skips the business check. Roles come back sorted by name.
std::optional<Caller> App::callerOf(long long userId) {
    const Json user = m_db.one("SELECT u.id, u.email, u.company_id, u.is_platform_admin, u.is_active, "
                               "c.is_active AS company_active FROM users u LEFT JOIN companies c ON c.id = u.company_id "
                               "WHERE u.id = ?",
                               {userId});
    // A null or missing flag also fails the != 1 test, so only an explicit 1 lets the user
    // through.
    if (!user.is_object() || user["is_active"] != 1) return std::nullopt;
    if (!user["company_id"].is_null() && user["company_active"] != 1) return std::nullopt;
    Caller c;
    c.userId = userId;
    c.email = user["email"];
    c.companyId = user["company_id"].is_null() ? 0 : user["company_id"].get<long long>();
    c.platformAdmin = user["is_platform_admin"] == 1;
    for (const Json& row : m_db.query("SELECT role FROM user_roles WHERE user_id = ? ORDER BY role", {userId}))
        c.roles.push_back(row["role"]);
    // A platform administrator who has entered a business but holds no roles there acts as Owner,
    // which gives Owner's permissions.
    if (c.platformAdmin && c.companyId != 0 && c.roles.empty()) c.roles.push_back("Owner"); // inside a business
    c.permissions = permissionsOf(c.roles);
    return c;
}

// Looks up only the digest of the text after "Bearer ", which matches how issueToken stores
// tokens. Each successful authentication also writes last_seen.
std::optional<Caller> App::authenticate(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) != 0) return std::nullopt;
    const Json userId = m_db.scalar("SELECT user_id FROM tokens WHERE hash = ?", {digest(header.substr(7))});
    if (!userId.is_number()) return std::nullopt;
    auto caller = callerOf(userId.get<long long>());
    if (caller) m_db.exec("UPDATE users SET last_seen = ? WHERE id = ?", {nowIso(), caller->userId});
    return caller;
}

// With a deviceId, a blocked device is refused before any token exists; otherwise the device row
// is inserted or refreshed by the upsert. Without a deviceId, a token is issued and no device is
// recorded. The raw token is returned only to the caller, and only its digest is kept.
std::string App::issueToken(long long userId, const Json& body) {
    const std::string deviceId = trimmed(body, "deviceId");
    if (!deviceId.empty()) {
        const Json blocked = m_db.scalar("SELECT is_blocked FROM devices WHERE user_id = ? AND device_id = ?", {userId, deviceId});
        if (blocked == 1) throw HttpError(403, "This device has been blocked. Ask your administrator.", Json{{"code", "device_blocked"}});
        m_db.exec("INSERT INTO devices(user_id, device_id, device_name, platform, app_version, last_seen) VALUES(?,?,?,?,?,?) "
                  "ON CONFLICT(user_id, device_id) DO UPDATE SET device_name = excluded.device_name, "
                  "platform = excluded.platform, app_version = excluded.app_version, last_seen = excluded.last_seen",
                  {userId, deviceId, trimmed(body, "deviceName"), trimmed(body, "platform"), trimmed(body, "appVersion"),
                   nowIso()});
    }
    const std::string token = randomHex(32);
    m_db.exec("INSERT INTO tokens(hash, user_id, created_on) VALUES(?,?,?)", {digest(token), userId, nowIso()});
    return token;
}

// If callerOf refuses the user, as for a deactivated one, every permission is listed as false and
// roles is empty. isAdministrator and isOwner both follow the Owner role. The display name falls
// back to the e-mail when the first and last names are both empty.
Json App::me(long long userId) {
    const Json u = m_db.one("SELECT * FROM users WHERE id = ?", {userId});
    const auto caller = callerOf(userId);
    const bool owner = caller && std::count(caller->roles.begin(), caller->roles.end(), "Owner") > 0;
    Json permissions = Json::object();
    for (const auto& p : allPermissions()) permissions[p] = caller && caller->can(p);
    Json business = Json::object();
    Json company = nullptr;
    if (!u["company_id"].is_null()) {
        const Json c = m_db.one("SELECT * FROM companies WHERE id = ?", {u["company_id"]});
        business = {{"name", c["name"]}, {"currency", c["currency"]}, {"pricesIncludeTax", c["prices_include_tax"] == 1},
                    {"brandColor", c["brand_color"]}};
        company = {{"id", c["id"]}, {"name", c["name"]}, {"entered", u["is_platform_admin"] == 1}};
    }
    std::string display = u["first_name"].is_string() ? u["first_name"].get<std::string>() : "";
    if (u["last_name"].is_string() && !u["last_name"].get<std::string>().empty()) display += " " + u["last_name"].get<std::string>();
    Json roles = Json::array();
    if (caller)
        for (const auto& r : caller->roles) roles.push_back(r);
    return {{"userName", u["email"]},     {"displayName", display.empty() ? u["email"] : Json(display)},
            {"roles", roles},             {"isAdministrator", owner},
            {"isOwner", owner},           {"isPlatformAdmin", u["is_platform_admin"] == 1},
            {"company", company},         {"permissions", permissions},
            {"business", business}};
}

namespace {

// An empty message is sent as JSON null, not as "".
Json envelope(bool success, const std::string& message, const Json& data) {
    return {{"success", success}, {"message", message.empty() ? Json() : Json(message)}, {"data", data}};
}

std::string idempotencyKey(const httplib::Request& req) {
    std::string key = req.get_header_value("Idempotency-Key");
    // Accepted bare or as a quoted string, as HTTP clients send either.
    if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
    return key;
}

} // namespace

// Each serve lambda holds its own copy of the Route, so it stays valid after this loop.
void App::install(httplib::Server& server) {
    m_server = &server;
    for (const Route& r : m_routes) {
        auto serve = [this, r](const httplib::Request& req, httplib::Response& res) {
            auto send = [&res](int status, const Json& body) {
                res.status = status;
                res.set_content(body.dump(), "application/json");
            };
            Json body = Json::object();
            // An empty body becomes an empty object. A body that is not a JSON object is refused
            // with 422 before CSRF or authentication are looked at.
            if (!req.body.empty()) {
                body = Json::parse(req.body, nullptr, false);
                if (body.is_discarded() || !body.is_object())
                    return send(422, envelope(false, "The request body must be a JSON object.",
                                              Json{{"errors", {{"body", {"Not a JSON object."}}}}}));
            }
            // The CSRF token is consumed before the database lock is taken, and only for SignIn
            // routes that use POST.
            if (r.access == Access::SignIn && r.method == "POST" && !m_csrf.consume(req.get_header_value("X-CSRF-Token")))
                return send(403, envelope(false, "Your sign-in form expired. Please try again.", Json{{"code", "csrf"}}));

            // The lock is held until the answer is sent, so handlers and their database work run
            // one request at a time.
            auto lock = m_db.lock();
            Call call{req, std::move(body), std::nullopt, {}, 200};
            if (r.access == Access::SignedIn) {
                call.caller = authenticate(req);
                if (!call.caller) return send(401, envelope(false, "Your session has expired. Please sign in again.", nullptr));
            }
            // Idempotency applies only to non-GET calls that have an authenticated caller; public
            // and sign-in routes ignore the header.
            const bool change = r.method != "GET" && call.caller;
            const std::string key = change ? idempotencyKey(req) : std::string();
            // The fingerprint ties a key to the method, the path and the raw body bytes, so the
            // same key sent with a different body counts as another request.
            const std::string fingerprint = digest(r.method + " " + req.path + "\n" + req.body);
            try {
                bool keep = false;
                // Turns an HttpError into a refusal envelope and records its keep flag. Any other
                // exception passes out to the server's exception handler.
                auto run = [&]() -> std::pair<int, Json> {
                    try {
                        Json data = r.handler(call);
                        return {call.status, envelope(true, call.message, data)};
                    } catch (const HttpError& e) {
                        keep = e.keep;
                        return {e.status, envelope(false, e.message, e.data)};
                    }
                };
                // Without a key, a refusal that isn't kept is thrown out of the transaction as a
                // pair so the work is undone; it is caught below and sent as it stands.
                if (key.empty()) {
                    auto [status, answer] = m_db.transaction([&] {
                        auto out = run();
                        if (out.first >= 400 && !keep) throw std::pair<int, Json>(out); // roll back refused work
                        return out;
                    });
                    return send(status, answer);
                }
                // The lookup runs in the same transaction as the handler. A stored key with
                // another fingerprint is refused with 422. A matching fingerprint replays the
                // stored status and body without running the handler again.
                auto [status, answer] = m_db.transaction([&]() -> std::pair<int, Json> {
                    const Json seen = m_db.one("SELECT request_hash, status, response FROM idempotency WHERE user_id = ? AND key = ?",
                                               {call.caller->userId, key});
                    if (seen.is_object()) {
                        if (seen["request_hash"] != fingerprint)
                            return {422, envelope(false, "This Idempotency-Key was already used for another request.",
                                                  Json{{"errors", {{"Idempotency-Key", {"Already used for another request."}}}}})};
                        return {int(seen["status"].get<long long>()), Json::parse(seen["response"].get<std::string>())};
                    }
                    // Old keys are purged at most about once a minute, and lastPurge is shared by
                    // every route.
                    static std::atomic<long long> lastPurge{0};
                    if (epochSeconds() - lastPurge > 60) {
                        lastPurge = epochSeconds();
                        m_db.exec("DELETE FROM idempotency WHERE created_at < ?",
                                  {epochSeconds() - idempotencyRetentionSeconds});
                    }
                    // A savepoint lets a refusal undo the handler's work while the idempotency row
                    // below is still committed by the outer transaction.
                    m_db.script("SAVEPOINT handler");
                    auto out = run();
                    const bool undo = out.first >= 400 && !keep;
                    m_db.script(undo ? "ROLLBACK TO handler" : "RELEASE handler");
                    // ROLLBACK TO leaves the savepoint open, so it still has to be released.
                    if (undo) m_db.script("RELEASE handler");
                    // The answer, refusals included, is what every repeat of this key gets.
                    m_db.exec("INSERT INTO idempotency(user_id, key, request_hash, status, response, created_at) VALUES(?,?,?,?,?,?)",
                              {call.caller->userId, key, fingerprint, out.first, out.second.dump(), epochSeconds()});
                    return out;
                });
                return send(status, answer);
            } catch (const std::pair<int, Json>& refused) {
                return send(refused.first, refused.second);
            }
        };
        // A route with any other method is never registered with the server.
        if (r.method == "GET") server.Get(r.pattern, serve);
        else if (r.method == "POST") server.Post(r.pattern, serve);
        else if (r.method == "PUT") server.Put(r.pattern, serve);
        else if (r.method == "DELETE") server.Delete(r.pattern, serve);
    }
    // An uncaught exception becomes a 500 envelope with a fixed sentence and no detail.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(envelope(false, "The server ran into a problem. Please try again shortly.", nullptr).dump(),
                        "application/json");
    });
    // Only an empty 404 body is replaced, so bodies that handlers wrote and other error statuses
    // are left as they are.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.status == 404 && res.body.empty())
            res.set_content(envelope(false, "Not found.", nullptr).dump(), "application/json");
    });
}

} // namespace orvs
