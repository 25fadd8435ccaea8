/*
 * Scripts a business on a FixtureServer: login, me and logout routes, with every other GET
 * answered by an empty envelope and every other request treated as a change. Users map an email to
 * a password and a token, and a request's user is found by matching its Authorization header
 * against "Bearer " plus each token. Changes are recorded in order, and each answer is stored
 * under user and Idempotency-Key, so a repeated key replays the first answer. An optional fault
 * callback can turn a change into a 500, a dropped reply or a late reply. A mutex guards the
 * users, the faults, the recorded changes and the answers.
 */
#include "support/fixture_business.h"

namespace orv::test {

using Json = nlohmann::ordered_json;

FixtureBusiness::FixtureBusiness(FixtureServer& server) : m_server(server) {
    m_server.on("POST", "/v1/auth/login", [this](const RecordedRequest& r) {
        const Json body = r.json();
        std::lock_guard lock(m_mutex);
        const std::string email = body.value("email", "");
        const auto it = m_users.find(email);
        // An unknown email and a wrong password get the same 422.
        if (it == m_users.end() || it->second.first != body.value("password", ""))
            return Scripted::json(422, {{"success", false}, {"message", "Wrong e-mail or password."}});
        return Scripted::envelope({{"token", it->second.second}, {"me", meOf(email)}});
    });
    m_server.on("GET", "/v1/auth/me", [this](const RecordedRequest& r) {
        const std::string user = userOf(r);
        if (user.empty()) return Scripted::json(401, {{"success", false}, {"message", nullptr}});
        return Scripted::envelope(meOf(user));
    });
    m_server.on("POST", "/v1/auth/logout", Scripted::envelope(nullptr));
    m_server.otherwise([this](const RecordedRequest& r) {
        if (r.method == "GET") return Scripted::envelope(Json::object());
        return change(r);
    });
}

// The display name is the text before '@', or the whole email when it has none; every user is an
// administrator of the same business.
Json FixtureBusiness::meOf(const std::string& email) {
    return {{"userName", email},
            {"displayName", email.substr(0, email.find('@'))},
            {"isAdministrator", true},
            {"business", {{"name", "Duka"}, {"currency", "KES"}}}};
}

void FixtureBusiness::addUser(const std::string& email, const std::string& password, const std::string& token) {
    std::lock_guard lock(m_mutex);
    m_users[email] = {password, token};
}

void FixtureBusiness::setFaults(std::function<Fault(const RecordedRequest&)> faults) {
    std::lock_guard lock(m_mutex);
    m_faults = std::move(faults);
}

std::vector<FixtureBusiness::Applied> FixtureBusiness::applied() const {
    std::lock_guard lock(m_mutex);
    return m_applied;
}

std::string FixtureBusiness::userOf(const RecordedRequest& r) const {
    // The header is read before the lock is taken, because the lock guards only the users table.
    const std::string auth = r.header("Authorization");
    std::lock_guard lock(m_mutex);
    // Scans all users and returns the first whose token matches; an empty result means the request
    // is unauthenticated.
    for (const auto& [email, entry] : m_users)
        if (auth == "Bearer " + entry.second) return email;
    return {};
}

Scripted FixtureBusiness::change(const RecordedRequest& r) {
    const std::string user = userOf(r);
    if (user.empty()) return Scripted::json(401, {{"success", false}, {"message", nullptr}});
    const std::string key = r.header("Idempotency-Key");
    std::lock_guard lock(m_mutex);
    const Fault fault = m_faults ? m_faults(r) : Fault::None;
    const auto seen = m_answers.find(user + "|" + key);
    // The stored answer is checked before the fault, so a repeated key never gets the injected
    // 500.
    if (seen != m_answers.end()) return seen->second; // applied before: the stored answer
    // A 500 records nothing and stores no answer, so a retry with the same key is applied then.
    if (fault == Fault::ServerError) return Scripted::json(500, {{"success", false}, {"message", nullptr}});
    m_applied.push_back({user, key, r.path, r.body});
    // The id is the number of changes applied so far: 1 for the first, 2 for the second.
    const Scripted answer = Scripted::envelope({{"id", int(m_applied.size())}});
    // The answer is stored before a dropped or late reply, so a retry after either gets the same
    // answer without applying the change twice.
    m_answers[user + "|" + key] = answer;
    if (fault == Fault::DropAfterApply) return Scripted::dropped();
    if (fault == Fault::LateAfterApply) {
        Scripted late = answer;
        late.delay = lateBy;
        return late;
    }
    return answer;
}

} // namespace orv::test
