#pragma once

#include "core/auth/secure_store.h"
#include "data/providers.h"
#include "data/sync/sync_controller.h"
#include "features/auth/auth_controller.h"
#include "support/await.h"
#include "support/fixture_business.h"
#include "support/temp_store.h"

namespace orv::test {

// The app's container on a temporary preferences store, an in-memory secure store and the
// fixture server, with short time limits. Restoring the session is left to the test.
struct AppHarness {
    FixtureServer server;
    FixtureBusiness business{server};
    TempStore store;
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    std::unique_ptr<Container> container = make();

    std::unique_ptr<Container> make() {
        Container::Options options;
        options.preferences = store.prefs.get();
        options.serverOverride = server.baseUrl();
        options.secureStore = secure;
        options.timeLimits = TimeLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000),
                                        std::chrono::milliseconds(400)};
        options.restoreSession = false;
        return std::make_unique<Container>(options);
    }
    // A restart: the same preferences and secure storage, a new container.
    void restart() { container = make(); }

    AuthController& auth() { return container->auth(); }
    SyncController& sync() { return container->sync(); }
    void signIn(const QString& email, const QString& password = QStringLiteral("pw")) {
        await(auth().signIn(email, password));
    }
};

} // namespace orv::test
