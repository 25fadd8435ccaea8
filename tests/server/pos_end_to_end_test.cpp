// A cashier selling at the counter, against the real stand-in server: online, then offline.
#include "app/app_services.h"
#include "core/utils/formatters.h"
#include "data/kestro_api.h"
#include "data/providers.h"
#include "data/sync/sync_controller.h"
#include "features/auth/auth_controller.h"
#include "features/pos/cart.h"
#include "features/pos/checkout_view_model.h"
#include "features/pos/pos_view_model.h"
#include "support/await.h"
#include "support/screen_host.h"
#include "support/server_process.h"
#include "support/temp_store.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

TEST(PosEndToEnd, CashSaleThenAnOfflineSaleSentOnceAfterTheOutage) {
    ServerProcess server;
    TempStore local;
    Container::Options options;
    options.preferences = local.prefs.get();
    options.serverOverride = server.baseUrl();
    options.secureStore = std::make_shared<MemorySecureStore>();
    // The session is not restored on its own, so the restore call below decides when the auth
    // state leaves restoring.
    options.restoreSession = false;
    // Short time limits bound how long requests wait, which matters once the server is stopped
    // below.
    options.timeLimits = TimeLimits{2s, 2s, 3s};
    Container container(options);
    // The view models below are built with no arguments, so the container is installed first; it
    // is cleared again at the end of the test.
    AppServices::install(&container);
    await(container.auth().restore());
    container.sync();
    await(container.auth().signIn("cashier@demo.orvanta.test", "demo1234"));

    // The owner's view of the business, to check what the sale did.
    auto ownerLogin = await(KestroApi(std::make_shared<Api>(createClient(server.baseUrl(), std::nullopt), std::nullopt))
                                .login("owner@demo.orvanta.test", "demo1234", Json::object()));
    // A separate client signed in as the owner reads the business directly, outside the cashier's
    // container, to measure what each sale changed.
    KestroApi owner(std::make_shared<Api>(createClient(server.baseUrl(), ownerLogin.token), std::nullopt));
    // The till is taken as the first account, and a missing balance counts as 0.
    const double tillBefore = await(owner.accounts()).items.at(0).balance.value_or(0);
    const auto invoicesBefore = await(owner.documents(DocKind::Invoice, "")).total;

    {
        PosViewModel pos;
        // Products load asynchronously, so the test waits until more than ten are listed before
        // reading the ids at indexes 0 and 1.
        ASSERT_TRUE(eventually([&] { return pos.products().size() > 10; }));
        const qint64 first = pos.products()[0].toMap()["id"].toLongLong();
        const qint64 second = pos.products()[1].toMap()["id"].toLongLong();
        const double stockBefore = await(owner.product(first)).product.onHand.value_or(0);
        pos.add(first);
        pos.add(second);
        CheckoutViewModel checkout;
        checkout.setCashGiven("5,000");
        ScreenHost screens;
        // The spy counts `close` emissions: 1 after the online sale and 2 after the offline one.
        QSignalSpy closed(&checkout, &CheckoutViewModel::close);
        checkout.charge();
        ASSERT_TRUE(eventually([&] { return closed.count() == 1; }));
        // ScreenHost must exist before `charge`, so the receipt sheet it records can be read from
        // `shown[0]`.
        ASSERT_EQ(screens.count("sheet"), 1u);
        const QVariantMap receipt = screens.shown[0].properties;
        EXPECT_TRUE(receipt["change"].toString().startsWith("Give change: KES "));
        EXPECT_EQ(await(owner.documents(DocKind::Invoice, "")).total, invoicesBefore + 1);
        EXPECT_EQ(await(owner.product(first)).product.onHand.value_or(0), stockBefore - 1);
        const double tillAfter = await(owner.accounts()).items.at(0).balance.value_or(0);
        const double total = receipt["amount"].toDouble();
        EXPECT_GT(tillAfter, tillBefore);
        // Formatted amounts are compared rather than raw doubles, so differences below display
        // precision do not fail the test.
        EXPECT_EQ(Fmt::money("KES", tillAfter - tillBefore), Fmt::money("KES", total));

        // The server goes away: the next sale is kept on this device.
        server.stop();
        pos.add(first);
        checkout.charge();
        ASSERT_TRUE(eventually([&] { return closed.count() == 2; }));
        // The offline charge still closes the checkout and empties the cart; the sale waits in
        // sync as the single pending change.
        EXPECT_TRUE(container.cart().cart().lines.isEmpty());
        EXPECT_EQ(container.sync().state().pending(), 1);
    }

    server.restart();
    // The owner's client is built again from `baseUrl()` after the restart.
    owner = KestroApi(std::make_shared<Api>(createClient(server.baseUrl(), ownerLogin.token), std::nullopt));
    auto& products = container.products();
    // Watches the products provider so its refresh after sending can be observed.
    Watch watching(&products);
    await(container.sync().syncNow(true));
    EXPECT_EQ(container.sync().state().pending(), 0);
    EXPECT_TRUE(products.peek().loading || products.peek().hasValue()); // refreshed after sending
    EXPECT_EQ(await(owner.documents(DocKind::Invoice, "")).total, invoicesBefore + 2);
    // With nothing pending, a second sync must add no invoice, so the total stays at two more than
    // before.
    await(container.sync().syncNow(false)); // nothing left: nothing sent twice
    EXPECT_EQ(await(owner.documents(DocKind::Invoice, "")).total, invoicesBefore + 2);
    AppServices::install(nullptr);
}
