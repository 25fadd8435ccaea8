/*
 * Tests that signing out from the More screen first shows a "confirm" screen through ScreenHost,
 * and that the host's reply decides the outcome. A false reply keeps the user signed in; a true
 * reply signs them out.
 */
#include "app/app_services.h"
#include "features/auth/auth_controller.h"
#include "features/more/more_view_model.h"
#include "support/app_harness.h"
#include "support/screen_host.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

TEST(MoreScreen, SignOutAsksFirstAndCancelKeepsTheUser) {
    AppHarness app;
    app.business.addUser("owner@shop.test", "pw", "tok");
    AppServices::install(app.container.get());
    await(app.auth().restore());
    app.signIn("owner@shop.test");
    ScreenHost screens;
    // ScreenHost answers every shown screen with this reply; false plays the part of pressing
    // cancel.
    screens.reply = [](const ScreenHost::Shown&) { return QVariant(false); };
    {
        MoreViewModel more;
        EXPECT_FALSE(more.isPlatformAdmin());
        more.signOut();
        ASSERT_EQ(screens.count("confirm"), 1u);
        EXPECT_EQ(screens.shown[0].name, "Sign out?");
        EXPECT_EQ(screens.shown[0].properties["action"], "Sign out");
        EXPECT_TRUE(screens.shown[0].properties["destructive"].toBool());
        // The 50ms pump gives a cancelled sign-out time to take effect before the test checks that
        // the user is still signed in.
        pump(std::chrono::milliseconds(50));
        EXPECT_EQ(app.auth().state().kind, AuthState::Kind::SignedIn);

        screens.reply = [](const ScreenHost::Shown&) { return QVariant(true); };
        more.signOut();
        EXPECT_TRUE(eventually([&] { return app.auth().state().kind == AuthState::Kind::SignedOut; }));
    }
    AppServices::install(nullptr);
}
