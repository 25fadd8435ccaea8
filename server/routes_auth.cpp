// Sign-in, registration, e-mail codes, passwords and the session.
#include "app.h"
#include "seed.h"

#include <httplib.h>

namespace orvs {
namespace {

// Sent with every code answer and enforced per email and purpose in sendCode.
constexpr int kRetryAfter = 60;      // seconds before another code may be asked for
constexpr int kCodeLifetime = 900;   // a code is good for 15 minutes

// Settings are stored as text: only the exact string "true" counts as on, and a missing row uses
// the fallback.
bool settingOn(Db& db, const char* key, bool fallback) {
    const Json v = db.scalar("SELECT value FROM platform_settings WHERE key = ?", {key});
    return v.is_string() ? v == "true" : fallback;
}

// Makes a code for (email, purpose), stores its digest and gives it back (no mail server: the
// code travels in the answer as "devCode").
std::string newCode(Db& db, const std::string& email, const std::string& purpose) {
    // The upsert keeps one code per email and purpose. A new code replaces the old digest and
    // restarts both the 900-second expiry and the resend clock.
    const std::string code = randomCode();
    db.exec("INSERT INTO email_codes(email, purpose, code_hash, expires_at, sent_at) VALUES(?,?,?,?,?) "
            "ON CONFLICT(email, purpose) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at, "
            "sent_at = excluded.sent_at",
            {email, purpose, digest(code), epochSeconds() + kCodeLifetime, epochSeconds()});
    return code;
}

bool takeCode(Db& db, const std::string& email, const std::string& purpose, const std::string& code) {
    const Json row = db.one("SELECT code_hash, expires_at FROM email_codes WHERE email = ? AND purpose = ?", {email, purpose});
    // A code fails when there is no row, when the expiry has passed, or when the digest differs. A
    // code is still accepted at exactly its expires_at second.
    if (!row.is_object() || row["expires_at"].get<long long>() < epochSeconds() || row["code_hash"] != digest(code))
        return false;
    // A match deletes the row, so a code works once; a wrong guess leaves the row in place.
    db.exec("DELETE FROM email_codes WHERE email = ? AND purpose = ?", {email, purpose});
    return true;
}

Json codeAnswer(App& app, const std::string& email, const std::string& code) {
    Json out{{"email", email}, {"retryAfter", kRetryAfter}};
    // devCode is added only when the emailCodes option is on.
    if (app.options().emailCodes) out["devCode"] = code;
    return out;
}

void checkPassword(Invalid& invalid, const Json& body, const char* key) {
    const auto it = body.find(key);
    // Length is counted in bytes, e.g. "abc12" fails.
    if (it == body.end() || !it->is_string() || it->get<std::string>().size() < 6)
        invalid.add(key, "Use a password of at least 6 characters.");
}

} // namespace

void authRoutes(App& app) {
    using A = App::Access;
    Db& db = app.db();

    app.route("GET", "/v1/auth/csrf", A::Public, [&app](Call&) { return Json{{"token", app.csrf().issue()}}; });

    app.route("GET", "/v1/auth/signup", A::Public, [&db](Call&) {
        // emailCodes is reported as true whatever the options say.
        return Json{{"allowed", settingOn(db, "allowSignup", true)}, {"emailCodes", true}};
    });

    app.route("POST", "/v1/auth/login", A::SignIn, [&app, &db](Call& call) {
        const std::string email = trimmed(call.body, "email");
        const std::string address = call.http.remote_addr;
        Invalid invalid;
        if (email.empty()) invalid.add("email", "Enter your email.");
        if (!call.body.contains("password") || !call.body["password"].is_string()) invalid.add("password", "Enter your password.");
        invalid.raise();
        // The limit is checked before the user lookup. Unknown emails and wrong passwords share
        // one message and both count as failures.
        if (app.limiter().blocked(email, address))
            throw HttpError(429, "Too many attempts. Wait a minute and try again.");
        const Json user = db.one("SELECT id, password_hash, is_active, email_verified FROM users WHERE email = ?", {email});
        if (!user.is_object() || !verifyPassword(user["password_hash"], call.body["password"])) {
            app.limiter().failed(email, address);
            throw HttpError(422, "Wrong email or password.", Json{{"errors", {{"password", {"Wrong email or password."}}}}});
        }
        app.limiter().succeeded(email);
        // The active, verified and business checks run only after a correct password.
        if (user["is_active"] != 1) throw HttpError(403, "This account is switched off. Ask your administrator.", Json{{"code", "inactive"}});
        if (user["email_verified"] != 1) {
            const std::string code = newCode(db, email, "verify");
            Json data = codeAnswer(app, email, code);
            data["code"] = "email_unverified";
            throw HttpError(403, "Confirm your email first. We sent you a new code.", data, true);
        }
        // A false result from callerOf is reported as a suspended business.
        if (!app.callerOf(user["id"])) throw HttpError(403, "This business is suspended.", Json{{"code", "suspended"}});
        const long long id = user["id"];
        return Json{{"token", app.issueToken(id, call.body)}, {"me", app.me(id)}};
    });

    app.route("POST", "/v1/auth/register", A::SignIn, [&app, &db](Call& call) {
        if (!settingOn(db, "allowSignup", true)) throw HttpError(403, "New businesses cannot sign up right now.", Json{{"code", "signup_closed"}});
        const std::string business = trimmed(call.body, "businessName"), first = trimmed(call.body, "firstName"),
                          email = trimmed(call.body, "email");
        Invalid invalid;
        if (business.empty()) invalid.add("businessName", "Enter the business name.");
        if (first.empty()) invalid.add("firstName", "Enter your first name.");
        if (email.find('@') == std::string::npos) invalid.add("email", "Enter your email - you sign in with it.");
        checkPassword(invalid, call.body, "password");
        // A duplicate email is reported only once every other field passes.
        if (invalid.empty() && db.one("SELECT id FROM users WHERE email = ?", {email}).is_object())
            invalid.add("email", "This email is already registered. Sign in instead.");
        invalid.raise();
        // When verification is required, the user is created unverified and the answer carries a
        // code instead of a session token.
        const bool verify = settingOn(db, "requireEmailVerification", true);
        const long long companyId = createBusiness(db, business, trimmed(call.body, "phone"), trimmed(call.body, "city"), email);
        const long long userId = createUser(db, companyId, email, hashPassword(call.body["password"]), first,
                                            trimmed(call.body, "lastName"), {"Owner"}, !verify);
        if (verify) {
            Json data = codeAnswer(app, email, newCode(db, email, "verify"));
            data["verify"] = true;
            return data;
        }
        return Json{{"token", app.issueToken(userId, call.body)}, {"me", app.me(userId)}};
    });

    app.route("POST", "/v1/auth/verify-email", A::SignIn, [&app, &db](Call& call) {
        const std::string email = trimmed(call.body, "email");
        // The code is consumed before the user lookup, so a missing user still uses it up.
        if (!takeCode(db, email, "verify", trimmed(call.body, "code")))
            throw HttpError(422, "That code is wrong or has expired.", Json{{"errors", {{"code", {"Wrong or expired code."}}}}});
        const Json id = db.scalar("SELECT id FROM users WHERE email = ?", {email});
        if (!id.is_number()) throw HttpError(404, "Not found.");
        db.exec("UPDATE users SET email_verified = 1 WHERE id = ?", {id});
        return Json{{"token", app.issueToken(id, call.body)}, {"me", app.me(id)}};
    });

    auto sendCode = [&app, &db](Call& call, const std::string& purpose) {
        const std::string email = trimmed(call.body, "email");
        if (email.find('@') == std::string::npos)
            throw HttpError(422, "Enter your email.", Json{{"errors", {{"email", {"Enter your email."}}}}});
        // Resends are throttled per email and purpose by sent_at: a code sent 20 seconds ago gives
        // a retryAfter of 40.
        const Json sent = db.scalar("SELECT sent_at FROM email_codes WHERE email = ? AND purpose = ?", {email, purpose});
        if (sent.is_number() && epochSeconds() - sent.get<long long>() < kRetryAfter)
            throw HttpError(429, "Wait a minute before asking for another code.",
                            Json{{"retryAfter", kRetryAfter - (epochSeconds() - sent.get<long long>())}});
        // The same answer whether or not the account exists; only a real account gets a code.
        if (!db.one("SELECT id FROM users WHERE email = ?", {email}).is_object()) return Json{{"email", email}, {"retryAfter", kRetryAfter}};
        // Only the branch that reaches a real account sets this message.
        call.message = "A new code is on its way.";
        return codeAnswer(app, email, newCode(db, email, purpose));
    };
    app.route("POST", "/v1/auth/resend-code", A::SignIn, [sendCode](Call& call) {
        const std::string purpose = trimmed(call.body, "purpose");
        // Any purpose other than "reset" is treated as "verify".
        return sendCode(call, purpose == "reset" ? "reset" : "verify");
    });
    app.route("POST", "/v1/auth/forgot-password", A::SignIn, [sendCode](Call& call) { return sendCode(call, "reset"); });

    app.route("POST", "/v1/auth/reset-password", A::SignIn, [&db](Call& call) {
        const std::string email = trimmed(call.body, "email");
        Invalid invalid;
        // The password is checked before the code, so a weak password does not use up a valid
        // code.
        checkPassword(invalid, call.body, "password");
        invalid.raise();
        if (!takeCode(db, email, "reset", trimmed(call.body, "code")))
            throw HttpError(422, "That code is wrong or has expired.", Json{{"errors", {{"code", {"Wrong or expired code."}}}}});
        const Json id = db.scalar("SELECT id FROM users WHERE email = ?", {email});
        if (!id.is_number()) throw HttpError(404, "Not found.");
        // Resetting also marks the email as verified.
        db.exec("UPDATE users SET password_hash = ?, email_verified = 1 WHERE id = ?", {hashPassword(call.body["password"]), id});
        db.exec("DELETE FROM tokens WHERE user_id = ?", {id}); // every other session ends
        call.message = "Password changed. Sign in with your new password.";
        return Json(nullptr);
    });

    app.route("POST", "/v1/auth/change-password", A::SignedIn, [&db](Call& call) {
        Invalid invalid;
        // Only the password hash changes here; existing sessions stay signed in.
        checkPassword(invalid, call.body, "newPassword");
        invalid.raise();
        const Json hash = db.scalar("SELECT password_hash FROM users WHERE id = ?", {call.user().userId});
        if (!call.body.contains("currentPassword") || !call.body["currentPassword"].is_string() ||
            !verifyPassword(hash, call.body["currentPassword"]))
            throw HttpError(422, "Your current password is not right.",
                            Json{{"errors", {{"currentPassword", {"Not your current password."}}}}});
        db.exec("UPDATE users SET password_hash = ? WHERE id = ?", {hashPassword(call.body["newPassword"]), call.user().userId});
        call.message = "Password changed.";
        return Json(nullptr);
    });

    app.route("POST", "/v1/auth/logout", A::SignedIn, [&db](Call& call) {
        const std::string header = call.http.get_header_value("Authorization");
        // substr(7) drops the seven characters of "Bearer " so the rest can be matched by its
        // digest.
        db.exec("DELETE FROM tokens WHERE hash = ?", {digest(header.substr(7))});
        return Json(nullptr);
    });

    app.route("GET", "/v1/auth/me", A::SignedIn, [&app](Call& call) { return app.me(call.user().userId); });

    // A platform administrator works inside one business at a time, with an owner's rights there.
    auto requireAdmin = [](Call& call) {
        // Rejects anyone whose session is not a platform administrator's.
        if (!call.user().platformAdmin)
            throw HttpError(403, "Your role doesn't allow that.", Json{{"code", "forbidden"}});
    };
    app.route("POST", R"(/v1/platform/companies/(\d+)/enter)", A::SignedIn, [&db, &app, requireAdmin](Call& call) {
        requireAdmin(call);
        // Only an active business can be entered. The admin's own user row is pointed at it, and
        // that row decides the business for later calls.
        if (!db.one("SELECT id FROM companies WHERE id = ? AND is_active = 1", {call.id()}).is_object())
            throw HttpError(404, "That business was not found.");
        db.exec("UPDATE users SET company_id = ? WHERE id = ?", {call.id(), call.user().userId});
        return app.me(call.user().userId);
    });
    app.route("POST", "/v1/platform/leave", A::SignedIn, [&db, &app, requireAdmin](Call& call) {
        requireAdmin(call);
        // Clearing company_id takes the administrator out of every business.
        db.exec("UPDATE users SET company_id = NULL WHERE id = ?", {call.user().userId});
        return app.me(call.user().userId);
    });
}

} // namespace orvs
