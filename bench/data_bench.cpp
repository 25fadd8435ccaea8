// The offline store and the request layer: what a screen pays for caching every read, what a
// sale pays for being queued, and what the request layer adds over a bare Qt GET.
#include "core/network/api_client.h"
#include "core/storage/preferences.h"
#include "data/api.h"
#include "data/sync/offline_store.h"
#include "support/await.h"
#include "support/fixture_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QCoro/QCoroNetworkReply>
#include <benchmark/benchmark.h>

using namespace orv;

namespace {

// dir is declared first, so it exists before prefs opens its file inside it. Members are destroyed
// in reverse order, so the database closes before the directory is removed.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs = Preferences::open(dir.filePath("bench.sqlite"));
};

// Every answer has 20 rows; i only changes the row names.
Json answerOf(int i) {
    Json items = Json::array();
    for (int k = 0; k < 20; ++k) items.push_back({{"id", k}, {"name", "Row " + std::to_string(i)}, {"total", 12.5 * k}});
    return {{"items", items}, {"total", 20}};
}

// Each change takes a fresh key from OfflineStore::newKey(), so no two queued sales share one.
QueuedChange saleChange(int i) {
    QueuedChange c;
    c.key = OfflineStore::newKey();
    c.method = "POST";
    c.path = "/v1/sales/pos";
    c.body = Json{{"partyId", nullptr}, {"lines", {{{"productId", i}, {"qty", 2}, {"price", 150}}}}, {"discount", 0}};
    c.queuedAt = QDateTime::currentDateTime();
    return c;
}

} // namespace

// After 400 answers are saved, each timed save uses a new page number from 400 upward, so it
// always adds an entry and never overwrites one.
static void BM_SaveAnswerFullIndex(benchmark::State& state) {
    Store store;
    OfflineStore s(*store.prefs, "bench");
    for (int i = 0; i < 400; ++i) s.saveAnswer(QStringLiteral("/v1/x?page=%1").arg(i), answerOf(i));
    int i = 400;
    const Json value = answerOf(1);
    for (auto _ : state) s.saveAnswer(QStringLiteral("/v1/x?page=%1").arg(i++), value);
}
BENCHMARK(BM_SaveAnswerFullIndex)->Unit(benchmark::kMicrosecond);

// Looks up pages 0 to 399 in turn, so every lookup hits a saved answer.
static void BM_AnswerLookup(benchmark::State& state) {
    Store store;
    OfflineStore s(*store.prefs, "bench");
    for (int i = 0; i < 400; ++i) s.saveAnswer(QStringLiteral("/v1/x?page=%1").arg(i), answerOf(i));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.answer(QStringLiteral("/v1/x?page=%1").arg(i++ % 400)));
}
BENCHMARK(BM_AnswerLookup)->Unit(benchmark::kMicrosecond);

// The untimed saveQueue after each pass resets the queue to the same 1,000 changes, so every timed
// enqueue lands on a queue of that size.
static void BM_EnqueueOnto1000(benchmark::State& state) {
    Store store;
    OfflineStore s(*store.prefs, "bench");
    QList<QueuedChange> base;
    for (int i = 0; i < 1000; ++i) base.append(saleChange(i));
    s.saveQueue(base);
    int i = 0;
    for (auto _ : state) {
        s.enqueue(saleChange(i++));
        state.PauseTiming();
        s.saveQueue(base); // keep the queue at 1,000 changes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnqueueOnto1000)->Unit(benchmark::kMicrosecond);

namespace {
// One server serves the whole process, and its route is registered only on the first call.
test::FixtureServer& fixture() {
    static test::FixtureServer server;
    static bool routed = false;
    if (!routed) {
        server.on("GET", "/v1/products", test::Scripted::envelope(answerOf(1)));
        routed = true;
    }
    return server;
}
} // namespace

// Times a full get through Api, to set against BM_BareQtGetRoundTrip on the same fixture route and
// page.
static void BM_ApiGetRoundTrip(benchmark::State& state) {
    Store store;
    auto api = std::make_shared<Api>(createClient(fixture().baseUrl(), QStringLiteral("token")),
                                     OfflineStore(*store.prefs, "bench"));
    for (auto _ : state) benchmark::DoNotOptimize(test::await(api->get("/v1/products", Json{{"page", 1}})));
}
BENCHMARK(BM_ApiGetRoundTrip)->Unit(benchmark::kMicrosecond);

static void BM_BareQtGetRoundTrip(benchmark::State& state) {
    QNetworkAccessManager& nam = networkManager();
    const QUrl url(fixture().baseUrl() + "/v1/products?page=1");
    // deleteLater only schedules the deletion, so the readAll that follows still reads the
    // finished reply.
    auto once = [&]() -> QCoro::Task<QByteArray> {
        QNetworkReply* reply = nam.get(QNetworkRequest(url));
        co_await qCoro(reply).waitForFinished();
        reply->deleteLater();
        co_return reply->readAll();
    };
    for (auto _ : state) benchmark::DoNotOptimize(test::await(once()));
}
BENCHMARK(BM_BareQtGetRoundTrip)->Unit(benchmark::kMicrosecond);

// The QCoreApplication is created before any benchmark runs, as Qt networking needs one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
