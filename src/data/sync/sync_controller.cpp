/*
 * Drives the sending of queued offline changes for the signed-in session and publishes a SyncState
 * snapshot after every step. rebuild() opens an OfflineStore for the user, starts the timer and
 * the foreground hook, and bumps a session counter. syncNow() captures that counter, the store and
 * the request layer, replays each unrefused change in order, and removes or marks it through
 * updateQueue. It stops when it meets a network failure, a sign-out or a server error. A run
 * checks the counter after every await, so a run begun under an earlier session does nothing
 * further once a rebuild happens.
 */
#include "data/sync/sync_controller.h"

#include "core/error_reporter.h"
#include "core/network/api_exception.h"
#include "data/kestro_api.h"

#include <QGuiApplication>
#include <QPointer>

namespace orv {

// Counts changes without an error: a queue of three with one refused gives 2.
int SyncState::pending() const {
    return int(std::count_if(queue.begin(), queue.end(), [](const QueuedChange& c) { return !c.error; }));
}

QList<QueuedChange> SyncState::refused() const {
    QList<QueuedChange> out;
    for (const auto& c : queue)
        if (c.error) out.append(c);
    return out;
}

SyncController::SyncController(Preferences& prefs, Hooks hooks, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_hooks(std::move(hooks)) {
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { ErrorReporter::detach(syncNow(true)); });
}

void SyncController::publish(SyncState state) {
    m_state = std::move(state);
    emit stateChanged();
}

void SyncController::rebuild(const std::optional<QString>& userName) {
    ++m_session;
    // The bumped counter invalidates any run in flight and the deferred first run of an earlier
    // rebuild.
    m_timer.stop();
    disconnect(m_lifecycle);
    m_store.reset();
    if (userName) {
        m_store.emplace(m_prefs, *userName);
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
                if (s == Qt::ApplicationActive) ErrorReporter::detach(syncNow(true));
            });
        m_timer.start();
        // Defers the first run to the next event-loop turn; the session check skips it if another
        // rebuild came first.
        QTimer::singleShot(0, this, [this, session = m_session] {
            if (session == m_session) ErrorReporter::detach(syncNow(true));
        });
    }
    // Publishing an empty state also clears syncing, so the new session can start a run while an
    // old one is still winding down.
    publish(SyncState{});
}

QCoro::Task<void> SyncController::syncNow(bool quiet) {
    // syncing is published before the first await, so a second call made during a run returns at
    // once.
    if (!m_store || m_state.syncing) co_return;
    QPointer<SyncController> self(this);
    // Everything the run uses belongs to the session it started in.
    const quint64 session = m_session;
    // The store is copied by value; it holds only the preferences pointer and the scope, so the
    // copy reads and writes the same keys.
    OfflineStore store = *m_store;
    const std::shared_ptr<KestroApi> api = m_hooks.api();
    auto current = [&] { return self && self->m_session == session; };

    SyncState running = m_state;
    running.queue = store.queue();
    running.lastSync = store.lastSync();
    running.syncing = true;
    publish(running);

    bool offline = false;
    bool serverDown = false;
    int sent = 0;
    std::exception_ptr failure;
    try {
        for (const QueuedChange& change : running.queue) {
            // Refused changes stay in the queue until discard(), but they are skipped here.
            if (change.error) continue; // refused once: never sent again
            try {
                co_await api->api()->replay(change);
                if (!current()) co_return;
                store.updateQueue([&](QList<QueuedChange> q) {
                    q.removeIf([&](const QueuedChange& c) { return c.key == change.key; });
                    return q;
                });
                ++sent;
            } catch (const ApiException& e) {
                if (!current()) co_return;
                if (e.network) {
                    offline = true;
                    break;
                }
                if (e.unauthorized) break; // already signed out by the request layer
                if (e.statusCode && *e.statusCode >= 500) {
                    // The server failed, it did not refuse: keep the change (and those after it)
                    // for the next run rather than dropping a sale on a passing outage.
                    serverDown = true;
                    break;
                }
                // Any other refusal marks the change by its key and the loop goes on to the next
                // change.
                store.updateQueue([&](QList<QueuedChange> q) {
                    for (auto& c : q)
                        if (c.key == change.key) c = c.withError(e.message);
                    return q;
                });
            }
        }
        // With nothing left to send, a quiet run calls me() to learn whether the server is
        // reachable, so lastSync is stamped only when the reply shows the device is online.
        if (store.queue().isEmpty() && !offline && !serverDown && quiet) {
            try {
                co_await api->me();
                offline = api->api()->offline();
            } catch (const ApiException& e) {
                offline = e.network;
            }
            if (!current()) co_return;
        }
        if (!offline && !serverDown) store.markSynced();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return;
    SyncState done = m_state;
    done.queue = store.queue();
    done.lastSync = store.lastSync();
    done.syncing = false;
    done.offline = offline;
    publish(done);
    // The failure is rethrown only after syncing was published as false; otherwise the guard at
    // the top would block every later run.
    if (failure) std::rethrow_exception(failure);
    // Screens refresh when at least one change went through, or whenever the user started the run.
    if (sent > 0 || !quiet) refreshScreens();
}

void SyncController::reload() {
    if (!m_store) return;
    SyncState next = m_state;
    next.queue = m_store->queue();
    next.lastSync = m_store->lastSync();
    // Publishes the stored queue and last sync with offline set, without sending anything.
    next.offline = true;
    publish(next);
}

void SyncController::discard(const QString& key) {
    if (!m_store) return;
    SyncState next = m_state;
    // Removal happens inside a transaction, and the published queue is the one written; lastSync
    // and the flags keep their current values.
    next.queue = m_store->updateQueue([&](QList<QueuedChange> q) {
        q.removeIf([&](const QueuedChange& c) { return c.key == key; });
        return q;
    });
    publish(next);
}

void SyncController::refreshScreens() {
    if (m_hooks.refreshScreens) m_hooks.refreshScreens();
}

} // namespace orv
