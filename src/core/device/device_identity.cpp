/*
 * Builds this installation's identity once per run and caches it in a function-local static. Only
 * the device id is persisted. It is read from the preferences under "device_id", or generated and
 * stored there when it is missing or empty. The name, platform and version are read fresh on the
 * first call of each run.
 */
#include "core/device/device_identity.h"

#include "core/config/build_config.h"
#include "core/storage/preferences.h"

#include <QRandomGenerator>
#include <QSysInfo>
#include <array>
#include <optional>

namespace orv {
namespace {
std::optional<DeviceIdentity>& cached() {
    static std::optional<DeviceIdentity> identity;
    return identity;
}
} // namespace

QString randomHexKey() {
    std::array<quint32, 4> words{};
    // Four 32-bit words give 16 bytes, which toHex turns into 32 lower-case hex digits.
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    // The words are reinterpreted as raw bytes, so the byte order inside each word follows the
    // machine.
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

QString platformName() {
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    // Other systems fall back to the kernel type, lower-cased.
    return QSysInfo::kernelType().toLower();
#endif
}

Json DeviceIdentity::toJson() const {
    return Json{{"deviceId", sstr(deviceId)},
                {"deviceName", sstr(deviceName)},
                {"platform", sstr(platform)},
                {"appVersion", sstr(appVersion)}};
}

const DeviceIdentity& DeviceIdentity::current(Preferences& prefs) {
    auto& identity = cached();
    // Once cached, later calls ignore `prefs` and return the identity from the first call.
    if (identity) return *identity;
    const QString key = QStringLiteral("device_id");
    QString id = prefs.getString(key).value_or(QString());
    if (id.isEmpty()) {
        id = randomHexKey();
        prefs.setString(key, id);
    }
    QString name = QSysInfo::machineHostName().trimmed();
    if (name.isEmpty()) name = QStringLiteral("Unknown device");
    identity = DeviceIdentity{id, name, platformName(), QString::fromUtf8(build::appVersion)};
    return *identity;
}

void DeviceIdentity::forgetForTesting() { cached().reset(); }

} // namespace orv
