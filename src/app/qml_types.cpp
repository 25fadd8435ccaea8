/*
 * Registers the app root, the view-models and the shared singletons with QML under the "Orvanta"
 * 1.0 module, and loads the bundled fonts. The singletons are handed over as existing instances,
 * not created by the engine. registerQmlTypes therefore has to run before any engine loads QML
 * that imports the module.
 */
#include "app/qml_types.h"

#include "app/kestro_app.h"
#include "features/auth/sign_in_view_models.h"
#include "features/common/display_text.h"
#include "app/app_services.h"
#include "features/common/navigator.h"
#include "features/more/more_view_model.h"
#include "features/parties/party_view_models.h"
#include "features/pos/checkout_view_model.h"
#include "features/pos/pos_view_model.h"
#include "features/pos/scanner_view_model.h"
#include "routing/app_router.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtQml>

namespace orv {

void registerQmlTypes(KestroApp* app) {
    const char* uri = "Orvanta";
    // The given app object is exposed as it is, and QML does not take ownership of it, so it must
    // outlive every engine that uses it.
    qmlRegisterSingletonInstance(uri, 1, 0, "App", app);
    // QML cannot create an AppRouter, and this string is the error it shows if it tries. The one
    // instance is reached through App.router.
    qmlRegisterUncreatableType<AppRouter>(uri, 1, 0, "AppRouter", QStringLiteral("Use App.router"));
    qmlRegisterType<LoginViewModel>(uri, 1, 0, "LoginViewModel");
    qmlRegisterType<RegisterViewModel>(uri, 1, 0, "RegisterViewModel");
    qmlRegisterType<EmailCodeViewModel>(uri, 1, 0, "EmailCodeViewModel");
    qmlRegisterType<ForgotPasswordViewModel>(uri, 1, 0, "ForgotPasswordViewModel");
    // A function-local static, so the Format instance lives until the program ends and outlasts
    // the engines that hold it.
    static DisplayFormat format;
    qmlRegisterSingletonInstance(uri, 1, 0, "Format", &format);
    qmlRegisterType<MoreViewModel>(uri, 1, 0, "MoreViewModel");
    qmlRegisterType<PosViewModel>(uri, 1, 0, "PosViewModel");
    qmlRegisterType<CheckoutViewModel>(uri, 1, 0, "CheckoutViewModel");
    qmlRegisterType<ScannerViewModel>(uri, 1, 0, "ScannerViewModel");
    qmlRegisterType<PartyPickerViewModel>(uri, 1, 0, "PartyPickerViewModel");
    qmlRegisterType<PartyFormViewModel>(uri, 1, 0, "PartyFormViewModel");
    qmlRegisterSingletonInstance(uri, 1, 0, "Navigator", &AppServices::navigator());
}

void loadFonts() {
    // Each font is added from the Qt resources. The returned id is not checked, so a file that
    // fails to load is passed over silently.
    for (const char* file : {":/fonts/outfit-latin-400-normal.woff", ":/fonts/outfit-latin-500-normal.woff",
                             ":/fonts/outfit-latin-600-normal.woff", ":/fonts/outfit-latin-700-normal.woff",
                             ":/fonts/material-icons-latin-400-normal.woff"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    // The default font is set after loading, so the "Outfit" family name resolves to the faces
    // just added.
    QGuiApplication::setFont(QFont(QStringLiteral("Outfit")));
}

} // namespace orv
