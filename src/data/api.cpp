/*
 * Wraps an HttpClient so every server call passes through one envelope check, a read cache and an
 * offline queue. A read goes get, clean, requestKey, send; a success is saved in the OfflineStore
 * under the request key, and a network failure falls back to that saved answer and sets the
 * offline flag. A change goes change, send with a fresh idempotency key; a network failure stores
 * the change, runs the queued callback and throws the queued ApiException, and replay later
 * resends it with the same key. Each coroutine takes shared_from_this first, so an Api must be
 * owned by a shared_ptr.
 */
#include "data/api.h"

#include "core/network/api_exception.h"
#include "core/platform/clock.h"

#include <algorithm>

namespace orv {
namespace {

// Any path starting with "/v1/data", the bare path included, is never saved or served from the
// store, so a failed read there reaches the caller.
bool cacheable(const QString& path) { return !path.startsWith(u"/v1/data"); }

// Sign-in calls and data import/export are not queued. Because of the trailing slash, a bare
// "/v1/data" would still be queued.
bool queueable(const QString& path) { return !path.startsWith(u"/v1/auth/") && !path.startsWith(u"/v1/data/"); }

// A non-object input yields no query pairs. clean returns null for any non-object query.
QList<std::pair<QString, QString>> wireQuery(const Json& cleaned) {
    QList<std::pair<QString, QString>> out;
    if (!cleaned.is_object()) return out;
    for (auto it = cleaned.begin(); it != cleaned.end(); ++it)
        out.append({qstr(it.key()), JsonRead::stringForm(it.value())});
    return out;
}

// One change with its idempotency key. (Built outside the coroutines: GCC 12 mis-compiles
// nested braced initialisers inside a coroutine body.)
HttpRequest changeRequest(const QByteArray& method, const QString& path, const std::optional<Json>& body,
                          const QString& key) {
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    // replay passes the stored key back in here, so the first attempt and every resend carry the
    // same Idempotency-Key header.
    request.headers.append({QByteArrayLiteral("Idempotency-Key"), key.toLatin1()});
    return request;
}

HttpRequest getRequest(const QString& path, const Json& cleaned) {
    HttpRequest request;
    request.path = path;
    request.query = wireQuery(cleaned);
    return request;
}

} // namespace

Api::Api(std::shared_ptr<HttpClient> client, std::optional<OfflineStore> store, std::function<void()> onChangeQueued)
    : m_client(std::move(client)), m_store(std::move(store)), m_onChangeQueued(std::move(onChangeQueued)) {}

// Example: {"q": null, "status": "", "open": true, "page": 1} becomes {"open": 1, "page": 1}. Zero
// and empty arrays are kept. Only null values and empty strings are dropped.
Json Api::clean(const Json& query) {
    if (!query.is_object()) return Json();
    Json out = Json::object();
    for (auto it = query.begin(); it != query.end(); ++it) {
        const Json& v = it.value();
        if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) continue;
        out[it.key()] = v.is_boolean() ? Json(v.get<bool>() ? 1 : 0) : v;
    }
    return out;
}

// Sorting makes the key independent of insertion order, so the same read always lands on the same
// store entry. Example: "/v1/products" with {"perPage": 200, "page": 1} gives
// "/v1/products?page=1&perPage=200".
QString Api::requestKey(const QString& path, const Json& cleanedQuery) {
    if (!cleanedQuery.is_object() || cleanedQuery.empty()) return path;
    std::vector<std::string> keys;
    for (auto it = cleanedQuery.begin(); it != cleanedQuery.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    QString out = path + QLatin1Char('?');
    bool first = true;
    for (const auto& key : keys) {
        if (!first) out += QLatin1Char('&');
        first = false;
        out += qstr(key) + QLatin1Char('=') + JsonRead::stringForm(cleanedQuery.at(key));
    }
    return out;
}

QCoro::Task<Json> Api::send(HttpRequest request) {
    // Holds a strong reference so the Api outlives the suspension even if every other owner lets
    // go.
    auto self = shared_from_this();
    HttpResponse answer;
    try {
        answer = co_await m_client->send(std::move(request));
    } catch (const TransportFailure& failure) {
        throw ApiException::fromTransport(failure);
    }
    const Json& body = answer.body;
    if (body.is_object() && body.contains("success")) {
        const Json& success = body["success"];
        const auto message = body.find("message");
        const bool hasMessage = message != body.end() && !message->is_null();
        // Only a boolean true counts as success; false, text or a number all fall through to the
        // throw. On success, lastMessage is replaced, or cleared when there is no message.
        if (success.is_boolean() && success.get<bool>()) {
            m_lastMessage = hasMessage ? std::optional<QString>(JsonRead::stringForm(*message)) : std::nullopt;
            const auto data = body.find("data");
            co_return data != body.end() ? *data : Json();
        }
        throw ApiException(hasMessage ? JsonRead::stringForm(*message) : QStringLiteral("Request failed."),
                           answer.status);
    }
    co_return body;
}

QCoro::Task<Json> Api::get(QString path, Json query) {
    auto self = shared_from_this();
    const Json cleaned = clean(query);
    const QString key = requestKey(path, cleaned);
    std::optional<ApiException> failure;
    try {
        Json data = co_await send(getRequest(path, cleaned));
        m_offline = false;
        if (m_store && cacheable(path)) m_store->saveAnswer(key, data);
        co_return data;
    } catch (const ApiException& e) {
        // Server errors, a missing store or an uncached path surface at once; only a network
        // failure is kept for the fallback.
        if (!e.network || !m_store || !cacheable(path)) throw;
        failure = e;
    }
    // This uses the same key as the save, so it finds an answer only if this exact path and
    // cleaned query were read successfully before. Otherwise the original network failure is
    // rethrown.
    if (auto cached = m_store->answer(key)) {
        m_offline = true;
        co_return *cached;
    }
    throw *failure;
}

QCoro::Task<Json> Api::change(QByteArray method, QString path, std::optional<Json> body) {
    auto self = shared_from_this();
    // The key is made before the first attempt, so the queued copy carries the key that already
    // went out once.
    const QString key = OfflineStore::newKey();
    try {
        co_return co_await send(changeRequest(method, path, body, key));
    } catch (const ApiException& e) {
        if (!e.network || !m_store || !queueable(path)) throw;
    }
    QueuedChange queued;
    queued.key = key;
    queued.method = QString::fromLatin1(method);
    queued.path = path;
    queued.body = body.value_or(Json());
    queued.queuedAt = now();
    // Stored (and on disk) before the caller hears about it: a queued sale is never lost.
    m_store->enqueue(queued);
    if (m_onChangeQueued) m_onChangeQueued();
    // The caller still gets an exception, so a stored-but-unsent change is never mistaken for a
    // success.
    throw ApiException::queuedChange();
}

QCoro::Task<Json> Api::post(QString path, Json body) {
    return change("POST", std::move(path), body.is_null() ? Json::object() : std::move(body));
}

QCoro::Task<Json> Api::put(QString path, Json body) { return change("PUT", std::move(path), std::move(body)); }

QCoro::Task<Json> Api::del(QString path) { return change("DELETE", std::move(path), std::nullopt); }

std::optional<Json> Api::saved(const QString& path) const {
    if (!m_store) return std::nullopt;
    // Looks up the bare path, so only reads made with no query, or one that cleaned to nothing,
    // can be found here.
    return m_store->answer(requestKey(path, Json()));
}

QCoro::Task<Json> Api::replay(QueuedChange change) {
    auto self = shared_from_this();
    std::optional<Json> body;
    // A DELETE queued through del has a null body and is resent without one. Any other method
    // resends its stored body, even if it is null.
    if (change.method != u"DELETE" || !change.body.is_null()) body = change.body;
    co_return co_await send(changeRequest(change.method.toLatin1(), change.path, body, change.key));
}

} // namespace orv
