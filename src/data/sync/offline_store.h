#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orv {

class Preferences;

// One change made while the server could not be reached, waiting to be sent. Its `key` is the
// idempotency key of the first attempt and travels unchanged with every retry.
struct QueuedChange {
    QString key;
    QString method; // "POST", "PUT" or "DELETE"
    QString path;
    Json body;      // as it would have been sent; null for "DELETE"
    QDateTime queuedAt;
    std::optional<QString> error; // the server's refusal, once it refused the change

    // None when "key", "method" or "path" is not a string.
    static std::optional<QueuedChange> fromJson(const Json& json);
    Json toJson() const;
    // A short description for the sync sheet: "New sale", "Update product", "Delete expense".
    QString label() const;
    QueuedChange withError(const QString& message) const;
    bool operator==(const QueuedChange&) const = default;
};

// One user's offline data on this device: the last answer of every read, the queue of changes
// made offline, and the time of the last complete synchronisation, all under keys that carry
// the user's scope. Holds nothing in memory; any number of stores with one scope see the same data.
//
// Every operation is a synchronous call into the preferences store, and each rewrite of the
// queue reads, changes and writes it inside one SQLite transaction with no event-loop turn in
// between. So overlapping rewrites cannot drop a change: a change queued while a sync run is
// going on lands between two of the run's rewrites, and the run's next rewrite starts from the
// queue as stored (`updateQueue`), never from a copy it read earlier.
class OfflineStore {
public:
    OfflineStore(Preferences& prefs, const QString& userName);

    const QString& scope() const { return m_scope; }
    QString cachePrefix() const;
    QString indexKey() const;
    QString queueKey() const;
    QString lastSyncKey() const;

    // The cached answer of a request key. A stored text that does not decode is reported and
    // left in place; it reads as no answer.
    std::optional<Json> answer(const QString& requestKey) const;
    // Stores the answer and moves its key to the end of the index; beyond 400 answers the one
    // saved longest ago goes.
    void saveAnswer(const QString& requestKey, const Json& value);

    // The queue in the order the changes were made. Elements that are not objects are skipped.
    // A stored queue that does not decode is copied aside (nothing is lost), reported, and read
    // as the changes that still decode.
    QList<QueuedChange> queue() const;
    void saveQueue(const QList<QueuedChange>& changes);
    void enqueue(const QueuedChange& change);
    // Reads the queue, applies `change` and writes the result, as one transaction. Returns the
    // queue as written.
    QList<QueuedChange> updateQueue(const std::function<QList<QueuedChange>(QList<QueuedChange>)>& change);

    std::optional<QDateTime> lastSync() const;
    void markSynced();
    // Removes every key of this scope (answers, index, queue, last sync).
    void clear();

    // A new idempotency key: 32 lower-case hex digits from the system's secure random source.
    static QString newKey();
    static constexpr int maxAnswers = 400;

private:
    Preferences* m_prefs;
    QString m_scope;
};

// The local date-time as stored: ISO-8601 without zone, with milliseconds.
QString localIso(const QDateTime& moment);

} // namespace orv
