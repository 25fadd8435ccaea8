/*
 * Table tests for the POS helper functions: code lookup, grid filtering, stock warnings, item
 * counts, the scan detector's timing, typed-amount parsing, sale bodies, the credit check and the
 * payment chips. catalogue() is a fixed list with a code and barcode clash, an inactive product
 * and a product with no barcode, shared by the lookup and filter tables.
 */
#include "features/pos/pos_logic.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Every product made here costs 10; a category is attached only when an id is given, always named
// "Cat".
Product product(qint64 id, const QString& name, std::optional<QString> code, std::optional<QString> barcode,
                std::optional<qint64> category = std::nullopt, bool active = true) {
    Product p;
    p.id = id;
    p.name = name;
    p.code = code;
    p.barcode = barcode;
    if (category) p.category = IdName{*category, "Cat"};
    p.isActive = active;
    p.salePrice = 10;
    return p;
}

// Built once on first use and returned by reference to every table.
const QList<Product>& catalogue() {
    static const QList<Product> list{
        product(1, "Coca-Cola 500ml", "P1001", "6161100000001", 1),
        product(2, "Sugar 1kg", "p1002", "P1001", 2), // its barcode is another product's code
        product(3, "Old Soap", "P1003", "6161100000003", 2, false),
        product(4, "Delivery", "S1004", std::nullopt),
    };
    return list;
}

// Reduces a result to ids, so that both membership and order are compared.
QList<qint64> ids(const QList<Product>& ps) {
    QList<qint64> out;
    for (const auto& p : ps) out << p.id;
    return out;
}
} // namespace

TEST(PosLogic, ByCodeTable) {
    // Input is trimmed. "P1001" is product 1's code and also product 2's exact barcode, and the
    // barcode wins, giving 2. The lowercase "p1001" matches no barcode exactly, so it falls
    // through to product 1's code, compared without case. Product 3 is inactive and is not found
    // even by its exact barcode.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"6161100000001", 1}, {" 6161100000001 ", 1}, {"P1001", 2},   // an exact barcode beats a code
        {"p1001", 1},         {"P1002", 2},          {"s1004", 4},   // codes ignore case
        {"6161100000003", std::nullopt},                              // inactive products are never found
        {"", std::nullopt},   {"   ", std::nullopt}, {"nothing", std::nullopt},
    };
    for (const auto& [text, id] : cases) {
        const auto found = byCode(text, catalogue());
        EXPECT_EQ(found ? std::optional<qint64>(found->id) : std::nullopt, id) << text;
    }
}

TEST(PosLogic, GridFilterTable) {
    struct Case {
        std::optional<qint64> category;
        const char* search;
        QList<qint64> expected;
    };
    // Product 3 is inactive and never appears. "p100" matches codes as a substring without case,
    // giving 1 and 2. A barcode must match in full, so the 12-digit prefix finds nothing. Category
    // 1 with "sugar" is empty because Sugar is in category 2. The search text is trimmed.
    const Case cases[] = {
        {std::nullopt, "", {1, 2, 4}}, {2, "", {2}},           {std::nullopt, "COCA", {1}},
        {std::nullopt, "p100", {1, 2}}, {std::nullopt, "6161100000001", {1}}, {std::nullopt, "616110000000", {}},
        {1, "sugar", {}},              {std::nullopt, "  deliv ", {4}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(filterCatalogue(catalogue(), c.category, c.search)), c.expected) << c.search;
}

TEST(PosLogic, StockWarnings) {
    Product soap = product(5, "Soap", std::nullopt, std::nullopt);
    soap.onHand = 3;
    // The warning starts once the quantity reaches onHand: 2 of 3 passes, 3 of 3 warns.
    EXPECT_FALSE(stockWarning(soap, 2).has_value());
    EXPECT_EQ(stockWarning(soap, 3), QString("Only 3 Soap in stock."));
    soap.onHand = 0;
    EXPECT_EQ(stockWarning(soap, 0), QString("Only 0 Soap in stock."));
    // A product with no onHand value never warns, whatever the quantity.
    soap.onHand.reset(); // a service
    EXPECT_FALSE(stockWarning(soap, 100).has_value());
    EXPECT_EQ(itemsText(1), "1 item");
    // Fractional quantities are shown as they are, and anything but 1 takes the plural.
    EXPECT_EQ(itemsText(2.5), "2.5 items");
}

TEST(PosLogic, DetectOverATimeline) {
    ScanDetector continuous(false);
    const QDateTime t0(QDate(2025, 3, 5), QTime(10, 0));
    int accepted = 0;
    // The same code held in front of the camera for 5 seconds, a frame every 100 ms: 3 adds.
    for (int ms = 0; ms <= 5000; ms += 100)
        if (continuous.detect({QString("6161")}, t0.addMSecs(ms))) ++accepted;
    // Accepted at 0, 2000 and 4000 ms, so the same code held in view is taken again only once 2
    // seconds have passed.
    EXPECT_EQ(accepted, 3);
    // Two codes in a row are both accepted at once.
    ScanDetector two(false);
    EXPECT_TRUE(two.detect({QString("A")}, t0));
    EXPECT_TRUE(two.detect({QString("B")}, t0.addMSecs(10)));
    // A different code in between lets A through again at once.
    EXPECT_TRUE(two.detect({QString("A")}, t0.addMSecs(20)));
    // Missing and blank values are skipped; the first real one counts.
    EXPECT_EQ(two.detect({std::nullopt, QString("  "), QString(" C ")}, t0), QString("C"));
    EXPECT_FALSE(two.detect({std::nullopt}, t0).has_value());
    // Single shot: one code, then nothing.
    ScanDetector once(true);
    EXPECT_TRUE(once.detect({QString("X")}, t0));
    // After its one code, a single-shot detector accepts nothing, even 5 seconds later.
    EXPECT_FALSE(once.detect({QString("Y")}, t0.addSecs(5)));
}

TEST(PosLogic, CheckoutBodiesAndChange) {
    // Commas are dropped before parsing, and text that is not a number parses as 0.
    EXPECT_EQ(parseTyped("1,000"), 1000);
    EXPECT_EQ(parseTyped("abc"), 0);
    EXPECT_EQ(changeDue(parseTyped("1,000"), 950), 50);
    // Change is never negative: 900 given for 950 owed gives 0.
    EXPECT_EQ(changeDue(900, 950), 0);

    CartController cart;
    Product soap = product(7, "Soap", std::nullopt, std::nullopt);
    soap.salePrice = 120;
    cart.add(soap);
    cart.add(soap);
    // Without a customer, partyId is null. A reference of only spaces is left out, cash pays the
    // "full" amount, and quantity and price are sent as doubles.
    EXPECT_EQ(posBody(cart.cart(), "cash", "  ").dump(),
              R"({"partyId":null,"discountAmount":0.0,"lines":[{"productId":7,"quantity":2.0,"unitPrice":120.0}],)"
              R"("payment":{"paymentMode":"cash","amount":"full"}})");
    // The reference is trimmed before it is sent.
    EXPECT_EQ(posBody(cart.cart(), "mobileMoney", " QJK7X2ABC1 ")["payment"]["reference"], "QJK7X2ABC1");
    EXPECT_EQ(checkoutProblem(cart.cart(), "credit"), QString("Choose the customer for a sale on credit."));
    Party kamau;
    kamau.id = 12;
    cart.setCustomer(kamau);
    EXPECT_FALSE(checkoutProblem(cart.cart(), "credit").has_value());
    const Json credit = posBody(cart.cart(), "credit", "ignored");
    // A credit payment carries only its mode, so the reference passed in is dropped; partyId comes
    // from the cart's customer.
    EXPECT_EQ(credit["payment"].dump(), R"({"paymentMode":"credit"})");
    EXPECT_EQ(credit["partyId"], 12);

    const Lookups lookups(Json::parse(R"({"paymentMode":[{"name":"Cash","key":"cash"},{"name":"Barter","key":"barter"},
        {"name":"Credit","key":"credit"},{"name":"M-Pesa","key":"mobileMoney"},{"name":"No key"}]})"));
    // Two of the five lookup entries give no chip. Credit sits second, relabelled "On credit", and
    // mobileMoney third, keeping the lookup name "M-Pesa".
    const auto chips = paymentChips(lookups);
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[1], (std::pair<QString, QString>{"credit", "On credit"}));
    EXPECT_EQ(chips[2].second, "M-Pesa");
}
