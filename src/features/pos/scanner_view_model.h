#pragma once

#include "features/pos/pos_logic.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace orv {

// What a continuous scan does with each accepted code: a message for the green banner, or none
// for "No product with barcode {code}".
class ScanSession : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::optional<QString>(const QString&)>;
    explicit ScanSession(Handler handler, QObject* parent = nullptr) : QObject(parent), m_handler(std::move(handler)) {}
    std::optional<QString> accept(const QString& code) { return m_handler(code); }

private:
    Handler m_handler;
};

// The camera scanner: continuous with a session (each code goes to it), single-shot without one
// (the first code closes the page and goes back to its opener).
class ScannerViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(bool continuous READ continuous NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)
    Q_PROPERTY(bool bannerGood READ bannerGood NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString cameraMessage READ cameraMessage NOTIFY changed)
public:
    explicit ScannerViewModel(QObject* parent = nullptr);

    QObject* session() const { return m_session; }
    void setSession(QObject* session);
    bool continuous() const { return m_session != nullptr; }
    QString banner() const { return m_banner; }
    bool bannerGood() const { return m_bannerGood; }
    QString hint() const;
    QString cameraMessage() const { return m_cameraMessage; }

    // One detection of the camera reader: the raw values of the barcodes it saw.
    Q_INVOKABLE void detect(const QStringList& codes);
    // The camera could not be used: `error` is the reader's name for the failure.
    Q_INVOKABLE void cameraFailed(const QString& error, bool permissionDenied);

signals:
    void changed();
    // Single-shot mode: the accepted code, for the opener.
    void closed(const QVariant& code);

private:
    QPointer<ScanSession> m_session;
    std::optional<ScanDetector> m_detector;
    QString m_banner;
    bool m_bannerGood = true;
    QString m_cameraMessage;
};

} // namespace orv
