#pragma once

#include "core/utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace orv {

using namespace std::chrono_literals;

struct TimeLimits {
    std::chrono::milliseconds connect = 15s; // opening the connection
    std::chrono::milliseconds send = 30s;    // sending the request body
    std::chrono::milliseconds receive = 45s; // between pieces of the answer
};

// The limits clients get unless they say otherwise. Tests shorten them.
TimeLimits& defaultTimeLimits();

// The one QNetworkAccessManager of the process. Start-up installs it; until then (and in tests)
// one is made on first use and lives as long as the application object.
QNetworkAccessManager& networkManager();
void setNetworkManager(QNetworkAccessManager* manager);

// Routes used without a bearer token; a POST to one of them first fetches a CSRF token.
bool csrfProtected(const QString& path);

struct HttpRequest {
    QByteArray method = "GET";
    QString path;
    QList<std::pair<QString, QString>> query; // values as plain text; encoded on the wire
    std::optional<Json> body;                 // sent as JSON when present
    QList<std::pair<QByteArray, QByteArray>> headers;
};

struct HttpResponse {
    int status = 0;
    Json body; // decoded JSON; a body that is not JSON is kept as a string; none gives null
};

// An HTTP client configured for one server address and, when signed in, one bearer token.
// Answers with a status outside 200..299 and every transport problem throw TransportFailure.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    HttpClient(QString baseUrl, std::optional<QString> token, std::function<void()> onUnauthorized,
               TimeLimits limits);

    QCoro::Task<HttpResponse> send(HttpRequest request);

    const QString& baseUrl() const { return m_baseUrl; }
    const std::optional<QString>& token() const { return m_token; }
    const TimeLimits& limits() const { return m_limits; }

private:
    QCoro::Task<std::optional<QByteArray>> fetchCsrfToken();

    QString m_baseUrl;
    std::optional<QString> m_token;
    std::function<void()> m_onUnauthorized;
    TimeLimits m_limits;
};

// `token` present (even empty) means "a signed-in client": a 401 answer then calls
// `onUnauthorized`, and the failure still reaches the caller.
std::shared_ptr<HttpClient> createClient(const QString& baseUrl, std::optional<QString> token,
                                         std::function<void()> onUnauthorized = {},
                                         std::optional<TimeLimits> limits = std::nullopt);

} // namespace orv
