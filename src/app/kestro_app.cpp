#include "app/kestro_app.h"

#include "core/config/app_settings.h"
#include "data/providers.h"

namespace orv {

KestroApp::KestroApp(Container& container, QObject* parent) : QObject(parent), m_container(container) {
    connect(&m_container.appSettings(), &AppSettingsController::changed, this, &KestroApp::themeModeChanged);
}

QString KestroApp::serverUrl() const { return m_container.appSettings().settings().serverUrl; }

QString KestroApp::themeMode() const { return themeModeName(m_container.appSettings().settings().themeMode); }

} // namespace orv
