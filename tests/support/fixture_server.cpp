#include "support/fixture_server.h"

#include <QUrlQuery>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::test {
namespace {

// Codes that are not listed still produce a valid status line, with the generic word "Status".
const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a write to a closed
// peer into an error return instead of SIGPIPE, so a client that hangs up only makes serve close
// the connection.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Casting to unsigned char before tolower keeps non-ASCII bytes, which are negative as char, out
// of undefined behaviour.
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// serve stores header names in lower case, so the lookup lower-cases the argument; an absent
// header yields "".
std::string RecordedRequest::header(const std::string& name) const {
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string& name) const { return headers.count(lower(name)) > 0; }

// With exceptions off, an empty or malformed body gives a discarded value instead of throwing,
// which tests can check with is_discarded().
nlohmann::ordered_json RecordedRequest::json() const {
    return nlohmann::ordered_json::parse(body, nullptr, false);
}

// A missing key and a key with an empty value both yield "".
std::string RecordedRequest::queryValue(const std::string& key) const {
    const QUrlQuery q(QString::fromStdString(query));
    return q.queryItemValue(QString::fromStdString(key), QUrl::FullyDecoded).toStdString();
}

Scripted Scripted::json(int status, const nlohmann::ordered_json& body) {
    Scripted s;
    s.status = status;
    s.body = body.dump();
    return s;
}

// An empty message becomes JSON null rather than "".
Scripted Scripted::envelope(const nlohmann::ordered_json& data, const std::string& message) {
    nlohmann::ordered_json body{{"success", true},
                                {"message", message.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(message)},
                                {"data", data}};
    return json(200, body);
}

Scripted Scripted::dropped() {
    Scripted s;
    s.drop = Drop::BeforeAnswer;
    return s;
}

// Port 0 lets the kernel pick a free port, which getsockname then reads back.
FixtureServer::FixtureServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0)
        throw std::runtime_error("fixture server: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // The acceptor starts only after m_port is known, so port() and baseUrl() are valid once the
    // constructor returns.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FixtureServer::~FixtureServer() { stop(); }

QString FixtureServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_port); }

void FixtureServer::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_routes[method + " " + path] = std::move(handler);
}

void FixtureServer::on(const std::string& method, const std::string& path, Scripted answer) {
    on(method, path, [answer](const RecordedRequest&) { return answer; });
}

void FixtureServer::otherwise(Handler handler) {
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(handler);
}

std::vector<RecordedRequest> FixtureServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> FixtureServer::requests(const std::string& method, const std::string& path) const {
    std::vector<RecordedRequest> out;
    for (auto& r : requests())
        if (r.method == method && r.path == path) out.push_back(r);
    return out;
}

void FixtureServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// The exchange makes a second call, such as the destructor's after an explicit stop, return at
// once. Closing the listening socket unblocks accept. The acceptor is joined before the worker
// list is taken, so no worker can be added afterwards, and shutting down each open socket makes a
// blocked recv in serve return.
void FixtureServer::stop() {
    if (m_stopping.exchange(true)) return;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    if (m_acceptor.joinable()) m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        for (int fd : m_connections) ::shutdown(fd, SHUT_RDWR);
        workers.swap(m_workers);
    }
    for (auto& t : workers) t.join();
}

void FixtureServer::acceptLoop() {
    while (!m_stopping) {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) {
            if (m_stopping) return;
            continue;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Rechecking m_stopping under the lock means a connection that arrives while stop runs is
        // closed rather than given an unjoined worker.
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        m_connections.push_back(fd);
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

// Every request is recorded before routing, unmatched ones included. The handler is copied out
// under m_mutex and run outside it, so a handler may call on or requests without deadlock, while
// m_handlerMutex still runs handlers one at a time.
Scripted FixtureServer::answer(const RecordedRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        const auto it = m_routes.find(request.method + " " + request.path);
        handler = it != m_routes.end() ? it->second : m_fallback;
    }
    // Reached when there is no route and no otherwise handler.
    if (!handler) return Scripted::json(404, {{"success", false}, {"message", "No such route in the fixture."}});
    std::lock_guard lock(m_handlerMutex);
    return handler(request);
}

void FixtureServer::serve(int fd) {
    std::string buffer;
    char chunk[8192];
    auto closeConnection = [&] {
        {
            std::lock_guard lock(m_mutex);
            std::erase(m_connections, fd);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    };
    while (!m_stopping) {
        size_t headerEnd;
        // Reads until the blank line that ends the headers; a peer that closes mid-request ends
        // the connection.
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return closeConnection();
            buffer.append(chunk, size_t(n));
        }
        RecordedRequest request;
        const std::string head = buffer.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // For "GET /api/items?x=1 HTTP/1.1", sp1 follows the method and sp2 precedes the version,
        // so target is "/api/items?x=1".
        const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        request.method = requestLine.substr(0, sp1);
        std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        const size_t q = target.find('?');
        if (q != std::string::npos) {
            request.query = target.substr(q + 1);
            target = target.substr(0, q);
        }
        // "/api/items" becomes "/items"; a target without the prefix is kept whole.
        request.path = target.rfind("/api", 0) == 0 ? target.substr(4) : target;
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(pos, end - pos);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                // Only leading spaces are stripped from the value.
                value.erase(0, value.find_first_not_of(' '));
                request.headers[lower(line.substr(0, colon))] = value;
            }
            pos = end + 2;
        }
        // Without Content-Length the body is taken as empty.
        const size_t length = request.hasHeader("content-length") ? std::stoul(request.header("content-length")) : 0;
        // Bytes after the body stay in buffer and start the next request on this connection.
        buffer.erase(0, headerEnd + 4);
        while (buffer.size() < length) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return closeConnection();
            buffer.append(chunk, size_t(n));
        }
        request.body = buffer.substr(0, length);
        buffer.erase(0, length);

        const Scripted reply = answer(request);
        if (reply.delay.count() > 0) {
            const auto until = std::chrono::steady_clock::now() + reply.delay;
            // Sleeping in 5 ms steps lets stop cut a long scripted delay short.
            while (!m_stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Closing without writing makes the client see a lost connection even though answer
        // already ran the handler.
        if (reply.drop == Scripted::Drop::BeforeAnswer || m_stopping) return closeConnection();
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        out += "Content-Type: application/json\r\n";
        for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
        // Content-Length comes from the actual body so a keep-alive client knows where the reply
        // ends.
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += "Connection: keep-alive\r\n\r\n";
        out += reply.body;
        if (!sendAll(fd, out)) return closeConnection();
    }
    closeConnection();
}

} // namespace orv::test
