#pragma once

#include <QGuiApplication>

namespace orv {

// The application object. An exception that would leave an event handler is reported as a
// critical error and the event counts as not handled, instead of taking the process down.
class OrvantaApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace orv
