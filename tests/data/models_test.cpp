/*
 * Checks how the model decoders turn loose server JSON into typed records. Missing keys fall back
 * to defaults. Values of the wrong type read as absent, zero or empty. Some fields accept numbers
 * or booleans sent as strings, while permission grants do not. Most tests push a table of JSON
 * texts through one decoder and stream the offending text on failure, so a broken row can be
 * found. Tests share no state, and each builds its input from literals.
 */
#include "data/admin_models.h"
#include "data/models.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Wrapper that lets the table rows stay raw string literals handed straight to Json::parse.
Json parse(const char* text) { return Json::parse(text); }
} // namespace

TEST(Me, DefaultsAndPermissions) {
    // Only userName and isAdministrator are given, so displayName falls back to userName, isOwner
    // copies isAdministrator, and business takes KES with tax-exclusive prices.
    const Me bare = Me::fromJson(parse(R"({"userName":"amina@shop.test","isAdministrator":true})"));
    EXPECT_EQ(bare.displayName, "amina@shop.test");
    EXPECT_TRUE(bare.isOwner); // follows isAdministrator when missing
    EXPECT_EQ(bare.business.currency, "KES");
    EXPECT_FALSE(bare.business.pricesIncludeTax);
    EXPECT_FALSE(bare.company.has_value());
    // An explicit isOwner of false wins over isAdministrator, so the fallback applies only when
    // the key is absent.
    EXPECT_FALSE(Me::fromJson(parse(R"({"isAdministrator":true,"isOwner":false})")).isOwner);

    struct Case {
        const char* json;
        const char* permission;
        bool granted;
    };
    // Grant rules traced by the rows. For an administrator an unlisted permission is granted,
    // while a listed one decides and is a grant only when it is the JSON boolean true, so "no",
    // "true" and 1 all deny. isPlatformAdmin together with isAdministrator grants even over an
    // explicit false, but isPlatformAdmin alone grants nothing. A permissions value that is not an
    // object grants nothing.
    const Case cases[] = {
        {R"({"isAdministrator":true,"permissions":{}})", "canSell", true},
        {R"({"isAdministrator":true,"permissions":{"canSell":false}})", "canSell", false},
        {R"({"isAdministrator":true,"permissions":{"canSell":true}})", "canSell", true},
        {R"({"isAdministrator":true,"permissions":{"canSell":"no"}})", "canSell", false}, // listed: not a grant
        {R"({"isAdministrator":true,"isPlatformAdmin":true,"permissions":{"canSell":false}})", "canSell", true},
        {R"({"isPlatformAdmin":true,"permissions":{}})", "canSell", false},
        {R"({"permissions":{"canSell":true}})", "canSell", true},
        {R"({"permissions":{"canSell":"true"}})", "canSell", false},
        {R"({"permissions":{"canSell":1}})", "canSell", false},
        {R"({"permissions":{}})", "canViewReports", false},
        {R"({"permissions":[1,2]})", "canSell", false},
    };
    // Each row is decoded afresh, and its JSON text is printed with any failure.
    for (const auto& c : cases) EXPECT_EQ(Me::fromJson(parse(c.json)).can(c.permission), c.granted) << c.json;
}

TEST(Me, ReadsBusinessAndCompany) {
    const Me me = Me::fromJson(parse(R"({"userName":"a","displayName":"Amina","roles":["Owner",3],
        "company":{"id":"7","name":"Duka","entered":"TRUE"},
        "business":{"name":"Duka","currency":"UGX","pricesIncludeTax":true,"brandColor":"#112233"}})"));
    // Non-string role entries are kept as text, so 3 becomes "3".
    EXPECT_EQ(me.roles, (QStringList{"Owner", "3"}));
    ASSERT_TRUE(me.company.has_value());
    // The company id arrives as the string "7" and reads as the number 7, and entered reads "TRUE"
    // as true.
    EXPECT_EQ(me.company->id, 7);
    EXPECT_TRUE(me.company->entered);
    EXPECT_EQ(me.business.currency, "UGX");
    EXPECT_TRUE(me.business.pricesIncludeTax);
    // A company given as a plain string rather than an object leaves company empty instead of
    // failing.
    EXPECT_EQ(Me::fromJson(parse(R"({"company":"Duka"})")).company, std::nullopt);
}

TEST(Doc, PartyNameDueDateAndLinesByKind) {
    struct Case {
        const char* json;
        DocKind kind;
        std::optional<QString> partyName;
        std::optional<qint64> partyId;
    };
    // Invoices and quotations take a non-empty customerName over customer.name, and an empty one
    // falls through to customer.name. Their id comes from customer.id, here also from the string
    // "5". Bills take both name and id from supplier and ignore customerName and customer. A null
    // name with a non-object customer gives no party.
    const Case cases[] = {
        {R"({"customerName":"Walk-in Joe","customer":{"id":4,"name":"Mama Mboga"}})", DocKind::Invoice, "Walk-in Joe", 4},
        {R"({"customerName":"","customer":{"id":4,"name":"Mama Mboga"}})", DocKind::Invoice, "Mama Mboga", 4},
        {R"({"customer":{"id":"5","name":"Kamau"}})", DocKind::Quotation, "Kamau", 5},
        {R"({"customerName":"Ignored","supplier":{"id":9,"name":"Bidco"},"customer":{"id":1}})", DocKind::Bill, "Bidco", 9},
        {R"({"customerName":null,"customer":"x"})", DocKind::Invoice, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const Doc d = Doc::fromJson(parse(c.json), c.kind);
        EXPECT_EQ(d.partyName, c.partyName) << c.json;
        EXPECT_EQ(d.partyId, c.partyId) << c.json;
        EXPECT_EQ(d.kind, c.kind);
    }
    // Both dates are present so the kind decides: a quotation takes validUntil (1 April) and an
    // invoice takes dueDate (1 March), each read as midnight. A bill given only validUntil gets no
    // due date.
    const Json dated = parse(R"({"dueDate":"2025-03-01","validUntil":"2025-04-01"})");
    EXPECT_EQ(Doc::fromJson(dated, DocKind::Quotation).dueDate, QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
    EXPECT_EQ(Doc::fromJson(dated, DocKind::Invoice).dueDate, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(Doc::fromJson(parse(R"({"validUntil":"2025-04-01"})"), DocKind::Bill).dueDate, std::nullopt);

    // The lines array mixes cases. A null unitPrice falls back to unitCost (40), a given price
    // (12.5) wins over cost, the string quantity "2" becomes 2, and a description-only line gets
    // price 0. The bare 7 is not an object and is dropped, leaving three lines.
    const Doc bill = Doc::fromJson(parse(R"({"lines":[{"unitPrice":null,"unitCost":40,"quantity":"2"},
        {"unitPrice":12.5,"unitCost":40},{"description":"x"},7],"payments":[{"amount":"10","account":{"name":"Till"},
        "paymentMode":{"name":"Cash","key":"cash"}}],"convertedInvoice":{"id":31},"status":{"name":"Paid","key":"paid"}})"),
                                   DocKind::Bill);
    ASSERT_EQ(bill.lines.size(), 3);
    EXPECT_EQ(bill.lines[0].unitPrice, 40);
    EXPECT_EQ(bill.lines[0].quantity, 2);
    EXPECT_EQ(bill.lines[1].unitPrice, 12.5);
    EXPECT_EQ(bill.lines[2].unitPrice, 0);
    // account.name flattens into accountName, paymentMode and status stay name/key references, and
    // convertedInvoice contributes only its id.
    EXPECT_EQ(bill.payments.at(0).accountName, QString("Till"));
    EXPECT_EQ(bill.payments.at(0).paymentMode->key, QString("cash"));
    EXPECT_EQ(bill.convertedInvoiceId, 31);
    EXPECT_EQ(bill.status->key, QString("paid"));
}

TEST(Product, TaxRateUnitAndDefaults) {
    struct Case {
        const char* json;
        double taxRate;
        std::optional<QString> unit;
    };
    // taxRate is read only from an object's rate field, whether string or number, so a bare 16
    // gives 0. unit prefers a non-empty abbreviation, then name, and a unit that is a plain string
    // gives none.
    const Case cases[] = {
        {R"({})", 0, std::nullopt},
        {R"({"taxRate":{"rate":"16"},"unit":{"abbreviation":"pc","name":"Piece"}})", 16, "pc"},
        {R"({"taxRate":16,"unit":{"abbreviation":"","name":"Piece"}})", 0, "Piece"}, // not an object: 0
        {R"({"taxRate":{"rate":8},"unit":{"name":"Box"}})", 8, "Box"},
        {R"({"unit":"kg"})", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const Product p = Product::fromJson(parse(c.json));
        EXPECT_EQ(p.taxRate, c.taxRate) << c.json;
        EXPECT_EQ(p.unit, c.unit) << c.json;
    }
    // With only an id, a product is active and tracks stock, while onHand stays unset rather than
    // defaulting to zero.
    const Product p = Product::fromJson(parse(R"({"id":3})"));
    EXPECT_TRUE(p.isActive);
    EXPECT_TRUE(p.trackStock);
    EXPECT_FALSE(p.onHand.has_value());
}

TEST(Party, SupplierAndNestedLists) {
    // balance arrives as the string "1200.5" and is parsed to a number. Nested invoices and bills
    // decode as Doc, with the kind set by the list they sit in, so the bill's name comes from
    // supplier.
    const Party p = Party::fromJson(parse(R"({"id":1,"type":{"name":"Supplier","key":"supplier"},"balance":"1200.5",
        "invoices":[{"id":1,"customerName":"Me"}],"bills":[{"id":2,"supplier":{"name":"Bidco"}}],
        "activities":[{"id":3,"subject":"Call"}]})"));
    EXPECT_TRUE(p.isSupplier());
    EXPECT_EQ(p.balance, 1200.5);
    EXPECT_EQ(p.invoices.at(0).kind, DocKind::Invoice);
    EXPECT_EQ(p.bills.at(0).kind, DocKind::Bill);
    EXPECT_EQ(p.bills.at(0).partyName, QString("Bidco"));
    EXPECT_EQ(p.activities.at(0).subject, "Call");
    // isSupplier is false both for a customer type and for a missing type.
    EXPECT_FALSE(Party::fromJson(parse(R"({"type":{"name":"Customer","key":"customer"}})")).isSupplier());
    EXPECT_FALSE(Party::fromJson(parse(R"({})")).isSupplier());
}

TEST(Records, PagesRowsAndTeam) {
    // The item decoder is passed in. total "9" reads as 9, and the absent page, perPage and
    // summary default to 1, 30 and an empty object.
    const auto page = ResultPage<Product>::fromJson(parse(R"({"items":[{"id":1},{"id":2}],"total":"9"})"),
                                                    Product::fromJson);
    EXPECT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 9);
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.perPage, 30);
    EXPECT_EQ(page.summary, Json::object());

    // Known day-book types map to labels, with paymentIn spaced out, while an unknown type such as
    // refund is shown as its raw text. A row with no type gets direction "none".
    const std::pair<const char*, const char*> labels[] = {{"sale", "Sale"},     {"paymentIn", "Payment in"},
                                                          {"transfer", "Transfer"}, {"refund", "refund"}};
    for (const auto& [type, label] : labels)
        EXPECT_EQ(DayBookRow::fromJson(Json{{"type", type}}).label(), label);
    EXPECT_EQ(DayBookRow::fromJson(Json::object()).direction, "none");

    // Trimmed first and last names are used when present, and a whitespace-only firstName counts
    // as missing. Otherwise the name is the part of userName before the @, or the whole userName
    // when it has no @.
    const std::pair<const char*, const char*> names[] = {
        {R"({"userName":"jane@shop.test","firstName":"  "})", "jane"},
        {R"({"userName":"jane","firstName":"Jane"})", "Jane"},
        {R"({"userName":"jane@shop.test","firstName":"Jane","lastName":"Wanjiku"})", "Jane Wanjiku"},
        {R"({"userName":"nobody"})", "nobody"},
    };
    for (const auto& [json, name] : names) EXPECT_EQ(TeamUser::fromJson(parse(json)).displayName(), name) << json;
    EXPECT_TRUE(TeamUser::fromJson(parse("{}")).isActive);
}

TEST(Records, PipelineDashboardAndLookups) {
    // A column without a stage still gets a reference with an empty name. count is read directly,
    // and a lead's insight strings become a QStringList.
    const Pipeline p = Pipeline::fromJson(parse(R"({"columns":[{"count":2},{"stage":{"name":"Won","key":"won"},
        "leads":[{"id":5,"stage":{"name":"Won","key":"won"},"insights":["Call back"]}]}]})"));
    ASSERT_EQ(p.columns.size(), 2);
    EXPECT_EQ(p.columns[0].stage.name, ""); // no stage: an empty reference, never none
    EXPECT_EQ(p.columns[0].count, 2);
    EXPECT_EQ(p.columns[1].leads.at(0).insights, QStringList{"Call back"});

    // A missing section reads as zero (receivable) and a null payable as none. The non-object 4 in
    // lowStock is skipped, leaving one entry, and an insight without tone gets "info".
    const Dashboard d(parse(R"({"today":{"sales":5},"cash":{"accounts":[{"id":1,"name":"Till","balance":100}]},
        "payable":null,"lowStock":[{"id":3},4],"insights":[{"text":"Good"}]})"));
    EXPECT_EQ(d.today()["sales"], 5);
    EXPECT_EQ(d.accounts().at(0).name, "Till");
    EXPECT_EQ(d.receivable(), 0);
    EXPECT_FALSE(d.payable().has_value());
    EXPECT_EQ(d.lowStock().size(), 1);
    EXPECT_EQ(d.insights().at(0).tone, "info");
    // A cash value that is not an object yields no accounts rather than an error.
    EXPECT_TRUE(Dashboard(parse(R"({"cash":5})")).accounts().isEmpty());

    // The singular paymentMode key feeds paymentModes, categories default to active, an absent
    // leadStages gives an empty list, and company comes back as raw JSON.
    const Lookups l(parse(R"({"paymentMode":[{"name":"Cash","key":"cash"},{"name":"On credit","key":"credit"}],
        "productCategories":[{"id":1,"name":"Drinks","color":"#22A06B"}],"company":{"name":"Duka"}})"));
    EXPECT_EQ(l.paymentModes().size(), 2);
    EXPECT_EQ(l.paymentModes()[1].key, QString("credit"));
    EXPECT_EQ(l.productCategories().at(0).color, QString("#22A06B"));
    EXPECT_TRUE(l.productCategories().at(0).isActive);
    EXPECT_TRUE(l.leadStages().isEmpty());
    EXPECT_EQ(l.company()["name"], "Duka");
}

TEST(Records, KindsAndPlatformRecords) {
    // Bill maps to the purchases path and label rather than a bills one.
    EXPECT_EQ(path(DocKind::Bill), "/v1/purchases");
    EXPECT_EQ(label(DocKind::Bill), "Purchase bill");
    EXPECT_EQ(pluralLabel(DocKind::Invoice), "Sales & invoices");
    EXPECT_EQ(pluralLabel(DocKind::Quotation), "Quotations");
    EXPECT_EQ(segment(ListKind::ExpenseCategories), "expense-categories");

    // figure reads a section and a field: the string "12" reads as 12, a missing section gives 0,
    // and an absent trend is empty.
    const PlatformStats stats(parse(R"({"businesses":{"total":"12"},"devices":{"byPlatform":[{"platform":"linux","count":2}]}})"));
    EXPECT_EQ(stats.figure("businesses", "total"), 12);
    EXPECT_EQ(stats.figure("users", "total"), 0);
    EXPECT_EQ(stats.devicesByPlatform().size(), 1);
    EXPECT_TRUE(stats.trend().isEmpty());
    const PlatformCompany company(parse(R"({"id":4,"name":"Duka","team":[{"userName":"a@b.c"}]})"));
    EXPECT_TRUE(company.isActive());
    EXPECT_EQ(company.team().at(0).displayName(), "a");
}
