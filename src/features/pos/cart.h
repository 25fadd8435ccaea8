#pragma once

#include "core/utils/money.h"
#include "data/models.h"

#include <QList>
#include <QObject>
#include <optional>

namespace orv {

struct CartLine {
    Product product;  // as it was when first added
    double quantity;  // always above 0
    double unitPrice; // the sale price when the product first entered the cart; never changes
};

// The sale being built at the counter. Immutable: every change makes a new cart.
struct Cart {
    QList<CartLine> lines; // in the order products first entered
    std::optional<Party> customer;
    double discount = 0;

    static const Cart& empty();
    Cart copyWith(std::optional<QList<CartLine>> lines = std::nullopt, std::optional<Party> customer = std::nullopt,
                  std::optional<double> discount = std::nullopt, bool clearCustomer = false) const;

    double itemCount() const;
    double quantityOf(qint64 productId) const;
    DocumentTotals totals(bool pricesIncludeTax) const;
};

// The cart's state holder: in memory for as long as the app runs, never stored.
class CartController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const Cart& cart() const { return m_cart; }

    // One more of the product (or `step` more; -1 from the checkout's minus). A line that
    // reaches 0 goes; a new product enters at its current sale price.
    void add(const Product& product, double step = 1);
    void remove(qint64 productId);
    void setCustomer(const std::optional<Party>& customer);
    // Negative amounts become 0; there is no upper bound (the total never goes below 0).
    void setDiscount(double discount);
    void clear();

signals:
    void changed();

private:
    void publish(Cart cart);
    Cart m_cart = Cart::empty();
};

} // namespace orv
