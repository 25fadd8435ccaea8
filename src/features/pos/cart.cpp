/*
 * Holds the point-of-sale cart as a value and the controller that replaces it. Each CartController
 * change copies the current lines, edits the copy, builds a new Cart with copyWith and publishes
 * it, emitting changed once per change. documentTotals works out the totals on demand from the
 * lines, the products' tax rates and the cart discount.
 */
#include "features/pos/cart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

const Cart& Cart::empty() {
    static const Cart cart;
    return cart;
}

Cart Cart::copyWith(std::optional<QList<CartLine>> newLines, std::optional<Party> newCustomer,
                    std::optional<double> newDiscount, bool clearCustomer) const {
    // Only the parts passed are replaced. clearCustomer wins over a new customer, because an empty
    // optional already means "keep the current one".
    Cart out = *this;
    if (newLines) out.lines = std::move(*newLines);
    if (clearCustomer) out.customer.reset();
    else if (newCustomer) out.customer = std::move(newCustomer);
    if (newDiscount) out.discount = *newDiscount;
    return out;
}

double Cart::itemCount() const {
    double n = 0;
    // Quantities are doubles, so the count can be fractional: 1.5 and 2 give 3.5.
    for (const auto& line : lines) n += line.quantity;
    return n;
}

double Cart::quantityOf(qint64 productId) const {
    double n = 0;
    for (const auto& line : lines)
        if (line.product.id == productId) n += line.quantity;
    return n;
}

DocumentTotals Cart::totals(bool pricesIncludeTax) const {
    std::vector<LineInput> inputs;
    inputs.reserve(size_t(lines.size()));
    // Each line feeds its quantity, its unit price and its product's tax rate.
    for (const auto& line : lines) inputs.push_back({line.quantity, line.unitPrice, 0, line.product.taxRate});
    return documentTotals(inputs, pricesIncludeTax, discount);
}

void CartController::publish(Cart cart) {
    m_cart = std::move(cart);
    emit changed();
}

void CartController::add(const Product& product, double step) {
    QList<CartLine> lines = m_cart.lines;
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const CartLine& l) { return l.product.id == product.id; });
    if (it != lines.end()) {
        // A negative step reduces the quantity, and zero or below drops the line: 2 with step −1
        // gives 1, and 1 with step −1 removes it. An existing line keeps its price, a new line
        // takes salePrice, and a non-positive step never adds a line.
        const double quantity = it->quantity + step;
        if (quantity > 0) it->quantity = quantity;
        else lines.erase(it);
    } else if (step > 0) {
        lines.append(CartLine{product, step, product.salePrice});
    }
    publish(m_cart.copyWith(std::move(lines)));
}

void CartController::remove(qint64 productId) {
    QList<CartLine> lines = m_cart.lines;
    lines.removeIf([&](const CartLine& l) { return l.product.id == productId; });
    publish(m_cart.copyWith(std::move(lines)));
}

void CartController::setCustomer(const std::optional<Party>& customer) {
    publish(customer ? m_cart.copyWith(std::nullopt, customer) : m_cart.copyWith(std::nullopt, std::nullopt, std::nullopt, true));
}

void CartController::setDiscount(double discount) {
    // Negative and NaN discounts become 0; no upper bound is applied here.
    publish(m_cart.copyWith(std::nullopt, std::nullopt, discount < 0 || std::isnan(discount) ? 0.0 : discount));
}

// Publishes a copy of the shared empty cart, so the customer and the discount reset too.
void CartController::clear() { publish(Cart::empty()); }

} // namespace orv
