#pragma once

#include "data/models.h"
#include "features/pos/cart.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

namespace orv {

// The grid's products: active ones, of the chosen category, matching the search (name or code
// containing it, ignoring case, or the exact barcode).
QList<Product> filterCatalogue(const QList<Product>& products, std::optional<qint64> categoryId, const QString& search);

// The product a barcode or code names: an exact barcode first, then a code ignoring case; only
// active products.
std::optional<Product> byCode(const QString& text, const QList<Product>& products);

// "Only 3 Soap in stock." when one more would pass what is on hand; services never warn.
std::optional<QString> stockWarning(const Product& product, double alreadyInCart);

// "1 item", "2.5 items".
QString itemsText(double count);

// The scanner's green banner after a product went into the cart: "Added {name} · {n} in cart".
QString scanAddedText(const QString& name, double inCart);
// After the scanner closes: "{count} item{s} added from the scanner."
QString scannerToast(int count);

// The camera's detections: a code is accepted unless it repeats the last accepted one within
// two seconds; in single-shot mode only the first code is accepted.
class ScanDetector {
public:
    explicit ScanDetector(bool singleShot) : m_singleShot(singleShot) {}
    std::optional<QString> detect(const QList<std::optional<QString>>& rawValues, const QDateTime& at);
    bool finished() const { return m_finished; }

private:
    bool m_singleShot;
    bool m_finished = false;
    QString m_last;
    QDateTime m_lastAt = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
};

// Numbers typed by users: commas removed, read as a decimal; unreadable text counts as 0.
double parseTyped(const QString& text);

// The change to give for cash: what was given above the total, else 0.
double changeDue(double cashGiven, double total);

// What the receipt sheet shows for a recorded sale: "{code} · {customer}", the total amount, the
// status and, only when there is change to give, "Give change: {amount}".
QVariantMap receiptContent(const Doc& sale, double change, const QString& currency);

// The payment chips from the lookups: the five known modes in the lookups' order, credit
// always labelled "On credit".
QList<std::pair<QString, QString>> paymentChips(const Lookups& lookups);

// The body of POST /v1/sales/pos.
Json posBody(const Cart& cart, const QString& paymentMode, const QString& reference);

// The check before charging; none when the sale may go.
std::optional<QString> checkoutProblem(const Cart& cart, const QString& paymentMode);

} // namespace orv
