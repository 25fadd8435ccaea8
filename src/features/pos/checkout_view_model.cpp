/*
 * Presents the shared cart to the checkout screen and charges it. Cart values are read from the
 * container's CartController on every call, so the view model keeps only the typed inputs (payment
 * mode, cash text, reference, discount text) and the busy flag. Changes from the cart and the
 * lookups are forwarded as this object's changed signal, so every property is read again. Edits to
 * the cart go through CartController. charge() checks the sale with checkoutProblem, builds the
 * request with posBody, and posts it from a detached coroutine; a recorded or offline-queued sale
 * clears the cart and emits close.
 */
#include "features/pos/checkout_view_model.h"

#include "app/app_services.h"
#include "core/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/utils/formatters.h"
#include "data/kestro_api.h"
#include "data/providers.h"
#include "features/auth/auth_controller.h"
#include "features/common/attempt.h"
#include "features/common/navigator.h"
#include "features/pos/pos_logic.h"

#include <QPointer>

namespace orv {

CheckoutViewModel::CheckoutViewModel(QObject* parent)
    : QObject(parent), m_container(AppServices::container()), m_lookups(&m_container.lookups()) {
    // The discount field starts from the cart's current discount, so reopening the checkout shows
    // it again. A zero discount leaves the field empty instead of showing 0.
    const double discount = m_container.cart().cart().discount;
    m_discountText = discount == 0 ? QString() : Fmt::qty(discount);
    // Forwarding the cart's changed makes the view re-read every property after any cart edit.
    connect(&m_container.cart(), &CartController::changed, this, &CheckoutViewModel::changed);
    // The lookups matter because paymentChips stays empty until they have loaded.
    connect(&m_container.lookups(), &HolderBase::changed, this, &CheckoutViewModel::changed);
}

// With no signed-in user, prices count as excluding tax.
bool CheckoutViewModel::pricesIncludeTax() const {
    const auto me = m_container.me();
    return me && me->business.pricesIncludeTax;
}

QString CheckoutViewModel::money(double amount) const { return Fmt::money(m_container.currency(), amount); }

// Recomputed from the cart on each call. Nothing here caches totals.
double CheckoutViewModel::totalAmount() const { return m_container.cart().cart().totals(pricesIncludeTax()).total; }

// Each entry carries the product id that plus, minus and remove expect. A line is marked as a
// service when the product has no on-hand figure or is flagged as a service. The colour comes from
// the category colour, or is derived from the product name when there is none.
QVariantList CheckoutViewModel::lines() const {
    QVariantList out;
    for (const CartLine& l : m_container.cart().cart().lines)
        out.append(QVariantMap{{"id", l.product.id},
                               {"name", l.product.name},
                               {"each", money(l.unitPrice) + QStringLiteral(" each")},
                               {"quantity", Fmt::qty(l.quantity)},
                               {"color", l.product.categoryColor ? AppColors::fromHex(l.product.categoryColor)
                                                                 : AppColors::forLabel(l.product.name)},
                               {"service", !l.product.onHand.has_value() || l.product.isService}});
    return out;
}

bool CheckoutViewModel::hasCustomer() const { return m_container.cart().cart().customer.has_value(); }

QString CheckoutViewModel::customerSubtitle() const {
    const auto& c = m_container.cart().cart().customer;
    if (!c) return QStringLiteral("Tap to choose a customer");
    return c->phone && !c->phone->isEmpty() ? *c->phone : QStringLiteral("Customer");
}

bool CheckoutViewModel::hasLines() const { return !m_container.cart().cart().lines.isEmpty(); }

QString CheckoutViewModel::customerName() const {
    const auto& c = m_container.cart().cart().customer;
    return c ? c->name : QString();
}

QVariantList CheckoutViewModel::paymentChips() const {
    QVariantList out;
    const auto& state = m_container.lookups().peek();
    if (!state.value) return out; // no chips until the lookups are in; the mode stays cash
    for (const auto& [key, label] : orv::paymentChips(*state.value)) out.append(QVariantMap{{"value", key}, {"label", label}});
    return out;
}

// Switching mode keeps the cash and reference text already typed, so switching back shows them
// again.
void CheckoutViewModel::setPaymentMode(const QString& mode) {
    m_mode = mode;
    emit changed();
}

void CheckoutViewModel::setCashGiven(const QString& text) {
    m_cash = text;
    emit changed();
}

// Example: cash typed as "1,000" with a total of 850 gives 150. Cash of 850 or less gives 0.
QString CheckoutViewModel::change() const { return money(changeDue(parseTyped(m_cash), totalAmount())); }

void CheckoutViewModel::setReference(const QString& text) {
    m_reference = text;
    emit changed();
}

QString CheckoutViewModel::referenceHint() const {
    return m_mode == u"mobileMoney" ? QStringLiteral("M-Pesa code, e.g. QJK7X2ABC1") : QStringLiteral("Reference");
}

QString CheckoutViewModel::creditText() const {
    const QString name = customerName();
    return name.isEmpty() ? QStringLiteral("Choose the customer - the sale is added to what they owe.")
                          : QStringLiteral("%1 will owe this amount.").arg(name);
}

// The raw text is kept so the field shows what was typed, while the cart holds the parsed number.
// Nothing here emits changed; the view relies on the cart's changed signal, which is forwarded in
// the constructor.
void CheckoutViewModel::setDiscountText(const QString& text) {
    m_discountText = text;
    m_container.cart().setDiscount(parseTyped(text)); // unreadable text sets 0
}

QString CheckoutViewModel::subtotal() const { return money(m_container.cart().cart().totals(pricesIncludeTax()).subtotal); }
QString CheckoutViewModel::taxLabel() const { return pricesIncludeTax() ? QStringLiteral("Tax (included)") : QStringLiteral("Tax"); }
QString CheckoutViewModel::tax() const { return money(m_container.cart().cart().totals(pricesIncludeTax()).tax); }
QString CheckoutViewModel::total() const { return money(totalAmount()); }
// The total as a plain number without currency formatting.
QString CheckoutViewModel::totalHint() const { return Fmt::qty(totalAmount()); }

// The line's stored product is passed back to add(). If no line has this id, nothing happens.
void CheckoutViewModel::plus(qint64 productId) {
    for (const CartLine& l : m_container.cart().cart().lines)
        if (l.product.id == productId) return m_container.cart().add(l.product, 1);
}

// A step of -1 goes through the same add(). Per CartController, a line that reaches 0 leaves the
// cart.
void CheckoutViewModel::minus(qint64 productId) {
    for (const CartLine& l : m_container.cart().cart().lines)
        if (l.product.id == productId) return m_container.cart().add(l.product, -1);
}

void CheckoutViewModel::remove(qint64 productId) { m_container.cart().remove(productId); }
void CheckoutViewModel::clearCustomer() { m_container.cart().setCustomer(std::nullopt); }

void CheckoutViewModel::pickCustomer() {
    QVariantMap properties;
    properties.insert(QStringLiteral("type"), QStringLiteral("customer"));
    // The lambda takes the view model as a QPointer argument, so it is copied into the coroutine
    // frame. After the picker returns, the pointer is checked in case the page has been destroyed.
    // A result that does not convert to Party, such as a cancelled picker, changes nothing.
    ErrorReporter::detach([](QPointer<CheckoutViewModel> vm, QVariantMap properties) -> QCoro::Task<void> {
        const QVariant party = co_await AppServices::navigator().openPage(QStringLiteral("PartyPickerScreen"), properties);
        if (vm && party.canConvert<Party>()) vm->m_container.cart().setCustomer(party.value<Party>());
    }(this, properties));
}

void CheckoutViewModel::askClear() {
    ErrorReporter::detach([](QPointer<CheckoutViewModel> vm) -> QCoro::Task<void> {
        const bool yes = co_await AppServices::navigator().confirm(QStringLiteral("Clear this sale?"), QStringLiteral("Clear"));
        // A "no" answer, or a view model destroyed while the dialog was open, leaves the cart as
        // it is.
        if (!vm || !yes) co_return;
        vm->m_container.cart().clear();
        emit vm->close();
    }(this));
}

void CheckoutViewModel::charge() {
    // m_busy blocks a second charge while one is in flight. An empty cart charges nothing.
    if (m_busy || !hasLines()) return;
    // The body is built from this copy of the cart, so edits made while the request runs are not
    // sent.
    const Cart cart = m_container.cart().cart();
    if (const auto problem = checkoutProblem(cart, m_mode)) return emit toast(*problem);
    const Json body = posBody(cart, m_mode, m_reference);
    // Cash counts only in cash mode, so every other mode shows no change on the receipt.
    const double cash = m_mode == u"cash" ? parseTyped(m_cash) : 0;
    // The total is captured now because the cart is cleared before the receipt is built. After the
    // clear, totals would be those of an empty cart.
    const double total = totalAmount();
    m_busy = true;
    emit changed();
    QPointer<CheckoutViewModel> self(this);
    ErrorReporter::detach([](QPointer<CheckoutViewModel> vm, Json body, double cash, double total) -> QCoro::Task<void> {
        Container& c = vm->m_container;
        AttemptFeedback feedback;
        feedback.toast = [vm](const QString& t) { emit vm->toast(t); };
        // Saved offline: the sale is as good as done at the counter; the cart empties and the
        // checkout closes, with no receipt until the server has it.
        feedback.onQueued = [vm, &c] {
            c.cart().clear();
            emit vm->close();
        };
        // sale is empty when no sale was recorded. The feedback hooks report toasts and handle the
        // offline queue.
        const auto sale = co_await attempt<Doc>(vm.data(), c.api()->pos(body), feedback);
        if (!vm) co_return;
        // busy is reset on every outcome while the view model still exists, so the charge button
        // comes back after a failure.
        vm->m_busy = false;
        emit vm->changed();
        if (!sale) co_return;
        // Runs only for a recorded sale, before the cart is emptied.
        c.invalidateMoney();
        c.cart().clear();
        // The receipt stays until the cashier closes it; the checkout closes right after.
        const QVariantMap receipt = receiptContent(*sale, changeDue(cash, total), c.currency());
        co_await AppServices::navigator().openSheet(QStringLiteral("ReceiptSheet"), receipt);
        // The view model is checked again because the receipt sheet can stay open longer than the
        // page.
        if (vm) emit vm->close();
    }(self, body, cash, total));
}

} // namespace orv
