/*
 * Runs PosViewModel and CheckoutViewModel together on a signed-in harness with scripted products
 * and payment modes. Both view-models share the container's cart, so products added through the
 * POS are what the checkout charges. The tests cover stock toasts, codes submitted with Enter,
 * cash change, switching payment modes, the credit guard, the receipt sheet after a paid sale and
 * queueing on this phone when the request is dropped.
 */
#include "app/app_services.h"
#include "data/kestro_api.h"
#include "features/pos/cart.h"
#include "features/pos/checkout_view_model.h"
#include "features/pos/pos_view_model.h"
#include "support/app_harness.h"
#include "support/screen_host.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

class Selling : public ::testing::Test {
protected:
    AppHarness app;
    void SetUp() override {
        app.business.addUser("cashier@shop.test", "pw", "tok");
        // Soap has 3 on hand and a 16% tax rate; Delivery is a service with no onHand and no tax
        // rate.
        app.server.on("GET", "/v1/products",
                      Scripted::envelope({{"items", Json::parse(R"([
            {"id":1,"name":"Soap","code":"P1","barcode":"6161","salePrice":120,"onHand":3,"taxRate":{"rate":16},"isActive":true},
            {"id":2,"name":"Delivery","code":"S2","salePrice":150,"isService":true,"isActive":true}])")}}));
        app.server.on("GET", "/v1/settings/lookups", Scripted::envelope(Json::parse(
            R"({"paymentMode":[{"name":"Cash","key":"cash"},{"name":"M-Pesa","key":"mobileMoney"},{"name":"Credit","key":"credit"}]})")));
        AppServices::install(app.container.get());
        await(app.auth().restore());
        app.signIn("cashier@shop.test");
    }
    void TearDown() override { AppServices::install(nullptr); }
};

} // namespace

TEST_F(Selling, StockWarningAndKeyboardWedge) {
    PosViewModel pos;
    // The catalogue arrives asynchronously after the view-model is built.
    ASSERT_TRUE(eventually([&] { return pos.products().size() == 2; }));
    QSignalSpy toasts(&pos, &PosViewModel::toast);
    for (int i = 0; i < 3; ++i) pos.add(1);
    EXPECT_EQ(toasts.count(), 0);
    pos.add(1); // a fourth of three on hand: warned, still added
    EXPECT_EQ(toasts.takeFirst()[0].toString(), "Only 3 Soap in stock.");
    EXPECT_EQ(app.container->cart().cart().quantityOf(1), 4);
    for (int i = 0; i < 5; ++i) pos.add(2); // a service never warns
    EXPECT_EQ(toasts.count(), 0);

    // A barcode reader types the code and presses Enter.
    pos.setSearch("6161");
    // Submitting an exact barcode adds one of that product and clears the search; text that
    // matches nothing stays in the field.
    pos.submitted("6161");
    EXPECT_EQ(app.container->cart().cart().quantityOf(1), 5);
    EXPECT_EQ(pos.search(), "");
    pos.setSearch("nothing");
    pos.submitted("nothing");
    EXPECT_EQ(pos.search(), "nothing");
    // 5 Soap and 5 Delivery make 10 items.
    EXPECT_EQ(pos.itemsLabel(), "10 items");
}

TEST_F(Selling, ChargeInCashThenCreditThenOffline) {
    PosViewModel pos;
    ASSERT_TRUE(eventually([&] { return pos.products().size() == 2; }));
    pos.add(1);
    pos.add(2);
    CheckoutViewModel checkout;
    // The chips come from the scripted lookups, which load asynchronously.
    ASSERT_TRUE(eventually([&] { return checkout.paymentChips().size() == 3; }));
    EXPECT_EQ(checkout.paymentChips()[2].toMap()["label"], "On credit");
    EXPECT_EQ(checkout.total(), "KES 289.20"); // 120 + 16 % tax, plus a tax-free 150
    checkout.setCashGiven("1,000");
    // 1,000 parses to 1000, and 1000 − 289.20 = 710.80.
    EXPECT_EQ(checkout.change(), "KES 710.80");

    EXPECT_TRUE(checkout.showsCash());
    checkout.setPaymentMode("mobileMoney");
    EXPECT_TRUE(checkout.showsReference());
    // The hint is built from the lookup name "M-Pesa".
    EXPECT_EQ(checkout.referenceHint(), "M-Pesa code, e.g. QJK7X2ABC1");
    QSignalSpy toasts(&checkout, &CheckoutViewModel::toast);
    checkout.setPaymentMode("credit");
    EXPECT_TRUE(checkout.showsCredit() && !checkout.showsCash() && !checkout.showsReference());
    EXPECT_EQ(checkout.creditText(), "Choose the customer - the sale is added to what they owe.");
    checkout.charge();
    EXPECT_EQ(toasts.takeFirst()[0].toString(), "Choose the customer for a sale on credit.");
    // The credit check fails before any request goes out.
    EXPECT_TRUE(app.server.requests("POST", "/v1/sales/pos").empty());

    checkout.setPaymentMode("cash");
    app.server.on("POST", "/v1/sales/pos", Scripted::envelope(
        {{"id", 9}, {"code", "INV-00009"}, {"total", 289.2}, {"status", {{"name", "Paid"}, {"key", "paid"}}}}));
    ScreenHost screens;
    QSignalSpy closed(&checkout, &CheckoutViewModel::close);
    checkout.charge();
    // The receipt sheet, then the checkout closes once the sheet is closed.
    ASSERT_TRUE(eventually([&] { return closed.count() == 1; }));
    // A paid sale shows one receipt sheet before the checkout closes.
    ASSERT_EQ(screens.count("sheet"), 1u);
    EXPECT_EQ(screens.shown[0].name, "ReceiptSheet");
    // The heading joins the invoice code from the response with "Walk-in customer", because the
    // sale has no party.
    EXPECT_EQ(screens.shown[0].properties["heading"], "INV-00009 \u00B7 Walk-in customer");
    // The cash given is still 1,000 from earlier, so the change is the same 710.80.
    EXPECT_EQ(screens.shown[0].properties["change"], "Give change: KES 710.80");
    EXPECT_EQ(screens.shown[0].properties["statusKey"], "paid");
    EXPECT_TRUE(app.container->cart().cart().lines.isEmpty());
    const Json body = app.server.requests("POST", "/v1/sales/pos").back().json();
    EXPECT_TRUE(body["partyId"].is_null());
    EXPECT_EQ(body["payment"].dump(), R"({"paymentMode":"cash","amount":"full"})");

    // Offline: queued, cart cleared, checkout closed, no receipt.
    pos.add(1);
    // A dropped request behaves as if the network were gone: the sale is queued and the cart still
    // clears.
    app.server.on("POST", "/v1/sales/pos", Scripted::dropped());
    checkout.charge();
    ASSERT_TRUE(eventually([&] { return closed.count() == 2; }));
    EXPECT_EQ(screens.count("sheet"), 1u);
    EXPECT_TRUE(app.container->cart().cart().lines.isEmpty());
    // An OfflineStore opened on the same store for the same user reads back the one queued sale.
    EXPECT_EQ(OfflineStore(*app.store, "cashier@shop.test").queue().size(), 1);
    EXPECT_EQ(toasts.last()[0].toString(), "You're offline. Saved on this phone - it will be sent when you're back online.");
}
