// Start-up: the UI binding, the date-format data, the system bars, the preferences store, the
// error reporter, then the app under one state container.
#include "app/kestro_app.h"
#include "app/orvanta_application.h"
#include "core/config/app_settings.h"
#include "core/error_reporter.h"
#include "core/network/api_client.h"
#include "data/providers.h"
#include "core/storage/preferences.h"

#include <QCommandLineParser>
#include <QDir>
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

void loadFonts() {
    for (const char* file : {":/fonts/outfit-latin-400-normal.woff", ":/fonts/outfit-latin-500-normal.woff",
                             ":/fonts/outfit-latin-600-normal.woff", ":/fonts/outfit-latin-700-normal.woff",
                             ":/fonts/material-icons-latin-400-normal.woff"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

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
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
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
    cli.addOption(serverOption);
    cli.addOption(quitOption);
    cli.addOption(grabOption);
    cli.process(app);

    // 2. Date formats: month and weekday names are English everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 3-4. Transparent system bars and edge-to-edge only mean something on phones.

    // 5. The preferences store.
    std::unique_ptr<orv::Preferences> prefs;
    try {
        prefs = orv::Preferences::open(preferencesPath());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Orvanta cannot open its local data: %s\n", e.what());
        return 1;
    }

    // 6. The error reporter.
    orv::ErrorReporter::install();

    // 7. The app under one container, the preferences holder overridden with the store.
    QNetworkAccessManager network;
    orv::setNetworkManager(&network);
    orv::Container::Options options;
    options.preferences = prefs.get();
    if (cli.isSet(serverOption)) options.serverOverride = cli.value(serverOption);
    orv::Container container(options);

    loadFonts();
    QGuiApplication::setFont(QFont(QStringLiteral("Outfit")));
    QQmlApplicationEngine engine;
    orv::KestroApp root(container);
    qmlRegisterSingletonInstance("Orvanta", 1, 0, "App", &root);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/app/Main.qml")));
    if (cli.isSet(quitOption) || cli.isSet(grabOption)) {
        const QString grabFile = cli.value(grabOption);
        for (QObject* root : engine.rootObjects())
            if (auto* window = qobject_cast<QQuickWindow*>(root))
                QObject::connect(
                    window, &QQuickWindow::frameSwapped, &app,
                    [window, grabFile] {
                        if (!grabFile.isEmpty()) window->grabWindow().save(grabFile);
                        QCoreApplication::quit();
                    },
                    Qt::SingleShotConnection);
    }
    return app.exec();
}
