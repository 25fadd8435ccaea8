/*
 * Hands out the preferences store given in Options and creates the settings controller on first
 * call, owning it and parenting it to the container.
 */
#include "core/state/container.h"

#include "core/config/app_settings.h"

namespace orv {

Container::Container(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

Container::~Container() = default;

Preferences& Container::preferences() const {
    // Without the start-up store every read throws logic_error.
    if (!m_options.preferences)
        throw std::logic_error("preferencesProvider must be overridden at start with the opened preferences store");
    return *m_options.preferences;
}

AppSettingsController& Container::appSettings() {
    // Built from preferences(), so this throws too when no store was given.
    if (!m_appSettings)
        m_appSettings = std::make_unique<AppSettingsController>(preferences(), m_options.serverOverride, this);
    return *m_appSettings;
}

} // namespace orv
