// Formatting, money arithmetic and lenient JSON reading sit on every list's hot path.
#include "core/utils/formatters.h"
#include "core/utils/json.h"
#include "core/utils/money.h"
#include "data/models.h"
#include "features/pos/cart.h"
#include "features/pos/pos_logic.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace orv;

// The amount grows by a cent on each pass, so the formatter never gets one identical input over
// and over.
static void BM_FmtMoney(benchmark::State& state) {
    double amount = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fmt::money(QStringLiteral("KES"), amount));
        amount += 0.01;
    }
}
BENCHMARK(BM_FmtMoney);

// Amounts start at 12,345.6 and grow by 17 each pass, so a long run covers a range of magnitudes
// instead of one figure.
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

// Types are mixed the way lenient readers meet them. salePrice is a string such as "100.50",
// purchasePrice is a number, onHand is the string "12" on every seventh item, and the tax rate is
// a string nested under TaxRate.
static Json productsAnswer() {
    Json items = Json::array();
    for (int i = 0; i < 200; ++i) {
        items.push_back(Json{{"id", i + 1},
                             {"name", "Product " + std::to_string(i)},
                             {"code", "P" + std::to_string(1000 + i)},
                             {"barcode", std::to_string(6001234500000LL + i)},
                             {"salePrice", std::to_string(100 + i) + ".50"},
                             {"purchasePrice", 80.25 + i},
                             {"onHand", i % 7 == 0 ? Json("12") : Json(i)},
                             {"reorderLevel", 5},
                             {"TaxRate", {{"rate", "16"}}},
                             {"isActive", true},
                             {"isService", false},
                             {"category", {{"id", i % 5}, {"name", "Category"}, {"color", "#11677A"}}},
                             {"unit", {{"id", 1}, {"name", "Piece"}, {"abbreviation", "pc"}}}});
    }
    return Json{{"items", items}, {"total", 200}, {"page", 1}, {"perPage", 200}};
}

// The text is made once; each pass times parsing and conversion into ResultPage<Product> together.
static void BM_JsonRead200Products(benchmark::State& state) {
    const std::string text = productsAnswer().dump();
    for (auto _ : state) {
        const Json answer = Json::parse(text);
        benchmark::DoNotOptimize(ResultPage<Product>::fromJson(answer, Product::fromJson));
    }
}
BENCHMARK(BM_JsonRead200Products)->Unit(benchmark::kMicrosecond);

// Each of the 30 documents has 4 lines. Amounts appear both as strings ("120.00", "0") and as
// numbers, and customer and status are nested objects, all read with the invoice reader.
static void BM_Read30Documents(benchmark::State& state) {
    Json items = Json::array();
    for (int i = 0; i < 30; ++i) {
        Json lines = Json::array();
        for (int k = 0; k < 4; ++k)
            lines.push_back({{"description", "Item"}, {"quantity", k + 1}, {"unitPrice", "120.00"}, {"taxPercent", 16},
                             {"lineTotal", 139.2 * (k + 1)}});
        items.push_back({{"id", i},
                         {"code", "INV-" + std::to_string(1000 + i)},
                         {"date", "2025-03-05T10:15:00Z"},
                         {"dueDate", "2025-04-04"},
                         {"customer", {{"id", 3}, {"name", "Mama Mboga"}}},
                         {"status", {{"name", "Paid"}, {"key", "paid"}}},
                         {"total", 556.8},
                         {"balance", "0"},
                         {"lines", lines}});
    }
    const std::string text = Json{{"items", items}, {"total", 30}, {"page", 1}, {"perPage", 30}}.dump();
    for (auto _ : state) {
        const Json answer = Json::parse(text);
        benchmark::DoNotOptimize(ResultPage<Doc>::fromJson(answer, Doc::reader(DocKind::Invoice)));
    }
}
BENCHMARK(BM_Read30Documents)->Unit(benchmark::kMicrosecond);

// The cart is filled once with 100 products, tax alternating 0 and 16 and quantities 1 to 3; only
// totals(false) is timed.
static void BM_CartTotals100(benchmark::State& state) {
    CartController cart;
    for (int i = 0; i < 100; ++i) {
        Product p;
        p.id = i;
        p.salePrice = 50 + i;
        p.taxRate = i % 2 ? 16 : 0;
        cart.add(p, 1 + i % 3);
    }
    for (auto _ : state) benchmark::DoNotOptimize(cart.cart().totals(false));
}
BENCHMARK(BM_CartTotals100);

// One keystroke in the selling screen's search field: the grid of 200 products filtered again.
static void BM_FilterCatalogue200(benchmark::State& state) {
    const Json answer = productsAnswer();
    const auto page = ResultPage<Product>::fromJson(answer, Product::fromJson);
    const QString keys[] = {QStringLiteral("p"), QStringLiteral("pr"), QStringLiteral("product 1"),
                            QStringLiteral("6001234500042")};
    // Cycles four queries: short prefixes that match many items, a longer name fragment, and a
    // full barcode of item 42.
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(filterCatalogue(page.items, std::nullopt, keys[i++ % 4]));
}
BENCHMARK(BM_FilterCatalogue200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
