#pragma once

#include "core/platform/barcode_decoding.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

class QVideoFrame;

namespace orv {

// The camera barcode reader: takes the preview's frames from a video sink and reports the codes
// found in them. Decoding runs off the UI thread, one frame at a time, so a slow decode skips
// frames instead of queueing them. It lives in its own QML module (Orvanta.Scanner), so the
// camera and sound libraries load with the first scan rather than with the app.
class BarcodeReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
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
