/*
 * Plain helpers for the selling and checkout screens. They filter the catalogue and look up codes
 * over a product list, format text for the user, debounce scans, parse typed numbers, work out
 * change and receipts, and build the POS sale request. Each is a free function of its arguments
 * except ScanDetector::detect, which keeps the last accepted code, its time and a finished flag
 * between calls.
 */
#include "features/pos/pos_logic.h"

#include "core/utils/formatters.h"

namespace orv {

QList<Product> filterCatalogue(const QList<Product>& products, std::optional<qint64> categoryId, const QString& search) {
    // The query is trimmed and lowercased once. Name and code are compared in lowercase, and the
    // barcode is compared exactly against this query.
    const QString q = search.trimmed().toLower();
    QList<Product> out;
    for (const Product& p : products) {
        if (!p.isActive) continue;
        // When a category is chosen, products with no category are dropped.
        if (categoryId && (!p.category || p.category->id != *categoryId)) continue;
        if (!q.isEmpty() && !p.name.toLower().contains(q) && !(p.code && p.code->toLower().contains(q)) &&
            !(p.barcode && *p.barcode == q))
            continue;
        out.append(p);
    }
    return out;
}

// Two passes make a barcode match win even when a product matching by code comes earlier in the
// list. Blank text finds nothing.
std::optional<Product> byCode(const QString& text, const QList<Product>& products) {
    const QString code = text.trimmed();
    if (code.isEmpty()) return std::nullopt;
    for (const Product& p : products)
        if (p.isActive && p.barcode && *p.barcode == code) return p;
    for (const Product& p : products)
        if (p.isActive && p.code && p.code->compare(code, Qt::CaseInsensitive) == 0) return p;
    return std::nullopt;
}

std::optional<QString> stockWarning(const Product& product, double alreadyInCart) {
    // Products with no on-hand figure never warn. Example: with 3 on hand, 2 already in the cart
    // gives 3 ≤ 3 and no warning, while 3 in the cart gives 4 > 3 and a warning.
    if (!product.onHand || alreadyInCart + 1 <= *product.onHand) return std::nullopt;
    return QStringLiteral("Only %1 %2 in stock.").arg(Fmt::qty(*product.onHand), product.name);
}

QString itemsText(double count) {
    // Only a count of exactly 1 is singular; 0 and 2.5 both read "items".
    return QStringLiteral("%1 item%2").arg(Fmt::qty(count), count == 1 ? QString() : QStringLiteral("s"));
}

QString scanAddedText(const QString& name, double inCart) {
    // The in-cart count is printed with no decimals, so a fractional quantity shows as a whole
    // number.
    return QStringLiteral("Added %1 \u00B7 %2 in cart").arg(name, QString::number(inCart, 'f', 0));
}

QString scannerToast(int count) {
    return QStringLiteral("%1 item%2 added from the scanner.").arg(count).arg(count == 1 ? "" : "s");
}

// The first non-blank trimmed value in the detection is the code. The remaining values are
// ignored.
std::optional<QString> ScanDetector::detect(const QList<std::optional<QString>>& rawValues, const QDateTime& at) {
    QString code;
    for (const auto& raw : rawValues) {
        if (!raw) continue;
        const QString trimmed = raw->trimmed();
        if (!trimmed.isEmpty()) {
            code = trimmed;
            break;
        }
    }
    // In single-shot mode nothing is accepted after the first code.
    if (code.isEmpty() || (m_singleShot && m_finished)) return std::nullopt;
    // The window is measured from the last accepted code. Example: "A" accepted at 0 ms, again at
    // 1500 ms is dropped, and again at 2100 ms is accepted. The initial m_lastAt is long past, so
    // the first code always passes.
    if (code == m_last && m_lastAt.msecsTo(at) <= 1999) return std::nullopt;
    m_last = code;
    m_lastAt = at;
    if (m_singleShot) m_finished = true;
    return code;
}

// Example: " 1,250.50 " gives 1250.5. Empty or unreadable text gives 0.
double parseTyped(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

// Example: 1000 given against a total of 850 gives 150. Giving exactly 850, or less, gives 0.
double changeDue(double cashGiven, double total) { return cashGiven > total ? r(cashGiven - total) : 0; }

QVariantMap receiptContent(const Doc& sale, double change, const QString& currency) {
    // A sale with no party name is shown as a walk-in customer.
    const QString customer = sale.partyName.value_or(QStringLiteral("Walk-in customer"));
    return {{"heading", QStringLiteral("%1 \u00B7 %2").arg(sale.code, customer)},
            {"amount", sale.total},
            {"status", sale.status ? sale.status->name : QString()},
            {"statusKey", sale.status ? sale.status->key.value_or(QString()) : QString()},
            {"change", change > 0 ? QStringLiteral("Give change: %1").arg(Fmt::money(currency, change)) : QString()}};
}

QList<std::pair<QString, QString>> paymentChips(const Lookups& lookups) {
    // Modes with no key, or with a key outside this list, are dropped even when the lookups offer
    // them. The lookups' order is kept.
    static const QStringList known{"cash", "mobileMoney", "card", "bank", "credit"};
    QList<std::pair<QString, QString>> out;
    for (const LookupRef& mode : lookups.paymentModes()) {
        if (!mode.key || !known.contains(*mode.key)) continue;
        out.append({*mode.key, *mode.key == u"credit" ? QStringLiteral("On credit") : mode.name});
    }
    return out;
}

Json posBody(const Cart& cart, const QString& paymentMode, const QString& reference) {
    Json lines = Json::array();
    // Each line sends the unit price fixed when the product first entered the cart, not the
    // catalogue's current price.
    for (const CartLine& l : cart.lines)
        lines.push_back(Json{{"productId", l.product.id}, {"quantity", l.quantity}, {"unitPrice", l.unitPrice}});
    Json payment;
    // A credit sale sends only the mode, with no amount or reference.
    if (paymentMode == u"credit") {
        payment = Json{{"paymentMode", "credit"}};
    } else {
        // Other modes pay the full amount. A reference is added only when it is not blank, and it
        // is sent trimmed.
        payment = Json{{"paymentMode", sstr(paymentMode)}, {"amount", "full"}};
        if (!reference.trimmed().isEmpty()) payment["reference"] = sstr(reference.trimmed());
    }
    // partyId is null for a sale with no customer.
    return Json{{"partyId", cart.customer ? Json(cart.customer->id) : Json()},
                {"discountAmount", cart.discount},
                {"lines", lines},
                {"payment", payment}};
}

std::optional<QString> checkoutProblem(const Cart& cart, const QString& paymentMode) {
    // A credit sale is the only case refused here.
    if (paymentMode == u"credit" && !cart.customer) return QStringLiteral("Choose the customer for a sale on credit.");
    return std::nullopt;
}

} // namespace orv
