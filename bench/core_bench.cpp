// Formatting, money arithmetic and lenient JSON reading sit on every list's hot path.
#include "core/utils/formatters.h"
#include "core/utils/json.h"
#include "core/utils/money.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace orv;

static void BM_FmtMoney(benchmark::State& state) {
    double amount = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fmt::money(QStringLiteral("KES"), amount));
        amount += 0.01;
    }
}
BENCHMARK(BM_FmtMoney);

static void BM_FmtMoneyCompact(benchmark::State& state) {
    double amount = 12345.6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fmt::moneyCompact(QStringLiteral("KES"), amount));
        amount += 17;
    }
}
BENCHMARK(BM_FmtMoneyCompact);

static void BM_DocumentTotals100(benchmark::State& state) {
    std::vector<LineInput> lines;
    for (int i = 0; i < 100; ++i) lines.push_back({double(1 + i % 5), 19.99 + i, double(i % 3) * 5, 16});
    for (auto _ : state) benchmark::DoNotOptimize(documentTotals(lines, false, 10));
}
BENCHMARK(BM_DocumentTotals100);

static Json productsAnswer() {
    Json items = Json::array();
    for (int i = 0; i < 200; ++i) {
        items.push_back(Json{{"id", i + 1},
                             {"name", "Product " + std::to_string(i)},
                             {"code", "P" + std::to_string(1000 + i)},
                             {"barcode", std::to_string(6001234500000LL + i)},
                             {"price", std::to_string(100 + i) + ".50"},
                             {"cost", 80.25 + i},
                             {"stock", i % 7 == 0 ? Json("12") : Json(i)},
                             {"reorderLevel", 5},
                             {"TaxRate", "16"},
                             {"isActive", true},
                             {"isService", false},
                             {"category", {{"id", i % 5}, {"name", "Category"}, {"color", "#11677A"}}},
                             {"unit", {{"id", 1}, {"name", "Piece"}, {"abbreviation", "pc"}}}});
    }
    return Json{{"items", items}, {"total", 200}, {"page", 1}, {"perPage", 200}};
}

struct ProductRow {
    qint64 id;
    QString name, code, barcode;
    double price, cost, stock, taxRate;
    bool active;
    QString category;
};

static void BM_JsonRead200Products(benchmark::State& state) {
    const std::string text = productsAnswer().dump();
    for (auto _ : state) {
        const Json answer = Json::parse(text);
        const auto rows = JsonRead::list(answer, "items", [](const Json& m) {
            return ProductRow{JsonRead::integer(m, "id"),       JsonRead::str(m, "name"),
                              JsonRead::str(m, "code"),         JsonRead::str(m, "barcode"),
                              JsonRead::number(m, "price"),     JsonRead::number(m, "cost"),
                              JsonRead::number(m, "stock"),     JsonRead::number(m, "taxRate"),
                              JsonRead::flag(m, "isActive", true), JsonRead::str(JsonRead::obj(m, "category"), "name")};
        });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_JsonRead200Products);

BENCHMARK_MAIN();
