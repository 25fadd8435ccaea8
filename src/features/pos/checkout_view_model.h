/*
 * Declares the checkout view model that the page binds to. Every property shares the single
 * changed notification, so any edit to the cart, any lookups update or any typed input makes the
 * view re-read all values. Typed inputs are held as text; everything else is derived from the cart
 * each time it is read. The three shows flags choose one input panel per payment mode. A mode
 * outside cash, mobileMoney, card, bank and credit shows none of the panels.
 */
#pragma once

#include "core/state/holder.h"

#include <QObject>
#include <QVariantList>

namespace orv {

class Container;

// The checkout: lines with steppers, customer, payment mode, cash given and change, reference,
// discount, totals, and charging the sale.
class CheckoutViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY changed)
    Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
    Q_PROPERTY(QString customerSubtitle READ customerSubtitle NOTIFY changed)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY changed)
    Q_PROPERTY(QVariantList paymentChips READ paymentChips NOTIFY changed)
    Q_PROPERTY(QString paymentMode READ paymentMode WRITE setPaymentMode NOTIFY changed)
    Q_PROPERTY(QString cashGiven READ cashGiven WRITE setCashGiven NOTIFY changed)
    Q_PROPERTY(QString change READ change NOTIFY changed)
    Q_PROPERTY(QString reference READ reference WRITE setReference NOTIFY changed)
    Q_PROPERTY(QString referenceHint READ referenceHint NOTIFY changed)
    Q_PROPERTY(bool showsCash READ showsCash NOTIFY changed)
    Q_PROPERTY(bool showsReference READ showsReference NOTIFY changed)
    Q_PROPERTY(bool showsCredit READ showsCredit NOTIFY changed)
    Q_PROPERTY(QString creditText READ creditText NOTIFY changed)
    Q_PROPERTY(QString discountText READ discountText WRITE setDiscountText NOTIFY changed)
    Q_PROPERTY(QString subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(QString taxLabel READ taxLabel NOTIFY changed)
    Q_PROPERTY(QString tax READ tax NOTIFY changed)
    Q_PROPERTY(QString total READ total NOTIFY changed)
    Q_PROPERTY(double totalValue READ totalAmount NOTIFY changed)
    Q_PROPERTY(QString totalHint READ totalHint NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit CheckoutViewModel(QObject* parent = nullptr);

    QVariantList lines() const;
    bool hasLines() const;
    QString customerName() const;
    QString customerSubtitle() const;
    bool hasCustomer() const;
    QVariantList paymentChips() const;
    QString paymentMode() const { return m_mode; }
    void setPaymentMode(const QString& mode);
    QString cashGiven() const { return m_cash; }
    void setCashGiven(const QString& text);
    // Formatted change due for the cash typed, against the current total.
    QString change() const;
    QString reference() const { return m_reference; }
    void setReference(const QString& text);
    QString referenceHint() const;
    // Which input the payment mode asks for: cash given, a reference, or the credit text.
    bool showsCash() const { return m_mode == u"cash"; }
    bool showsReference() const { return m_mode == u"mobileMoney" || m_mode == u"card" || m_mode == u"bank"; }
    bool showsCredit() const { return m_mode == u"credit"; }
    QString creditText() const;
    QString discountText() const { return m_discountText; }
    void setDiscountText(const QString& text);
    QString subtotal() const;
    QString taxLabel() const;
    QString tax() const;
    QString total() const;
    // The unformatted number behind total, published as totalValue.
    double totalAmount() const;
    QString totalHint() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void plus(qint64 productId);
    Q_INVOKABLE void minus(qint64 productId);
    Q_INVOKABLE void remove(qint64 productId);
    Q_INVOKABLE void clearCustomer();
    // Opens the customer picker; a party that comes back becomes the sale's customer.
    Q_INVOKABLE void pickCustomer();
    // "Clear this sale?": on yes the cart empties and the checkout closes.
    Q_INVOKABLE void askClear();
    // Does nothing while busy or with an empty cart. It toasts when a credit sale has no customer;
    // otherwise it posts the sale and closes the page once the sale is recorded or queued.
    Q_INVOKABLE void charge();

signals:
    void changed();
    // A message for the page to show, such as the credit-customer problem or feedback from the
    // attempt.
    void toast(const QString& text);
    // Asks the page to close: after a clear, an offline queue, or a receipt.
    void close();

private:
    bool pricesIncludeTax() const;
    QString money(double amount) const;

    // The shared container; the cart lives there, not in this object, so it outlives the page.
    Container& m_container;
    // Holds a Watch on the lookups holder for as long as the view model lives.
    Watch m_lookups;
    // Cash until a chip is chosen, which also works before any chips exist.
    QString m_mode = QStringLiteral("cash");
    QString m_cash;
    QString m_reference;
    // Kept apart from the cart's number so unreadable text stays visible while the cart holds 0.
    QString m_discountText;
    // True from the start of charge until the attempt finishes.
    bool m_busy = false;
};

} // namespace orv
