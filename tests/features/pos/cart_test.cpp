/*
 * Checks CartController: adding the same product merges into one line, a minus at quantity one
 * removes the line, the discount is clamped and totals are worked out with tax included or
 * excluded. The product() helper builds a product with a 16% tax rate unless another rate is
 * given.
 */
#include "features/pos/cart.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;

namespace {
Product product(qint64 id, double price, double taxRate = 16) {
    Product p;
    p.id = id;
    p.name = QStringLiteral("Product %1").arg(id);
    p.salePrice = price;
    p.taxRate = taxRate;
    return p;
}
} // namespace

TEST(Cart, SameProductThriceIsOneLine) {
    CartController cart;
    // changed is emitted once per add, merged or not.
    QSignalSpy spy(&cart, &CartController::changed);
    const Product soap = product(1, 120);
    for (int i = 0; i < 3; ++i) cart.add(soap);
    ASSERT_EQ(cart.cart().lines.size(), 1);
    EXPECT_EQ(cart.cart().itemCount(), 3);
    EXPECT_EQ(cart.cart().quantityOf(1), 3);
    EXPECT_EQ(cart.cart().quantityOf(2), 0);
    EXPECT_EQ(spy.count(), 3);

    Product dearer = soap;
    dearer.salePrice = 150; // the price changed on the server meanwhile
    cart.add(dearer);
    // A merged add keeps the unit price the line was first added at.
    EXPECT_EQ(cart.cart().lines[0].unitPrice, 120);
    cart.add(product(2, 50));
    EXPECT_EQ(cart.cart().lines[1].product.id, 2); // order of first entry
}

TEST(Cart, MinusAtOneRemovesTheLineAndKeepsTheRest) {
    CartController cart;
    Party customer;
    customer.id = 9;
    customer.name = "Kamau";
    cart.add(product(1, 10));
    cart.setCustomer(customer);
    cart.setDiscount(5);
    // A quantity of -1 on a line of 1 removes the line; the customer and the discount stay.
    cart.add(product(1, 10), -1);
    EXPECT_TRUE(cart.cart().lines.isEmpty());
    EXPECT_EQ(cart.cart().customer->id, 9);
    EXPECT_EQ(cart.cart().discount, 5);
    cart.add(product(3, 10), -1); // a minus for a product not in the cart adds nothing
    EXPECT_TRUE(cart.cart().lines.isEmpty());
    // Removing an id that is not in the cart does nothing.
    cart.remove(42);
    cart.setCustomer(std::nullopt);
    EXPECT_FALSE(cart.cart().customer.has_value());
    // clear resets the discount as well as the lines.
    cart.clear();
    EXPECT_EQ(cart.cart().discount, 0);
}

TEST(Cart, DiscountNeverNegativeAndTotalNeverBelowZero) {
    CartController cart;
    cart.setDiscount(-3);
    EXPECT_EQ(cart.cart().discount, 0);
    cart.add(product(1, 100));
    cart.setDiscount(1000);
    // With tax excluded, a subtotal of 100 adds a tax of 16; a discount of 1000 then takes the
    // total to 0 and stops there.
    const DocumentTotals t = cart.cart().totals(false);
    EXPECT_EQ(t.total, 0);
    EXPECT_EQ(t.tax, 16); // the discount leaves the tax alone
    EXPECT_EQ(t.subtotal, 100);
}

TEST(Cart, TaxIncludedAndExcluded) {
    CartController cart;
    cart.add(product(1, 116));
    cart.add(product(2, 50, 0)); // no tax rate: no tax in either mode
    // With tax included, the tax on 116 is taken out of the price: 116 × 16 / 116 = 16, and the
    // total equals the subtotal of 166. With tax excluded, 116 × 0.16 = 18.56 is added, giving
    // 184.56.
    auto t = cart.cart().totals(true);
    EXPECT_DOUBLE_EQ(t.subtotal, 166);
    EXPECT_DOUBLE_EQ(t.tax, 16);
    EXPECT_DOUBLE_EQ(t.total, 166);
    t = cart.cart().totals(false);
    EXPECT_DOUBLE_EQ(t.subtotal, 166);
    EXPECT_DOUBLE_EQ(t.tax, 18.56);
    EXPECT_DOUBLE_EQ(t.total, 184.56);
}
