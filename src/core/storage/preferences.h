#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device's key-value preferences store: strings and string lists by key, in one SQLite
// file. Every write is its own transaction in WAL mode with synchronous=FULL, so a value is on
// disk when the call returns and a crash (or a killed process) never leaves a half-written
// value behind. Calls are synchronous: a write takes well under a millisecond, and keeping
// read-modify-write sequences free of event-loop turns is what lets callers update a value
// without another piece of code slipping a write in between.
class Preferences {
public:
    // Opens (creating when needed) the store at `path`. Throws StorageError when it cannot.
    static std::unique_ptr<Preferences> open(const QString& path);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::optional<QString> getString(const QString& key) const;
    // The same values as raw UTF-8, for callers that parse or produce UTF-8 themselves (JSON).
    std::optional<std::string> getUtf8(const QString& key) const;
    void setUtf8(const QString& key, const std::string& value);
    std::optional<QStringList> getStringList(const QString& key) const;
    bool contains(const QString& key) const;
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);
    // Removes every key that starts with `prefix`; returns how many went.
    int removePrefix(const QString& prefix);
    // Every key that starts with `prefix`, in key order.
    QStringList keys(const QString& prefix = {}) const;

    // Runs `body` inside one transaction: all of its writes land together or not at all.
    template <typename F> void transaction(F&& body) {
        begin();
        try {
            body();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    const QString& path() const { return m_path; }

private:
    Preferences(sqlite3* db, QString path);
    void exec(const char* sql);
    void begin();
    void commit();
    void rollback();

    // Prepared once, reused: a lookup is then a bind and a step.
    sqlite3_stmt* statement(const char* sql) const;

    sqlite3* m_db;
    QString m_path;
    mutable QHash<const char*, sqlite3_stmt*> m_statements;
    int m_depth = 0;
};

} // namespace orv
