/*
 * Creates businesses and users, and fills an empty database with a demo shop. createBusiness and
 * createUser insert a company or a user together with their starting rows and return the new id,
 * and seedDemo builds on both: inside one transaction it adds settings, the business, five users,
 * goods, services, customers and suppliers, then replays 61 days of random sales and expenses
 * through recordSale and recordSpending. Goods open at 400 on hand and are finally set by a stock
 * take to the figures in the product table, whatever the sales consumed. The random generator has
 * a fixed seed, so each run draws the same sequence, dated back from the current day.
 */
#include "seed.h"

#include "app.h"
#include "records.h"
#include "security.h"

#include <ctime>
#include <random>

namespace orvs {
namespace {

std::string stamp(int daysBack, int minuteOfDay) {
    // Stepping back whole 86400-second days keeps the time of day, which is then replaced by
    // minuteOfDay; only the date is used. Example: stamp(61, 480) gives the date 61 days ago at
    // 08:00:00.
    std::time_t t = std::time(nullptr) - std::time_t(daysBack) * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // The text carries no zone suffix; minuteOfDay is expected between 0 and 1439, since 1440
    // would print hour 24.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

} // namespace

long long createBusiness(Db& db, const std::string& name, const std::string& phone, const std::string& city,
                         const std::string& email) {
    // An empty phone or city is stored as NULL rather than an empty string, while email is always
    // bound as given. The value exec returns is used as the new company id.
    const long long id = db.exec("INSERT INTO companies(name, currency, phone, city, email, created_on) VALUES(?, 'KES', ?, ?, ?, ?)",
                                 {name, phone.empty() ? Json() : Json(phone), city.empty() ? Json() : Json(city), email, nowIso()});
    // Five expense and three income categories, each with a display colour; seedDemo reads expense
    // categories back in id order, so Rent, Wages, Transport and Utilities must keep these
    // positions.
    for (const auto& [kind, names] : std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>>{
             {"expense", {{"Rent", "#7C6CF2"}, {"Wages", "#F2A33A"}, {"Transport", "#1A8A9E"}, {"Utilities", "#E5484D"},
                          {"Supplies", "#22A06B"}}},
             {"income", {{"Interest", "#22A06B"}, {"Commission", "#1A8A9E"}, {"Other income", "#5B7480"}}}})
        for (const auto& [n, color] : names)
            db.exec("INSERT INTO categories(company_id, kind, name, color) VALUES(?,?,?,?)", {id, kind, n, color});
    // seedDemo finds units by abbreviation, so it relies on pc, kg and hr.
    for (const auto& [n, abbr] : std::vector<std::pair<const char*, const char*>>{
             {"Piece", "pc"}, {"Box", "box"}, {"Kilogram", "kg"}, {"Litre", "l"}, {"Hour", "hr"}})
        db.exec("INSERT INTO units(company_id, name, abbreviation) VALUES(?,?,?)", {id, n, abbr});
    // Rates are stored as percentages (16, not 0.16); seedDemo selects these two by rate 16 and 0.
    db.exec("INSERT INTO tax_rates(company_id, name, rate) VALUES(?, 'VAT 16%', 16)", {id});
    db.exec("INSERT INTO tax_rates(company_id, name, rate) VALUES(?, 'Exempt', 0)", {id});
    // All three accounts are marked default, one for each type: cash, mobileMoney and bank.
    db.exec("INSERT INTO accounts(company_id, name, type, is_default) VALUES(?, 'Till', 'cash', 1)", {id});
    db.exec("INSERT INTO accounts(company_id, name, type, account_number, is_default) VALUES(?, 'M-Pesa', 'mobileMoney', '522533', 1)", {id});
    db.exec("INSERT INTO accounts(company_id, name, type, account_number, is_default) VALUES(?, 'Bank', 'bank', '0112 4455 01', 1)", {id});
    return id;
}

long long createUser(Db& db, long long companyId, const std::string& email, const std::string& passwordHash,
                     const std::string& firstName, const std::string& lastName, const std::vector<std::string>& roles,
                     bool verified, bool platformAdmin) {
    // oid is 8 random bytes as 16 hex characters. A company id of zero or less stores NULL, which
    // is how seedDemo adds the platform administrator without a business; an empty last name is
    // stored as NULL too.
    const long long id = db.exec(
        "INSERT INTO users(oid, company_id, email, password_hash, first_name, last_name, email_verified, is_platform_admin, "
        "created_on) VALUES(?,?,?,?,?,?,?,?,?)",
        {randomHex(8), companyId > 0 ? Json(companyId) : Json(), email, passwordHash, firstName,
         lastName.empty() ? Json() : Json(lastName), verified, platformAdmin, nowIso()});
    // Roles must be distinct, since user_roles has (user_id, role) as its primary key; an empty
    // list leaves the user with no role rows.
    for (const auto& role : roles) db.exec("INSERT INTO user_roles(user_id, role) VALUES(?,?)", {id, role});
    return id;
}

void seedDemo(Db& db, const std::string& demoPassword) {
    // Any existing company counts as seeded, so a database holding data never gets the demo.
    if (db.scalar("SELECT COUNT(*) FROM companies").get<long long>() > 0) return;
    // Hashing runs before the transaction opens, so the Argon2 work is done once and outside it.
    const std::string hash = hashPassword(demoPassword); // one hash, shared by the demo accounts
    db.transaction([&] {
        db.exec("INSERT INTO platform_settings(key, value) VALUES('allowSignup', 'true'), ('requireEmailVerification', 'true')");
        const long long c = createBusiness(db, "Mama Njeri Duka", "+254 722 000 111", "Nairobi", "hello@demo.orvanta.test");
        db.exec("UPDATE companies SET address = 'Moi Avenue 12', tax_pin = 'P051234567X' WHERE id = ?", {c});
        const long long owner = createUser(db, c, "owner@demo.orvanta.test", hash, "Njeri", "Wambui", {"Owner"}, true);
        createUser(db, c, "cashier@demo.orvanta.test", hash, "Otieno", "Ouma", {"Cashier"}, true);
        createUser(db, c, "sales@demo.orvanta.test", hash, "Aisha", "Mohamed", {"Sales"}, true);
        createUser(db, c, "store@demo.orvanta.test", hash, "Kiprop", "Chebet", {"Storekeeper"}, true);
        // Company id 0 stores no company, and the last argument marks this user as the platform
        // administrator, with no roles.
        createUser(db, 0, "admin@demo.orvanta.test", hash, "Platform", "Admin", {}, true, true);

        struct Cat { const char* name; const char* color; };
        const Cat cats[] = {{"Drinks", "#1A8A9E"}, {"Groceries", "#22A06B"}, {"Household", "#7C6CF2"},
                            {"Personal care", "#EC4899"}, {"Services", "#F2A33A"}};
        std::vector<long long> catIds;
        // These categories use kind 'product'; catIds keeps insertion order, so P::cat values 0 to
        // 4 index Drinks to Services.
        for (const auto& cat : cats)
            catIds.push_back(db.exec("INSERT INTO categories(company_id, kind, name, color) VALUES(?, 'product', ?, ?)", {c, cat.name, cat.color}));
        // These lookups depend on the rows createBusiness inserted for this company: rates 16 and
        // 0, units pc, kg and hr.
        const Json vat = db.scalar("SELECT id FROM tax_rates WHERE company_id = ? AND rate = 16", {c});
        const Json exempt = db.scalar("SELECT id FROM tax_rates WHERE company_id = ? AND rate = 0", {c});
        const Json piece = db.scalar("SELECT id FROM units WHERE company_id = ? AND abbreviation = 'pc'", {c});
        const Json kg = db.scalar("SELECT id FROM units WHERE company_id = ? AND abbreviation = 'kg'", {c});
        const Json hour = db.scalar("SELECT id FROM units WHERE company_id = ? AND abbreviation = 'hr'", {c});

        // `stock` is what is on the shelf today, after the 60 days of sales below.
        struct P { int cat; const char* name; double cost, price; bool vat; int stock; bool kilo = false; };
        // 32 goods; kilo marks items sold by the kilogram, the rest use Piece, and vat chooses the
        // 16 percent rate over Exempt.
        const P products[] = {
            {0, "Coca-Cola 500ml", 45, 70, true, 240}, {0, "Fanta Orange 500ml", 45, 70, true, 200},
            {0, "Dasani Water 1L", 40, 60, true, 300}, {0, "Minute Maid Mango 400ml", 55, 85, true, 150},
            {0, "Tusker Lager 500ml", 170, 250, true, 8}, {0, "Ketepa Tea 100 bags", 190, 260, true, 90},
            {0, "Nescafe Classic 50g", 280, 380, true, 60}, {0, "Brookside Milk 500ml", 50, 65, false, 180},
            {1, "Jogoo Maize Flour 2kg", 150, 190, false, 160}, {1, "Pembe Wheat Flour 2kg", 170, 215, false, 120},
            {1, "Mumias Sugar 1kg", 140, 175, false, 140}, {1, "Daawat Rice 1kg", 180, 230, false, 100},
            {1, "Elianto Cooking Oil 1L", 290, 360, true, 80}, {1, "Blue Band 250g", 120, 155, true, 70},
            {1, "Royco Mchuzi Mix 200g", 85, 120, true, 90}, {1, "Eggs (tray of 30)", 390, 480, false, 6},
            {1, "Tomatoes (kg)", 60, 100, false, 50, true}, {1, "Onions (kg)", 70, 110, false, 45, true},
            {2, "Omo Washing Powder 1kg", 260, 330, true, 70}, {2, "Sunlight Bar Soap", 90, 120, true, 110},
            {2, "Jik Bleach 750ml", 120, 160, true, 60}, {2, "Toilet Paper 4-pack", 140, 190, true, 90},
            {2, "Doom Insect Spray", 310, 420, true, 9}, {2, "Matchbox (pack of 10)", 40, 60, true, 120},
            {2, "Candles (pack of 6)", 90, 130, true, 0}, {3, "Colgate Toothpaste 100ml", 140, 190, true, 80},
            {3, "Geisha Soap 125g", 55, 80, true, 130}, {3, "Nivea Lotion 400ml", 420, 560, true, 30},
            {3, "Always Pads", 95, 130, true, 75}, {3, "Gillette Razor", 60, 95, true, 4},
            {3, "Vaseline 250ml", 190, 260, true, 40}, {3, "Dettol 250ml", 230, 310, true, 35},
        };
        std::vector<long long> ids;
        std::vector<std::pair<long long, int>> shelf;
        int n = 0;
        for (const P& p : products) {
            ++n;
            const long long id = db.exec(
                "INSERT INTO products(company_id, name, code, barcode, category_id, unit_id, tax_rate_id, purchase_price, "
                "sale_price, reorder_level, on_hand) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
                {c, p.name, "P" + std::to_string(1000 + n), std::to_string(6161100000000LL + n * 7919), catIds[size_t(p.cat)],
                 p.kilo ? kg : piece, p.vat ? vat : exempt, p.cost, p.price, 10, 400});
            // The opening move matches on_hand = 400 and is dated 61 days back at 08:00, before
            // the first simulated day.
            db.exec("INSERT INTO stock_moves(company_id, product_id, date, type, quantity, balance) VALUES(?,?,?,'opening',400,400)",
                    {c, id, stamp(61, 8 * 60)});
            ids.push_back(id);
            // shelf pairs each good with its target for the closing stock take; services never
            // enter it.
            shelf.emplace_back(id, p.stock);
        }
        const std::pair<const char*, double> services[] = {{"Phone charging", 30}, {"Delivery (within town)", 150},
                                                           {"M-Pesa agent service", 50}, {"Gift wrapping", 100}};
        // n carries on from the goods, so the four services get S1033 to S1036. They are services
        // without stock tracking, with no purchase price, priced by the hour, tax-exempt and filed
        // under Services.
        for (const auto& [name, price] : services) {
            ++n;
            ids.push_back(db.exec("INSERT INTO products(company_id, name, code, category_id, unit_id, tax_rate_id, is_service, "
                                  "track_stock, purchase_price, sale_price) VALUES(?,?,?,?,?,?,1,0,0,?)",
                                  {c, name, "S" + std::to_string(1000 + n), catIds[4], hour, exempt, price}));
        }

        // Customer ids are kept so sales can name one; the suppliers below are inserted but not
        // referenced again.
        const char* customers[][3] = {{"Kamau Hardware", "0722 114 455", "Nairobi"}, {"Wanjiku Salon", "0733 220 981", "Thika"},
                                      {"Otieno Fish Supplies", "0711 503 226", "Kisumu"}, {"Grace Achieng", "0790 441 873", "Nairobi"},
                                      {"Mwangi Hotel", "0723 667 120", "Nyeri"}, {"St. Mary's School", "0720 318 004", "Kiambu"},
                                      {"Halima Boutique", "0745 902 311", "Mombasa"}, {"Peter Njoroge", "0701 552 690", "Nairobi"},
                                      {"Faith Chemist", "0768 114 902", "Nakuru"}, {"Baraka Cafe", "0712 876 543", "Nairobi"}};
        std::vector<long long> customerIds;
        for (const auto& cu : customers)
            customerIds.push_back(db.exec("INSERT INTO parties(company_id, type, name, phone, city) VALUES(?, 'customer', ?, ?, ?)",
                                          {c, cu[0], cu[1], cu[2]}));
        const char* suppliers[][3] = {{"Bidco Africa", "0709 110 000", "Thika"}, {"Coca-Cola Beverages Africa", "0703 020 000", "Nairobi"},
                                      {"Unga Group", "0722 205 000", "Nairobi"}, {"Unilever Kenya", "0730 100 200", "Nairobi"},
                                      {"Kenya Tea Packers", "0711 044 300", "Kericho"}};
        for (const auto& s : suppliers)
            db.exec("INSERT INTO parties(company_id, type, name, phone, city) VALUES(?, 'supplier', ?, ?, ?)", {c, s[0], s[1], s[2]});

        // The fixed seed makes each run draw the same products, quantities, modes and amounts;
        // only the dates move with the current day.
        std::mt19937 rng(20251215);
        // Both bounds are inclusive: pick(4, 10) returns 4 through 10.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Repeats weight the draw: cash 3 in 7, mobile money 2 in 7, card and bank 1 in 7 each.
        const char* modes[] = {"cash", "cash", "cash", "mobileMoney", "mobileMoney", "card", "bank"};
        // Ordered by id this is Rent, Wages, Transport, Utilities, Supplies, as createBusiness
        // inserted them; the indexes below depend on it.
        const Json expenseCats = db.query("SELECT id, name FROM categories WHERE company_id = ? AND kind = 'expense' ORDER BY id", {c});
        // From 60 days back to today, 61 days in all, each with 4 to 10 sales.
        for (int day = 60; day >= 0; --day) {
            const int sales = pick(4, 10);
            for (int s = 0; s < sales; ++s) {
                Json lines = Json::array();
                // One to four lines per sale, each a random good or service at its current sale
                // price with quantity 1 to 3; a product can appear on more than one line.
                for (int l = pick(1, 4); l > 0; --l) {
                    const long long pid = ids[size_t(pick(0, int(ids.size()) - 1))];
                    const Json price = db.scalar("SELECT sale_price FROM products WHERE id = ?", {pid});
                    lines.push_back({{"productId", pid}, {"quantity", pick(1, 3)}, {"unitPrice", price}});
                }
                // About one sale in ten is on credit and always names a customer; a paid sale
                // names one about one time in five and pays in full. When credit is true the ||
                // skips the second pick, so the two branches consume the random sequence
                // differently.
                const bool credit = pick(0, 9) == 0;
                Json body{{"partyId", credit || pick(0, 4) == 0 ? Json(customerIds[size_t(pick(0, 9))]) : Json()},
                          {"discountAmount", 0},
                          {"lines", lines},
                          {"payment", credit ? Json{{"paymentMode", "credit"}}
                                             : Json{{"paymentMode", modes[pick(0, 6)]}, {"amount", "full"}}}};
                // Recorded as the owner, at a random minute from 08:00 to 20:00 of that day.
                recordSale(db, c, owner, body, stamp(day, pick(8 * 60, 20 * 60)));
            }
            // Transport every third day, 300 to 900 in steps of 100.
            if (day % 3 == 0)
                recordSpending(db, c, "expense", stamp(day, 17 * 60), expenseCats[2]["id"], "Boda boda deliveries", pick(3, 9) * 100, "cash");
            // Wages on days 57, 50 and so on down to 1: nine payments of 7000.
            if (day % 7 == 1)
                recordSpending(db, c, "expense", stamp(day, 18 * 60), expenseCats[1]["id"], "Weekly wages", 7000, "mobileMoney");
            // Rent of 18000 twice, 45 and 15 days back.
            if (day == 45 || day == 15)
                recordSpending(db, c, "expense", stamp(day, 9 * 60), expenseCats[0]["id"], "Shop rent", 18000, "bank");
            // Utilities on days 54, 44 and so on down to 4, 800 to 1500 each.
            if (day % 10 == 4)
                recordSpending(db, c, "expense", stamp(day, 10 * 60), expenseCats[3]["id"], "KPLC tokens", pick(8, 15) * 100, "mobileMoney");
        }
        // Money the demo started with, and this morning's stock take (a few items run low or out).
        db.exec("UPDATE accounts SET balance = balance + 25000 WHERE company_id = ? AND type = 'bank'", {c});
        for (const auto& [id, stock] : shelf) {
            // on_hand is read before the update so the move can record the difference: a reading
            // of 372 with a target of 240 records -132 and a balance of 240.
            const double onHand = db.scalar("SELECT on_hand FROM products WHERE id = ?", {id}).get<double>();
            db.exec("UPDATE products SET on_hand = ? WHERE id = ?", {stock, id});
            db.exec("INSERT INTO stock_moves(company_id, product_id, date, type, quantity, balance) VALUES(?,?,?,'stockTake',?,?)",
                    {c, id, stamp(0, 7 * 60), stock - onHand, stock});
        }
    });
}

} // namespace orvs
