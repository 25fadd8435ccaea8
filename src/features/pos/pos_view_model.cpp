/*
 * Drives the selling screen from shared holders: the product list, the lookups and the cart, with
 * the auth state for the permission flag. Each of their changes is forwarded as changed, and every
 * property is then recomputed from the holders, the search text and the category. Products enter
 * the cart through addProduct, which toasts the stock warning and then adds one unit. Typed or
 * scanned codes are resolved with byCode against the loaded catalogue. scan() waits for the
 * catalogue when needed, then opens the scanner page with a ScanSession that adds each recognised
 * code.
 */
#include "features/pos/pos_view_model.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/utils/formatters.h"
#include "data/providers.h"
#include "features/auth/auth_controller.h"
#include "features/common/navigator.h"
#include "features/pos/pos_logic.h"
#include "features/pos/scanner_view_model.h"

#include <QPointer>

namespace orv {

PosViewModel::PosViewModel(QObject* parent)
    : QObject(parent), m_container(AppServices::container()), m_products(&m_container.products()),
      m_lookups(&m_container.lookups()) {
    connect(&m_container.products(), &HolderBase::changed, this, &PosViewModel::changed);
    connect(&m_container.lookups(), &HolderBase::changed, this, &PosViewModel::changed);
    connect(&m_container.cart(), &CartController::changed, this, &PosViewModel::changed);
    connect(&m_container.auth(), &AuthController::stateChanged, this, &PosViewModel::changed);
}

// With no signed-in user, selling is not allowed.
bool PosViewModel::allowed() const {
    const auto me = m_container.me();
    return me && me->can(QStringLiteral("canSell"));
}

void PosViewModel::setSearch(const QString& text) {
    // Setting the same text again does not emit changed.
    if (text == m_search) return;
    m_search = text;
    emit changed();
}

void PosViewModel::setCategory(int id) {
    m_category = id;
    emit changed();
}

QVariantList PosViewModel::categories() const {
    // "All" (-1) always comes first. Active categories follow only once the lookups have loaded.
    QVariantList out{QVariantMap{{"value", -1}, {"label", QStringLiteral("All")}}};
    const auto& state = m_container.lookups().peek();
    if (state.value)
        for (const BizCategory& c : state.value->productCategories())
            if (c.isActive) out.append(QVariantMap{{"value", c.id}, {"label", c.name}});
    return out;
}

QList<Product> PosViewModel::catalogue() const {
    const auto& state = m_container.products().peek();
    // An empty list before the first load or when loading failed.
    return state.value ? *state.value : QList<Product>();
}

QVariantList PosViewModel::products() const {
    const QString currency = m_container.currency();
    const Cart& cart = m_container.cart().cart();
    QVariantList out;
    // A negative category means no category filter.
    const auto shown = filterCatalogue(catalogue(), m_category < 0 ? std::nullopt : std::optional<qint64>(m_category), m_search);
    for (const Product& p : shown) {
        QString stock, tone = QStringLiteral("muted");
        // No on-hand figure shows "Service". Zero or below is red "Out of stock". Otherwise the
        // count is shown, in amber when the product is flagged as low.
        if (!p.onHand) stock = QStringLiteral("Service");
        else if (*p.onHand <= 0) stock = QStringLiteral("Out of stock"), tone = QStringLiteral("red");
        else stock = QStringLiteral("%1 in stock").arg(Fmt::qty(*p.onHand)), tone = p.isLowStock ? QStringLiteral("amber") : tone;
        const double inCart = cart.quantityOf(p.id);
        const QColor color = p.categoryColor ? AppColors::fromHex(p.categoryColor) : AppColors::forLabel(p.name);
        out.append(QVariantMap{{"id", p.id},
                               {"name", p.name},
                               {"stock", stock},
                               {"stockTone", tone},
                               {"price", Fmt::money(currency, p.salePrice)},
                               {"inCart", inCart > 0 ? Fmt::qty(inCart) : QString()},
                               {"service", !p.onHand.has_value() || p.isService},
                               {"color", color}});
    }
    return out;
}

bool PosViewModel::loading() const { return m_container.products().peek().firstLoad(); }
QString PosViewModel::error() const { return m_container.products().peek().errorText(); }

bool PosViewModel::cartVisible() const { return !m_container.cart().cart().lines.isEmpty(); }
QString PosViewModel::itemCount() const { return Fmt::qty(m_container.cart().cart().itemCount()); }
QString PosViewModel::itemsLabel() const { return itemsText(m_container.cart().cart().itemCount()); }

// Uses the same tax rule as the checkout, so both show the same total.
QString PosViewModel::cartTotal() const {
    const auto me = m_container.me();
    const bool included = me && me->business.pricesIncludeTax;
    return Fmt::money(m_container.currency(), m_container.cart().cart().totals(included).total);
}

void PosViewModel::addProduct(const Product& product) {
    // The warning uses the quantity before this add and does not block it; the product is added
    // anyway.
    if (const auto warning = stockWarning(product, m_container.cart().cart().quantityOf(product.id))) emit toast(*warning);
    m_container.cart().add(product);
}

void PosViewModel::add(qint64 productId) {
    // An id missing from the catalogue adds nothing.
    for (const Product& p : catalogue())
        if (p.id == productId) return addProduct(p);
}

void PosViewModel::submitted(const QString& text) {
    // Text that names no product stays in the field as a search.
    if (const auto product = byCode(text, catalogue())) {
        addProduct(*product);
        setSearch(QString());
    }
}

// Invalidating the products holder starts a reload after an error.
void PosViewModel::retry() { m_container.products().invalidate(); }

void PosViewModel::scan() {
    ErrorReporter::detach([](QPointer<PosViewModel> vm) -> QCoro::Task<void> {
        Container& c = vm->m_container;
        // Waits for the first load when there is no catalogue yet. The view model is checked again
        // because the page may have closed during the wait.
        if (!c.products().peek().value) {
            co_await c.products().waitForLoad();
            if (!vm) co_return;
        }
        // The scan works on the catalogue as it is now; products loaded later are not seen.
        const QList<Product> products = vm->catalogue();
        // The count is shared between the session handler and this coroutine, which reads it after
        // the scanner closes.
        auto added = std::make_shared<int>(0);
        ScanSession session([&c, products, added](const QString& code) -> std::optional<QString> {
            const auto product = byCode(code, products);
            // Returning no message makes the scanner show "No product with barcode …".
            if (!product) return std::nullopt;
            c.cart().add(*product);
            ++*added;
            return scanAddedText(product->name, c.cart().cart().quantityOf(product->id));
        });
        QVariantMap properties;
        properties.insert(QStringLiteral("title"), QStringLiteral("Scan items"));
        // The session lives in this coroutine's frame and is valid only until openPage returns;
        // the scanner holds it through a QPointer.
        properties.insert(QStringLiteral("session"), QVariant::fromValue<QObject*>(&session));
        co_await AppServices::navigator().openPage(QStringLiteral("ScannerScreen"), properties, true);
        // The toast appears only when at least one item was added.
        if (vm && *added > 0) emit vm->toast(scannerToast(*added));
    }(this));
}

} // namespace orv
