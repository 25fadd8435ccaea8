/*
 * Builds the JSON records the app reads from table rows, and writes the rows behind a
 * point-of-sale sale and a spending. The builders take a row or a document id, fetch linked
 * categories, units, tax rates, parties, lines and payments with further queries, and rename
 * snake_case columns to camelCase fields. `lookupRef` pairs a stored key with its display name.
 * `recordSale` validates the body in two passes, then writes the invoice, its lines, stock moves
 * and payment and moves the account; `recordSpending` writes one row and moves its account.
 * Neither opens a transaction, so their several writes are undone together only inside a caller's
 * Db::transaction.
 */
#include "records.h"

#include "app.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <map>

namespace orvs {

namespace {
// Display names for stored status, payment-mode and party-type keys, built once.
const std::map<std::string, std::string>& statusNames() {
    static const std::map<std::string, std::string> names{
        {"draft", "Draft"},         {"sent", "Sent"},   {"unpaid", "Unpaid"},       {"partiallyPaid", "Partially paid"},
        {"paid", "Paid"},           {"overdue", "Overdue"}, {"cancelled", "Cancelled"}, {"accepted", "Accepted"},
        {"cash", "Cash"},           {"mobileMoney", "M-Pesa"}, {"card", "Card"},    {"bank", "Bank transfer"},
        {"credit", "On credit"},    {"customer", "Customer"}, {"supplier", "Supplier"}, {"both", "Customer & supplier"},
    };
    return names;
}
} // namespace

// A key missing from the table is shown as itself, e.g. "refunded" gives
// {"name":"refunded","key":"refunded"}, while "mobileMoney" gives the name "M-Pesa".
Json lookupRef(const std::string& key) {
    const auto it = statusNames().find(key);
    return {{"name", it != statusNames().end() ? it->second : key}, {"key", key}};
}

Json productJson(Db& db, const Json& p) {
    // Each linked row is looked up only when its id is set. An id with no matching row also gives
    // null, through `one`.
    const Json category = p["category_id"].is_null() ? Json() : db.one("SELECT id, name, color FROM categories WHERE id = ?", {p["category_id"]});
    const Json unit = p["unit_id"].is_null() ? Json() : db.one("SELECT name, abbreviation FROM units WHERE id = ?", {p["unit_id"]});
    const Json tax = p["tax_rate_id"].is_null() ? Json() : db.one("SELECT id, name, rate FROM tax_rates WHERE id = ?", {p["tax_rate_id"]});
    // Stock is tracked only when track_stock is 1 and the product is not a service. Untracked
    // products report onHand as null and are never low on stock.
    const bool tracked = p["track_stock"] == 1 && p["is_service"] != 1;
    // Both prices are read as doubles, so the row must carry numbers in these columns.
    const double sale = p["sale_price"], cost = p["purchase_price"];
    return {{"id", p["id"]},
            {"name", p["name"]},
            {"code", p["code"]},
            {"barcode", p["barcode"]},
            {"category", category.is_object() ? Json{{"id", category["id"]}, {"name", category["name"]}} : Json()},
            {"categoryColor", category.is_object() ? category["color"] : Json()},
            {"unit", unit},
            {"isService", p["is_service"] == 1},
            {"trackStock", tracked},
            {"purchasePrice", cost},
            {"salePrice", sale},
            {"taxRate", tax},
            {"reorderLevel", p["reorder_level"]},
            {"isActive", p["is_active"] == 1},
            {"onHand", tracked ? p["on_hand"] : Json()},
            {"isLowStock", tracked && p["on_hand"].get<double>() <= p["reorder_level"].get<double>()},
            {"marginPercent", sale > 0 ? round2((sale - cost) / sale * 100) : 0.0},
            {"description", p["description"]}};
}

double partyBalance(Db& db, long long partyId) {
    // Sums the unpaid remainder of invoices and bills that are neither cancelled nor draft;
    // COALESCE gives 0 when there are none. Both kinds add with the same sign: an invoice of 1000
    // with 400 paid plus an unpaid bill of 300 gives 900.
    const Json owed = db.scalar("SELECT COALESCE(SUM(total - amount_paid), 0) FROM documents WHERE party_id = ? "
                                "AND kind IN ('invoice', 'bill') AND status NOT IN ('cancelled', 'draft')",
                                {partyId});
    return round2(owed.get<double>());
}

Json partyJson(Db& db, const Json& p) {
    // Each party costs one extra balance query.
    return {{"id", p["id"]},       {"name", p["name"]},         {"code", p["code"]},
            {"type", lookupRef(p["type"])}, {"phone", p["phone"]}, {"email", p["email"]},
            {"city", p["city"]},   {"address", p["address"]},   {"balance", partyBalance(db, p["id"])},
            {"notes", p["notes"]}};
}

Json accountJson(const Json& a) {
    return {{"id", a["id"]},
            {"name", a["name"]},
            {"type", lookupRef(a["type"])},
            {"accountNumber", a["account_number"]},
            {"balance", round2(a["balance"].get<double>())},
            {"isDefault", a["is_default"] == 1}};
}

Json docJson(Db& db, long long id, bool withLines) {
    const Json d = db.one("SELECT * FROM documents WHERE id = ?", {id});
    // An unknown id gives null.
    if (!d.is_object()) return Json();
    const Json party = d["party_id"].is_null() ? Json() : db.one("SELECT id, name FROM parties WHERE id = ?", {d["party_id"]});
    const std::string kind = d["kind"];
    Json out{{"id", d["id"]}, {"code", d["code"]}, {"date", d["date"]}};
    // Field names follow the kind: a quotation's due date is sent as validUntil, and a bill's
    // party as supplier. A bill therefore carries dueDate and supplier, while an invoice carries
    // dueDate and customer.
    out[kind == "quotation" ? "validUntil" : "dueDate"] = d["due_date"];
    out[kind == "bill" ? "supplier" : "customer"] = party;
    out["customerName"] = d["customer_name"];
    out["status"] = lookupRef(d["status"]);
    // The balance is rounded to cents, e.g. a total of 1160 with 500 paid gives 660.
    const double total = d["total"], paid = d["amount_paid"];
    out.update(Json{{"subtotal", d["subtotal"]},
                    {"discountTotal", d["discount_total"]},
                    {"taxTotal", d["tax_total"]},
                    {"total", total},
                    {"amountPaid", paid},
                    {"balance", round2(total - paid)},
                    {"isCashSale", d["is_cash_sale"] == 1},
                    {"notes", d["notes"]},
                    {"terms", d["terms"]}});
    if (withLines) {
        Json lines = Json::array();
        // Lines and payments come in insertion order. The LEFT JOIN keeps a payment whose account
        // row is missing, with a null account name.
        for (const Json& l : db.query("SELECT * FROM document_lines WHERE document_id = ? ORDER BY id", {id}))
            lines.push_back({{"description", l["description"]}, {"quantity", l["quantity"]}, {"unitPrice", l["unit_price"]},
                             {"discountPercent", l["discount_percent"]}, {"taxPercent", l["tax_percent"]},
                             {"lineTotal", l["line_total"]}});
        Json payments = Json::array();
        for (const Json& p : db.query("SELECT p.*, a.name AS account_name FROM payments p LEFT JOIN accounts a ON a.id = p.account_id "
                                      "WHERE p.document_id = ? ORDER BY p.id", {id}))
            payments.push_back({{"code", p["code"]}, {"date", p["date"]}, {"amount", p["amount"]},
                                {"paymentMode", lookupRef(p["payment_mode"])},
                                {"account", {{"name", p["account_name"]}}}, {"reference", p["reference"]}});
        out["lines"] = lines;
        out["payments"] = payments;
    }
    return out;
}

// The number is one more than the count of existing rows of that kind in the business, padded to
// five digits: 41 invoices give "INV-00042", and 123456 give "INV-123457". A kind with no prefix
// makes `at` throw std::out_of_range.
std::string nextCode(Db& db, long long companyId, const std::string& kind) {
    static const std::map<std::string, std::string> prefixes{
        {"invoice", "INV"}, {"quotation", "QT"}, {"bill", "BILL"}, {"payment", "PAY"}};
    long long n = 0;
    if (kind == "payment")
        n = db.scalar("SELECT COUNT(*) FROM payments WHERE company_id = ?", {companyId}).get<long long>();
    else
        n = db.scalar("SELECT COUNT(*) FROM documents WHERE company_id = ? AND kind = ?", {companyId, kind}).get<long long>();
    char text[32];
    std::snprintf(text, sizeof text, "%s-%05lld", prefixes.at(kind).c_str(), n + 1);
    return text;
}

long long accountFor(Db& db, long long companyId, const std::string& mode) {
    // Cash and mobileMoney map to their own account types; card, bank and any other mode map to
    // "bank". The default account of that type wins, then the lowest id.
    const std::string type = mode == "cash" ? "cash" : mode == "mobileMoney" ? "mobileMoney" : "bank";
    const Json id = db.scalar("SELECT id FROM accounts WHERE company_id = ? AND type = ? ORDER BY is_default DESC, id LIMIT 1",
                              {companyId, type});
    // A business with no account of the type gets a 422 whose field error sits under
    // payment.paymentMode.
    if (!id.is_number()) throw HttpError(422, "There is no account for this payment mode.",
                                         Json{{"errors", {{"payment.paymentMode", {"No account for this mode."}}}}});
    return id;
}

long long recordSale(Db& db, long long companyId, long long userId, const Json& body, const std::string& date) {
    static const std::set<std::string> modes{"cash", "mobileMoney", "card", "bank", "credit"};
    Invalid invalid;
    // An absent key reads as null, and a null partyId means a walk-in customer.
    const Json& partyValue = body.contains("partyId") ? body["partyId"] : Json();
    if (!partyValue.is_null() && !partyValue.is_number_integer()) invalid.add("partyId", "Must be a customer id or null.");
    const Json& linesValue = body.contains("lines") ? body["lines"] : Json();
    if (!linesValue.is_array() || linesValue.empty()) invalid.add("lines", "Add at least one product.");
    // An absent discount counts as 0. One that numberOf rejects, or that is negative, is a field
    // error.
    const auto discount = body.contains("discountAmount") ? numberOf(body["discountAmount"]) : std::optional<double>(0.0);
    if (!discount || *discount < 0) invalid.add("discountAmount", "Must be a number of 0 or more.");
    const Json& payment = body.contains("payment") ? body["payment"] : Json();
    // A missing or non-string mode reads as "", which is not among the modes and so fails.
    const std::string mode = payment.is_object() && payment.contains("paymentMode") && payment["paymentMode"].is_string()
                                 ? payment["paymentMode"].get<std::string>() : "";
    if (!modes.count(mode)) invalid.add("payment.paymentMode", "Choose how the customer pays.");
    // The shape errors are reported before any database lookup, so the second pass below sees
    // well-formed values.
    invalid.raise();

    Json party;
    if (partyValue.is_number_integer()) {
        party = db.one("SELECT id, name, type FROM parties WHERE id = ? AND company_id = ?", {partyValue, companyId});
        if (!party.is_object()) invalid.add("partyId", "No such customer.");
    }
    // A sale on credit needs a customer who exists in this business.
    if (mode == "credit" && !party.is_object()) invalid.add("partyId", "Choose the customer for a sale on credit.");
    // A missing company or setting gives null here, which counts as prices excluding tax.
    const bool included = db.scalar("SELECT prices_include_tax FROM companies WHERE id = ?", {companyId}) == 1;

    struct Line { Json product; double qty, price, rate, gross, tax, total; };
    std::vector<Line> lines;
    for (size_t i = 0; i < linesValue.size(); ++i) {
        const Json& l = linesValue[i];
        const std::string at = "lines." + std::to_string(i);
        const Json pid = l.is_object() && l.contains("productId") ? l["productId"] : Json();
        const auto qty = l.is_object() && l.contains("quantity") ? numberOf(l["quantity"]) : std::nullopt;
        const auto price = l.is_object() && l.contains("unitPrice") ? numberOf(l["unitPrice"]) : std::nullopt;
        // Errors carry the line's index, e.g. "lines.2.quantity". A missing quantity or price
        // becomes -1 so that it fails the checks below, and a line without a product id is skipped
        // entirely.
        if (!pid.is_number_integer()) { invalid.add(at + ".productId", "Must be a product id."); continue; }
        const double quantity = qty.value_or(-1), unitPrice = price.value_or(-1);
        if (quantity <= 0) invalid.add(at + ".quantity", "Must be more than 0.");
        if (unitPrice < 0) invalid.add(at + ".unitPrice", "Must be 0 or more.");
        const Json product = db.one("SELECT * FROM products WHERE id = ? AND company_id = ? AND is_active = 1", {pid, companyId});
        if (!product.is_object()) { invalid.add(at + ".productId", "No such product on sale."); continue; }
        // Invalid lines skip the tax arithmetic. Errors collect across all lines, so one answer
        // lists every problem.
        if (quantity <= 0 || unitPrice < 0) continue;
        const Json rate = product["tax_rate_id"].is_null() ? Json(0.0)
                                                           : db.scalar("SELECT rate FROM tax_rates WHERE id = ?", {product["tax_rate_id"]});
        const double r = std::clamp(rate.get<double>(), 0.0, 100.0);
        const double gross = round2(quantity * unitPrice);
        double tax, total;
        // With a 16% rate and 2 × 58 = 116 gross: when prices include tax, the total stays 116 and
        // the tax is 116 − 116 / 1.16 = 16; otherwise the tax is 18.56 and the total 134.56.
        if (included) {
            total = gross;
            tax = r > 0 ? round2(gross - gross / (r / 100 + 1)) : 0;
        } else {
            tax = round2(r * gross / 100);
            total = round2(gross + tax);
        }
        lines.push_back({product, quantity, unitPrice, r, gross, tax, total});
    }
    invalid.raise();

    // The subtotal sums gross amounts, which include tax when prices include it. The cost uses
    // each product's current purchase price.
    double subtotal = 0, taxTotal = 0, lineTotal = 0, cost = 0;
    for (const Line& l : lines) {
        subtotal += l.gross;
        taxTotal += l.tax;
        lineTotal += l.total;
        cost += l.qty * l.product["purchase_price"].get<double>();
    }
    // The discount comes off the whole sale after tax and the total never drops below 0: a 134.56
    // sale with a 200 discount totals 0, while the requested 200 is still stored as
    // discount_total.
    const double total = std::max(0.0, round2(lineTotal - *discount));
    const bool credit = mode == "credit";
    const std::string code = nextCode(db, companyId, "invoice");
    // A credit sale starts unpaid with 0 paid; any other mode is recorded as paid in full. The due
    // date is the first ten characters of `date`.
    const long long docId = db.exec(
        "INSERT INTO documents(company_id, kind, code, date, due_date, party_id, customer_name, status, subtotal, "
        "discount_total, tax_total, total, cost_total, amount_paid, is_cash_sale, created_by) "
        "VALUES(?, 'invoice', ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, 1, ?)",
        {companyId, code, date, date.substr(0, 10), party.is_object() ? party["id"] : Json(), credit ? "unpaid" : "paid",
         round2(subtotal), round2(*discount), round2(taxTotal), total, round2(cost), credit ? 0.0 : total, userId});
    for (const Line& l : lines) {
        db.exec("INSERT INTO document_lines(document_id, product_id, description, quantity, unit_price, unit_cost, "
                "discount_percent, tax_percent, line_total) VALUES(?,?,?,?,?,?,0,?,?)",
                {docId, l.product["id"], l.product["name"], l.qty, l.price, l.product["purchase_price"], l.rate, l.total});
        // Only tracked, non-service products move stock. The UPDATE runs first, so the move's
        // balance copies the new on-hand figure; the quantity is stored as negative, and the party
        // as "Walk-in customer" when there is none.
        if (l.product["track_stock"] == 1 && l.product["is_service"] != 1) {
            db.exec("UPDATE products SET on_hand = on_hand - ? WHERE id = ?", {l.qty, l.product["id"]});
            db.exec("INSERT INTO stock_moves(company_id, product_id, date, type, code, party, quantity, balance) "
                    "SELECT ?, id, ?, 'sale', ?, ?, ?, on_hand FROM products WHERE id = ?",
                    {companyId, date, code, party.is_object() ? party["name"] : Json("Walk-in customer"), -l.qty, l.product["id"]});
        }
    }
    // No payment is recorded for credit or a zero total, so no account is needed then. A missing
    // account throws after the invoice, lines and stock moves are already written.
    if (!credit && total > 0) {
        const long long account = accountFor(db, companyId, mode);
        // Only a string reference is kept, and an empty one is stored as NULL.
        const std::string reference = payment.contains("reference") && payment["reference"].is_string() ? payment["reference"].get<std::string>() : "";
        db.exec("INSERT INTO payments(company_id, code, date, direction, party_id, document_id, account_id, payment_mode, "
                "amount, reference) VALUES(?,?,?, 'in', ?,?,?,?,?,?)",
                {companyId, nextCode(db, companyId, "payment"), date, party.is_object() ? party["id"] : Json(), docId, account,
                 mode, total, reference.empty() ? Json() : Json(reference)});
        db.exec("UPDATE accounts SET balance = balance + ? WHERE id = ?", {total, account});
    }
    return docId;
}

long long recordSpending(Db& db, long long companyId, const std::string& kind, const std::string& date,
                         long long categoryId, const std::string& description, double amount, const std::string& mode) {
    // The account is resolved before the insert, so a missing account throws with nothing written.
    // Income adds to the balance and any other kind subtracts: an expense of 500 from a cash
    // account holding 2000 leaves 1500.
    const long long account = accountFor(db, companyId, mode);
    const long long id = db.exec("INSERT INTO spendings(company_id, kind, date, category_id, description, amount, payment_mode, "
                                 "account_id) VALUES(?,?,?,?,?,?,?,?)",
                                 {companyId, kind, date, categoryId, description, amount, mode, account});
    db.exec("UPDATE accounts SET balance = balance + ? WHERE id = ?", {kind == "income" ? amount : -amount, account});
    return id;
}

} // namespace orvs
