/*
 * Any exception that escapes event delivery is reported as critical through a detached report, and
 * the event then counts as not handled.
 */
#include "app/orvanta_application.h"

#include "core/error_reporter.h"

namespace orv {

bool OrvantaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        ErrorReporter::detach(ErrorReporter::report(std::current_exception(), std::nullopt, QStringLiteral("critical")));
        return false;
    }
}

} // namespace orv
