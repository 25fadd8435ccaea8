#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace orv {

class Preferences;

enum class ThemeMode { System, Light, Dark };

QString themeModeName(ThemeMode mode);

// The built-in server address (a build setting) exactly as configured.
QString defaultServerUrl();

// Turns a typed or configured server address into the base of every request: a scheme in
// front ("http://" for local and private-network hosts, "https://" otherwise), no trailing
// slashes, and "/api" at the end. Blank text gives the built-in address unchanged.
QString normalizeServerUrl(const QString& text);

// The few values the device keeps itself; everything about the business comes from the server.
struct AppSettings {
    QString serverUrl;
    ThemeMode themeMode = ThemeMode::System;
    std::optional<QString> lastUserName;

    AppSettings copyWith(std::optional<std::optional<QString>> lastUserName = std::nullopt,
                         std::optional<ThemeMode> themeMode = std::nullopt) const;
    bool operator==(const AppSettings&) const = default;
};

// Builds the settings once from the preferences store and keeps them. A change is written to
// the store first and published afterwards, so what is shown is always what a restart shows.
class AppSettingsController : public QObject {
    Q_OBJECT
public:
    // `serverOverride` is the address given on the command line for development and demos
    // (normalised like any other); without it the built-in address is used. Nothing changes the
    // address after this.
    explicit AppSettingsController(Preferences& prefs, const std::optional<QString>& serverOverride = std::nullopt,
                                   QObject* parent = nullptr);

    const AppSettings& settings() const { return m_settings; }
    void setThemeMode(ThemeMode mode);
    void setLastUserName(const QString& name);

signals:
    void changed(const orv::AppSettings& settings);

private:
    Preferences& m_prefs;
    AppSettings m_settings;
};

} // namespace orv
