/*
 * Turns the stored preference strings into an AppSettings value and keeps it current. The
 * constructor fixes the server address from the override or the build default, then reads the
 * theme mode and last user name once. Each setter writes its preference, replaces the held
 * settings through copyWith, then emits changed with the new value.
 */
#include "core/config/app_settings.h"

#include "core/config/build_config.h"
#include "core/storage/preferences.h"

namespace orv {
namespace {
const QString kThemeMode = QStringLiteral("theme_mode");
const QString kLastUserName = QStringLiteral("last_user_name");
const QString kServerUrl = QStringLiteral("server_url");
} // namespace

// An unknown enum value falls through to "system", the same name the default mode has.
QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light: return QStringLiteral("light");
    case ThemeMode::Dark: return QStringLiteral("dark");
    case ThemeMode::System: break;
    }
    return QStringLiteral("system");
}

QString defaultServerUrl() { return QString::fromUtf8(build::defaultServerUrl); }

QString normalizeServerUrl(const QString& text) {
    QString url = text.trimmed();
    if (url.isEmpty()) return defaultServerUrl();
    if (!url.startsWith(u"http://") && !url.startsWith(u"https://")) {
        const bool local = url.startsWith(u"localhost") || url.startsWith(u"10.") || url.startsWith(u"192.168.") ||
                           url.startsWith(u"127.");
        url.prepend(local ? QStringLiteral("http://") : QStringLiteral("https://"));
    }
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    if (url.endsWith(u"/api")) return url;
    return url + QStringLiteral("/api");
}

// An empty outer optional keeps the field. For the user name, an outer value holding an empty
// inner optional clears the name.
AppSettings AppSettings::copyWith(std::optional<std::optional<QString>> newLastUserName,
                                  std::optional<ThemeMode> newThemeMode) const {
    AppSettings out = *this;
    if (newLastUserName) out.lastUserName = *newLastUserName;
    if (newThemeMode) out.themeMode = *newThemeMode;
    return out;
}

AppSettingsController::AppSettingsController(Preferences& prefs, const std::optional<QString>& serverOverride,
                                             QObject* parent)
    : QObject(parent), m_prefs(prefs) {
    // An address stored by older builds must not steer requests anywhere: drop it.
    if (m_prefs.contains(kServerUrl)) m_prefs.remove(kServerUrl);
    // A blank override also ends as the build default, because normalizeServerUrl maps blank text
    // to it.
    m_settings.serverUrl = normalizeServerUrl(serverOverride.value_or(defaultServerUrl()));
    const QString mode = m_prefs.getString(kThemeMode).value_or(QString());
    // A stored name that matches none of the three, or a missing preference (read as empty text),
    // leaves the default System mode.
    for (ThemeMode m : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
        if (themeModeName(m) == mode) m_settings.themeMode = m;
    m_settings.lastUserName = m_prefs.getString(kLastUserName);
}

void AppSettingsController::setThemeMode(ThemeMode mode) {
    // The preference is written before the held value changes and before changed is emitted.
    m_prefs.setString(kThemeMode, themeModeName(mode));
    m_settings = m_settings.copyWith(std::nullopt, mode);
    emit changed(m_settings);
}

void AppSettingsController::setLastUserName(const QString& name) {
    m_prefs.setString(kLastUserName, name);
    m_settings = m_settings.copyWith(std::optional<QString>(name));
    emit changed(m_settings);
}

} // namespace orv
