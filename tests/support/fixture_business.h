#pragma once

#include "support/fixture_server.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orv::test {

// Scripts a fixture server as a tiny business server: sign-in with tokens per user, "me" by
// token, logout, and changes applied at most once per idempotency key (a repeat gets the stored
// answer), recorded in the order they were applied. A test can add faults per request.
class FixtureBusiness {
public:
    struct Applied {
        std::string user;
        std::string key;
        std::string path;
        std::string body;
    };
    // What to do with one change request: answer normally, drop the connection after applying,
    // answer late (after applying), or fail with 500 without applying.
    enum class Fault { None, DropAfterApply, LateAfterApply, ServerError };

    explicit FixtureBusiness(FixtureServer& server);

    void addUser(const std::string& email, const std::string& password, const std::string& token);
    // Called for every change request before it is handled; the default is Fault::None.
    void setFaults(std::function<Fault(const RecordedRequest&)> faults);
    // The token that POSTs to `path` must carry; other tokens get 401.
    std::vector<Applied> applied() const;
    std::chrono::milliseconds lateBy{800};

    static nlohmann::ordered_json meOf(const std::string& email);

private:
    Scripted change(const RecordedRequest& r);
    std::string userOf(const RecordedRequest& r) const;

    FixtureServer& m_server;
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, std::string>> m_users; // email → (password, token)
    std::map<std::string, Scripted> m_answers;                          // user + key → answer
    std::vector<Applied> m_applied;
    std::function<Fault(const RecordedRequest&)> m_faults;
};

} // namespace orv::test
