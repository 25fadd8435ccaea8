#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVideoSink>
#include <atomic>
#include <memory>

class QVideoFrame;

namespace orv {

// The codes zxing finds in one picture, in the order it reports them (empty when none).
QStringList readBarcodes(const QImage& image);

// A picture of `text` as a barcode (EAN-13 for 13 digits, else Code 128), for tests and demos;
// a null image when the text cannot be drawn so.
QImage drawBarcode(const QString& text, int width = 480, int height = 160);

// The camera barcode reader: takes the preview's frames from a video sink and reports the codes
// found in them. Decoding runs off the UI thread, one frame at a time, so a slow decode skips
// frames instead of queueing them.
class BarcodeReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit BarcodeReader(QObject* parent = nullptr);
    ~BarcodeReader() override;

    QVideoSink* videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink* sink);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void videoSinkChanged();
    void activeChanged();
    // Raw values of the barcodes seen in one frame.
    void detected(const QStringList& codes);

private:
    void onFrame(const QVideoFrame& frame);

    QPointer<QVideoSink> m_sink;
    bool m_active = true;
    std::shared_ptr<std::atomic_bool> m_busy = std::make_shared<std::atomic_bool>(false);
};

} // namespace orv
