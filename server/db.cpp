/*
 * Wraps one SQLite connection so callers pass SQL with JSON parameters and get rows back as JSON
 * objects keyed by column name. The constructor opens the file and sets WAL journaling, full
 * syncing and foreign-key enforcement for the connection. `query` prepares, binds and steps a
 * statement; `one`, `scalar` and `exec` build on it to give the first row, the first value of that
 * row, or the last inserted rowid. A failure to open, prepare, run a script or step becomes a
 * DbError carrying SQLite's message and, for statements, the SQL text.
 */
#include "db.h"

#include <sqlite3.h>

namespace orvs {

Db::Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) throw DbError("cannot open " + path);
    // While another connection holds the lock, SQLite retries for up to 5000 ms before giving up
    // with SQLITE_BUSY, which then surfaces as a DbError.
    sqlite3_busy_timeout(m_db, 5000);
    script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

Db::~Db() { sqlite3_close(m_db); }

void Db::script(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw DbError(why);
    }
}

std::vector<Json> Db::query(const std::string& sql, const std::vector<Json>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
    // The guard finalizes the statement on every way out of this function, including the DbError
    // thrown while stepping.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    for (size_t i = 0; i < params.size(); ++i) {
        const Json& p = params[i];
        // SQLite parameter indexes start at 1, so params[0] binds the first `?`.
        const int at = int(i) + 1;
        if (p.is_null()) sqlite3_bind_null(stmt, at);
        else if (p.is_boolean()) sqlite3_bind_int(stmt, at, p.get<bool>() ? 1 : 0);
        else if (p.is_number_integer()) sqlite3_bind_int64(stmt, at, p.get<long long>());
        else if (p.is_number()) sqlite3_bind_double(stmt, at, p.get<double>());
        else if (p.is_string()) {
            const auto& s = p.get_ref<const std::string&>();
            sqlite3_bind_text(stmt, at, s.data(), int(s.size()), SQLITE_TRANSIENT);
        } else {
            // Arrays and objects are bound as their JSON text, e.g. {"a":1} binds the string
            // {"a":1}. SQLITE_TRANSIENT makes SQLite copy the bytes, which matters here because
            // `s` is destroyed at the end of this block.
            const std::string s = p.dump();
            sqlite3_bind_text(stmt, at, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    std::vector<Json> rows;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw DbError(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
        // Integers come back as int64, floats as double and NULL as null. If two result columns
        // share a name, the later one overwrites the earlier under that key.
        Json row = Json::object();
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(stmt, c);
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row[name] = sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: row[name] = sqlite3_column_double(stmt, c); break;
            case SQLITE_NULL: row[name] = nullptr; break;
            // This branch covers text and blob columns, both copied by byte length into a string.
            default:
                row[name] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                        size_t(sqlite3_column_bytes(stmt, c)));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Json Db::one(const std::string& sql, const std::vector<Json>& params) {
    auto rows = query(sql, params);
    // Any rows after the first are discarded.
    return rows.empty() ? Json() : std::move(rows.front());
}

Json Db::scalar(const std::string& sql, const std::vector<Json>& params) {
    const Json row = one(sql, params);
    // For example, "SELECT COUNT(*) ..." yields the count itself. An empty result gives null.
    return row.is_object() && !row.empty() ? row.begin().value() : Json();
}

long long Db::exec(const std::string& sql, const std::vector<Json>& params) {
    query(sql, params);
    // This is the connection's most recent insert rowid. After an UPDATE or DELETE it is whatever
    // the last insert left, not a count of changed rows.
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace orvs
