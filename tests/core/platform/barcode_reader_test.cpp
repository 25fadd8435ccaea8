#include "core/platform/barcode_decoding.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace orv;

TEST(BarcodeReader, ReadsWhatWasDrawnAnywhereInThePicture) {
    EXPECT_EQ(readBarcodes(drawBarcode("6161234567890")), QStringList{"6161234567890"}); // EAN-13
    EXPECT_EQ(readBarcodes(drawBarcode("SOAP-001")), QStringList{"SOAP-001"});           // Code 128

    // A small code off-centre in a bigger, colour camera picture, the way a till sees it.
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor("#8a9a7b"));
    QPainter painter(&frame);
    painter.fillRect(880, 60, 360, 160, Qt::white);
    painter.drawImage(QRect(900, 80, 320, 120), drawBarcode("P42", 320, 120));
    painter.end();
    EXPECT_EQ(readBarcodes(frame), QStringList{"P42"});

    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(readBarcodes(blank).isEmpty());
    EXPECT_TRUE(readBarcodes(QImage()).isEmpty());
    EXPECT_TRUE(drawBarcode("6161234567893").isNull()); // wrong check digit
}
