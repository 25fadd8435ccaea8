// Every screen loads offscreen against fixture data without a single QML warning.
#include "app/app_services.h"
#include "app/kestro_app.h"
#include "app/qml_types.h"
#include "features/common/navigator.h"
#include "features/pos/cart.h"
#include "support/app_harness.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Warnings gathered during one show; cleared in SetUp and checked after every window is torn down.
QStringList g_messages;
// The handler that was active before, so messages still reach it and it can be restored.
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Machine noise, not the screens': no runtime dir or sound server on a headless test machine.
    const bool environment = message.contains(u"XDG_RUNTIME_DIR") || message.startsWith(u"PulseAudioService");
    // Debug and info output is ignored; any other message that is not machine noise counts as a
    // screen warning.
    if (type != QtDebugMsg && type != QtInfoMsg && !environment) g_messages << message;
    if (g_previous) g_previous(type, context, message);
}

// One harness, app root and QML engine serve the whole suite, built once in SetUpTestSuite. State
// carries across tests, such as the sign-in and the cart, which is why the shell test clears the
// cart when it is done with it.
class Screens : public ::testing::Test {
protected:
    static inline AppHarness* app = nullptr;
    static inline KestroApp* root = nullptr;
    static inline QQmlEngine* engine = nullptr;

    static void SetUpTestSuite() {
        // The style must be set before any control is created.
        QQuickStyle::setStyle("Material");
        app = new AppHarness();
        app->business.addUser("owner@demo.orvanta.test", "demo1234", "tok-owner");
        // The container is installed before KestroApp is built and the QML types registered, so
        // the screens find their services.
        AppServices::install(app->container.get());
        loadFonts();
        root = new KestroApp(*app->container);
        registerQmlTypes(root);
        engine = new QQmlEngine();
        engine->addImportPath("qrc:/qt/qml");
        engine->addImportPath(ORVANTA_QML_DIR); // modules loaded on demand (the scanner)
        // Installed last, so noise from the setup itself is not counted.
        g_previous = qInstallMessageHandler(collect);
    }
    static void TearDownTestSuite() {
        // Torn down in reverse: the handler is restored first, the engine goes before the root it
        // uses, and services are uninstalled before the harness they point into is deleted.
        qInstallMessageHandler(g_previous);
        delete engine;
        delete root;
        AppServices::install(nullptr);
        delete app;
    }
    void SetUp() override { g_messages.clear(); }

    // Shows `qml` (a QML snippet using the module) in a window of the given size.
    void show(const QString& body, QSize size = {390, 844}) {
        QQmlComponent component(engine);
        // Wraps the snippet in a sized ApplicationWindow with the module imports; the URL places
        // it under the Orvanta module's resource path.
        component.setData(("import QtQuick\nimport QtQuick.Controls\nimport Orvanta\nApplicationWindow { visible: true; width: " +
                           QString::number(size.width()) + "; height: " + QString::number(size.height()) + "\n" + body + "\n}")
                              .toUtf8(),
                          QUrl("qrc:/qt/qml/Orvanta/test.qml"));
        // A snippet that fails to compile stops the test with the engine's error text.
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QObject> window(component.create());
        ASSERT_TRUE(window) << component.errorString().toStdString();
        // Time for loading and bindings to settle; the window is then destroyed and the loop
        // pumped again, so warnings raised while tearing down are also caught.
        pump(400ms);
        window.reset();
        pump(20ms);
        EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
    }
};

} // namespace

TEST_F(Screens, SignInScreensLoadCleanly) {
    // Auth is restored first, so the sign-in screens start from a restored session.
    await(app->auth().restore());
    // Phone and tablet sizes, each in both themes.
    for (QSize size : {QSize(390, 844), QSize(1280, 800)}) {
        for (bool dark : {false, true}) {
            root->overrideTheme(dark ? "dark" : "light");
            show("SplashScreen { anchors.fill: parent }", size);
            show("StackView { anchors.fill: parent; initialItem: LoginScreen {} }", size);
            show("StackView { anchors.fill: parent; initialItem: RegisterScreen {} }", size);
            show("StackView { anchors.fill: parent; initialItem: ForgotPasswordScreen { email: \"a@b.c\" } }", size);
            show("StackView { anchors.fill: parent; initialItem: EmailCodeScreen { email: \"a@b.c\"; purpose: \"reset\"; "
                 "retryAfter: 30; devCode: \"123456\"; notice: \"Check your inbox.\" } }",
                 size);
        }
    }
}

TEST_F(Screens, ShellAndMoreLoadCleanly) {
    // The shell, More and POS screens need a signed-in user.
    app->signIn("owner@demo.orvanta.test", "demo1234");
    for (QSize size : {QSize(390, 844), QSize(839, 800), QSize(840, 800)}) {
        show("AppShell { anchors.fill: parent }", size);
        show("MoreScreen { anchors.fill: parent }", size);
    }
    show("QuickAddSheet { Component.onCompleted: open() }");
    show("PosScreen { anchors.fill: parent }");
    show("Column { width: 360; Amount { amount: 250; direction: \"out\" } BigAmount { amount: 1234.5 } "
         "StatCard { width: 180; label: \"Today\"; amount: 12345; icon: \"shopping_cart\"; footnote: \"3 sales\" } "
         "StatCard { width: 180; label: \"Cash & bank\"; icon: \"wallet\" } StatusPill { name: \"Paid\"; key: \"paid\" } "
         "MoneyTile { width: 360; title: \"Kamau\"; subtitle: \"0722\" } "
         "ChipRow { width: 360; options: [{ value: 1, label: \"All\" }]; value: 1 } "
         "SaveBar { width: 360; text: \"Save\" } }");
    // The checkout is first shown with an empty cart; the line added below then fills it for the
    // next rounds.
    show("CheckoutScreen { anchors.fill: parent }", {1280, 800});
    app->container->cart().add(Product::fromJson(Json::parse(R"({"id":1,"name":"Soap","salePrice":120,"onHand":3,"isActive":true})")), 2);
    for (QSize size : {QSize(390, 844), QSize(1280, 800)}) {
        show("CheckoutScreen { anchors.fill: parent }", size);
        show("PartyPickerScreen { anchors.fill: parent }", size);
        show("PartyForm { anchors.fill: parent }", size);
    }
    // The cart is cleared so later screens and tests start with an empty cart.
    app->container->cart().clear();
    show("ScannerScreen { anchors.fill: parent; title: \"Scan items\" }");
    show("PageScaffold { anchors.fill: parent; title: \"Frame\"; subtitle: \"Small\"; refreshable: true; "
         "AsyncBody { width: 300; error: \"Can't reach the server.\" } AsyncBody { width: 300; loading: true } }");
    show("ConfirmDialog { Component.onCompleted: ask(-1, \"Sign out?\", \"\", \"Sign out\", true) }");
    show("ReceiptSheet { heading: \"INV-1 \u00B7 Walk-in customer\"; amount: 10; status: \"Paid\"; "
         "statusKey: \"paid\"; change: \"Give change: KES 5.00\"; Component.onCompleted: open() }");
}

// A page opened by a view-model through the navigator is shown by the host and hands back what it
// closes with.
TEST_F(Screens, PageHostAnswersWithWhatThePageClosesWith) {
    // The PageHost registry maps page names to components, so the navigator's openPage("Probe")
    // finds the probe component.
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Orvanta\nApplicationWindow { visible: true; width: 390; "
                      "height: 844\nPageHost { anchors.fill: parent; registry: ({ Probe: probe, Sheet: sheet }) }\n"
                      "Component { id: probe; PageScaffold { objectName: \"probe\"; title: \"Probe\" } }\n"
                      "Component { id: sheet; BottomSheet { objectName: \"sheet\"; Label { text: \"Sheet\" } } } }",
                      QUrl("qrc:/qt/qml/Orvanta/host.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> window(component.create());
    // The returned future resolves with whatever the page closes with.
    auto opened = AppServices::navigator().openPage("Probe");
    QObject* page = nullptr;
    ASSERT_TRUE(eventually([&] { return (page = window->findChild<QObject*>("probe")) != nullptr; }));
    // A page opened through the navigator can be closed.
    EXPECT_TRUE(page->property("closable").toBool());
    // Closing with a value resolves the future and removes the page from the window.
    QMetaObject::invokeMethod(page, "close", Q_ARG(QVariant, QVariant(QStringLiteral("picked"))));
    EXPECT_EQ(await(std::move(opened)).toString(), "picked");
    EXPECT_TRUE(eventually([&] { return window->findChild<QObject*>("probe") == nullptr; }));

    auto sheet = AppServices::navigator().openSheet("Sheet");
    QObject* shown = nullptr;
    ASSERT_TRUE(eventually([&] { return (shown = window->findChild<QObject*>("sheet")) != nullptr; }));
    // A sheet hands back the value it finishes with.
    QMetaObject::invokeMethod(shown, "finish", Q_ARG(QVariant, QVariant(42)));
    EXPECT_EQ(await(std::move(sheet)).toInt(), 42);

    // A sheet still open when the app closes goes quietly.
    auto left = AppServices::navigator().openSheet("Sheet");
    // The sheet is left open and its future is never awaited; destroying the window must still
    // produce no warnings.
    pump(50ms);
    window.reset();
    pump(20ms);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}
