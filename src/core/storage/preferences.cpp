/*
 * Stores keys and values in a SQLite table kv, one row per key. open makes the database and table;
 * statement prepares each SQL text once and caches it, and every access wraps a cached statement
 * in Statement, which binds, steps and resets it on scope exit. Strings are stored as TEXT, string
 * lists as a JSON BLOB. begin, commit and rollback nest through a depth counter, so only the
 * outermost pair reaches SQLite.
 */
#include "core/storage/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace orv {
namespace {

// One use of a cached prepared statement; resets it afterwards so it can be used again.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    // Reset and cleared bindings let the next use start fresh; this also runs when step threw.
    ~Statement() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because utf8 is destroyed when bind
        // returns.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bindUtf8(int index, const std::string& text) {
        sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    std::string utf8(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        // A NULL column gives a null pointer, read as an empty string; the byte count is taken
        // after the text call so it matches the returned text.
        return std::string(data ? data : "", size_t(sqlite3_column_bytes(m_stmt, column)));
    }
    void bindBlob(int index, const QByteArray& bytes) {
        sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Any other result, SQLITE_BUSY after the wait included, throws with the connection's
        // message.
        throw StorageError(std::string("preferences: ") + sqlite3_errmsg(m_db));
    }
    int type(int column) const { return sqlite3_column_type(m_stmt, column); }
    QByteArray bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
    }
    QString text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

// String lists are stored as a BLOB holding a JSON array, plain strings as TEXT, so one
// two-column table holds both and a reader can tell them apart.
QByteArray encodeList(const QStringList& list) {
    // Compact JSON: ["a","b"] stored with no spaces.
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
}

// Keys compare byte-wise (UTF-8), so every key that starts with `prefix` sorts below the
// prefix followed by the highest code point: a range that the primary key index answers.
// (LIKE would not do: it ignores letter case.)
QString prefixEnd(const QString& prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF"); }

} // namespace

std::unique_ptr<Preferences> Preferences::open(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // FULLMUTEX serialises use of the one connection across threads.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still return a handle, which must be closed; a null handle means
        // allocation failed.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("preferences: cannot open " + path.toStdString() + ": " + why);
    }
    // Waits up to 5000 ms for another connection's lock before a step reports busy.
    sqlite3_busy_timeout(db, 5000);
    // From here the Preferences owns the handle, so if an exec below throws, its destructor closes
    // the database.
    std::unique_ptr<Preferences> prefs(new Preferences(db, path));
    // WAL lets readers go on while one writer writes; FULL syncs at each commit.
    prefs->exec("PRAGMA journal_mode=WAL");
    prefs->exec("PRAGMA synchronous=FULL");
    // The value column has no type, so TEXT and BLOB rows share the table; WITHOUT ROWID keeps
    // rows in key order in the primary key.
    prefs->exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID");
    return prefs;
}

Preferences::Preferences(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

Preferences::~Preferences() {
    // Every cached statement is finalised before the connection is closed.
    for (sqlite3_stmt* stmt : std::as_const(m_statements)) sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* Preferences::statement(const char* sql) const {
    // operator[] adds an empty slot on the first lookup; a failed prepare removes it again, so the
    // next call retries instead of finding null.
    sqlite3_stmt*& stmt = m_statements[sql];
    if (!stmt && sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        m_statements.remove(sql);
        throw StorageError(std::string("preferences: ") + sqlite3_errmsg(m_db));
    }
    return stmt;
}

std::optional<std::string> Preferences::getUtf8(const QString& key) const {
    Statement st(m_db, statement("SELECT value FROM kv WHERE key = ?1"));
    st.bind(1, key);
    // A missing row and a NULL value both give nullopt.
    if (!st.step() || st.type(0) == SQLITE_NULL) return std::nullopt;
    // The raw bytes come back without passing through QString; a list stored as BLOB gives its
    // JSON text.
    return st.utf8(0);
}

void Preferences::setUtf8(const QString& key, const std::string& value) {
    Statement st(m_db, statement("INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    st.bind(1, key);
    st.bindUtf8(2, value);
    st.step();
}

void Preferences::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("preferences: " + why);
    }
}

void Preferences::begin() {
    // IMMEDIATE takes the write lock at once; an inner begin only raises the depth.
    if (m_depth++ == 0) exec("BEGIN IMMEDIATE");
}

void Preferences::commit() {
    if (--m_depth == 0) exec("COMMIT");
}

void Preferences::rollback() {
    // Only the outermost call ends the transaction; inner calls just lower the depth.
    if (--m_depth == 0) exec("ROLLBACK");
}

std::optional<QString> Preferences::getString(const QString& key) const {
    Statement st(m_db, statement("SELECT value FROM kv WHERE key = ?1"));
    st.bind(1, key);
    if (!st.step() || st.type(0) == SQLITE_NULL) return std::nullopt;
    // A list stored as BLOB comes back as its JSON text.
    return st.type(0) == SQLITE_BLOB ? QString::fromUtf8(st.bytes(0)) : st.text(0);
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const {
    Statement st(m_db, statement("SELECT value FROM kv WHERE key = ?1"));
    st.bind(1, key);
    // A value stored as TEXT gives nullopt, not a one-item list.
    if (!st.step() || st.type(0) != SQLITE_BLOB) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(st.bytes(0));
    if (!doc.isArray()) return std::nullopt;
    QStringList out;
    const QJsonArray array = doc.array();
    out.reserve(array.size());
    // Elements that are not strings become empty strings.
    for (const auto& v : array) out.append(v.toString());
    return out;
}

bool Preferences::contains(const QString& key) const {
    Statement st(m_db, statement("SELECT 1 FROM kv WHERE key = ?1"));
    st.bind(1, key);
    // Only row presence counts, so a NULL value still counts as contained.
    return st.step();
}

void Preferences::setString(const QString& key, const QString& value) {
    Statement st(m_db, statement("INSERT INTO kv(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    st.bind(1, key);
    st.bind(2, value);
    st.step();
}

void Preferences::setStringList(const QString& key, const QStringList& value) {
    Statement st(m_db, statement("INSERT INTO kv(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    st.bind(1, key);
    st.bindBlob(2, encodeList(value));
    st.step();
}

void Preferences::remove(const QString& key) {
    Statement st(m_db, statement("DELETE FROM kv WHERE key = ?1"));
    st.bind(1, key);
    st.step();
}

int Preferences::removePrefix(const QString& prefix) {
    // Half-open range from prefix to prefixEnd: "cart." removes "cart.1" and "cart.x" but not
    // "cart" or "carts".
    Statement st(m_db, statement("DELETE FROM kv WHERE key >= ?1 AND key < ?2"));
    st.bind(1, prefix);
    st.bind(2, prefixEnd(prefix));
    st.step();
    // The number of rows this DELETE removed.
    return sqlite3_changes(m_db);
}

QStringList Preferences::keys(const QString& prefix) const {
    Statement st(m_db, statement("SELECT key FROM kv WHERE key >= ?1 AND key < ?2 ORDER BY key"));
    st.bind(1, prefix);
    st.bind(2, prefixEnd(prefix));
    QStringList out;
    while (st.step()) out.append(st.text(0));
    return out;
}

} // namespace orv
