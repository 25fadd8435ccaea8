/*
 * Tests server address normalisation, reading settings from a temporary preferences store, and the
 * container's rules on the preferences override. Each settings case builds a fresh TempStore, so
 * no stored key carries over between cases, and reopen() opens the same store again as a restart
 * would.
 */
#include "core/config/app_settings.h"
#include "data/providers.h"
#include "support/temp_store.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;

TEST(NormalizeServerUrl, Table) {
    const std::pair<const char*, QString> cases[] = {
        {"", defaultServerUrl()},
        {"   ", defaultServerUrl()},
        {"shop.example.com", "https://shop.example.com/api"},
        {"localhost:8000", "http://localhost:8000/api"},
        {"10.0.0.5:8000/api/", "http://10.0.0.5:8000/api"},
        {"192.168.1.20/", "http://192.168.1.20/api"},
        {"127.0.0.1:8765", "http://127.0.0.1:8765/api"},
        {"https://x.test/api///", "https://x.test/api"},
        {"http://x.test", "http://x.test/api"},
        {"HTTP://x.test", "https://HTTP://x.test/api"}, // the scheme test is case-sensitive
        {"  https://x.test/base/  ", "https://x.test/base/api"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalizeServerUrl(in), out) << in;
}

TEST(AppSettings, BuildsFromTheStore) {
    struct Case {
        std::optional<QString> stored;
        ThemeMode expected;
    };
    // Only the exact lowercase names dark and light are read; any other text, Dark and empty
    // included, gives System.
    const Case cases[] = {{std::nullopt, ThemeMode::System}, {"dark", ThemeMode::Dark}, {"light", ThemeMode::Light},
                          {"Dark", ThemeMode::System},       {"system", ThemeMode::System}, {"", ThemeMode::System}};
    for (const auto& c : cases) {
        test::TempStore store;
        if (c.stored) store->setString("theme_mode", *c.stored);
        AppSettingsController controller(*store);
        EXPECT_EQ(controller.settings().themeMode, c.expected) << c.stored.value_or("none").toStdString();
        EXPECT_EQ(controller.settings().lastUserName, std::nullopt);
    }
}

TEST(AppSettings, ChangesAreStoredBeforeTheyArePublishedAndSurviveARestart) {
    test::TempStore store;
    {
        AppSettingsController controller(*store);
        bool storedFirst = false;
        // The slot reads the store while changed is emitted, so storedFirst is true only if the
        // value was written before the signal.
        QObject::connect(&controller, &AppSettingsController::changed, [&](const AppSettings& s) {
            storedFirst = store->getString("theme_mode") == themeModeName(s.themeMode);
        });
        controller.setThemeMode(ThemeMode::Dark);
        EXPECT_TRUE(storedFirst);
        controller.setLastUserName("owner@demo.orvanta.test");
        EXPECT_EQ(controller.settings().themeMode, ThemeMode::Dark);
    }
    // The first controller has been destroyed at the closing brace, before the store is reopened.
    store.reopen();
    AppSettingsController again(*store);
    EXPECT_EQ(again.settings().themeMode, ThemeMode::Dark);
    EXPECT_EQ(again.settings().lastUserName, QString("owner@demo.orvanta.test"));
}

TEST(AppSettings, StoredServerAddressIsRemovedAndIgnored) {
    test::TempStore store;
    // A stored address is deleted by the constructor, and the default address is used instead.
    store->setString("server_url", "http://evil.example");
    AppSettingsController controller(*store);
    EXPECT_FALSE(store->contains("server_url"));
    EXPECT_EQ(controller.settings().serverUrl, normalizeServerUrl(defaultServerUrl()));
}

TEST(AppSettings, CommandLineAddressIsNormalised) {
    test::TempStore store;
    AppSettingsController controller(*store, QString("127.0.0.1:8765/"));
    EXPECT_EQ(controller.settings().serverUrl, "http://127.0.0.1:8765/api");
}

TEST(Container, PreferencesWithoutOverrideFailAtOnce) {
    // Empty options leave no preferences pointer, so preferences() throws, and so does
    // appSettings(), which depends on it.
    Container container({});
    try {
        container.preferences();
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("must be overridden at start"), std::string::npos);
    }
    EXPECT_THROW(container.appSettings(), std::logic_error);
}

TEST(Container, BuildsSettingsOnceFromTheOverride) {
    test::TempStore store;
    Container container({store.prefs.get(), std::nullopt, {}, {}, false});
    EXPECT_EQ(&container.preferences(), store.prefs.get());
    // The same address on two calls shows the settings are built once and then reused.
    EXPECT_EQ(&container.appSettings(), &container.appSettings());
}
