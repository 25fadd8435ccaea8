#pragma once

#include "data/sync/offline_store.h"

#include <QObject>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace orv {

class KestroApi;
class Preferences;

struct SyncState {
    QList<QueuedChange> queue;
    std::optional<QDateTime> lastSync;
    bool syncing = false;
    bool offline = false;

    // Changes still to be sent.
    int pending() const;
    // Changes the server refused, kept until the user discards them.
    QList<QueuedChange> refused() const;
};

// Sends the changes queued while offline, in order and each once, and publishes how many wait.
// Exists (has a store) only while someone is signed in; runs every 30 seconds, on return to the
// foreground, right after sign-in and on demand. Runs never overlap.
class SyncController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::shared_ptr<KestroApi>()> api; // the request layer of the session
        std::function<void()> refreshScreens;             // the sync refresh group
    };

    SyncController(Preferences& prefs, Hooks hooks, QObject* parent = nullptr);

    const SyncState& state() const { return m_state; }

    // Starts for a signed-in user (store, timer, foreground hook, one quiet run right after);
    // without a user stops everything. Any run under way for an earlier session stops at its
    // next step, so one user's change is never sent with another user's token.
    void rebuild(const std::optional<QString>& userName);

    QCoro::Task<void> syncNow(bool quiet = false);
    void reload();
    void discard(const QString& key);
    void refreshScreens();

    static constexpr std::chrono::seconds interval{30};

signals:
    void stateChanged();

private:
    void publish(SyncState state);

    Preferences& m_prefs;
    Hooks m_hooks;
    std::optional<OfflineStore> m_store;
    SyncState m_state;
    QTimer m_timer;
    QMetaObject::Connection m_lifecycle;
    quint64 m_session = 0; // bumped by every rebuild
};

} // namespace orv
