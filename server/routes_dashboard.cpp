// The home dashboard, computed from the business's records.
#include "app.h"
#include "records.h"

#include <httplib.h>

#include <ctime>

namespace orvs {
namespace {

// Adds whole days in seconds to the current time, then formats the local date as yyyy-MM-dd.
// dayOffset(1) is tomorrow, used as the exclusive end of today.
std::string dayOffset(int days) {
    std::time_t t = std::time(nullptr) + std::time_t(days) * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The first day of the month `back` months before this one, "yyyy-MM-01".
std::string monthStart(int back) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_mon is zero-based and the loop wraps negative months into earlier years. For example,
    // January with back 1 gives -1, which becomes 11 in the previous year, printed as "-12-01".
    int month = local.tm_mon - back, year = local.tm_year + 1900;
    while (month < 0) {
        month += 12;
        --year;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-01", year, month + 1);
    return text;
}

// Reads one scalar as a double rounded to two places. The queries use COALESCE, so no matching
// rows gives 0.
double sum(Db& db, const std::string& sql, const std::vector<Json>& params) {
    return round2(db.scalar(sql, params).get<double>());
}

} // namespace

void dashboardRoutes(App& app) {
    Db& db = app.db();
    app.route("GET", "/v1/dashboard", App::Access::SignedIn, [&db](Call& call) {
        const Caller& me = call.user();
        const long long c = me.companyId;
        // Each period is half-open, [start, next start), and relies on ISO dates comparing
        // correctly as strings.
        const std::string today = todayIso(), month = monthStart(0), lastMonth = monthStart(1), next = monthStart(-1);
        const char* salesSql = "SELECT COALESCE(SUM(total), 0) FROM documents WHERE company_id = ? AND kind = 'invoice' "
                               "AND status != 'cancelled' AND date >= ? AND date < ?";
        const char* countSql = "SELECT COUNT(*) FROM documents WHERE company_id = ? AND kind = 'invoice' "
                               "AND status != 'cancelled' AND date >= ? AND date < ?";
        const char* costSql = "SELECT COALESCE(SUM(cost_total), 0) FROM documents WHERE company_id = ? AND kind = 'invoice' "
                              "AND status != 'cancelled' AND date >= ? AND date < ?";
        const char* spendSql = "SELECT COALESCE(SUM(amount), 0) FROM spendings WHERE company_id = ? AND kind = 'expense' "
                               "AND date >= ? AND date < ?";
        // previous covers last month, [lastMonth, month).
        const double monthSales = sum(db, salesSql, {c, month, next});
        const double previous = sum(db, salesSql, {c, lastMonth, month});
        // Gross profit is this month's invoice totals minus the cost_total of the same invoices.
        const double grossProfit = round2(monthSales - sum(db, costSql, {c, month, next}));
        // money controls the expense figures, net profit, expenses in the trend, and non-sale rows
        // in recent activity.
        const bool money = me.can("canViewReports") || me.can("canViewAccounts");
        Json monthFigures{{"sales", monthSales}, {"invoices", db.scalar(countSql, {c, month, next})}};
        // salesChange is only set when last month had sales, which avoids dividing by zero. For
        // example, 1200 against 1000 gives 20.
        if (previous > 0) monthFigures["salesChange"] = round2((monthSales - previous) / previous * 100);
        monthFigures["grossProfit"] = grossProfit;
        // The margin is 0 when there are no sales this month.
        monthFigures["grossMargin"] = monthSales > 0 ? round2(grossProfit / monthSales * 100) : 0.0;
        if (money) {
            const double expenses = sum(db, spendSql, {c, month, next});
            monthFigures["expenses"] = expenses;
            monthFigures["netProfit"] = round2(grossProfit - expenses);
        }
        Json out{{"month", monthFigures},
                 {"today", {{"sales", sum(db, salesSql, {c, today, dayOffset(1)})}, {"invoices", db.scalar(countSql, {c, today, dayOffset(1)})}}}};
        // Cash is the rounded sum of every account's balance, listed in id order.
        if (me.can("canViewAccounts")) {
            Json accounts = Json::array();
            double total = 0;
            for (const Json& a : db.query("SELECT * FROM accounts WHERE company_id = ? ORDER BY id", {c})) {
                accounts.push_back(accountJson(a));
                total += a["balance"].get<double>();
            }
            out["cash"] = {{"total", round2(total)}, {"accounts", accounts}};
        }
        // Receivable is the unpaid remainder of every invoice that is not draft or cancelled.
        out["receivable"] = sum(db, "SELECT COALESCE(SUM(total - amount_paid), 0) FROM documents WHERE company_id = ? "
                                    "AND kind = 'invoice' AND status NOT IN ('cancelled', 'draft')", {c});
        // The 0.004 threshold ignores leftovers below half a cent when counting overdue invoices.
        out["overdue"] = {{"count", db.scalar("SELECT COUNT(*) FROM documents WHERE company_id = ? AND kind = 'invoice' "
                                              "AND status NOT IN ('cancelled', 'draft', 'paid') AND due_date < ? "
                                              "AND total - amount_paid > 0.004", {c, today})}};
        // Payable is only shown to users who can view purchases or pay suppliers.
        if (me.can("canViewPurchases") || me.can("canPaySuppliers"))
            out["payable"] = sum(db, "SELECT COALESCE(SUM(total - amount_paid), 0) FROM documents WHERE company_id = ? "
                                     "AND kind = 'bill' AND status NOT IN ('cancelled', 'draft')", {c});
        // Trend: the last 14 days.
        Json trend = Json::array();
        // Builds 14 one-day buckets, oldest first (back 13 down to 0). period drops the year and
        // keeps "MM-dd".
        for (int back = 13; back >= 0; --back) {
            const std::string from = dayOffset(-back), to = dayOffset(-back + 1);
            const double sales = sum(db, salesSql, {c, from, to});
            const double expenses = money ? sum(db, spendSql, {c, from, to}) : 0.0;
            const double profit = round2(sales - sum(db, costSql, {c, from, to}) - expenses);
            trend.push_back({{"period", from.substr(5)}, {"sales", sales}, {"expenses", expenses}, {"profit", profit}});
        }
        out["trend"] = trend;
        Json insights = Json::array();
        if (previous > 0 && monthSales >= previous)
            insights.push_back({{"tone", "good"}, {"text", "Sales this month have already passed last month's."}});
        // Unlike the product list's lowStock filter, this count also requires is_active = 1.
        const Json low = db.scalar("SELECT COUNT(*) FROM products WHERE company_id = ? AND track_stock = 1 AND is_service = 0 "
                                   "AND is_active = 1 AND on_hand <= reorder_level", {c});
        if (low.get<long long>() > 0)
            insights.push_back({{"tone", "warn"}, {"text", std::to_string(low.get<long long>()) + " products are running low. Reorder soon."}});
        out["insights"] = insights;
        Json top = Json::array();
        // Top five products by revenue since the first of the month, grouped by product_id and
        // named from the line description.
        for (const Json& t : db.query("SELECT l.description AS name, SUM(l.line_total) AS revenue FROM document_lines l "
                                      "JOIN documents d ON d.id = l.document_id WHERE d.company_id = ? AND d.kind = 'invoice' "
                                      "AND d.status != 'cancelled' AND d.date >= ? GROUP BY l.product_id ORDER BY revenue DESC LIMIT 5",
                                      {c, month}))
            top.push_back({{"name", t["name"]}, {"revenue", round2(t["revenue"])}});
        out["topProducts"] = top;
        Json recent = Json::array();
        // Merges invoices and spendings and takes the newest 8. Income spendings count as money
        // in; other kinds count as money out.
        for (const Json& r : db.query(
                 "SELECT * FROM (SELECT d.date, 'sale' AS type, d.id, d.code, COALESCE(p.name, 'Walk-in customer') AS party, "
                 "NULL AS description, d.total AS amount, 'in' AS direction, d.status FROM documents d "
                 "LEFT JOIN parties p ON p.id = d.party_id WHERE d.company_id = ? AND d.kind = 'invoice' "
                 "UNION ALL SELECT s.date, s.kind, s.id, NULL, NULL, s.description, s.amount, "
                 "CASE s.kind WHEN 'income' THEN 'in' ELSE 'out' END, NULL FROM spendings s WHERE s.company_id = ?) "
                 "ORDER BY date DESC LIMIT 8", {c, c})) {
            // Non-sale rows are dropped after LIMIT 8, so users without money access may see fewer
            // than 8 entries.
            if (r["type"] != "sale" && !money) continue;
            recent.push_back({{"date", r["date"]}, {"type", r["type"]}, {"id", r["id"]}, {"code", r["code"]},
                              {"party", r["party"]}, {"description", r["description"]}, {"amount", r["amount"]},
                              {"direction", r["direction"]}, {"status", r["status"].is_null() ? Json() : lookupRef(r["status"])}});
        }
        out["recent"] = recent;
        // Shows up to 10 low-stock products, the smallest on_hand first.
        Json lowStock = Json::array();
        for (const Json& p : db.query("SELECT id, name, reorder_level, on_hand FROM products WHERE company_id = ? AND track_stock = 1 "
                                      "AND is_service = 0 AND is_active = 1 AND on_hand <= reorder_level ORDER BY on_hand, name LIMIT 10", {c}))
            lowStock.push_back({{"id", p["id"]}, {"name", p["name"]}, {"reorderLevel", p["reorder_level"]}, {"onHand", p["on_hand"]}});
        out["lowStock"] = lowStock;
        out["activities"] = Json::array();
        return out;
    });
}

} // namespace orvs
