/*
 * Sends JSON requests over one shared QNetworkAccessManager and turns each reply into an
 * HttpResponse or a TransportFailure. HttpClient::send builds the URL and headers, and for sign-in
 * style POST paths it first fetches a CSRF token. It then hands the request to exchange, which
 * waits for the reply while a Watchdog applies the connect, send and receive limits. When a client
 * that has a token gets a 401, its unauthorized hook runs before the failure is rethrown.
 */
#include "core/network/api_client.h"

#include "core/network/api_exception.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QCoro/QCoroNetworkReply>

namespace orv {
namespace {

// A QPointer, so a manager deleted elsewhere reads as null and networkManager makes a new one.
QPointer<QNetworkAccessManager>& managerSlot() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Query keys and values have every reserved character encoded, so "a&b=c" stays one value as
// "a%26b%3Dc".
QByteArray percentEncoded(const QString& text) { return QUrl::toPercentEncoding(text); }

// Paths are ours (ids and fixed words); characters that are legal in a path stay as they are.
QByteArray percentEncodedPath(const QString& path) { return QUrl::toPercentEncoding(path, "/:@!$&'()*+,;=-._~"); }

QUrl buildUrl(const QString& base, const HttpRequest& request) {
    QByteArray encoded = base.toUtf8() + percentEncodedPath(request.path);
    if (!request.query.isEmpty()) {
        encoded += '?';
        bool first = true;
        for (const auto& [key, value] : request.query) {
            if (!first) encoded += '&';
            first = false;
            encoded += percentEncoded(key) + '=' + percentEncoded(value);
        }
    }
    // In StrictMode, bytes that do not form a valid URL give an invalid QUrl instead of a repaired
    // one.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

Json decodeBody(const QByteArray& bytes) {
    // An empty or whitespace-only body gives JSON null.
    if (bytes.trimmed().isEmpty()) return Json();
    // Parsing without exceptions returns a discarded value for bad JSON instead of throwing.
    Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    // Text that is not JSON, such as an HTML error page, is kept as a JSON string.
    if (parsed.is_discarded()) return Json(bytes.toStdString());
    return parsed;
}

// These are failures to reach the server at all, and exchange maps them to Kind::Connection.
bool isConnectionError(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// Watches one reply against the three time limits: the connect limit until the request starts
// going out, the send limit until it is all out, then the receive limit between pieces of the
// answer. When a limit runs out the reply is aborted and marked as timed out.
class Watchdog : public QObject {
public:
    // The watchdog is parented to the reply, so it is deleted with it, and the member timer goes
    // with the watchdog.
    Watchdog(QNetworkReply* reply, const TimeLimits& limits) : QObject(reply), m_reply(reply), m_limits(limits) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            timedOut = true;
            m_reply->abort();
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            // Only the first uploaded bytes move from Connect to Send. Later upload progress does
            // not restart the timer, so the whole upload must fit within one send limit.
            if (m_phase == Phase::Connect && sent > 0) enter(Phase::Send);
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receive); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receive); });
        // Each piece of the answer restarts the receive limit, so that limit bounds the gaps
        // between pieces, not the whole download.
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { enter(Phase::Receive); });
        // Stopping on finished keeps a late timeout from aborting a reply that is already
        // complete.
        connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
        enter(Phase::Connect);
    }
    bool timedOut = false;

private:
    enum class Phase { Connect, Send, Receive };
    void enter(Phase phase) {
        m_phase = phase;
        const auto limit = phase == Phase::Connect ? m_limits.connect
                           : phase == Phase::Send  ? m_limits.send
                                                   : m_limits.receive;
        // start restarts a timer that is already running, so entering any phase replaces the
        // previous deadline.
        m_timer.start(limit);
    }
    QNetworkReply* m_reply;
    TimeLimits m_limits;
    QTimer m_timer;
    Phase m_phase = Phase::Connect;
};

// The pattern is anchored only at the end, so any path ending in one of these words, such as
// "/v1/auth/login", matches.
const QRegularExpression& csrfPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "auth/(login|google|register|verify-email|resend-code|forgot-password|reset-password|otp/verify|otp/resend|"
        "password/forgot|password/reset)$"));
    return pattern;
}

// Sends one request and waits for the whole answer; throws TransportFailure for anything but
// a 2xx answer.
QCoro::Task<HttpResponse> exchange(QNetworkRequest request, QByteArray method, std::optional<QByteArray> payload,
                                   TimeLimits limits) {
    QNetworkAccessManager& nam = networkManager();
    QNetworkReply* reply = payload ? nam.sendCustomRequest(request, method, *payload)
                                   : nam.sendCustomRequest(request, method);
    auto* watchdog = new Watchdog(reply, limits);
    // A reply that has already finished is not awaited. The -1 wait has no timeout of its own, so
    // the watchdog is the only limit.
    if (!reply->isFinished()) co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    // deleteLater still lets the reply be read below, and it later frees the watchdog too, as its
    // child.
    reply->deleteLater();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status = statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
    const QNetworkReply::NetworkError error = reply->error();
    const QByteArray bytes = reply->readAll();
    using Kind = TransportFailure::Kind;

    // An abort by the watchdog shows up as OperationCanceledError, and the timedOut flag tells it
    // apart from a cancel by other code.
    if (error == QNetworkReply::OperationCanceledError)
        throw TransportFailure(watchdog->timedOut ? Kind::Timeout : Kind::Cancelled, status, Json(),
                               reply->errorString());
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::ProxyTimeoutError)
        throw TransportFailure(Kind::Timeout, status, Json(), reply->errorString());
    if (isConnectionError(error)) throw TransportFailure(Kind::Connection, status, Json(), reply->errorString());
    // Example: a 404 reaches this check and becomes Kind::Response with status 404 and the decoded
    // error body.
    if (status && (*status < 200 || *status > 299))
        throw TransportFailure(Kind::Response, status, decodeBody(bytes), reply->errorString());
    // This is reached with a 2xx status but a network error, or with no HTTP status at all.
    if (error != QNetworkReply::NoError || !status)
        throw TransportFailure(Kind::Other, status, decodeBody(bytes), reply->errorString());
    co_return HttpResponse{*status, decodeBody(bytes)};
}

} // namespace

TimeLimits& defaultTimeLimits() {
    // Shared defaults. createClient copies them when a client is made, so a change affects only
    // clients created afterwards.
    static TimeLimits limits;
    return limits;
}

QNetworkAccessManager& networkManager() {
    auto& slot = managerSlot();
    // The manager is created lazily on first use, with the application object as its parent.
    if (!slot) slot = new QNetworkAccessManager(QCoreApplication::instance());
    return *slot;
}

// Replaces the manager for later calls. A null pointer makes the next networkManager call build a
// default one again.
void setNetworkManager(QNetworkAccessManager* manager) { managerSlot() = manager; }

bool csrfProtected(const QString& path) { return csrfPattern().match(path).hasMatch(); }

HttpClient::HttpClient(QString baseUrl, std::optional<QString> token, std::function<void()> onUnauthorized,
                       TimeLimits limits)
    : m_baseUrl(std::move(baseUrl)), m_token(std::move(token)), m_onUnauthorized(std::move(onUnauthorized)),
      m_limits(limits) {}

QCoro::Task<std::optional<QByteArray>> HttpClient::fetchCsrfToken() {
    // A separate, short-lived exchange: no bearer token, no 401 hook. Whatever goes wrong here
    // only means the protected request goes out without the header.
    try {
        QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/v1/auth/csrf")));
        request.setRawHeader("Accept", "application/json");
        // The CSRF fetch allows at most 15 seconds for connecting and receiving, or less if the
        // client's own limits are shorter. The send limit stays at 15 seconds.
        TimeLimits limits{15s, 15s, 15s};
        limits.connect = std::min(limits.connect, m_limits.connect);
        limits.receive = std::min(limits.receive, m_limits.receive);
        const HttpResponse answer = co_await exchange(request, "GET", std::nullopt, limits);
        if (answer.body.is_object()) {
            const auto data = answer.body.find("data");
            if (data != answer.body.end() && data->is_object()) {
                const auto token = data->find("token");
                if (token != data->end() && token->is_string())
                    co_return QByteArray::fromStdString(token->get<std::string>());
            }
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    // shared_from_this requires the client to be owned by a shared_ptr, as createClient does.
    auto self = shared_from_this(); // keeps the configuration alive across the waits
    QNetworkRequest net(buildUrl(m_baseUrl, request));
    net.setRawHeader("Accept", "application/json");
    // An empty token sends no Authorization header.
    if (m_token && !m_token->isEmpty()) net.setRawHeader("Authorization", "Bearer " + m_token->toUtf8());
    // These POSTs cost one extra round trip for the CSRF token. If that fetch fails, the request
    // still goes out without the header.
    if (request.method == "POST" && csrfProtected(request.path)) {
        if (const auto csrf = co_await fetchCsrfToken()) net.setRawHeader("X-CSRF-Token", *csrf);
    }
    // Caller headers are set after Accept, Authorization and the CSRF token, so a caller header
    // with the same name replaces them.
    for (const auto& [name, value] : request.headers) net.setRawHeader(name, value);
    std::optional<QByteArray> payload;
    if (request.body) {
        net.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = QByteArray::fromStdString(request.body->dump());
    }
    try {
        co_return co_await exchange(net, request.method, payload, m_limits);
    } catch (const TransportFailure& failure) {
        // The hook runs only for a client with a token, so a rejected sign-in made without one
        // does not trigger it. The failure is rethrown either way.
        if (failure.status == 401 && m_token && m_onUnauthorized) m_onUnauthorized();
        throw;
    }
}

std::shared_ptr<HttpClient> createClient(const QString& baseUrl, std::optional<QString> token,
                                         std::function<void()> onUnauthorized, std::optional<TimeLimits> limits) {
    // Without explicit limits, the current defaults are copied.
    return std::make_shared<HttpClient>(baseUrl, std::move(token), std::move(onUnauthorized),
                                        limits.value_or(defaultTimeLimits()));
}

} // namespace orv
