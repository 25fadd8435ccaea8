/*
 * Works out invoice amounts as cent-rounded doubles: each line's gross, discount, tax and total,
 * then a document's totals from them. Each line figure is rounded before the next is derived from
 * it.
 */
#include "core/utils/money.h"

#include <cmath>

namespace orv {

double r(double x) {
    if (x == 0) return 0;
    const double sign = x < 0 ? -1 : 1;
    const double a = std::fabs(x);
    return sign * std::round(a * 100 + 0.000000001) / 100;
}

double clamp(double percent) {
    if (std::isnan(percent)) return 0;
    return percent < 0 ? 0 : (percent > 100 ? 100 : percent);
}

LineAmounts lineAmounts(const LineInput& line, bool pricesIncludeTax) {
    LineAmounts out;
    out.gross = r(line.quantity * line.unitPrice);
    // Example: 3 × 10.00 at 10 % gives gross 30.00, discount 3.00, net 27.00.
    out.discount = r(clamp(line.discountPercent) * out.gross / 100);
    const double net = r(out.gross - out.discount);
    const double rate = clamp(line.taxRate);
    if (!pricesIncludeTax) {
        out.tax = r(rate * net / 100);
        out.lineTotal = r(net + out.tax);
    } else {
        out.lineTotal = net;
        // Inclusive prices hold the tax inside: a net of 116.00 at 16 % carries 116 − 116 / 1.16 =
        // 16.00 of tax.
        out.tax = rate > 0 ? r(net - net / (rate / 100 + 1)) : 0;
    }
    return out;
}

DocumentTotals documentTotals(std::span<const LineInput> lines, bool pricesIncludeTax, double discount) {
    double gross = 0, tax = 0, total = 0;
    for (const auto& line : lines) {
        const LineAmounts a = lineAmounts(line, pricesIncludeTax);
        gross += a.gross;
        tax += a.tax;
        total += a.lineTotal;
    }
    DocumentTotals out;
    // The subtotal sums gross amounts before line discounts; each sum is rounded again to clear
    // floating-point drift.
    out.subtotal = r(gross);
    out.tax = r(tax);
    out.total = r(total - discount);
    if (out.total < 0) out.total = 0;
    return out;
}

} // namespace orv
