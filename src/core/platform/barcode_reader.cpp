/*
 * BarcodeReader listens to its sink's frame signal, and onFrame hands one frame at a time to the
 * global thread pool while a shared busy flag is set. Results return to the UI thread through a
 * queued call on the application object and are emitted only if the reader still exists and is
 * active.
 */
#include "core/platform/barcode_reader.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>

namespace orv {

BarcodeReader::BarcodeReader(QObject* parent) : QObject(parent) {}

BarcodeReader::~BarcodeReader() = default;

void BarcodeReader::setVideoSink(QVideoSink* sink) {
    if (m_sink == sink) return;
    // Drops the old sink's connection so its frames stop reaching onFrame.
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
    // exchange sets the flag and returns its old value; true means a decode is under way, so this
    // frame is skipped.
    if (!m_active || !frame.isValid() || m_busy->exchange(true)) return;
    QPointer<BarcodeReader> self(this);
    // The flag is shared, not a member, so the worker can still clear it after the reader is
    // destroyed.
    auto busy = m_busy;
    QThreadPool::globalInstance()->start([self, busy, frame] {
        const QStringList codes = readBarcodes(frame.toImage());
        // Cleared before the results are posted, so the next frame can be decoded meanwhile.
        busy->store(false);
        if (codes.isEmpty()) return;
        // Back on the UI thread, where the reader may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, codes] { if (self && self->m_active) emit self->detected(codes); },
            Qt::QueuedConnection);
    });
}

} // namespace orv
