// Load driver for orvanta-server: N keep-alive clients post point-of-sale sales for a while,
// each with its own idempotency key, then the driver checks that every answered sale is on the
// server (no error, nothing lost). Usage: server_load BASE_URL [clients=100] [seconds=30]
//   e.g. server_load http://127.0.0.1:8765/api
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Json = nlohmann::json;

namespace {

struct Target {
    std::string scheme_host_port;
    std::string base; // path prefix, "/api"
};

Target parse(const std::string& url) {
    const auto slash = url.find('/', url.find("//") + 2);
    return {url.substr(0, slash), slash == std::string::npos ? "" : url.substr(slash)};
}

// Fetches a CSRF token, sends it with the login POST, and returns the bearer token from the
// answer's data; every client thread shares it.
std::string token(const Target& t) {
    httplib::Client c(t.scheme_host_port);
    const auto csrf = c.Get(t.base + "/v1/auth/csrf");
    const std::string csrfToken = Json::parse(csrf->body)["data"]["token"];
    const auto login = c.Post(t.base + "/v1/auth/login", {{"X-CSRF-Token", csrfToken}},
                              R"({"email":"cashier@demo.orvanta.test","password":"demo1234"})", "application/json");
    return Json::parse(login->body)["data"]["token"];
}

// Asks for one row per page and reads only the total. It is called before and after the run to
// count the invoices created.
long long invoices(const Target& t, const std::string& bearer) {
    httplib::Client c(t.scheme_host_port);
    const auto r = c.Get(t.base + "/v1/invoices?perPage=1", {{"Authorization", "Bearer " + bearer}});
    return Json::parse(r->body)["data"]["total"];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::puts("usage: server_load BASE_URL [clients] [seconds]");
        return 2;
    }
    const Target target = parse(argv[1]);
    const int clients = argc > 2 ? std::atoi(argv[2]) : 100;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 30;
    const std::string bearer = token(target);
    const long long before = invoices(target, bearer);

    // The counters are atomics shared by all threads. The latencies are split into one vector per
    // client, so no two threads ever write to the same vector.
    std::atomic<long long> ok{0}, failed{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c(target.scheme_host_port);
            c.set_keep_alive(true);
            c.set_read_timeout(60, 0);
            // Each thread seeds its own generator, so threads never share generator state.
            std::mt19937_64 rng(std::random_device{}());
            long long n = 0;
            while (std::chrono::steady_clock::now() < until) {
                char key[33];
                // Two 64-bit values printed as 16 hex digits each make a 32-character key, which
                // fits key[33] with its terminator. Each sale gets a new key, so none is treated
                // as a repeat.
                std::snprintf(key, sizeof key, "%016llx%016llx", (unsigned long long)rng(), (unsigned long long)rng());
                // Products cycle through 1 to 30 and are offset by client: client 3's 28th sale (n
                // = 28) uses 1 + 31 % 30 = 2.
                const Json body{{"partyId", nullptr},
                                {"discountAmount", 0},
                                {"lines", {{{"productId", 1 + (i + n) % 30}, {"quantity", 1}, {"unitPrice", 70}}}},
                                {"payment", {{"paymentMode", "cash"}, {"amount", "full"}}}};
                const auto start = std::chrono::steady_clock::now();
                const auto r = c.Post(target.base + "/v1/sales/pos",
                                      {{"Authorization", "Bearer " + bearer}, {"Idempotency-Key", key}}, body.dump(),
                                      "application/json");
                // Latency is recorded for failed requests too, so the percentiles cover every
                // attempt.
                latencies[size_t(i)].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                // Only status 201 counts as an answered sale; any other status, or no answer at
                // all, counts as failed.
                if (r && r->status == 201) {
                    ++ok;
                } else {
                    ++failed;
                    if (r) std::fprintf(stderr, "status %d: %s\n", r->status, r->body.c_str());
                    else std::fprintf(stderr, "no answer: %s\n", httplib::to_string(r.error()).c_str());
                }
                ++n;
            }
        });
    }
    // Every thread is joined before the second count, so no sale is still in flight when the total
    // is read.
    for (auto& t : threads) t.join();
    const long long after = invoices(target, bearer);
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Takes the sorted sample at p times (size - 1), rounded down: with 200 samples p95 is
    // all[189], and pct(1.0) is the maximum.
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[size_t(p * double(all.size() - 1))]; };
    std::printf("clients %d, %d s: %lld sales answered 201, %lld failed, %.0f sales/s\n", clients, seconds, ok.load(),
                failed.load(), double(ok) / seconds);
    std::printf("latency ms: median %.1f, p95 %.1f, p99 %.1f, max %.1f\n", pct(0.5), pct(0.95), pct(0.99), pct(1.0));
    std::printf("invoices on the server: %lld new, %s\n", after - before,
                after - before == ok ? "every answered sale is there" : "MISMATCH");
    // Exits with 0 only when nothing failed and the server gained exactly as many invoices as
    // sales answered 201.
    return failed == 0 && after - before == ok ? 0 : 1;
}
