/*
 * Runs camera detections through a ScanDetector. Without a session, the first accepted code goes
 * back to the opener through closed. With a session, each accepted code goes to the session, and
 * its reply becomes a green or red banner. The detector is created on the first detection,
 * single-shot exactly when there is no session, and is discarded whenever the session changes.
 */
#include "features/pos/scanner_view_model.h"

#include "core/platform/clock.h"

namespace orv {

ScannerViewModel::ScannerViewModel(QObject* parent) : QObject(parent) {}

void ScannerViewModel::setSession(QObject* session) {
    m_session = qobject_cast<ScanSession*>(session);
    // The reset makes the next detection build a detector for the new mode and forgets the
    // previous debounce state.
    m_detector.reset();
    emit changed();
}

QString ScannerViewModel::hint() const {
    return continuous() ? QStringLiteral("Keep scanning - each item goes into the cart")
                        : QStringLiteral("Point the camera at the barcode");
}

void ScannerViewModel::detect(const QStringList& codes) {
    if (!m_detector) m_detector.emplace(!continuous());
    QList<std::optional<QString>> raw;
    for (const QString& c : codes) raw.append(c);
    const auto code = m_detector->detect(raw, now());
    if (!code) return;
    // In single-shot mode the code goes straight back; no banner is shown.
    if (!continuous()) return emit closed(*code);
    if (const auto message = m_session->accept(*code)) {
        m_banner = *message;
        m_bannerGood = true;
    } else {
        m_banner = QStringLiteral("No product with barcode %1").arg(*code);
        m_bannerGood = false;
    }
    emit changed();
}

void ScannerViewModel::cameraFailed(const QString& error, bool permissionDenied) {
    m_cameraMessage = permissionDenied ? QStringLiteral("Allow camera access in your phone settings to scan barcodes.")
                                       : QStringLiteral("The camera could not start (%1).").arg(error);
    emit changed();
}

} // namespace orv
