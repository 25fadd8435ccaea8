/*
 * Exposes app-wide state to QML: the theme mode and whether it is dark, the router, the quick-add
 * entries and the server address. It keeps the theme in step with saved settings and the platform
 * palette, and keeps the error reporter's server and token in step with sign-in.
 */
#include "app/kestro_app.h"

#include "core/config/app_settings.h"
#include "core/error_reporter.h"
#include "data/providers.h"
#include "features/auth/auth_controller.h"
#include "features/shell/quick_add.h"
#include "routing/app_router.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace orv {

KestroApp::KestroApp(Container& container, QObject* parent)
    : QObject(parent), m_container(container), m_router(std::make_unique<AppRouter>(container.auth())) {
    connect(&m_container.appSettings(), &AppSettingsController::changed, this, &KestroApp::themeChanged);
    // Filtering the application object is how platform palette changes reach themeChanged.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    // The error reporter follows the session: it reports only while someone is signed in.
    connect(&m_container.auth(), &AuthController::stateChanged, this, [this] {
        const AuthState& s = m_container.auth().state();
        const QString url = m_container.appSettings().settings().serverUrl;
        // A token is passed on only for a signed-in session with a non-empty token; any other
        // state clears it.
        if (s.isSignedIn() && !s.session->token.isEmpty()) ErrorReporter::setServer(url, s.session->token);
        else ErrorReporter::setServer(url, std::nullopt);
        emit userChanged();
    });
    m_container.sync(); // lives as long as the app; it runs only while someone is signed in
}

KestroApp::~KestroApp() = default;

bool KestroApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) emit themeChanged();
    // Returns the base result rather than true, so the event is not swallowed.
    return QObject::eventFilter(watched, event);
}

QString KestroApp::serverUrl() const { return m_container.appSettings().settings().serverUrl; }

QString KestroApp::themeMode() const {
    // A non-empty override wins over the saved setting; overrideTheme with an empty string falls
    // back to the setting and nothing is saved.
    return m_override.isEmpty() ? themeModeName(m_container.appSettings().settings().themeMode) : m_override;
}

void KestroApp::setThemeMode(const QString& mode) {
    // A name matching none of the three modes is ignored.
    for (ThemeMode m : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
        if (themeModeName(m) == mode) m_container.appSettings().setThemeMode(m);
}

void KestroApp::overrideTheme(const QString& mode) {
    m_override = mode;
    emit themeChanged();
}

bool KestroApp::dark() const {
    const QString mode = themeMode();
    if (mode == u"dark") return true;
    if (mode == u"light") return false;
    // Following the system: Qt 6.4 has no colour-scheme hint, so read the platform palette.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QObject* KestroApp::router() const { return m_router.get(); }

QVariantList KestroApp::quickAdd() const {
    QVariantList out;
    for (const auto& e : quickAddEntries(m_container.me()))
        out.append(QVariantMap{{"label", e.label}, {"icon", e.icon}, {"color", QColor::fromRgba(e.color)}, {"action", e.action}});
    return out;
}

} // namespace orv
