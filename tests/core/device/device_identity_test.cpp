/*
 * Tests that the device identity is made once, cached for the run and kept across restarts through
 * the device_id key of the preferences store. forgetForTesting clears the per-run cache, and it is
 * called at the end too so later tests start clean; the JSON keys must come in a fixed order.
 */
#include "core/device/device_identity.h"
#include "support/temp_store.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orv;

TEST(DeviceIdentity, MadeOncePerInstallationAndKeptPerRun) {
    DeviceIdentity::forgetForTesting();
    test::TempStore store;
    const DeviceIdentity& first = DeviceIdentity::current(*store);
    EXPECT_EQ(&first, &DeviceIdentity::current(*store)); // the same object within a run
    // The id is exactly 32 lowercase hexadecimal characters.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(first.deviceId).hasMatch());
    EXPECT_EQ(store->getString("device_id"), first.deviceId);
    EXPECT_FALSE(first.deviceName.isEmpty());
    EXPECT_EQ(first.platform, "linux");
    EXPECT_EQ(first.appVersion, "1.1.0");
    const QString id = first.deviceId;

    DeviceIdentity::forgetForTesting(); // a restart
    store.reopen();
    EXPECT_EQ(DeviceIdentity::current(*store).deviceId, id);

    const Json json = DeviceIdentity::current(*store).toJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"deviceId", "deviceName", "platform", "appVersion"}));
    DeviceIdentity::forgetForTesting();
}
