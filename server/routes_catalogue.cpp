// Lookups, products and stock, customers and suppliers.
#include "app.h"
#include "records.h"

#include <httplib.h>

namespace orvs {
namespace {

// Empty or missing parameter returns the fallback. Otherwise std::stoll parses it and the result
// is clamped to [min, max], so perPage=900 with max 500 becomes 500. Text that stoll rejects, or a
// number out of its range, becomes a 422 whose error list is keyed by the parameter name.
long long intParam(const Call& call, const std::string& key, long long fallback, long long min, long long max) {
    const std::string text = call.query(key);
    if (text.empty()) return fallback;
    try {
        return std::clamp(std::stoll(text), min, max);
    } catch (...) {
        throw HttpError(422, "Please check the details and try again.", Json{{"errors", {{key, {"Must be a whole number."}}}}});
    }
}

// Wraps the search text in % for a substring match and puts a backslash before %, _ and backslash
// so they match literally. This only works with the ESCAPE '\\' clause in the queries. For
// example, "50%_off" becomes "%50\%\_off%".
std::string like(const std::string& q) {
    std::string out = "%";
    for (char c : q) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

// Shared envelope for list responses. summary defaults to an empty object when a route has nothing
// to total.
Json page(const Json& items, long long total, long long page, long long perPage, Json summary = Json::object()) {
    return {{"items", items}, {"total", total}, {"page", page}, {"perPage", perPage}, {"summary", std::move(summary)}};
}

// Returns the company's categories of one kind, ordered by name. The stored is_active value
// becomes a boolean by comparing it with 1.
Json categories(Db& db, long long companyId, const char* kind) {
    Json out = Json::array();
    for (const Json& c : db.query("SELECT id, name, color, is_active FROM categories WHERE company_id = ? AND kind = ? ORDER BY name",
                                  {companyId, kind}))
        out.push_back({{"id", c["id"]}, {"name", c["name"]}, {"color", c["color"]}, {"isActive", c["is_active"] == 1}});
    return out;
}

// Turns key/label pairs into an array of {name, key} objects in the order given, for the fixed
// choice lists in lookups.
Json refs(std::initializer_list<std::pair<const char*, const char*>> items) {
    Json out = Json::array();
    for (const auto& [key, name] : items) out.push_back({{"name", name}, {"key", key}});
    return out;
}

// Checks a product body; `creating` adds the opening stock.
void checkProduct(Db& db, long long companyId, const Json& b, bool creating) {
    // Errors are only collected here, so one response can name every bad field at once.
    Invalid invalid;
    if (trimmed(b, "name").empty()) invalid.add("name", "Enter a name.");
    for (const char* key : {"salePrice", "purchasePrice", "reorderLevel"})
        if (b.contains(key) && (!numberOf(b[key]) || *numberOf(b[key]) < 0)) invalid.add(key, "Must be a number of 0 or more.");
    // A null categoryId is accepted, which lets a product have no category.
    if (b.contains("categoryId") && !b["categoryId"].is_null()) {
        // The category must be an integer id that belongs to this company and has kind 'product'.
        if (!b["categoryId"].is_number_integer() ||
            !db.one("SELECT id FROM categories WHERE id = ? AND company_id = ? AND kind = 'product'", {b["categoryId"], companyId}).is_object())
            invalid.add("categoryId", "No such category.");
    }
    for (const char* key : {"isService", "trackStock"})
        if (b.contains(key) && !b[key].is_boolean()) invalid.add(key, "Must be true or false.");
    // openingStock is only checked on create, because updates never read it.
    if (creating && b.contains("openingStock") && !numberOf(b["openingStock"])) invalid.add("openingStock", "Must be a number.");
    const std::string barcode = trimmed(b, "barcode");
    // Barcode must be unique within the company. The product's own id is excluded: saveProduct
    // writes the path id into the body on update, and the body's id or 0 is used otherwise.
    if (!barcode.empty() && db.one("SELECT id FROM products WHERE company_id = ? AND barcode = ? AND id != ?",
                                   {companyId, barcode, b.value("id", 0LL)}).is_object())
        invalid.add("barcode", "Another product has this barcode.");
    // Single point where the collected errors are raised.
    invalid.raise();
}

// A missing key, or a value numberOf cannot read, gives the fallback (0 by default). Callers run
// the checks first, so present values are numeric.
double num(const Json& b, const char* key, double fallback = 0) {
    return b.contains(key) ? numberOf(b[key]).value_or(fallback) : fallback;
}

// After trimming, type must be exactly customer, supplier or both. The free-text fields may be
// strings or null.
void checkParty(const Json& b) {
    Invalid invalid;
    if (trimmed(b, "name").empty()) invalid.add("name", "Enter a name.");
    const std::string type = trimmed(b, "type");
    if (type != "customer" && type != "supplier" && type != "both") invalid.add("type", "Choose customer, supplier or both.");
    for (const char* key : {"phone", "email", "city", "address", "notes"})
        if (b.contains(key) && !b[key].is_string() && !b[key].is_null()) invalid.add(key, "Must be text.");
    invalid.raise();
}

// Empty text from trimmed becomes JSON null, so the column stores NULL instead of an empty string.
Json textOrNull(const Json& b, const char* key) {
    const std::string t = trimmed(b, key);
    return t.empty() ? Json() : Json(t);
}

} // namespace

// db is captured by reference in every handler, so the App's Db must outlive the registered
// routes.
void catalogueRoutes(App& app) {
    using A = App::Access;
    Db& db = app.db();

    // Fixed choice lists plus the company's own categories and profile. profile stays an empty
    // object if the company row is not found.
    app.route("GET", "/v1/settings/lookups", A::SignedIn, [&db](Call& call) {
        const long long company = call.user().companyId;
        const Json c = db.one("SELECT * FROM companies WHERE id = ?", {company});
        Json profile = Json::object();
        if (c.is_object())
            profile = {{"name", c["name"]}, {"email", c["email"]}, {"phone", c["phone"]}, {"city", c["city"]},
                       {"address", c["address"]}, {"taxPin", c["tax_pin"]}, {"currency", c["currency"]}};
        return Json{
            {"paymentMode", refs({{"cash", "Cash"}, {"mobileMoney", "M-Pesa"}, {"card", "Card"}, {"bank", "Bank transfer"},
                                  {"credit", "On credit"}})},
            {"adjustmentReason", refs({{"stockTake", "Stock take"}, {"damaged", "Damaged"}, {"expired", "Expired"},
                                       {"theft", "Theft or loss"}, {"returned", "Returned to supplier"}, {"other", "Other"}})},
            {"leadSource", refs({{"walkIn", "Walk-in"}, {"referral", "Referral"}, {"website", "Website"}, {"social", "Social media"},
                                 {"phone", "Phone call"}, {"other", "Other"}})},
            {"leadStage", refs({{"new", "New"}, {"qualified", "Qualified"}, {"proposal", "Proposal"},
                                {"negotiation", "Negotiation"}, {"won", "Won"}, {"lost", "Lost"}})},
            {"priorityLevel", refs({{"low", "Low"}, {"medium", "Medium"}, {"high", "High"}})},
            {"activityType", refs({{"call", "Call"}, {"meeting", "Meeting"}, {"email", "Email"}, {"task", "Task"},
                                   {"visit", "Visit"}})},
            {"productCategories", categories(db, company, "product")},
            {"expenseCategories", categories(db, company, "expense")},
            {"incomeCategories", categories(db, company, "income")},
            {"company", profile}};
    });

    app.route("GET", "/v1/products", A::SignedIn, [&db](Call& call) {
        // Holders of canSell may list products without canViewProducts. call.require is reached
        // only when neither permission is held.
        if (!call.user().can("canViewProducts") && !call.user().can("canSell")) call.require("canViewProducts");
        const long long company = call.user().companyId;
        const long long pageNo = intParam(call, "page", 1, 1, 1000000), perPage = intParam(call, "perPage", 30, 1, 500);
        std::string where = "company_id = ?";
        std::vector<Json> params{company};
        // Each LIKE placeholder needs its own parameter, so the escaped pattern is pushed once per
        // column searched.
        if (const std::string q = call.query("q"); !q.empty()) {
            where += " AND (name LIKE ? ESCAPE '\\' OR code LIKE ? ESCAPE '\\' OR barcode LIKE ? ESCAPE '\\')";
            params.insert(params.end(), {like(q), like(q), like(q)});
        }
        // The parameter is re-read through intParam, so a non-numeric categoryId gives a 422 and
        // not a string comparison.
        if (const std::string c = call.query("categoryId"); !c.empty()) {
            where += " AND category_id = ?";
            params.push_back(intParam(call, "categoryId", 0, 0, INT64_MAX));
        }
        // Only tracked, non-service goods at or below their reorder level count as low stock.
        if (call.query("lowStock") == "1")
            where += " AND track_stock = 1 AND is_service = 0 AND on_hand <= reorder_level";
        // The count runs before LIMIT and OFFSET are appended, so total covers every page.
        const long long total = db.scalar("SELECT COUNT(*) FROM products WHERE " + where, params).get<long long>();
        params.push_back(perPage);
        // The offset skips earlier pages. For example, page 3 with perPage 30 gives OFFSET 60.
        params.push_back((pageNo - 1) * perPage);
        Json items = Json::array();
        for (const Json& p : db.query("SELECT * FROM products WHERE " + where + " ORDER BY name LIMIT ? OFFSET ?", params))
            items.push_back(productJson(db, p));
        return page(items, total, pageNo, perPage);
    });

    app.route("GET", R"(/v1/products/(\d+))", A::SignedIn, [&db](Call& call) {
        // Unlike the list, the detail view needs canViewProducts itself; canSell is not enough.
        call.require("canViewProducts");
        const Json p = db.one("SELECT * FROM products WHERE id = ? AND company_id = ?", {call.id(), call.user().companyId});
        if (!p.is_object()) throw HttpError(404, "Not found.");
        Json out = productJson(db, p);
        Json card = Json::array();
        // Filtered by product id only, which is enough because the product was just matched to the
        // caller's company. The stock card shows the newest 100 moves first.
        for (const Json& m : db.query("SELECT * FROM stock_moves WHERE product_id = ? ORDER BY id DESC LIMIT 100", {p["id"]}))
            card.push_back({{"date", m["date"]}, {"type", m["type"]}, {"code", m["code"]}, {"party", m["party"]},
                            {"quantity", m["quantity"]}, {"balance", m["balance"]}});
        out["stockCard"] = card;
        return out;
    });

    // One handler serves create (no id) and update (path id).
    auto saveProduct = [&db](Call& call, std::optional<long long> id) {
        call.require("canManageProducts");
        const long long company = call.user().companyId;
        Json b = call.body;
        // Ownership is checked before validation, so another company's product gives a 404. The id
        // is then copied into the body so the barcode check skips this product.
        if (id) {
            if (!db.one("SELECT id FROM products WHERE id = ? AND company_id = ?", {*id, company}).is_object())
                throw HttpError(404, "Not found.");
            b["id"] = *id;
        }
        checkProduct(db, company, b, !id);
        const bool service = b.value("isService", false);
        // Services never track stock, whatever trackStock says. For goods, trackStock defaults to
        // true.
        const bool track = !service && b.value("trackStock", true);
        const Json barcode = textOrNull(b, "barcode");
        // An absent categoryId becomes null, so an update that omits it clears the product's
        // category.
        const Json category = b.contains("categoryId") ? b["categoryId"] : Json();
        if (!id) {
            // New products get the company's lowest-id tax rate.
            const Json tax = db.scalar("SELECT id FROM tax_rates WHERE company_id = ? ORDER BY id LIMIT 1", {company});
            // The code is numbered from the company's product count. For example, 4 existing
            // products give "P1005".
            const long long count = db.scalar("SELECT COUNT(*) FROM products WHERE company_id = ?", {company}).get<long long>();
            // on_hand starts at 0 and the unit is the company's lowest-id unit. company is passed
            // twice because the unit subquery has its own placeholder.
            const long long newId = db.exec(
                "INSERT INTO products(company_id, name, code, barcode, category_id, unit_id, tax_rate_id, is_service, track_stock, "
                "purchase_price, sale_price, reorder_level, on_hand, description) "
                "VALUES(?,?,?,?,?,(SELECT id FROM units WHERE company_id = ? ORDER BY id LIMIT 1),?,?,?,?,?,?,0,?)",
                {company, trimmed(b, "name"), "P" + std::to_string(1001 + count), barcode, category, company, tax, service, track,
                 num(b, "purchasePrice"), num(b, "salePrice"), num(b, "reorderLevel"), textOrNull(b, "description")});
            // Opening stock applies only to tracked products. A zero amount writes no stock move.
            const double opening = track ? num(b, "openingStock") : 0;
            if (opening != 0) {
                // Stock is set and an 'opening' move is recorded whose balance equals its
                // quantity, so the stock card starts from this figure.
                db.exec("UPDATE products SET on_hand = ? WHERE id = ?", {opening, newId});
                db.exec("INSERT INTO stock_moves(company_id, product_id, date, type, code, party, quantity, balance) "
                        "VALUES(?,?,?,'opening',NULL,NULL,?,?)", {company, newId, nowIso(), opening, opening});
            }
            id = newId;
            call.status = 201;
        } else {
            // Updates leave code, unit, tax rate, on_hand and description as they were.
            db.exec("UPDATE products SET name = ?, barcode = ?, category_id = ?, is_service = ?, track_stock = ?, "
                    "purchase_price = ?, sale_price = ?, reorder_level = ? WHERE id = ?",
                    {trimmed(b, "name"), barcode, category, service, track, num(b, "purchasePrice"), num(b, "salePrice"),
                     num(b, "reorderLevel"), *id});
        }
        call.message = "Product saved.";
        // The saved row is read back, so the response shows what was stored.
        return productJson(db, db.one("SELECT * FROM products WHERE id = ?", {*id}));
    };
    // Create and update share saveProduct, and each route holds its own copy of the lambda.
    app.route("POST", "/v1/products", A::SignedIn, [saveProduct](Call& call) { return saveProduct(call, std::nullopt); });
    app.route("PUT", R"(/v1/products/(\d+))", A::SignedIn, [saveProduct](Call& call) { return saveProduct(call, call.id()); });

    app.route("GET", "/v1/parties", A::SignedIn, [&db](Call& call) {
        // Same rule as products: canSell alone is enough to list parties.
        if (!call.user().can("canViewParties") && !call.user().can("canSell")) call.require("canViewParties");
        const long long company = call.user().companyId;
        const long long pageNo = intParam(call, "page", 1, 1, 1000000), perPage = intParam(call, "perPage", 50, 1, 500);
        std::string where = "company_id = ?";
        std::vector<Json> params{company};
        // A customer or supplier filter also matches parties of type 'both'. Any other type value
        // is ignored.
        if (const std::string type = call.query("type"); type == "customer" || type == "supplier") {
            where += " AND (type = ? OR type = 'both')";
            params.push_back(type);
        }
        if (const std::string q = call.query("q"); !q.empty()) {
            where += " AND (name LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\')";
            params.insert(params.end(), {like(q), like(q)});
        }
        Json items = Json::array();
        // The balance comes from partyJson and is not a column. Every matching party is therefore
        // loaded, filtered for owing, and paged in memory.
        const bool owing = call.query("owing") == "1";
        for (const Json& p : db.query("SELECT * FROM parties WHERE " + where + " ORDER BY name", params)) {
            Json party = partyJson(db, p);
            if (owing && party["balance"].get<double>() <= 0) continue;
            items.push_back(std::move(party));
        }
        // total counts parties after the owing filter.
        const long long total = static_cast<long long>(items.size());
        Json pageItems = Json::array();
        // This copies one page of the filtered list. Page 2 with perPage 50 takes indices 50 to
        // 99, and a page past the end comes back empty.
        for (long long i = (pageNo - 1) * perPage; i < total && i < pageNo * perPage; ++i) pageItems.push_back(items[size_t(i)]);
        return page(pageItems, total, pageNo, perPage);
    });

    app.route("GET", R"(/v1/parties/(\d+))", A::SignedIn, [&db](Call& call) {
        call.require("canViewParties");
        const Json p = db.one("SELECT * FROM parties WHERE id = ? AND company_id = ?", {call.id(), call.user().companyId});
        if (!p.is_object()) throw HttpError(404, "Not found.");
        Json out = partyJson(db, p);
        Json invoices = Json::array(), bills = Json::array();
        // Takes the party's 50 most recent documents of any kind. Only invoices and bills are
        // kept, so the two lists together may hold fewer than 50.
        for (const Json& d : db.query("SELECT id, kind FROM documents WHERE party_id = ? ORDER BY date DESC, id DESC LIMIT 50", {p["id"]})) {
            if (d["kind"] == "invoice") invoices.push_back(docJson(db, d["id"], false));
            if (d["kind"] == "bill") bills.push_back(docJson(db, d["id"], false));
        }
        out["invoices"] = invoices;
        out["bills"] = bills;
        out["activities"] = Json::array();
        return out;
    });

    auto saveParty = [&db](Call& call, std::optional<long long> id) {
        call.require("canManageParties");
        const long long company = call.user().companyId;
        // Unlike saveProduct, the body is validated before the party's ownership is checked.
        checkParty(call.body);
        const Json& b = call.body;
        // The order matches the column order of both the UPDATE and the INSERT.
        const std::vector<Json> values{trimmed(b, "name"), trimmed(b, "type"), textOrNull(b, "phone"), textOrNull(b, "email"),
                                       textOrNull(b, "city"), textOrNull(b, "address"), textOrNull(b, "notes")};
        if (id) {
            if (!db.one("SELECT id FROM parties WHERE id = ? AND company_id = ?", {*id, company}).is_object())
                throw HttpError(404, "Not found.");
            // Update: the id is appended for the WHERE clause.
            auto params = values;
            params.push_back(*id);
            db.exec("UPDATE parties SET name = ?, type = ?, phone = ?, email = ?, city = ?, address = ?, notes = ? WHERE id = ?", params);
        } else {
            auto params = values;
            // Insert: company_id is put first to match the column list. exec's result is used as
            // the new row id.
            params.insert(params.begin(), company);
            id = db.exec("INSERT INTO parties(company_id, name, type, phone, email, city, address, notes) VALUES(?,?,?,?,?,?,?,?)", params);
            call.status = 201;
        }
        return partyJson(db, db.one("SELECT * FROM parties WHERE id = ?", {*id}));
    };
    app.route("POST", "/v1/parties", A::SignedIn, [saveParty](Call& call) { return saveParty(call, std::nullopt); });
    app.route("PUT", R"(/v1/parties/(\d+))", A::SignedIn, [saveParty](Call& call) { return saveParty(call, call.id()); });
}

} // namespace orvs
