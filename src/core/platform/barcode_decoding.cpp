/*
 * Reads barcodes from a picture with zxing and draws text back into a barcode picture; the two
 * functions share no state. ZX_USE_UTF8 is defined before the zxing headers so they are set up for
 * UTF-8 text.
 */
#define ZX_USE_UTF8
#include "core/platform/barcode_decoding.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

namespace orv {

QStringList readBarcodes(const QImage& image) {
    if (image.isNull()) return {};
    // The Lum view needs one byte per pixel, which Grayscale8 gives; bytesPerLine passes the
    // padded row length so rows line up.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    // Slower decoding that also tries rotated and harder-to-read codes.
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    QStringList codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid()) codes << QString::fromStdString(result.text());
    return codes;
}

QImage drawBarcode(const QString& text, int width, int height) {
    // Only exactly 13 digits choose EAN-13: "4006381333931" gives EAN-13, "12345" or "ABC-1" gives
    // Code 128.
    bool digits = text.size() == 13;
    for (QChar c : text) digits = digits && c.isDigit();
    ZXing::MultiFormatWriter writer(digits ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128);
    ZXing::BitMatrix matrix;
    try {
        // A margin of 20 leaves a blank quiet zone around the bars; the picture below takes its
        // size from the matrix.
        matrix = writer.setMargin(20).encode(text.toStdString(), width, height);
    } catch (const std::exception&) {
        return {}; // not drawable in that format (a wrong check digit, characters Code 128 lacks)
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* line = image.scanLine(y);
        // Set modules become black (0), blank ones white (255).
        for (int x = 0; x < matrix.width(); ++x) line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

} // namespace orv
