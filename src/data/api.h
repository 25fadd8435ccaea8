#pragma once

#include "core/network/api_client.h"
#include "core/utils/json.h"
#include "data/sync/offline_store.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace orv {

// The one place the app talks to the server. Unwraps the answer envelope, remembers the answer
// of every read for the signed-in user and serves it again when the server cannot be reached,
// and turns a change that cannot reach the server into a queued change (reported to the caller
// as the queued ApiException) that the sync controller sends later with the same key.
class Api : public std::enable_shared_from_this<Api> {
public:
    Api(std::shared_ptr<HttpClient> client, std::optional<OfflineStore> store,
        std::function<void()> onChangeQueued = {});

    QCoro::Task<Json> get(QString path, Json query = Json());
    QCoro::Task<Json> post(QString path, Json body = Json::object());
    QCoro::Task<Json> put(QString path, Json body);
    QCoro::Task<Json> del(QString path);
    // The cached answer of the bare path, without touching the network.
    std::optional<Json> saved(const QString& path) const;
    // Sends a queued change again, with its own key; no queueing, no cache.
    QCoro::Task<Json> replay(QueuedChange change);

    // Drops null and empty-text values; booleans become 1 and 0.
    static Json clean(const Json& query);
    // "path?k1=v1&k2=v2" with the keys sorted and the values as plain text (not URL-encoded).
    static QString requestKey(const QString& path, const Json& cleanedQuery);

    bool offline() const { return m_offline; }
    const std::optional<QString>& lastMessage() const { return m_lastMessage; }
    void setOnChangeQueued(std::function<void()> callback) { m_onChangeQueued = std::move(callback); }
    const std::optional<OfflineStore>& store() const { return m_store; }
    const std::shared_ptr<HttpClient>& client() const { return m_client; }

private:
    QCoro::Task<Json> send(HttpRequest request);
    QCoro::Task<Json> change(QByteArray method, QString path, std::optional<Json> body);

    std::shared_ptr<HttpClient> m_client;
    std::optional<OfflineStore> m_store;
    std::function<void()> m_onChangeQueued;
    bool m_offline = false;
    std::optional<QString> m_lastMessage;
};

} // namespace orv
