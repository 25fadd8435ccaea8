/*
 * Drives the app to screens that take several steps to reach: each scene loads what it needs
 * through the container, fills the cart or builds a sample record, and asks the shared navigator
 * to show the screen. playDemoScene starts the coroutine without waiting for it, so it returns
 * before the screen appears.
 */
#include "app/demo_scenes.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "data/providers.h"
#include "features/common/navigator.h"
#include "features/pos/cart.h"
#include "features/pos/pos_logic.h"
#include "features/pos/scanner_view_model.h"

namespace orv {
namespace {

// Starts the holder's load if nobody has, and ends when it is in.
template <typename T> QCoro::Task<void> load(FutureHolder<T>& holder) {
    holder.state();
    co_await holder.waitForLoad();
}

QCoro::Task<void> fillCart(Container& c) {
    auto& products = c.products();
    co_await load(products);
    const auto& loaded = products.peek();
    // If loading produced no list, the cart is left unchanged.
    if (!loaded.value) co_return;
    int added = 0;
    for (const Product& p : *loaded.value) {
        // Only the first three active products are added; the loop keeps going but skips the rest.
        // The first gets quantity 2, the next two get 1.
        if (!p.isActive || added == 3) continue;
        c.cart().add(p, ++added == 1 ? 2 : 1);
    }
}

QCoro::Task<void> play(Container& c, QString scene) {
    Navigator& nav = AppServices::navigator();
    if (scene == u"checkout" || scene == u"checkout-credit") {
        co_await fillCart(c);
        QVariantMap properties;
        if (scene == u"checkout-credit") {
            auto& parties = c.parties(QStringLiteral("customer"));
            co_await load(parties);
            // Uses the first loaded customer when there is one; the checkout still opens in credit
            // mode without one.
            if (parties.peek().value && !parties.peek().value->isEmpty()) c.cart().setCustomer(parties.peek().value->first());
            properties.insert(QStringLiteral("initialMode"), QStringLiteral("credit"));
        }
        nav.show(QStringLiteral("CheckoutScreen"), properties);
    } else if (scene == u"receipt") {
        Doc sale;
        sale.code = QStringLiteral("INV-00342");
        sale.total = 1450;
        sale.status = LookupRef{QStringLiteral("Paid"), QStringLiteral("paid")};
        co_await nav.openSheet(QStringLiteral("ReceiptSheet"), receiptContent(sale, 50, c.currency()));
    } else if (scene == u"scanner") {
        // The lookup never finds a match. The session lives in this coroutine's frame and is
        // passed to QML by address, so it stays valid only until the awaited openPage returns.
        ScanSession session([](const QString&) { return std::optional<QString>(); });
        QVariantMap properties;
        properties.insert(QStringLiteral("title"), QStringLiteral("Scan items"));
        properties.insert(QStringLiteral("session"), QVariant::fromValue<QObject*>(&session));
        co_await nav.openPage(QStringLiteral("ScannerScreen"), properties, true);
    }
}

} // namespace

void playDemoScene(Container& container, const QString& scene) { ErrorReporter::detach(play(container, scene)); }

} // namespace orv
