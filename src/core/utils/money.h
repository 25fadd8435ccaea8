#pragma once

#include <QList>
#include <span>

namespace orv {

// One line as entered: quantity, unit price (tax included or not, by the business setting),
// line discount in percent and tax rate in percent.
struct LineInput {
    double quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    double taxRate = 0;
};

// What one line comes to, each figure rounded to cents.
struct LineAmounts {
    double gross = 0;
    double discount = 0;
    double tax = 0;
    double lineTotal = 0;
};

struct DocumentTotals {
    double subtotal = 0;
    double tax = 0;
    double total = 0;
};

// Rounds to cents, halves away from zero. The tiny addend lifts values such as 2.345, whose
// binary form lies just below the half, over it (2.35), as a person rounding on paper would.
double r(double x);

// A percentage limited to 0..100; NaN counts as 0.
double clamp(double percent);

LineAmounts lineAmounts(const LineInput& line, bool pricesIncludeTax);

// The document discount comes off after tax: it changes neither the subtotal nor the tax, and a
// discount larger than the lines gives a total of 0.
DocumentTotals documentTotals(std::span<const LineInput> lines, bool pricesIncludeTax, double discount);

} // namespace orv
