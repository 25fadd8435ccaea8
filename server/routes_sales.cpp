// Point-of-sale sales, invoices and money accounts.
#include "app.h"
#include "records.h"

#include <httplib.h>

namespace orvs {

void salesRoutes(App& app) {
    using A = App::Access;
    Db& db = app.db();

    app.route("POST", "/v1/sales/pos", A::SignedIn, [&db](Call& call) {
        call.require("canSell");
        // The sale is stamped with the current time. recordSale returns the new document id, and
        // the full document is returned from it.
        const long long id = recordSale(db, call.user().companyId, call.user().userId, call.body, nowIso());
        call.status = 201;
        call.message = "Sale recorded.";
        return docJson(db, id);
    });

    app.route("GET", "/v1/invoices", A::SignedIn, [&db](Call& call) {
        call.require("canViewSales");
        std::string where = "d.company_id = ? AND d.kind = 'invoice'";
        std::vector<Json> params{call.user().companyId};
        if (const std::string q = call.query("q"); !q.empty()) {
            where += " AND (d.code LIKE ? OR p.name LIKE ?)";
            params.insert(params.end(), {"%" + q + "%", "%" + q + "%"});
        }
        if (const std::string status = call.query("status"); !status.empty()) {
            where += " AND d.status = ?";
            // The status filter is an exact match.
            params.push_back(status);
        }
        // Open invoices are those not draft or cancelled that still owe more than 0.004.
        if (call.query("open") == "1") where += " AND d.status NOT IN ('cancelled', 'draft') AND d.total - d.amount_paid > 0.004";
        // page has no upper limit and perPage is clamped to 1–200. A parse failure in either is
        // reported under the "page" key.
        long long pageNo = 1, perPage = 30;
        try {
            if (!call.query("page").empty()) pageNo = std::max(1LL, std::stoll(call.query("page")));
            if (!call.query("perPage").empty()) perPage = std::clamp(std::stoll(call.query("perPage")), 1LL, 200LL);
        } catch (...) {
            throw HttpError(422, "Please check the details and try again.", Json{{"errors", {{"page", {"Must be a whole number."}}}}});
        }
        const std::string from = " FROM documents d LEFT JOIN parties p ON p.id = d.party_id WHERE " + where;
        // Totals are computed before the paging parameters are appended, so the summary covers
        // every matching invoice.
        const Json totals = db.one("SELECT COUNT(*) AS n, COALESCE(SUM(d.total), 0) AS total, "
                                   "COALESCE(SUM(d.total - d.amount_paid), 0) AS due" + from, params);
        params.push_back(perPage);
        params.push_back((pageNo - 1) * perPage);
        Json items = Json::array();
        for (const Json& d : db.query("SELECT d.id" + from + " ORDER BY d.date DESC, d.id DESC LIMIT ? OFFSET ?", params))
            items.push_back(docJson(db, d["id"], false));
        return Json{{"items", items},
                    {"total", totals["n"]},
                    {"page", pageNo},
                    {"perPage", perPage},
                    {"summary", {{"total", round2(totals["total"])}, {"balance", round2(totals["due"])}}}};
    });

    app.route("GET", R"(/v1/invoices/(\d+))", A::SignedIn, [&db](Call& call) {
        call.require("canViewSales");
        // Matching on company and kind means a bill id, or another company's invoice, gives a 404.
        const Json d = db.one("SELECT id FROM documents WHERE id = ? AND company_id = ? AND kind = 'invoice'",
                              {call.id(), call.user().companyId});
        if (!d.is_object()) throw HttpError(404, "Not found.");
        return docJson(db, d["id"]);
    });

    app.route("GET", "/v1/accounts", A::SignedIn, [&db](Call& call) {
        call.require("canViewAccounts");
        Json items = Json::array();
        double total = 0;
        // The total is the rounded sum of every account's balance, the same figure the dashboard
        // shows as cash.
        for (const Json& a : db.query("SELECT * FROM accounts WHERE company_id = ? ORDER BY id", {call.user().companyId})) {
            items.push_back(accountJson(a));
            total += a["balance"].get<double>();
        }
        return Json{{"items", items}, {"total", round2(total)}};
    });
}

} // namespace orvs
