#define ZX_USE_UTF8
#include "core/platform/barcode_reader.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

namespace orv {

QStringList readBarcodes(const QImage& image) {
    if (image.isNull()) return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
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
    bool digits = text.size() == 13;
    for (QChar c : text) digits = digits && c.isDigit();
    ZXing::MultiFormatWriter writer(digits ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128);
    ZXing::BitMatrix matrix;
    try {
        matrix = writer.setMargin(20).encode(text.toStdString(), width, height);
    } catch (const std::exception&) {
        return {}; // not drawable in that format (a wrong check digit, characters Code 128 lacks)
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x) line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

BarcodeReader::BarcodeReader(QObject* parent) : QObject(parent) {}

BarcodeReader::~BarcodeReader() = default;

void BarcodeReader::setVideoSink(QVideoSink* sink) {
    if (m_sink == sink) return;
    if (m_sink) disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink) connect(m_sink, &QVideoSink::videoFrameChanged, this, &BarcodeReader::onFrame);
    emit videoSinkChanged();
}

void BarcodeReader::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
}

void BarcodeReader::onFrame(const QVideoFrame& frame) {
    if (!m_active || !frame.isValid() || m_busy->exchange(true)) return;
    QPointer<BarcodeReader> self(this);
    auto busy = m_busy;
    QThreadPool::globalInstance()->start([self, busy, frame] {
        const QStringList codes = readBarcodes(frame.toImage());
        busy->store(false);
        if (codes.isEmpty()) return;
        // Back on the UI thread, where the reader may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, codes] { if (self && self->m_active) emit self->detected(codes); },
            Qt::QueuedConnection);
    });
}

} // namespace orv
