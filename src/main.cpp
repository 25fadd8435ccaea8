// Start-up: the UI binding, the date-format data, the system bars, the preferences store, the
// error reporter, then the app under one state container.
#include "app/kestro_app.h"
#include "app/orvanta_application.h"
#include "app/app_services.h"
#include "app/demo_scenes.h"
#include "app/qml_types.h"
#include "features/auth/auth_controller.h"
#include "routing/app_router.h"
#include "core/config/app_settings.h"
#include "core/error_reporter.h"
#include "core/network/api_client.h"
#include "data/providers.h"
#include "core/storage/preferences.h"
#include "core/config/build_config.h"
#include "data/providers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

namespace {

// Creates the per-user data folder first, since the preferences file is opened inside it right
// after.
QString preferencesPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/preferences.sqlite");
}

} // namespace

int main(int argc, char* argv[]) {
    // 1. The UI framework binding.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    // The parser's version option prints this value.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
    // The style is chosen before the QML engine exists, since Qt Quick Controls reads it when it
    // first loads its controls.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    orv::OrvantaApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Orvanta: Business Suite"));
    cli.addHelpOption();
    cli.addVersionOption();
    const QCommandLineOption serverOption(QStringLiteral("server"),
                                          QStringLiteral("Server address for development and demos."),
                                          QStringLiteral("url"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after-first-frame"),
                                        QStringLiteral("Exit once the first frame is shown (start-up timing)."));
    const QCommandLineOption grabOption(QStringLiteral("grab"),
                                        QStringLiteral("Save the first frame to a PNG file, then exit."),
                                        QStringLiteral("file"));
    // Screenshots and demos: window size, theme for this run only, a demo account to sign in
    // with (the demo password is the build setting), and a tab to open.
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size, e.g. 390x844."),
                                        QStringLiteral("WxH"));
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("light or dark for this run."),
                                         QStringLiteral("mode"));
    const QCommandLineOption demoOption(QStringLiteral("demo-sign-in"),
                                        QStringLiteral("Sign in with this demo account and the demo password."),
                                        QStringLiteral("email"));
    const QCommandLineOption routeOption(QStringLiteral("route"), QStringLiteral("Open this tab, e.g. /more."),
                                         QStringLiteral("path"));
    const QCommandLineOption openOption(QStringLiteral("open"),
                                        QStringLiteral("Open a sign-in page: register, forgot or code."),
                                        QStringLiteral("page"));
    const QCommandLineOption sceneOption(QStringLiteral("demo-scene"),
                                         QStringLiteral("Once signed in, show: checkout, checkout-credit, receipt or scanner."),
                                         QStringLiteral("scene"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of the local data."),
                                        QStringLiteral("dir"));
    // Every option is registered before process(); an option left out here would be rejected as
    // unknown.
    for (const auto* o : {&serverOption, &quitOption, &grabOption, &sizeOption, &themeOption, &demoOption, &routeOption,
                          &dataOption, &openOption, &sceneOption})
        cli.addOption(*o);
    // On --help, --version or an unknown option, process() prints and ends the program, before any
    // local data is opened.
    cli.process(app);

    // 2. Date formats: month and weekday names are English everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 3-4. Transparent system bars and edge-to-edge only mean something on phones.

    // 5. The preferences store.
    std::unique_ptr<orv::Preferences> prefs;
    // A store that cannot be opened ends the run with status 1 before any window exists; the
    // exception text goes to stderr.
    try {
        QString path = preferencesPath();
        // The --data folder replaces the default and is created if absent, e.g. --data /tmp/d
        // opens /tmp/d/preferences.sqlite.
        if (cli.isSet(dataOption)) {
            QDir().mkpath(cli.value(dataOption));
            path = cli.value(dataOption) + QStringLiteral("/preferences.sqlite");
        }
        prefs = orv::Preferences::open(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Orvanta cannot open its local data: %s\n", e.what());
        return 1;
    }

    // 6. The error reporter.
    orv::ErrorReporter::install();

    // 7. The app under one container, the preferences holder overridden with the store.
    QNetworkAccessManager network;
    // The access manager is declared before the container and the engine, so it is destroyed after
    // them.
    orv::setNetworkManager(&network);
    orv::Container::Options options;
    // The container only borrows the store; prefs keeps ownership and, being declared earlier,
    // outlives it.
    options.preferences = prefs.get();
    // The --server text is passed into the options unchanged.
    if (cli.isSet(serverOption)) options.serverOverride = cli.value(serverOption);
    orv::Container container(options);

    orv::AppServices::install(&container);
    orv::loadFonts();
    orv::KestroApp root(container);
    if (cli.isSet(themeOption)) root.overrideTheme(cli.value(themeOption));
    // Called even without --open; the value is then an empty string.
    root.setStartPage(cli.value(openOption));
    // The root object must already exist here, since it is handed to the QML type registration.
    orv::registerQmlTypes(&root);

    QQmlApplicationEngine engine;
    // Queued, so the exit request takes effect once the event loop runs.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml")));
    // No root object, or one that is not a QQuickWindow, is treated as a failed start and main
    // returns 1.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    if (cli.isSet(sizeOption)) {
        // For 390x844 the split gives 390 and 844; any other count of parts is ignored, and a
        // non-numeric part becomes 0.
        const QStringList wh = cli.value(sizeOption).split(QLatin1Char('x'));
        if (wh.size() == 2) window->resize(wh[0].toInt(), wh[1].toInt());
    }
    if (cli.isSet(demoOption)) {
        // Waits for the stored session check, then signs in when nobody is.
        auto signIn = [&container, email = cli.value(demoOption)] {
            if (container.auth().state().kind != orv::AuthState::Kind::SignedOut) return;
            // detach runs the sign-in without awaiting it; the error reporter reports an exception
            // that escapes a detached task as critical.
            orv::ErrorReporter::detach(container.auth().signIn(email, QString::fromUtf8(orv::build::demoPassword)));
        };
        // The single-shot connection drops after the first emission, so only the first state
        // change is looked at, even when it is not SignedOut.
        QObject::connect(&container.auth(), &orv::AuthController::stateChanged, &root, signIn,
                         Qt::SingleShotConnection);
    }
    if (cli.isSet(routeOption))
        QObject::connect(&container.auth(), &orv::AuthController::stateChanged, &root, [&root, route = cli.value(routeOption)] {
            // Runs on every auth state change, so the route is requested again after each sign-in
            // or sign-out; the router may still redirect it, e.g. /more while signed out becomes
            // /login.
            qobject_cast<orv::AppRouter*>(root.router())->go(route);
        });
    if (cli.isSet(sceneOption))
        QObject::connect(&container.auth(), &orv::AuthController::stateChanged, &root,
                         [&container, scene = cli.value(sceneOption), played = false]() mutable {
                             // played lets the scene run once, on the first change that reaches
                             // SignedIn; later sign-ins do nothing.
                             if (played || container.auth().state().kind != orv::AuthState::Kind::SignedIn) return;
                             played = true;
                             // The scene starts 300 ms after the signed-in state is seen.
                             QTimer::singleShot(300, [&container, scene] { orv::playDemoScene(container, scene); });
                         });
    if (cli.isSet(quitOption)) {
        // Start-up measurement: the first frame past the splash screen (login or shell), its
        // memory, then out.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [router = qobject_cast<orv::AppRouter*>(root.router()), done = false]() mutable {
                // Frames while the router is still at / or /splash are skipped; done stops a
                // second report from frames swapped before the quit is handled.
                if (done || router->location() == u"/splash" || router->location() == u"/") return;
                done = true;
                // VmRSS comes from the Linux file /proc/self/status; e.g. "VmRSS:   123456 kB"
                // gives 123456, and -1 is printed when the file cannot be opened.
                QFile status(QStringLiteral("/proc/self/status"));
                long rss = -1;
                if (status.open(QIODevice::ReadOnly))
                    for (const QByteArray& line : status.readAll().split('\n'))
                        if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first().toLong();
                std::printf("first frame: rss %ld kB\n", rss);
                // Flushed before quitting, since stdout may be a pipe and so not line-buffered.
                std::fflush(stdout);
                QCoreApplication::quit();
            });
    }
    if (cli.isSet(grabOption)) {
        // Give the screen time to load its data before the picture is taken.
        const QString file = cli.value(grabOption);
        // The timer has the window as its context, so it is dropped if the window goes first; save
        // picks the image format from the file name's extension.
        QTimer::singleShot(2500, window, [window, file] {
            window->grabWindow().save(file);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
