/*
 * Tests the sign-in screens' view models (login, registration, e-mail code and forgot password)
 * with AppServices pointed at the harness container. Each test drives a model as the screen would,
 * through setters, submit and signIn. It then waits with eventually or QSignalSpy for the scripted
 * server's answer, and checks banner and error texts, the busy flag, the signals that open the
 * next screen and the request bodies. Local validation failures are checked to send no request at
 * all.
 */
#include "app/app_services.h"
#include "core/config/app_settings.h"
#include "features/auth/sign_in_view_models.h"
#include "support/app_harness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

class SignInScreens : public ::testing::Test {
protected:
    AppHarness app;
    // Installed before restore() and before any view model is created; TearDown resets it to
    // nullptr so no later test sees this container.
    void SetUp() override {
        app.business.addUser("owner@shop.test", "pw", "tok-owner");
        AppServices::install(app.container.get());
        await(app.auth().restore());
    }
    void TearDown() override { AppServices::install(nullptr); }
};

} // namespace

// The saved last user name prefills the email. Demo chip 1 fills in the cashier demo account and
// password but does not sign in. A wrong password ends with busy false and the server's refusal in
// the banner.
TEST_F(SignInScreens, LoginPrefillsDemoChipsAndShowsTheServersRefusal) {
    app.container->appSettings().setLastUserName("owner@shop.test");
    LoginViewModel vm;
    EXPECT_EQ(vm.email(), "owner@shop.test");
    EXPECT_EQ(vm.demoLabels(), (QStringList{"Owner", "Cashier", "Sales", "Store"}));
    EXPECT_EQ(vm.demoLine(), "Try the demo business (password demo1234):");
    vm.useDemo(1);
    EXPECT_EQ(vm.email(), "cashier@demo.orvanta.test");
    EXPECT_EQ(vm.password(), "demo1234");
    EXPECT_EQ(app.auth().state().kind, AuthState::Kind::SignedOut); // a chip never signs in

    vm.setEmail("owner@shop.test");
    vm.setPassword("wrong");
    vm.signIn();
    ASSERT_TRUE(eventually([&] { return !vm.busy(); }));
    EXPECT_EQ(vm.bannerText(), "Wrong e-mail or password.");
    vm.setPassword("pw");
    vm.signIn();
    ASSERT_TRUE(eventually([&] { return app.auth().state().isSignedIn(); }));
}

// A stored session with an unknown token makes restore() end in kSessionExpired. A new login model
// shows that message until a dropped login replaces it with the offline message.
TEST_F(SignInScreens, ExpiredSessionMessageShowsUntilAnErrorReplacesIt) {
    await(app.container->sessionStorage().write({"gone", "owner@shop.test"}));
    app.restart();
    // restart() builds a new container, so AppServices must be pointed at it again before any view
    // model is created.
    AppServices::install(app.container.get());
    await(app.auth().restore());
    LoginViewModel vm;
    EXPECT_EQ(vm.bannerText(), kSessionExpired);
    app.server.on("POST", "/v1/auth/login", Scripted::dropped());
    vm.signIn();
    ASSERT_TRUE(eventually([&] { return !vm.busy(); }));
    EXPECT_EQ(vm.bannerText(), "Can't reach Orvanta. Check your internet connection and try again.");
}

// A 403 with data code email_unverified opens the code screen instead of showing a banner.
// retryAfter arrives as the string "45" and devCode as the number 123456, yet the signal carries
// 45 and "123456".
TEST_F(SignInScreens, UnverifiedAccountOpensTheCodeScreenWithTheNotice) {
    app.server.on("POST", "/v1/auth/login",
                  Scripted::json(403, {{"success", false},
                                       {"message", "Confirm your email first."},
                                       {"data", {{"code", "email_unverified"}, {"retryAfter", "45"}, {"devCode", 123456}}}}));
    LoginViewModel vm;
    vm.setEmail(" new@shop.test ");
    QSignalSpy spy(&vm, &LoginViewModel::openEmailCode);
    vm.signIn();
    ASSERT_TRUE(eventually([&] { return spy.count() == 1; }));
    const auto args = spy.takeFirst();
    EXPECT_EQ(args[0].toString(), "new@shop.test"); // no "email" in the data: the typed one, trimmed
    EXPECT_EQ(args[1].toString(), "verify");
    EXPECT_EQ(args[2].toInt(), 45);
    EXPECT_EQ(args[3].toString(), "123456");
    EXPECT_EQ(args[4].toString(), "Confirm your email first.");
    EXPECT_TRUE(vm.bannerText().isEmpty());
}

TEST_F(SignInScreens, SignupInformationGatesLinks) {
    LoginViewModel vm;
    app.server.on("GET", "/v1/auth/signup", Scripted::envelope({{"allowed", true}, {"emailCodes", false}}));
    vm.loadSignupInfo();
    ASSERT_TRUE(eventually([&] { return vm.signupAllowed(); }));
    EXPECT_FALSE(vm.emailCodes());
    app.server.on("GET", "/v1/auth/signup", Scripted::dropped());
    LoginViewModel offline;
    offline.loadSignupInfo();
    pump(300ms);
    EXPECT_FALSE(offline.signupAllowed());
}

// Checks run in a fixed order and stop at the first failure, so case 2, with both the first name
// and the email wrong, still reports the name. Each case's four fields go to submit's 1st, 2nd,
// 4th and 7th arguments; the other arguments are empty.
TEST_F(SignInScreens, RegistrationChecksInOrder) {
    RegisterViewModel vm;
    struct Case {
        QStringList fields; // business, first, email, password
        const char* error;
    };
    const Case cases[] = {
        {{" ", "Ann", "a@b.c", "secret"}, "Enter the business name and your first name."},
        {{"Duka", "", "nope", "1"}, "Enter the business name and your first name."},
        {{"Duka", "Ann", "nope", "1"}, "Enter your email - you sign in with it."},
        {{"Duka", "Ann", "a@b.c", "12345"}, "Use a password of at least 6 characters."},
    };
    for (const auto& c : cases) {
        vm.submit(c.fields[0], c.fields[1], "", c.fields[2], "", "", c.fields[3]);
        EXPECT_EQ(vm.error(), c.error);
        EXPECT_FALSE(vm.busy());
    }
    EXPECT_TRUE(app.server.requests("POST", "/v1/auth/register").empty());

    app.server.on("POST", "/v1/auth/register", Scripted::envelope({{"verify", true}, {"devCode", "654321"}}));
    QSignalSpy spy(&vm, &RegisterViewModel::openEmailCode);
    // Padded fields are trimmed and a blank last name is sent as null. The answer has no
    // retryAfter, and the code screen opens with a 60-second wait.
    vm.submit(" Duka ", "Ann", " ", " ann@duka.test ", "", " Nairobi ", "secret");
    ASSERT_TRUE(eventually([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.first()[0].toString(), "ann@duka.test");
    EXPECT_EQ(spy.first()[2].toInt(), 60);
    const Json body = app.server.requests("POST", "/v1/auth/register").back().json();
    EXPECT_EQ(body["businessName"], "Duka");
    EXPECT_TRUE(body["lastName"].is_null());
    EXPECT_EQ(body["city"], "Nairobi");
    EXPECT_EQ(body["password"], "secret");
}

// start(2, ...) shows a 2-second wait in resendText until wait reaches 0. For verify, typing the
// sixth digit submits at once and a 422 message lands in error. For reset, a full code does not
// submit, and the new password must be at least 6 characters.
TEST_F(SignInScreens, CodeScreenChecksCountsDownAndAutoSubmits) {
    EmailCodeViewModel vm;
    vm.setEmail("new@shop.test");
    vm.setPurpose("verify");
    vm.start(2, "123456", "Check your inbox.");
    EXPECT_EQ(vm.resendText(), "Send a new code in 2s");
    EXPECT_EQ(vm.testModeText(), "Test mode (no mail server): your code is 123456");
    EXPECT_EQ(vm.notice(), "Check your inbox.");
    ASSERT_TRUE(eventually([&] { return vm.wait() == 0; }));
    EXPECT_EQ(vm.resendText(), "Send a new code");

    vm.submit("12345", "");
    EXPECT_EQ(vm.error(), "Enter the 6-digit code from the email.");
    app.server.on("POST", "/v1/auth/verify-email",
                  Scripted::json(422, {{"success", false}, {"message", "That code is wrong."}}));
    vm.codeEdited("12345", "");
    EXPECT_FALSE(vm.busy());
    vm.codeEdited("123456", ""); // the sixth digit submits at once
    EXPECT_TRUE(vm.busy());
    ASSERT_TRUE(eventually([&] { return !vm.busy(); }));
    EXPECT_EQ(vm.error(), "That code is wrong.");

    EmailCodeViewModel reset;
    reset.setPurpose("reset");
    reset.setEmail("owner@shop.test");
    EXPECT_EQ(reset.title(), "New password");
    reset.codeEdited("123456", "x");
    EXPECT_FALSE(reset.busy()); // no auto-submit when resetting
    reset.submit("123456", "12345");
    EXPECT_EQ(reset.error(), "Use a password of at least 6 characters.");
    app.server.on("POST", "/v1/auth/reset-password", Scripted::envelope(nullptr));
    QSignalSpy done(&reset, &EmailCodeViewModel::finished);
    // The padded code is trimmed before it is sent.
    reset.submit(" 123456 ", "newpass1");
    ASSERT_TRUE(eventually([&] { return done.count() == 1; }));
    EXPECT_EQ(done.first()[0].toString(), "Password changed. Sign in with your new password.");
    EXPECT_EQ(app.server.requests("POST", "/v1/auth/reset-password").back().json()["code"], "123456");

    // A resend takes retryAfter and devCode from the answer and replaces the notice.
    app.server.on("POST", "/v1/auth/resend-code", Scripted::envelope({{"retryAfter", 30}, {"devCode", "111222"}}));
    vm.sendNewCode();
    ASSERT_TRUE(eventually([&] { return !vm.busy(); }));
    EXPECT_EQ(vm.wait(), 30);
    EXPECT_EQ(vm.devCode(), "111222");
    EXPECT_EQ(vm.notice(), "A new code is on its way.");
}

// "owner.shop.test" is rejected locally with no request sent. A valid email opens the code screen
// for reset with a 60-second wait and the devCode from the answer.
TEST_F(SignInScreens, ForgotPasswordNeedsAnEmail) {
    ForgotPasswordViewModel vm;
    vm.submit("owner.shop.test");
    EXPECT_EQ(vm.error(), "Enter the email you sign in with.");
    EXPECT_TRUE(app.server.requests("POST", "/v1/auth/forgot-password").empty());
    app.server.on("POST", "/v1/auth/forgot-password", Scripted::envelope({{"devCode", "999000"}}));
    QSignalSpy spy(&vm, &ForgotPasswordViewModel::openEmailCode);
    vm.submit(" owner@shop.test ");
    ASSERT_TRUE(eventually([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.first()[1].toString(), "reset");
    EXPECT_EQ(spy.first()[2].toInt(), 60);
    EXPECT_EQ(spy.first()[3].toString(), "999000");
}
