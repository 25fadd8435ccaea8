#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orv {

class Preferences;
class AppSettingsController;

// The app-wide container of shared state holders. Start-up creates one and overrides the
// preferences holder with the store it opened; tests build their own with a temporary store.
// Holders are created lazily, on first read.
class Container : public QObject {
    Q_OBJECT
public:
    struct Options {
        Preferences* preferences = nullptr;      // the start-up override
        std::optional<QString> serverOverride;   // the --server address, when given
    };

    explicit Container(Options options, QObject* parent = nullptr);
    ~Container() override;

    // The opened preferences store. Has no value of its own: reading it without the start-up
    // override is a programming error and fails at once.
    Preferences& preferences() const;
    AppSettingsController& appSettings();

private:
    Options m_options;
    std::unique_ptr<AppSettingsController> m_appSettings;
};

} // namespace orv
