#pragma once

#include <QImage>
#include <QStringList>

namespace orv {

// The codes zxing finds in one picture, in the order it reports them (empty when none).
QStringList readBarcodes(const QImage& image);

// A picture of `text` as a barcode (EAN-13 for 13 digits, else Code 128), for tests and demos;
// a null image when the text cannot be drawn so.
QImage drawBarcode(const QString& text, int width = 480, int height = 160);

} // namespace orv
