#pragma once

#include "core/utils/json.h"

#include <QString>

namespace orv {

class Preferences;

// Who this installation is, sent with every sign-in so the business can see and block devices.
struct DeviceIdentity {
    QString deviceId;   // 32 lower-case hex digits, made once per installation
    QString deviceName; // the computer's name, "Unknown device" when it cannot be read
    QString platform;   // the operating system's name in lower case
    QString appVersion; // "1.1.0"

    Json toJson() const;

    // Made once per run (the id is read from, or on first run stored in, the preferences) and
    // then kept: every call returns the same object.
    static const DeviceIdentity& current(Preferences& prefs);
    // Forgets the identity of this run, as a restart would. For tests.
    static void forgetForTesting();
};

// 16 bytes from the system's secure random source as 32 lower-case hexadecimal digits.
QString randomHexKey();
// The operating system's lower-case name: "windows", "linux", "macos", "android", "ios".
QString platformName();

} // namespace orv
