#pragma once

#include <nlohmann/json.hpp>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace orvs {

using Json = nlohmann::ordered_json;

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's SQLite database. Rows come back as JSON objects (column → value) and parameters
// go in as JSON values, so handlers move data between the wire and the tables without glue.
// One connection, used by one request at a time (`lock()`).
class Db {
public:
    explicit Db(const std::string& path);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    std::vector<Json> query(const std::string& sql, const std::vector<Json>& params = {});
    Json one(const std::string& sql, const std::vector<Json>& params = {}); // null when no row
    Json scalar(const std::string& sql, const std::vector<Json>& params = {});
    long long exec(const std::string& sql, const std::vector<Json>& params = {}); // last insert id
    void script(const std::string& sql);

    // All database work of one request happens under this lock, inside `transaction`.
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }
    template <typename F> auto transaction(F&& body) {
        script("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                script("COMMIT");
            } else {
                auto result = body();
                script("COMMIT");
                return result;
            }
        } catch (...) {
            script("ROLLBACK");
            throw;
        }
    }

private:
    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
};

} // namespace orvs
