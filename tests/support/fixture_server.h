#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

// One request as the fixture received it. `path` is relative to the "/api" base.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query; // raw, still percent-encoded
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    nlohmann::ordered_json json() const;
    // The decoded value of one query parameter ("" when absent).
    std::string queryValue(const std::string& key) const;
};

// How the fixture answers one request.
struct Scripted {
    enum class Drop { None, BeforeAnswer };
    int status = 200;
    std::string body = R"({"success":true,"message":null,"data":null})";
    std::chrono::milliseconds delay{0};
    Drop drop = Drop::None; // close the connection instead of answering
    std::vector<std::pair<std::string, std::string>> headers;

    static Scripted json(int status, const nlohmann::ordered_json& body);
    static Scripted envelope(const nlohmann::ordered_json& data, const std::string& message = {});
    static Scripted dropped();
};

// A real HTTP/1.1 server on 127.0.0.1 for tests: answers every request as the test scripts it
// (status, body, delay, a dropped connection) and records every request for assertions.
// Handlers run on the server's threads, one at a time.
class FixtureServer {
public:
    using Handler = std::function<Scripted(const RecordedRequest&)>;

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:{port}/api"
    QString baseUrl() const;

    // Answers `method` + `path` (exact, without query) with `handler`.
    void on(const std::string& method, const std::string& path, Handler handler);
    void on(const std::string& method, const std::string& path, Scripted answer);
    // Answers everything without a route of its own (404 until set).
    void otherwise(Handler handler);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const;
    void clearRequests();

    // Stops accepting; open connections are closed. Idempotent.
    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    Scripted answer(const RecordedRequest& request);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    mutable std::mutex m_mutex; // requests, routes, connections
    std::mutex m_handlerMutex;  // one handler at a time
    std::map<std::string, Handler> m_routes;
    Handler m_fallback;
    std::vector<RecordedRequest> m_requests;
    std::vector<int> m_connections;
    std::vector<std::thread> m_workers;
};

} // namespace orv::test
