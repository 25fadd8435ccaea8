#include "app/kestro_app.h"

#include "core/config/app_settings.h"
#include "core/error_reporter.h"
#include "features/auth/auth_controller.h"
#include "data/providers.h"

namespace orv {

KestroApp::KestroApp(Container& container, QObject* parent) : QObject(parent), m_container(container) {
    connect(&m_container.appSettings(), &AppSettingsController::changed, this, &KestroApp::themeModeChanged);
    // The error reporter follows the session: it reports only while someone is signed in.
    auto feedReporter = [this] {
        const AuthState& s = m_container.auth().state();
        if (s.isSignedIn())
            ErrorReporter::setServer(m_container.appSettings().settings().serverUrl, s.session->token);
        else
            ErrorReporter::setServer(std::nullopt, std::nullopt);
    };
    connect(&m_container.auth(), &AuthController::stateChanged, this, feedReporter);
    feedReporter();
    m_container.sync(); // lives as long as the app; it runs only while someone is signed in
}

QString KestroApp::serverUrl() const { return m_container.appSettings().settings().serverUrl; }

QString KestroApp::themeMode() const { return themeModeName(m_container.appSettings().settings().themeMode); }

} // namespace orv
